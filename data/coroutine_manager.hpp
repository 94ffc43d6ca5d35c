// The routine host of the static classes, and the object kept across scene loads.
#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/routine.hpp"

namespace game {

// The one scene object that runs routines for static classes (Save, the energy timer); it
// survives scene loads, so those routines do too.
class CoroutineManager : public qy::Behaviour<CoroutineManager> {
 public:
  static inline qy::Ref<CoroutineManager> cor;

  // Finds the host among the loaded objects, or makes one ("CoroutineManager", kept across
  // loads). With more than one host: an error line and none.
  static qy::Ref<CoroutineManager> coroutineManager();
  static void SetCoroutineManager(qy::Ref<CoroutineManager> value);

  // Runs the routine on the host; a handle that is done at once when there is no host.
  static qy::RoutineHandle CoroutineStart(qy::Routine routine, std::string name = "");
  static void CoroutineStop(qy::RoutineHandle& routine);
};

// The first of these keeps its object for the rest of the run; copies from later loads remove
// their own object.
class CrossSceneController : public qy::Behaviour<CrossSceneController> {
 public:
  static inline qy::Ref<qy::Object> Instance;

  void OnCreate() override;
};

}  // namespace game
