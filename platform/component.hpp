// Components: behaviour attached to a scene object, stepped by the frame loop.
//
// Derive through Behaviour<T> so that templates can copy the component and the frame loop
// only calls the steps a type actually has.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/handle.hpp"
#include "platform/routine.hpp"

namespace qy {

class Object;
class Engine;

// What the scene trees are made of changes: an object made, destroyed, moved, shown or hidden,
// marked ambient or not; a component added, destroyed, enabled or disabled. A walk that keeps
// what it found about the trees (the UI's) may trust it for as long as the count stays the same.
// One count for every engine of the process: a change in any redoes the others' finding too.
namespace tree_shape {
inline std::atomic<uint64_t> count{1};
inline void Changed() { count.fetch_add(1, std::memory_order_relaxed); }
inline uint64_t Now() { return count.load(std::memory_order_relaxed); }
}  // namespace tree_shape

enum StepMask : unsigned {
  kStepFrame = 1u << 0,
  kStepFixed = 1u << 1,
};

class Component {
 public:
  Component() = default;
  // A copy (for a template's copy) is a fresh component with the same field values.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The steps the frame loop calls, in the order it calls them over a component's life.
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnBegin() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const char* TypeName() const = 0;
  virtual unsigned Steps() const = 0;

  Object& object() const;  // the host; valid for as long as the component runs
  Ref<Object> objectRef() const;
  Engine& engine() const;
  bool alive() const { return alive_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Starts a routine on this component; it runs at once to its first wait.
  RoutineHandle StartRoutine(Routine r, std::string name = "");
  void StopRoutine(RoutineHandle& h) { h.Stop(); }
  void StopAllRoutines();

  template <class T>
  Ref<T> self() {
    return Ref<T>(static_cast<T*>(this), life_);
  }
  const std::shared_ptr<Life>& life() const { return life_; }

 private:
  friend class Object;
  friend class Engine;
  void MarkDead() {
    tree_shape::Changed();
    alive_ = false;
    if (life_) life_->alive = false;
  }
  // The flags first: walks over components read them beside the type.
  bool alive_ = false;  // attached and not destroyed: as life_->alive, which handles read
  bool enabled_ = true;
  bool created_ = false;
  bool begun_ = false;
  bool beginQueued_ = false;      // waits in the engine's begin queue
  bool enabledNotified_ = false;  // OnEnabled ran without an OnDisabled since
  Object* object_ = nullptr;
  std::shared_ptr<Life> life_;
  unsigned long long order_ = 0;  // registration number: later components have larger ones
};

// dynamic_cast<T*>(c), with the answer for each component type remembered: the lookups the
// frame makes over and over (a renderer, a button, a rectangle per object) would otherwise
// walk the class tree and compare type names every time.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  // Per thread (tools step engines on several), open addressing on the type's address; the
  // offset from the Component part to the T part depends on the type alone. A full table (more
  // types than slots) still answers, by asking the class tree each time.
  struct Slot {
    const std::type_info* type;
    int32_t offset;
    bool is;
  };
  constexpr size_t kSlots = 64;
  thread_local Slot slots[kSlots] = {};
  size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
  for (size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
    Slot& s = slots[at];
    if (s.type == type) return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
    if (!s.type) {
      T* p = dynamic_cast<T*>(c);
      s = {type, p ? static_cast<int32_t>(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c)) : 0, p != nullptr};
      return p;
    }
  }
  return dynamic_cast<T*>(c);
}

template <class D, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    if constexpr (std::is_copy_constructible_v<D>) {
      return std::make_unique<D>(static_cast<const D&>(*this));
    } else {
      throw std::logic_error(std::string(TypeNameOf()) + " cannot be copied from a template");
    }
  }
  const char* TypeName() const override { return TypeNameOf(); }
  unsigned Steps() const override {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&D::OnFrame), void (Component::*)()>) m |= kStepFrame;
    if constexpr (!std::is_same_v<decltype(&D::OnFixedStep), void (Component::*)()>) m |= kStepFixed;
    return m;
  }
  static const char* TypeNameOf();
};

const char* DemangledName(const char* mangled);

template <class D, class Base>
const char* Behaviour<D, Base>::TypeNameOf() {
  static const char* n = DemangledName(typeid(D).name());
  return n;
}

}  // namespace qy
