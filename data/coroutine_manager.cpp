/*
 * Finds or creates the one object that runs routines for code that has no object of its own, and
 * keeps a single cross-scene object alive. Starting a routine looks the host up afresh, so a host
 * added or removed since the last call is noticed; cor just records the last one found. Both
 * static references are emptied through one run-state entry.
 */
#include "data/coroutine_manager.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace {
const qy::RunState::Entry kRunState{"CoroutineManager", [] {
  CoroutineManager::cor = {};
  CrossSceneController::Instance = {};
}};
}  // namespace

qy::Ref<CoroutineManager> CoroutineManager::coroutineManager() {
  auto& engine = qy::Engine::Current();
  auto found = engine.FindObjectsOfType<CoroutineManager>();
  if (found.empty()) {
    auto obj = engine.CreateObject("CoroutineManager");
    cor = obj->AddComponent<CoroutineManager>();
    engine.KeepAcrossLoads(obj);
  } else if (found.size() == 1) {
    cor = found.front();
  } else {
    qy::Log::Error("[Quimbly Editor] Only 1 gameObject on scene can have 'CoroutineManager' script on it!");
    return {};
  }
  return cor;
}

void CoroutineManager::SetCoroutineManager(qy::Ref<CoroutineManager> value) {
  if (value) cor = std::move(value);
}

qy::RoutineHandle CoroutineManager::CoroutineStart(qy::Routine routine, std::string name) {
  auto host = coroutineManager();
  if (!host) return {};
  return host->StartRoutine(std::move(routine), std::move(name));
}

void CoroutineManager::CoroutineStop(qy::RoutineHandle& routine) {
  if (!coroutineManager()) return;
  routine.Stop();
}

void CrossSceneController::OnCreate() {
  if (!Instance) {
    Instance = objectRef();
  } else {
    // Instance still points at the first object here, so the copy goes and the first is the one
    // kept below.
    engine().Destroy(objectRef());
  }
  if (Instance) engine().KeepAcrossLoads(Instance);
}

}  // namespace game
