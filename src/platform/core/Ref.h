#pragma once
// Weak references to scene objects and components.
//
// Scene objects and components are owned by the engine (a scene owns its objects,
// an object owns its components). Anything else that points at one, such as a
// field filled by the scene data, holds a Ref: it reads as null once the target has
// been destroyed, the way a destroyed object compares equal to null in the engines
// that the game's rules were written for.

#include <memory>

namespace engine {

/// Base of everything a Ref can point at: carries the liveness token.
class Object {
public:
    Object() : alive_(std::make_shared<char>(1)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// The token that Refs observe; reset when the object is destroyed.
    const std::shared_ptr<char>& AliveToken() const { return alive_; }

protected:
    /// Called by the owner when destruction starts: every Ref reads null from now on.
    void MarkDead() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
    template <typename U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}  // NOLINT

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_.reset();
        if (target != nullptr) token_ = static_cast<const Object*>(target)->AliveToken();
    }

    /// The target, or null when it was never set or has been destroyed.
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT(google-explicit-constructor)

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
