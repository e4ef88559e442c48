// Handles that know when their object is gone: every cross-object reference the game keeps is a
// Ref<T>, checked against the object's generation, and false once the object has been destroyed.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

namespace detail {
// One slot per live engine object. Slots are recycled with a new generation, and never freed, so a
// Ref can always read its slot safely.
struct LifeSlot {
    void* object = nullptr;
    uint32_t generation = 0;
    LifeSlot* nextFree = nullptr;
};
LifeSlot* AcquireLifeSlot(void* object);
void ReleaseLifeSlot(LifeSlot* slot);
}  // namespace detail

// Base of everything a Ref may point at (scene objects and components).
class Object {
public:
    Object() : slot_(detail::AcquireLifeSlot(this)) {}
    virtual ~Object() { detail::ReleaseLifeSlot(slot_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    detail::LifeSlot* lifeSlot() const { return slot_; }

private:
    detail::LifeSlot* slot_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    Ref(T& object) { Reset(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return slot_ && slot_->generation == generation_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void Reset(T* object = nullptr) {
        object_ = object;
        slot_ = object ? static_cast<const Object*>(object)->lifeSlot() : nullptr;
        generation_ = slot_ ? slot_->generation : 0;
    }

private:
    T* object_ = nullptr;
    detail::LifeSlot* slot_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace engine
