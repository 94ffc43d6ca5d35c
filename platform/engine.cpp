/*
 * Runs the scene world frame by frame: it owns the objects, drives their components through their
 * callbacks and frees what was destroyed. A component enters through Register, gets OnCreate and
 * OnEnabled from Create, waits in the begin queue for OnBegin, and is then visited by RunSteps
 * while Stepable holds. Destruction has two stages: KillTree and DestroyComponent mark things dead
 * and send the closing callbacks at once, and FreeDestroyed later releases the memory. The lists
 * hold raw pointers, so a new list of Component* or Object* must be purged in FreeDestroyed as
 * well.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/log.hpp"

namespace qy {
namespace {
// The engine constructed last. An older engine that is destroyed later leaves it alone, because
// the destructor resets it only when it still points to itself.
Engine* gCurrent = nullptr;
}

// [SECTION] Construction

Engine::Engine() { gCurrent = this; }

Engine::~Engine() {
  // Tear down as a scene unload would, kept objects included, so OnDestroyed runs everywhere.
  for (auto& o : objects_)
    if (o->alive() && !o->parent_) KillTree(*o);
  for (auto& r : routines_)
    if (r->handle && !r->running) {
      // Only a suspended coroutine may be destroyed, hence the check on running. The handle is
      // then emptied because the state is shared and others may still hold it.
      r->handle.destroy();
      r->handle = {};
    }
  routines_.clear();
  objects_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("No engine is running. Was an Engine made before the scene code ran?");
  return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

// [SECTION] Scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return builders_.count(name) > 0; }

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene \"" + name + "\" does not exist");
    return;
  }
  // There is a single slot: a second call in the same frame replaces the first.
  pendingScene_ = name;
}

// True means the scene was registered, not that its builder ran to the end. When a builder throws,
// the objects it had made so far stay and still get their OnCreate below.
bool Engine::LoadSceneNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene \"" + name + "\" does not exist");
    return false;
  }
  Unload();
  sceneName_ = name;
  building_ = true;
  try {
    it->second(*this);
  } catch (const std::exception& e) {
    Log::Error("Building scene \"" + name + "\" failed: " + e.what());
  }
  // Must be reset before the loop below, or Create would put each component back on the deferred
  // list.
  building_ = false;
  // Every object of the scene exists with its fields set before any OnCreate runs.
  auto pending = std::move(deferredCreate_);
  deferredCreate_.clear();
  // Checked per component, since an earlier OnCreate may destroy or hide a later one. Those hidden
  // now get their OnCreate when ActivateTree reaches them.
  for (Component* c : pending)
    if (c->alive() && c->object_->activeInHierarchy()) Create(c);
  return true;
}

void Engine::Unload() {
  // Only roots are tested, as KillTree takes the children along. This is why KeepAcrossLoads has
  // to make its object a root.
  for (auto& o : objects_)
    if (o->alive() && !o->parent_ && o->scene_ != kKeptScene) KillTree(*o);
  FreeDestroyed();
}

// [SECTION] Objects

Object* Engine::NewObject(std::string name, bool isTemplate) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name), sceneName_, isTemplate));
  objects_.back()->order_ = ++nextObjectOrder_;
  return objects_.back().get();
}

Ref<Object> Engine::CreateObject(std::string name) { return NewObject(std::move(name), false)->ref(); }
Ref<Object> Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), true)->ref(); }

bool Engine::HasAmbientMotion() const {
  for (const Object* o : ambientObjects_)
    if (!o->isTemplate() && o->activeInHierarchy()) return true;
  return false;
}

// Call it after the flag has really changed: it reads the new value, and a repeated call with the
// flag on would list the object twice.
void Engine::AmbientChanged(Object& o) {
  if (o.ambient_) ambientObjects_.push_back(&o);
  else std::erase(ambientObjects_, &o);
}

// Copies src and its live descendants without running any callback; the caller follows with
// ActivateTree. The copies are never templates, even when src is one.
Object* Engine::CloneTree(const Object& src, Object* parent) {
  Object* o = NewObject(src.name(), false);
  o->tag_ = src.tag_;
  o->active_ = src.active_;
  o->ambient_ = src.ambient_;
  if (o->ambient_) ambientObjects_.push_back(o);
  o->localPosition_ = src.localPosition_;
  o->localScale_ = src.localScale_;
  if (parent) {
    o->parent_ = parent;
    // NewObject stamped the current scene; a copy under a kept parent has to be kept with it.
    o->scene_ = parent->scene_;
    parent->children_.push_back(o);
  }
  // Components are attached before children exist; OnCreate waits until the whole copy is built.
  for (auto& c : src.components_) {
    if (!c->alive()) continue;
    auto copy = c->Clone();
    Component* raw = copy.get();
    raw->object_ = o;
    // A life block of its own, so that handles to the copy and to the original die separately.
    raw->life_ = std::make_shared<Life>();
    raw->life_->owner = o->life_;
    raw->life_->typeName = raw->TypeName();
    raw->alive_ = true;
    o->components_.push_back(std::move(copy));
    Register(raw);
  }
  for (auto* ch : src.children_)
    if (ch->alive()) CloneTree(*ch, o);
  return o;
}

Ref<Object> Engine::Instantiate(const Ref<Object>& original, const Ref<Object>& parent) {
  const Object& src = *original;  // throws when the template is gone
  Object* p = parent.TryGet();
  // An empty handle has no life block and means "no parent"; a handle whose object is gone still
  // has one, and that is an error.
  if (parent.life() && !p) throw DeadObjectError("Instantiate: the parent " + parent.life()->Describe() + " was destroyed");
  Object* o = CloneTree(src, p);
  if (o->activeInHierarchy()) ActivateTree(*o);
  return o->ref();
}

void Engine::KeepAcrossLoads(const Ref<Object>& obj) {
  Object* o = obj.get();
  if (o->parent_) o->SetParent(static_cast<Object*>(nullptr), true);
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    // Unload looks only at roots, but a descendant detached later becomes a root itself and must
    // already carry the mark.
    x->scene_ = kKeptScene;
    for (auto* c : x->children_) stack.push_back(c);
  }
}

void Engine::Destroy(const Ref<Object>& obj) {
  if (Object* o = obj.TryGet()) Destroy(o);
}

void Engine::Destroy(Object* o) {
  if (!o || !o->alive()) return;
  // FreeDestroyed doesn't touch the children_ of surviving parents, so the tree has to leave its
  // parent before it dies.
  o->DetachFromParent();
  KillTree(*o);
}

void Engine::KillTree(Object& o) {
  bool wasActive = o.activeInHierarchy();
  // Reads as none from this moment, children first so handlers see a consistent picture.
  std::vector<Object*> order;
  // Lists a parent before its descendants and siblings last to first: a root with children A and B
  // gives root, B, A. The callbacks below run in that order.
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    order.push_back(x);
    for (auto* c : x->children_) stack.push_back(c);
  }
  std::vector<bool> active;
  // Activity is noted before anything is marked dead, since it decides below who gets OnDisabled.
  for (auto* x : order) active.push_back(wasActive && x->activeInHierarchy());
  for (auto* x : order) {
    x->MarkDead();
  }
  for (size_t k = 0; k < order.size(); ++k)
    for (auto& c : order[k]->components_) {
      StopRoutinesOf(c.get());
      // The closing callbacks mirror the opening ones: OnDisabled only after OnEnabled,
      // OnDestroyed only after OnCreate. A component that never woke dies silently.
      if (active[k] && c->enabledNotified_) {
        c->enabledNotified_ = false;
        Guard(c.get(), "OnDisabled", [&] { c->OnDisabled(); });
      }
      if (c->created_) Guard(c.get(), "OnDestroyed", [&] { c->OnDestroyed(); });
    }
  destroyedThisFrame_ = true;
}

void Engine::DestroyComponent(Component* c) {
  if (!c || !c->alive()) return;
  c->MarkDead();
  StopRoutinesOf(c);
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    Guard(c, "OnDisabled", [&] { c->OnDisabled(); });
  }
  if (c->created_) Guard(c, "OnDestroyed", [&] { c->OnDestroyed(); });
  destroyedThisFrame_ = true;
}

// objects_ stays in creation order, so among active objects of the same name the oldest is
// returned.
Ref<Object> Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (Findable(*o) && o->name() == name) return o->ref();
  return {};
}

Ref<Object> Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (Findable(*o) && o->tag() == tag) return o->ref();
  return {};
}

std::vector<Ref<Object>> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Ref<Object>> out;
  for (auto& o : objects_)
    if (Findable(*o) && o->tag() == tag) out.push_back(o->ref());
  return out;
}

// [SECTION] Component life

bool Engine::CreatedBefore(const Component* a, const Component* b) {
  // The object's number decides first: component 9 on object 2 comes before component 5 on object
  // 3.
  unsigned long long oa = a->object_->order_, ob = b->object_->order_;
  return oa != ob ? oa < ob : a->order_ < b->order_;
}

// Slots are shared by all engines of the process, so one engine's typeLists_ can be too short for
// a slot or have null gaps. Readers must check for both.
size_t Engine::NewTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

const std::vector<Component*>& Engine::MakeTypeList(size_t slot, Component* (*cast)(Component*)) const {
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  auto t = std::make_unique<TypeList>();
  t->cast = cast;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->alive() && cast(c.get())) t->list.push_back(c.get());
  typeLists_[slot] = std::move(t);
  // The list lives in its own heap block, so this reference survives a later resize of typeLists_.
  return typeLists_[slot]->list;
}

void Engine::Register(Component* c) {
  c->order_ = ++nextComponentOrder_;
  components_.push_back(c);
  if (c->Steps() & kStepFrame) frameStepping_.push_back(c);
  if (c->Steps() & kStepFixed) fixedStepping_.push_back(c);
  for (auto& t : typeLists_) {
    if (!t || !t->cast(c)) continue;
    auto& l = t->list;
    // Mostly the newest object; a component added to an older one goes in its place.
    if (l.empty() || CreatedBefore(l.back(), c)) l.push_back(c);
    else l.insert(std::upper_bound(l.begin(), l.end(), c, CreatedBefore), c);
  }
  // The new number is the highest so far, so appending keeps the queue sorted. A component that is
  // still asleep when its turn comes drops out and returns through QueueBegin.
  c->beginQueued_ = true;
  beginQueue_.push_back(c);
}

void Engine::QueueBegin(Component* c) {
  if (c->begun_ || c->beginQueued_ || !Stepable(c)) return;
  c->beginQueued_ = true;
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  // Ahead of where a running begin step has got to, it begins in that step, as it would had it
  // waited in the queue all along.
  if (beginning_ && c->order_ > beginAtOrder_ && c->order_ < beginLimit_) {
    // With the step at number 7 and the limit at 12, a woken 9 goes in here, while 4 or 12 waits
    // for the next frame. The search starts at beginNext_, so entries already visited don't move.
    beginPass_.insert(std::upper_bound(beginPass_.begin() + long(beginNext_), beginPass_.end(), c, byOrder), c);
    return;
  }
  beginQueue_.insert(std::upper_bound(beginQueue_.begin(), beginQueue_.end(), c, byOrder), c);
}

void Engine::Create(Component* c) {
  if (c->created_) {
    if (!c->enabledNotified_ && c->enabled_) {
      c->enabledNotified_ = true;
      Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
    }
    QueueBegin(c);
    return;
  }
  if (building_) {
    deferredCreate_.push_back(c);
    return;
  }
  // Set before the call, so that if OnCreate leads back here, the branch above handles it and
  // OnCreate doesn't run twice.
  c->created_ = true;
  Guard(c, "OnCreate", [&] { c->OnCreate(); });
  // OnCreate may have destroyed or disabled the component, or already brought about its OnEnabled,
  // so all three are checked again.
  if (c->alive() && c->enabled_ && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    Guard(c, "OnEnabled", [&] { c->OnEnabled(); });
  }
  QueueBegin(c);
}

void Engine::ActivateTree(Object& o) {
  if (!o.activeInHierarchy()) return;
  // Components of the tree in order; children that are hidden themselves stay asleep.
  std::vector<Component*> list;
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    if (!x->active_ || !x->alive()) continue;
    for (auto& c : x->components_) list.push_back(c.get());
    // Pushed in reverse so the first child comes off the stack first. The whole list is gathered
    // before any callback runs, because callbacks may change the tree.
    for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
  }
  for (Component* c : list)
    if (c->alive() && c->object_->activeInHierarchy()) Create(c);
}

// Leaves begun_ set, so a component that is hidden and shown again gets OnEnabled a second time
// but not OnBegin.
void Engine::DeactivateTree(Object& o) {
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    for (auto& c : x->components_)
      if (c->alive() && c->enabledNotified_) {
        c->enabledNotified_ = false;
        Guard(c.get(), "OnDisabled", [&] { c->OnDisabled(); });
      }
    for (auto* ch : x->children_) stack.push_back(ch);
  }
}

// Keeps one failing callback from stopping the rest of the frame: the exception is logged and the
// caller carries on as if the callback had returned.
template <class F>
void Engine::Guard(const Component* c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(step) + " of " + c->life_->Describe() + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(step) + " of " + c->life_->Describe() + " failed");
  }
}

bool Engine::Stepable(const Component* c) const {
  return c->alive() && c->created_ && c->enabled_ && c->object_->activeInHierarchy();
}

// [SECTION] The frame loop

void Engine::Step(double dt) {
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;
  RunInput();
  RunBegin();
  // The remainder carries over: a dt of 0.05 runs two fixed steps and leaves 0.01, and the next
  // 0.05 then runs three. Inside them deltaTime() still gives the whole frame's dt.
  fixedAccumulator_ += dt;
  // A tiny tolerance keeps 1/60 s frames from drifting a fixed step late.
  while (fixedAccumulator_ >= kFixedStep - 1e-9) {
    fixedAccumulator_ -= kFixedStep;
    RunSteps(kStepFixed);
  }
  RunSteps(kStepFrame);
  RunRoutines(false);
  if (hooks.render) {
    try {
      hooks.render();
    } catch (const std::exception& e) {
      Log::Error(std::string("Rendering failed: ") + e.what());
    }
  }
  RunRoutines(true);
  FreeDestroyed();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // Emptied before loading, so a LoadScene call made by the new scene's OnCreate is kept for the
    // next frame.
    pendingScene_.clear();
    LoadSceneNow(name);
  }
}

bool Engine::OfferToUi(const InputEvent& ev) {
  if (!hooks.uiPointer) return false;
  try {
    return hooks.uiPointer(ev);
  } catch (const std::exception& e) {
    Log::Error(std::string("UI input failed: ") + e.what());
    // A UI that fails counts as not having taken the event, so a press goes on to the scene.
    return false;
  }
}

void Engine::RunInput() {
  if (hooks.beforeInput) hooks.beforeInput();
  // These last one frame, while held stays until the release.
  pointer_.down = pointer_.up = false;
  keysDown_.clear();
  wheel_ = 0;
  auto events = std::move(inputQueue_);
  inputQueue_.clear();
  for (auto& ev : events) {
    pointer_.position = ev.position;
    switch (ev.type) {
      case InputEvent::press: {
        bool taken = OfferToUi(ev);
        // A press the UI takes stays the UI's until the release, so the scene sees no down, held
        // or up from it.
        uiOwnsPointer_ = taken;
        if (!taken) {
          pointer_.down = true;
          pointer_.held = true;
        }
        break;
      }
      case InputEvent::move:
        OfferToUi(ev);
        break;
      case InputEvent::release:
        OfferToUi(ev);
        // A press and release within one frame leave down and up both true and held false.
        if (!uiOwnsPointer_ && pointer_.held) pointer_.up = true;
        pointer_.held = false;
        uiOwnsPointer_ = false;
        break;
      case InputEvent::scroll:
        // Scrolls of one frame add up, and they count even when the UI takes them.
        wheel_ += ev.wheel;
        OfferToUi(ev);
        break;
      case InputEvent::keyDown:
        keysDown_.push_back(ev.key);
        break;
    }
  }
}

bool Engine::KeyDown(Key k) const { return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end(); }

void Engine::RunBegin() {
  if (beginQueue_.empty()) return;
  beginPass_.swap(beginQueue_);
  beginQueue_.clear();
  // Components added during the step wait for the next frame.
  beginLimit_ = nextComponentOrder_ + 1;
  beginning_ = true;
  beginNext_ = 0;
  // Goes by index because QueueBegin may insert into beginPass_ while OnBegin runs.
  while (beginNext_ < beginPass_.size()) {
    Component* c = beginPass_[beginNext_++];
    beginAtOrder_ = c->order_;
    // Cleared before the checks, or a component found asleep could never be queued again.
    c->beginQueued_ = false;
    if (!c->alive() || c->begun_) continue;
    // One that can't begin yet sleeps until it is created, activated or enabled (QueueBegin).
    if (!Stepable(c)) continue;
    // Set before the call, so an OnBegin that throws is not tried again.
    c->begun_ = true;
    Guard(c, "OnBegin", [&] { c->OnBegin(); });
  }
  beginning_ = false;
  beginPass_.clear();
}

void Engine::RunSteps(unsigned mask) {
  // Components added during the step wait for the next frame.
  const std::vector<Component*>& stepping = mask == kStepFrame ? frameStepping_ : fixedStepping_;
  // The count is fixed and access is by index, as a callback that adds components can make the
  // vector reallocate.
  size_t n = stepping.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = stepping[k];
    if (!c->begun_ || !Stepable(c)) continue;
    if (mask == kStepFrame) Guard(c, "OnFrame", [&] { c->OnFrame(); });
    else Guard(c, "OnFixedStep", [&] { c->OnFixedStep(); });
  }
}

void Engine::NotifyPause(bool paused) {
  size_t n = components_.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = components_[k];
    // Having begun is not required here: a component that is created and active but still waiting
    // for OnBegin is told too.
    if (Stepable(c)) Guard(c, "OnAppPause", [&] { c->OnAppPause(paused); });
  }
}

void Engine::NotifyQuit() {
  size_t n = components_.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = components_[k];
    if (Stepable(c)) Guard(c, "OnAppQuit", [&] { c->OnAppQuit(); });
  }
  try {
    // A handler that throws ends the raise, so the handlers after it are not called;
    // quitRequested_ is still set.
    quitting.Raise();
  } catch (const std::exception& e) {
    Log::Error(std::string("The quitting notice failed: ") + e.what());
  }
  quitRequested_ = true;
}

// The order matters: the lists are purged first because their tests read the components, and only
// then is memory released.
void Engine::FreeDestroyed() {
  if (!destroyedThisFrame_) return;
  destroyedThisFrame_ = false;
  std::erase_if(components_, [](Component* c) { return !c->alive(); });
  std::erase_if(frameStepping_, [](Component* c) { return !c->alive(); });
  std::erase_if(fixedStepping_, [](Component* c) { return !c->alive(); });
  std::erase_if(beginQueue_, [](Component* c) { return !c->alive(); });
  if (beginning_) {
    // A scene loaded from inside the begin step: its place stays on the same next component.
    size_t next = 0;
    // Counts the survivors among those already visited: with beginNext_ at 5 and two of those five
    // dead, the place becomes 3.
    for (size_t k = 0; k < beginNext_; ++k) next += beginPass_[k]->alive();
    std::erase_if(beginPass_, [](Component* c) { return !c->alive(); });
    beginNext_ = next;
  }
  std::erase_if(deferredCreate_, [](Component* c) { return !c->alive(); });
  for (auto& t : typeLists_)
    if (t) std::erase_if(t->list, [](Component* c) { return !c->alive(); });
  std::erase_if(ambientObjects_, [](Object* o) { return !o->alive(); });
  for (auto& o : objects_) {
    if (!o->alive()) continue;
    auto& cs = o->components_;
    // Dead components of live objects are moved out first and destroyed together below, once the
    // objects' own lists are free of gaps. Dead objects take their components with them.
    for (auto& c : cs)
      if (!c->alive()) deadComponents_.push_back(std::move(c));
    std::erase_if(cs, [](auto& c) { return !c; });
  }
  deadComponents_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
}

}  // namespace qy
