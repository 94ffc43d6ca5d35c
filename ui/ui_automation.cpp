/*
 * Reports the vertical position of four pop-ups as a JSON object, with null for a panel that isn't
 * set. Without a running engine, a tagged controller object or its UIController component, the
 * whole result is null instead.
 */
#include "ui/ui_automation.hpp"

#include "platform/engine.hpp"
#include "ui/ui_controller.hpp"

namespace game {

qy::json::Value PopupPositions() {
  if (!qy::Engine::HasCurrent()) return nullptr;
  auto uiObj = qy::Engine::Current().FindWithTag("UIController");
  auto uic = uiObj ? uiObj->GetComponent<UIController>() : qy::Ref<UIController>();
  if (!uic) return nullptr;
  qy::json::Value v = qy::json::Value::object();
  const std::pair<const char*, qy::Ref<qy::RectTransform>> popups[] = {
      {"defaultAlert", uic->alertPanelRect},
      {"gameWin", uic->winPanelRect},
      {"gameLose", uic->losePanelRect},
      {"pause", uic->pausePanelRect},
  };
  for (auto& [name, rect] : popups) v[name] = rect ? qy::json::Value(rect->LocalPosition().y) : qy::json::Value(nullptr);
  return v;
}

}  // namespace game
