// Scene objects: name, tag, active flag, parent and children, a transform, components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace qy {

class Engine;

class Object {
 public:
  Object(Engine& engine, std::string name, std::string scene, bool isTemplate);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // [SECTION] Identity
  const std::string& name() const { return life_->name; }
  void SetName(std::string n) { life_->name = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  const std::string& scene() const { return scene_; }
  bool alive() const { return alive_; }
  bool isTemplate() const { return isTemplate_; }
  Ref<Object> ref() { return Ref<Object>(this, life_); }
  Engine& engine() const { return engine_; }

  // [SECTION] Active state: hidden objects are neither stepped nor drawn nor hit.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // [SECTION] Ambient motion: the object moves for its looks alone (a drifting cloud, a pulsing
  // star), so the window may show its changes at a lower rate than the game's own motion.
  // Children share it.
  bool ambient() const { return ambient_; }
  void SetAmbient(bool on);
  bool ambientInHierarchy() const;

  // [SECTION] Transform (no rotation: the game is flat)
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;        // world
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;      // world scale
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // [SECTION] Hierarchy
  Ref<Object> parent() const;
  Object* parentPtr() const { return parent_; }
  // keepWorld: the object stays where it is on screen; otherwise its local values carry over.
  void SetParent(const Ref<Object>& parent, bool keepWorld = true);
  void SetParent(Object* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  Ref<Object> GetChild(size_t index) const;
  const std::vector<Object*>& children() const { return children_; }
  // A direct child by name, or a path "a/b" through children.
  Ref<Object> FindChild(std::string_view path) const;
  // Any descendant by name, depth first.
  Ref<Object> FindDescendant(std::string_view name) const;
  bool IsChildOf(const Object* ancestor) const;

  // [SECTION] Components
  template <class T, class... A>
  Ref<T> AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw->template self<T>();
  }
  template <class T>
  Ref<T> GetComponent() const {
    T* p = TryGetComponent<T>();
    return p ? p->template self<T>() : Ref<T>();
  }
  // The same without a handle, for code that uses it at once and keeps nothing.
  template <class T>
  T* TryGetComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* p = ComponentCast<T>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* p = ComponentCast<T>(c.get())) out.push_back(p->template self<T>());
    return out;
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return {};
    if (auto r = GetComponent<T>()) return r;
    for (auto* ch : children_)
      if (auto r = ch->GetComponentInChildren<T>(includeInactive)) return r;
    return {};
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  Ref<T> GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto r = o->GetComponent<T>()) return r;
    return {};
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& r : GetComponents<T>()) out.push_back(r);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void DetachFromParent();
  // The object and its components are gone, for the walks' flags and for the handles.
  void MarkDead();

  // What the frame's walks read comes first, on as few cache lines as it takes.
  bool isTemplate_ = false;
  bool alive_ = true;  // as life_->alive, which handles read
  bool active_ = true;
  bool ambient_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;  // freed first (see the destructor)
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  unsigned long long order_ = 0;  // creation number: later objects have larger ones
  Engine& engine_;
  std::shared_ptr<Life> life_;
  std::string tag_ = "Untagged";
  std::string scene_;
};

}  // namespace qy
