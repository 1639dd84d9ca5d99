/*
 * Holds an object's reference-counted LifeToken without owning the object itself. Copies share the
 * token and add to its count; moves hand it over with the count unchanged. Reads go through Get,
 * which looks at the token's target anew each time, and Checked turns a null there into the throw.
 */
#pragma once
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/engine/Object.h"

namespace dv {

// A weak reference to an Object. Reads as null once its target is destroyed;
// dereferencing it then throws NullReferenceError instead of touching freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? static_cast<const Object*>(target)->lifeToken() : nullptr) { Retain(); }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}
  Ref(const Ref& other) : token_(other.token_) { Retain(); }
  Ref(Ref&& other) noexcept : token_(std::exchange(other.token_, nullptr)) {}
  ~Ref() { ReleaseLifeToken(token_); }

  Ref& operator=(const Ref& other) {
    // Equal tokens mean nothing to change, which also covers self-assignment; otherwise releasing
    // first could drop the last count on the token about to be kept.
    if (token_ != other.token_) {
      ReleaseLifeToken(token_);
      token_ = other.token_;
      Retain();
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      ReleaseLifeToken(token_);
      token_ = std::exchange(other.token_, nullptr);
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    ReleaseLifeToken(token_);
    token_ = nullptr;
    return *this;
  }

  T* Get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  T& Checked() const {
    T* p = Get();
    if (!p) ThrowNullReference(typeid(T));
    return *p;
  }

  // Compares live pointers, not tokens, so two Refs whose different targets are both destroyed are
  // equal, and both equal nullptr.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  void Retain() {
    if (token_) ++token_->refs;
  }
  LifeToken* token_ = nullptr;
};

}  // namespace dv

