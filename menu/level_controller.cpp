/*
 * Turns a click on a level button into a call of LevelManager::LevelSelected with the number and
 * stars that UpdateLevels stored here earlier.
 */
#include "menu/level_controller.hpp"

#include <functional>

#include "menu/level_manager.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/ui/button.hpp"

namespace game {

void LevelController::OnCreate() {
  if (auto click = object().GetComponent<qy::Button>()) click->onClick.Add([this] { OnClicked(); });
}

void LevelController::OnClicked() {
  if (!LevelManager::canSelectLevel) return;
  // Lowered before the panel opens, so a second click on a level does nothing until "#exit" raises
  // it.
  LevelManager::canSelectLevel = false;
  manager = engine().FindObjectOfType<LevelManager>();
  manager->LevelSelected(levelID, starsCount);
}

void LevelController::SetStars(int activeStars) {
  starsCount = activeStars;
  auto group = object().FindChild("#Stars");
  if (activeStars == 0) {
    group->SetActive(false);
    return;
  }
  // A button drawn with no stars before has its group hidden; the walk below sees shown objects only.
  group->SetActive(true);
  // Stars hidden by an earlier call are not met again, but their references stay from the first
  // walk.
  std::function<void(qy::Object&)> walk = [&](qy::Object& o) {
    if (!o.activeSelf()) return;
    for (int j = 0; j < 3; ++j)
      if (o.name() == "#star" + std::to_string(j + 1) + "complete") stars[size_t(j)] = o.ref();
    for (qy::Object* ch : o.children()) walk(*ch);
  };
  walk(object());
  for (int j = 0; j < 3; ++j) {
    stars[size_t(j)]->SetActive(false);
    if (j < activeStars) stars[size_t(j)]->SetActive(true);
  }
}

}  // namespace game
