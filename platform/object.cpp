/*
 * Keeps a tree of scene objects: raw pointers link parents and children, while each object owns
 * its components and shares a Life record with its handles. World position and scale are not
 * stored but worked out through the parents on each call. Being active depends on the ancestors
 * too, so SetActive and SetParent compare the answer before and after a change and tell the engine
 * only when it flips. Changes to flags, parents or components also call tree_shape::Changed().
 */
#include "platform/object.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace qy {

Object::Object(Engine& engine, std::string name, std::string scene, bool isTemplate)
    : isTemplate_(isTemplate), engine_(engine), life_(std::make_shared<Life>()), scene_(std::move(scene)) {
  life_->name = std::move(name);
  tree_shape::Changed();
}

Object::~Object() {
  // Marked dead first, so handles already read the object as gone while component destructors run.
  MarkDead();
  // Components go while the rest of the object (its name, its life) is still there.
  components_.clear();
}

void Object::MarkDead() {
  tree_shape::Changed();
  life_->alive = alive_ = false;
  for (auto& c : components_) c->MarkDead();
}

void Object::SetAmbient(bool on) {
  if (on == ambient_) return;
  ambient_ = on;
  tree_shape::Changed();
  engine_.AmbientChanged(*this);
}

bool Object::ambientInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->ambient_) return true;
  return false;
}

bool Object::activeInHierarchy() const {
  if (!alive_) return false;
  // Anything inside a template sleeps with it: only copies are stepped, drawn or found.
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->isTemplate_) return false;
  return true;
}

void Object::SetActive(bool on) {
  if (on == active_) return;
  bool before = activeInHierarchy();
  active_ = on;
  tree_shape::Changed();
  bool after = activeInHierarchy();
  // Under an inactive parent only the flag changes: before and after are both false, and the
  // engine is not called.
  if (before == after) return;
  if (after) engine_.ActivateTree(*this);
  else engine_.DeactivateTree(*this);
}

Vec3 Object::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// With the object at x 10 and scale 2, local x 3 gives 10 + 2 * 3 = 16; InverseTransformPoint
// takes it back as (16 - 10) / 2 = 3.
Vec3 Object::TransformPoint(Vec3 local) const { return position() + Vec3::Scale(lossyScale(), local); }

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 d = world - position();
  // A flattened axis (scale 0) keeps no offset along it.
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Object::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vec3 Object::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Ref<Object> Object::parent() const { return parent_ ? parent_->ref() : Ref<Object>(); }

void Object::SetParent(const Ref<Object>& parent, bool keepWorld) { SetParent(parent.TryGet(), keepWorld); }

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Refused before anything changes, since a cycle would make the walks up parent_ endless.
  if (parent && (parent == this || parent->IsChildOf(this)))
    throw std::logic_error("\"" + name() + "\" cannot be parented under its own child \"" + parent->name() + "\"");
  bool before = activeInHierarchy();
  // Read before detaching, because both are computed through the old parent.
  Vec3 worldPos = position();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // A child joins the scene of its parent, so it is unloaded (or kept) with it.
    if (!isTemplate_) scene_ = parent_->scene_;
  }
  tree_shape::Changed();
  if (keepWorld) {
    SetPosition(worldPos);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 1 under a parent of scale 2 becomes local 0.5. Where the parent's scale is 0,
    // the world scale itself is kept as the local one.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  bool after = activeInHierarchy();
  if (before != after) {
    if (after) engine_.ActivateTree(*this);
    else engine_.DeactivateTree(*this);
  }
}

// Leaves the local values and the scene as they were, and keeps the order of the remaining
// siblings.
void Object::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  tree_shape::Changed();
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Ref<Object> Object::GetChild(size_t index) const {
  if (index >= children_.size())
    throw std::out_of_range("\"" + name() + "\" has no child " + std::to_string(index));
  return children_[index]->ref();
}

// Takes the first living child matching each part and does not go back to try a namesake: if two
// children are called "a" and only the second has "b", "a/b" finds nothing. An empty path gives
// the object itself.
Ref<Object> Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto* ch : at->children_)
      if (ch->alive() && ch->name() == part) { next = ch; break; }
    if (!next) return {};
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at)->ref();
}

Ref<Object> Object::FindDescendant(std::string_view n) const {
  for (auto* ch : children_) {
    if (!ch->alive()) continue;
    if (ch->name() == n) return ch->ref();
    if (auto r = ch->FindDescendant(n)) return r;
  }
  return {};
}

void Object::Attach(std::unique_ptr<Component> c) {
  if (!alive()) throw DeadObjectError("cannot add a component to destroyed object \"" + name() + "\"");
  // The component gets its owner and its life before Register and Create receive it. On an
  // inactive object it is registered but not created here.
  Component* raw = c.get();
  raw->object_ = this;
  raw->life_ = std::make_shared<Life>();
  raw->life_->owner = life_;
  raw->life_->typeName = raw->TypeName();
  raw->alive_ = true;
  components_.push_back(std::move(c));
  tree_shape::Changed();
  engine_.Register(raw);
  if (activeInHierarchy()) engine_.Create(raw);
}

}  // namespace qy
