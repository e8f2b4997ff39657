#pragma once

#include <memory>

namespace eng {

// Base of everything that scene data can point at (objects, components): it
// hands out a token that expires when the thing is destroyed, so a reference
// can tell whether its target is still alive.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<char> lifeToken() const { return token_; }
    bool isDestroyed() const { return destroyed_; }

protected:
    // Ends every reference at once, before the memory goes away.
    void expireReferences() {
        destroyed_ = true;
        token_.reset();
    }

private:
    std::shared_ptr<char> token_;
    bool destroyed_ = false;
};

// A reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? tokenOf(p) : std::weak_ptr<char>();
    }
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    static std::weak_ptr<char> tokenOf(U* p) {
        return p->lifeToken();
    }
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace eng
