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
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

struct ListenerToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerToken&) const = default;
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void AddListener(T* object, void (T::*method)(Args...)) {
        Listener l;
        l.object = object;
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
        Add(std::move(l));
    }

    template <class T>
    bool RemoveListener(T* object, void (T::*method)(Args...)) {
        unsigned char bytes[sizeof(Listener::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        auto matches = [&](const Listener& l) {
            return l.live && l.object == object && l.token == 0 && std::memcmp(l.method, bytes, sizeof(bytes)) == 0;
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
        l.fn = std::move(fn);
        l.token = ++nextToken_;
        l.call = [](const Listener& self, Args... args) { self.fn(std::forward<Args>(args)...); };
        Add(std::move(l));
        return ListenerToken{l.token};
    }

    bool RemoveListener(ListenerToken token) {
        if (token.id == 0) return false;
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

    void RemoveAllListeners() {
        for (auto& p : pending_) p.live = false;
        for (std::size_t i = 0; i < listeners_.size(); ++i) Kill(i);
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
        std::function<void(Args...)> fn;
        void (*call)(const Listener&, Args...) = nullptr;
        bool live = true;
    };

    void Add(Listener l) {
        (invoking_ > 0 ? pending_ : listeners_).push_back(std::move(l));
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

    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    uint64_t nextToken_ = 0;
    int invoking_ = 0;
    std::size_t dead_ = 0;
};

}  // namespace engine
