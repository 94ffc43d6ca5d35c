// Weak handles to scene objects and components. A destroyed target reads as none; any use
// through a dead or empty handle throws DeadObjectError naming the target, never UB.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace qy {

class DeadObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shared between a target and every handle to it; outlives the target.
struct Life {
  bool alive = true;
  std::string name;             // the object's name, kept current on rename
  std::shared_ptr<Life> owner;  // for a component: its object's life
  std::string typeName;         // for a component: its type
  std::string Describe() const {
    if (owner) return typeName + " on \"" + owner->name + "\"";
    return "\"" + name + "\"";
  }
};

[[noreturn]] void ThrowDead(const Life* life, const char* typeName);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, std::shared_ptr<Life> life) : ptr_(ptr), life_(std::move(life)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  bool alive() const noexcept { return ptr_ && life_ && life_->alive; }
  explicit operator bool() const noexcept { return alive(); }

  T* get() const {
    if (!alive()) ThrowDead(life_.get(), TypeLabel());
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The target when alive, nullptr otherwise; for code that checks before use.
  T* TryGet() const noexcept { return alive() ? ptr_ : nullptr; }

  // Two handles are equal when they name the same target (dead ones included).
  template <class U>
  bool operator==(const Ref<U>& o) const noexcept { return life_ == o.life_; }
  bool operator==(std::nullptr_t) const noexcept { return !alive(); }

  template <class U>
  Ref<U> As() const {
    if (!alive()) return {};
    if (auto* p = dynamic_cast<U*>(ptr_)) return Ref<U>(p, life_);
    return {};
  }
  const std::shared_ptr<Life>& life() const noexcept { return life_; }

 private:
  template <class U> friend class Ref;
  static const char* TypeLabel() { return typeid(T).name(); }
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace qy
