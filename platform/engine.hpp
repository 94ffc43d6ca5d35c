// The engine: scenes and their objects, the frame loop, routines, time and input.
//
// One frame, in this order:
//   1. input          the frame's pointer and key events (UI controls take presses first)
//   2. begin          OnBegin of components that have not begun
//   3. fixed steps    OnFixedStep, once per 0.02 s of frame-loop time
//   4. frame          OnFrame
//   5. routines       those waiting for the next frame, seconds, or a condition
//   6. render         the renderer hook draws the frame
//   7. end of frame   routines waiting for the end of the frame
//   8. destruction    memory of objects destroyed this frame is freed
//   9. scene load     a pending scene load takes effect
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"

namespace qy {

using SceneBuilder = std::function<void(Engine&)>;

// What a backend plugs into the engine; all optional.
struct EngineHooks {
  std::function<void()> render;                          // step 6
  std::function<bool(const InputEvent&)> uiPointer;      // true when the UI takes the event
  std::function<void()> beforeInput;                     // UI bookkeeping at frame start
};

class Engine {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr const char* kKeptScene = "DontDestroyOnLoad";

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run; the static helpers (Time, Input, Find...) go through it.
  static Engine& Current();
  static bool HasCurrent();

  // [SECTION] Scenes
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Takes effect at the end of the frame.
  void LoadScene(const std::string& name);
  // Unloads and builds at once: for start-up and tests, outside a frame.
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool loadPending() const { return !pendingScene_.empty(); }

  // [SECTION] Objects
  Ref<Object> CreateObject(std::string name);
  // A template: never stepped, drawn or found; Instantiate makes live copies of it.
  Ref<Object> CreateTemplate(std::string name);
  Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Object>& parent = {});
  void Destroy(const Ref<Object>& obj);
  void Destroy(Object* obj);
  void DestroyComponent(Component* c);
  void KeepAcrossLoads(const Ref<Object>& obj);

  Ref<Object> Find(std::string_view name) const;           // active objects only
  Ref<Object> FindWithTag(std::string_view tag) const;
  std::vector<Ref<Object>> FindAllWithTag(std::string_view tag) const;
  // Components of type T (or derived from it) on active objects, in creation order (objects,
  // then the components of each).
  template <class T>
  Ref<T> FindObjectOfType() const {
    for (Component* c : OfType<T>())
      if (c->alive() && Findable(*c->object_)) return static_cast<T*>(c)->template self<T>();
    return {};
  }
  template <class T>
  std::vector<Ref<T>> FindObjectsOfType() const {
    std::vector<Ref<T>> out;
    for (Component* c : OfType<T>())
      if (c->alive() && Findable(*c->object_)) out.push_back(static_cast<T*>(c)->template self<T>());
    return out;
  }
  // The same walk without handles, for per-frame readers: f(T&) must not add components or
  // destroy anything.
  template <class T, class F>
  void ForEachOfType(F&& f) const {
    const std::vector<Component*>& list = OfType<T>();
    for (size_t k = 0; k < list.size(); ++k) {
      Component* c = list[k];
      if (c->alive() && Findable(*c->object_)) f(*static_cast<T*>(c));
    }
  }
  size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // [SECTION] The frame loop
  void Step(double dt);
  void QueueInput(const InputEvent& ev) { inputQueue_.push_back(ev); }
  void NotifyPause(bool paused);
  void NotifyQuit();
  // The application's quitting notice, raised by NotifyQuit after every component's OnAppQuit.
  Event<> quitting;
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // [SECTION] Time
  double deltaTime() const { return deltaTime_; }
  double time() const { return time_; }
  long long frame() const { return frame_; }

  // [SECTION] Input and screen
  const PointerState& pointer() const { return pointer_; }
  bool KeyDown(Key k) const;
  float wheel() const { return wheel_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void SetScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }

  EngineHooks hooks;

  // [SECTION] Routines (used by Component)
  RoutineHandle StartRoutine(Component* host, Routine r, std::string name);
  void StopRoutine(const std::shared_ptr<RoutineState>& s);
  void StopRoutinesOf(const Component* host);
  size_t routineCount() const { return routines_.size(); }
  // Seconds of game time until the next frame has work that a still picture doesn't show:
  // 0 when something needs every frame (input, a begin, a scene load, a routine waiting for a
  // frame or polling a condition), the nearest timed wait otherwise, infinity when none.
  double SecondsUntilDue() const;
  // Whether an active object is in ambient motion (Object::ambient): it moves every frame, though
  // its frames may be shown at a lower rate.
  bool HasAmbientMotion() const;
  void ResumeRoutine(RoutineState* s);

 private:
  friend class Object;
  friend class Component;
  bool Findable(const Object& o) const { return o.alive() && !o.isTemplate() && o.activeInHierarchy(); }
  // The live components of one type and the types derived from it, in creation order: made on
  // the first lookup of the type, kept up to date from then on (activity is checked on reading).
  struct TypeList {
    Component* (*cast)(Component*);
    std::vector<Component*> list;
  };
  static size_t NewTypeSlot();
  // Creation order of components: their objects', then their own.
  static bool CreatedBefore(const Component* a, const Component* b);
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NewTypeSlot();
    return slot;
  }
  template <class T>
  static Component* CastTo(Component* c) {
    return ComponentCast<T>(c) ? c : nullptr;
  }
  template <class T>
  const std::vector<Component*>& OfType() const {
    size_t slot = TypeSlot<T>();
    if (slot < typeLists_.size() && typeLists_[slot]) return typeLists_[slot]->list;
    return MakeTypeList(slot, &CastTo<T>);
  }
  const std::vector<Component*>& MakeTypeList(size_t slot, Component* (*cast)(Component*)) const;
  void AmbientChanged(Object& o);
  void QueueBegin(Component* c);
  Object* NewObject(std::string name, bool isTemplate);
  Object* CloneTree(const Object& src, Object* parent);
  void Register(Component* c);
  void Create(Component* c);      // OnCreate now, or after the scene build
  void ActivateTree(Object& o);   // OnCreate / OnEnabled after becoming active
  void DeactivateTree(Object& o); // OnDisabled after becoming inactive
  void KillTree(Object& o);
  void KillComponent(Component& c);
  void Unload();
  void RunInput();
  bool OfferToUi(const InputEvent& ev);  // true when the UI takes it
  void RunBegin();
  void RunSteps(unsigned mask);
  void RunRoutines(bool endOfFrame);
  void FreeDestroyed();
  bool Stepable(const Component* c) const;
  template <class F>
  void Guard(const Component* c, const char* step, F&& f);

  std::map<std::string, SceneBuilder> builders_;
  std::string sceneName_;
  std::string pendingScene_;
  bool building_ = false;
  std::vector<Component*> deferredCreate_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;   // every live component, in creation order
  // Of them, those with a frame step and those with a fixed step: a step visits only its own
  // (most components have neither, and a long frame runs many fixed steps).
  std::vector<Component*> frameStepping_, fixedStepping_;
  // Components that have not begun and may begin now, by registration number; those that sleep
  // (inactive, disabled, not yet created) join again when they wake.
  std::vector<Component*> beginQueue_;
  // The begin step's own list while it runs, and where it has got to in it.
  std::vector<Component*> beginPass_;
  size_t beginNext_ = 0;
  unsigned long long beginAtOrder_ = 0;
  bool beginning_ = false;
  unsigned long long beginLimit_ = 0;  // components numbered from here on wait for the next frame
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by TypeSlot
  std::vector<Object*> ambientObjects_;  // objects with the ambient flag set on themselves
  unsigned long long nextObjectOrder_ = 0, nextComponentOrder_ = 0;
  bool destroyedThisFrame_ = false;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<RoutineState*> routineSnapshot_;
  bool routineFinished_ = false;

  std::vector<InputEvent> inputQueue_;
  std::vector<Key> keysDown_;
  PointerState pointer_;
  bool uiOwnsPointer_ = false;
  float wheel_ = 0;
  int screenW_ = 540, screenH_ = 960;

  double deltaTime_ = 0, time_ = 0, fixedAccumulator_ = 0;
  long long frame_ = 0;
  bool quitRequested_ = false;
};

// Frame time as components read it.
class Time {
 public:
  static double deltaTime() { return Engine::Current().deltaTime(); }
  static double time() { return Engine::Current().time(); }
  static double fixedDeltaTime() { return Engine::kFixedStep; }
  static long long frameCount() { return Engine::Current().frame(); }
};

// Shorthands for the current engine.
inline Ref<Object> Instantiate(const Ref<Object>& o, const Ref<Object>& parent = {}) {
  return Engine::Current().Instantiate(o, parent);
}
inline void Destroy(const Ref<Object>& o) { Engine::Current().Destroy(o); }

}  // namespace qy
