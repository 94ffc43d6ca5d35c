/*
 * Gives components their link to the host object and engine, their enabling and their routines,
 * and words the errors for dead references. Routine calls reach the engine through object(), which
 * throws while no object is attached. SetEnabled records the switch at once but notifies the
 * component only when it has been created and its object is active in the hierarchy.
 */
#include "platform/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <set>

#include "platform/engine.hpp"
#include "platform/object.hpp"

namespace qy {

void ThrowDead(const Life* life, const char* typeName) {
  if (!life) throw DeadObjectError(std::string("empty reference to ") + DemangledName(typeName) + ": it was never set");
  throw DeadObjectError(life->Describe() + " was destroyed; was it still held after Destroy()?");
}

const char* DemangledName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || !d) return mangled;
  std::string s(d);
  std::free(d);
  // Strip our namespaces: the log reads "GameController", not "qy::GameController".
  for (auto ns : {"qy::", "game::"})
    for (size_t p; (p = s.find(ns)) != std::string::npos;) s.erase(p, std::string(ns).size());
  // Interned for the program's life: type names are few.
  static std::set<std::string> interned;
  // Set entries don't move, so the returned pointer stays valid as more names come in.
  return interned.insert(std::move(s)).first->c_str();
}

Object& Component::object() const {
  if (!object_) throw DeadObjectError(std::string(TypeName()) + " is not attached to an object");
  return *object_;
}

// Empty when unattached, where object() would throw.
Ref<Object> Component::objectRef() const { return object_ ? object_->ref() : Ref<Object>(); }

Engine& Component::engine() const { return object().engine(); }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  tree_shape::Changed();
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (on) object_->engine().QueueBegin(this);
  if (on && !enabledNotified_) {
    // Set before the call, so that an OnEnabled that disables its own component still gets the
    // matching OnDisabled.
    enabledNotified_ = true;
    OnEnabled();
  } else if (!on && enabledNotified_) {
    enabledNotified_ = false;
    OnDisabled();
  }
}

bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine r, std::string name) {
  return engine().StartRoutine(this, std::move(r), std::move(name));
}

void Component::StopAllRoutines() { engine().StopRoutinesOf(this); }

}  // namespace qy
