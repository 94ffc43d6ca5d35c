/*
 * Looks the interface up by its tag on every call and gathers the pop-ups' heights into one JSON
 * object, holding no state between calls.
 */
#include "board/popup_positions.hpp"

#include "board/ui_interface.hpp"
#include "platform/engine.hpp"

namespace game {

qy::json::Value PopupPositions() {
  if (!qy::Engine::HasCurrent()) return nullptr;
  auto uiObj = qy::Engine::Current().FindWithTag("UIController");
  auto uic = uiObj ? uiObj->GetComponent<IUIController>() : qy::Ref<IUIController>();
  // A null in place of the whole object means no engine or no interface, unlike a null under one
  // name.
  if (!uic) return nullptr;
  qy::json::Value v = qy::json::Value::object();
  const std::pair<const char*, qy::Ref<qy::RectTransform>> popups[] = {
      {"defaultAlert", uic->CheckUI(ShowUI::defaultAlert)},
      {"gameWin", uic->CheckUI(ShowUI::gameWin)},
      {"gameLose", uic->CheckUI(ShowUI::gameLose)},
      {"pause", uic->CheckUI(ShowUI::pause)},
  };
  for (auto& [name, rect] : popups) v[name] = rect ? qy::json::Value(rect->LocalPosition().y) : qy::json::Value(nullptr);
  return v;
}

}  // namespace game
