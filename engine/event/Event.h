// Listener events: add and remove listeners by identity, invoke synchronously.
//
// Listeners are either an object's member function (identity: object + function) or a callable
// registered under a token. Rules while an invoke is running (also for nested invokes):
//  - a listener added during the invoke is first called by the next invoke;
//  - a listener removed during the invoke is not called afterwards in this invoke;
//  - a member listener whose engine object was destroyed is skipped and dropped.
// Adding the same member listener twice registers it twice (it is called twice); one remove takes
// away one registration, the most recently added. A lambda listener that removes itself while it
// runs stays alive until its call returns (removal only marks it during an invoke).
//
// `Connect` returns a `Connection` that removes its listener when it goes away, so a component that
// keeps the connection as a member stops listening when it is destroyed, with no remove to write.
// A connection that outlives its event does nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

struct ListenerToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerToken&) const = default;
};

namespace detail {
// Shared between an event and its connections; the event clears `event` when it goes away.
struct EventLink {
    void* event = nullptr;
    bool (*remove)(void* event, ListenerToken token) = nullptr;
};
}  // namespace detail

// Owns one listener registration: it ends when the connection is destroyed, moved over or
// disconnected.
class Connection {
public:
    Connection() = default;
    Connection(std::shared_ptr<detail::EventLink> link, ListenerToken token) : link_(std::move(link)), token_(token) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : link_(std::move(other.link_)), token_(std::exchange(other.token_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            link_ = std::move(other.link_);
            token_ = std::exchange(other.token_, {});
        }
        return *this;
    }

    // True while the listener is registered through this connection and its event exists.
    bool connected() const { return token_ && link_ && link_->event; }

    void Disconnect() {
        if (connected()) link_->remove(link_->event, token_);
        link_.reset();
        token_ = {};
    }

private:
    std::shared_ptr<detail::EventLink> link_;
    ListenerToken token_;
};

template <class... Args>
class Event {
public:
    Event() = default;
    ~Event() {
        if (link_) link_->event = nullptr;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    ListenerToken AddListener(T* object, void (T::*method)(Args...)) {
        Listener l;
        l.object = object;
        l.member = true;
        if constexpr (std::is_base_of_v<Object, T>) {
            l.life = static_cast<const Object*>(object)->lifeSlot();
            l.generation = l.life->generation;
        }
        static_assert(sizeof(method) <= sizeof(l.method), "member function pointer too large");
        std::memcpy(l.method, &method, sizeof(method));
        l.call = [](const Listener& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method, sizeof(m));
            (static_cast<T*>(self.object)->*m)(std::forward<Args>(args)...);
        };
        return Add(std::move(l));
    }

    template <class T>
    bool RemoveListener(T* object, void (T::*method)(Args...)) {
        unsigned char bytes[sizeof(Listener::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        auto matches = [&](const Listener& l) {
            return l.live && l.member && l.object == object && std::memcmp(l.method, bytes, sizeof(bytes)) == 0;
        };
        for (std::size_t i = pending_.size(); i-- > 0;) {
            if (matches(pending_[i])) {
                pending_[i].live = false;
                return true;
            }
        }
        for (std::size_t i = listeners_.size(); i-- > 0;) {
            if (matches(listeners_[i])) {
                Kill(i);
                return true;
            }
        }
        return false;
    }

    ListenerToken AddListener(std::function<void(Args...)> fn) {
        Listener l;
        l.fn = std::make_unique<std::function<void(Args...)>>(std::move(fn));
        l.call = [](const Listener& self, Args... args) { (*self.fn)(std::forward<Args>(args)...); };
        return Add(std::move(l));
    }

    // Removes the registration the token was given for, a member listener's as well as a lambda's.
    bool RemoveListener(ListenerToken token) {
        if (!token) return false;
        for (auto& p : pending_) {
            if (p.live && p.token == token.id) {
                p.live = false;
                return true;
            }
        }
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (listeners_[i].live && listeners_[i].token == token.id) {
                Kill(i);
                return true;
            }
        }
        return false;
    }

    template <class T>
    [[nodiscard]] Connection Connect(T* object, void (T::*method)(Args...)) {
        return Connection(Link(), AddListener(object, method));
    }
    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) { return Connection(Link(), AddListener(std::move(fn))); }

    void RemoveAllListeners() {
        for (auto& p : pending_) p.live = false;
        for (auto& l : listeners_) {
            if (!l.live) continue;
            l.live = false;
            ++dead_;
        }
        if (invoking_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++invoking_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // In place: additions during the invoke go to pending_, so the vector never moves here.
            Listener& l = listeners_[i];
            if (!l.live) continue;
            if (l.life && l.life->generation != l.generation) {
                Kill(i);
                continue;
            }
            l.call(l, args...);
        }
        if (--invoking_ == 0) {
            if (dead_ > 0) Compact();
            if (!pending_.empty()) {
                for (auto& p : pending_)
                    if (p.live) listeners_.push_back(std::move(p));
                pending_.clear();
            }
        }
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += l.live ? 1 : 0;
        for (const auto& l : pending_) n += l.live ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        void* object = nullptr;
        detail::LifeSlot* life = nullptr;
        uint32_t generation = 0;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        uint64_t token = 0;
        // Only callables need storage of their own; a member listener is the object and the
        // function pointer above.
        std::unique_ptr<std::function<void(Args...)>> fn;
        void (*call)(const Listener&, Args...) = nullptr;
        bool member = false;
        bool live = true;
    };

    ListenerToken Add(Listener l) {
        l.token = ++nextToken_;
        const ListenerToken token{l.token};
        (invoking_ > 0 ? pending_ : listeners_).push_back(std::move(l));
        return token;
    }

    void Kill(std::size_t i) {
        if (!listeners_[i].live) return;
        listeners_[i].live = false;
        ++dead_;
        if (invoking_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.live; });
        dead_ = 0;
    }

    std::shared_ptr<detail::EventLink> Link() {
        if (!link_) {
            link_ = std::make_shared<detail::EventLink>();
            link_->event = this;
            link_->remove = [](void* event, ListenerToken token) { return static_cast<Event*>(event)->RemoveListener(token); };
        }
        return link_;
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    std::shared_ptr<detail::EventLink> link_;
    uint64_t nextToken_ = 0;
    int invoking_ = 0;
    std::size_t dead_ = 0;
};

}  // namespace engine
