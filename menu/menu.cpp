/*
 * Runs the main menu: a button press arrives in ButtonClicked and a slider change in
 * OnSliderChanged, and both learn which control it was from the event system's selected name.
 * Canvas changes are packed into a function that the fader runs at full black, so the swap is not
 * seen. Coming back from a level skips the main menu, because the static firstOpen outlives the
 * scene. ScrollToCurrentLevel moves the map to the level to play next.
 */
#include "menu/menu.hpp"

#include <exception>

#include "audio/sound_controller.hpp"
#include "data/game_data.hpp"
#include "data/progress.hpp"
#include "menu/level_manager.hpp"
#include "menu/menu_ads.hpp"
#include "platform/engine.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"
#include "platform/open_url.hpp"
#include "platform/render/animator.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

using Sound = SoundController::SoundType;

namespace {
const qy::RunState::Entry kRunState{"Menu", [] { Menu::ResetForTests(); }};
}  // namespace

void Menu::OnCreate() {
  if (firstOpen) {
    firstOpen = false;
  } else {
    // Back from a level: straight onto the map.
    menu->SetActive(false);
    levels->SetActive(true);
    ScrollToCurrentLevel();
  }
  // Empty while no game data is loaded, hence the checks that follow.
  gameData = Save::gameData;
  if (gameData && gameData->settings && gameData->settings->fps) {
    try {
      fpsCountertxt->object().SetActive(true);
    } catch (const std::exception&) {
    }
  }
}

void Menu::OnBegin() {
  // The fader routine is static and has no Menu to ask, so the overlay must be in faderS before
  // the first fade starts.
  faderS = fader;
  StartRoutine(Fader({}, FaderFunctions::fromBlack), "Fader");
  StartRoutine(MenuAds::BannerRoutine(), "Banner");
}

void Menu::OnFixedStep() {
  auto config = Save::configuration();
  if (config && config->fps) fpsCountertxt->text = "fps: " + std::to_string(int(1.0 / qy::Time::fixedDeltaTime()));
}

void Menu::ButtonClicked() {
  const std::string name = qy::EventSystem::currentSelectedName();
  if (name == "#ok_btn") {
    SoundController::PlaySound(Sound::clickOpen);
    settingsPanel->SetActive(false);
  } else if (name == "#play_btn") {
    SoundController::PlaySound(Sound::clickOpen);
    function = [this] {
      menu->SetActive(false);
      levels->SetActive(true);
      LevelManager::UpdateLevels();
      ScrollToCurrentLevel();
    };
    StartRoutine(Fader(function, FaderFunctions::toBlackAndBack), "Fader");
  } else if (name == "#settings_btn") {
    SoundController::PlaySound(Sound::clickOpen);
    settingsPanel->SetActive(true);
    settingsPopup->SetTrigger("open");
    SettingsInit();
  } else if (name == "#close_btn") {
    SoundController::PlaySound(Sound::clickClose);
    settingsPanel->SetActive(false);
  } else if (name == "#rate_btn") {
    SoundController::PlaySound(Sound::clickOpen);
    auto config = Save::configuration();
    // No settings or no link: the button makes its sound and does nothing more.
    if (!config || config->rateUsLink.empty()) return;
    try {
      if (!qy::Browser::OpenUrl(config->rateUsLink))
        qy::Log::Info("[Quimbly Editor] The rating link can't be opened: " + config->rateUsLink);
    } catch (const std::exception& e) {
      qy::Log::Info(std::string("[Quimbly Editor] ") + e.what());
    }
  } else if (name == "#backmenu_btn") {
    SoundController::PlaySound(Sound::clickClose);
    function = [this] {
      menu->SetActive(true);
      levels->SetActive(false);
    };
    StartRoutine(Fader(function, FaderFunctions::toBlackAndBack), "Fader");
  }
}

void Menu::SettingsInit() {
  // Set without notifying, since OnSliderChanged would otherwise treat opening the panel as a move
  // by the player.
  musicslider->SetValueWithoutNotify(SoundController::musicActive() ? musicslider->maxValue : musicslider->minValue);
  soundSlider->SetValueWithoutNotify(SoundController::soundActive ? soundSlider->maxValue : soundSlider->minValue);
}

void Menu::OnSliderChanged() {
  using S = SoundController::SoundSettings;
  using M = SoundController::MusicSettings;
  const std::string name = qy::EventSystem::currentSelectedName();
  // Only the two ends switch; a slider left between them changes nothing.
  if (name == "#SoundSlider") {
    // M::current goes along for the music, so moving one slider leaves the other setting alone.
    if (soundSlider->value == soundSlider->maxValue) SoundController::UpdateSoundSettings(S::enabled, M::current);
    else if (soundSlider->value == soundSlider->minValue) SoundController::UpdateSoundSettings(S::disabled, M::current);
  } else if (name == "#MusicSlider") {
    if (musicslider->value == musicslider->maxValue) SoundController::UpdateSoundSettings(S::current, M::enabled);
    else if (musicslider->value == musicslider->minValue) SoundController::UpdateSoundSettings(S::current, M::disabled);
  }
}

void Menu::ScrollToCurrentLevel() {
  // Called at full black by the fader too: a failure here must not leave the screen black.
  try {
    auto scrollObj = engine().Find("Scroll");
    if (!scrollObj) throw std::runtime_error("there is no scroll view named \"Scroll\"");
    auto scroll = scrollObj->GetComponent<qy::ScrollView>();
    int current = 1;
    if (Save::saveData) {
      const auto& entries = Save::saveData->levels;
      // Searched from the back for the last enabled level: with 1 and 2 completed, 3 enabled and 4
      // locked it is 3. Empty entries are skipped, and with no enabled level the map goes to level
      // 1.
      for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it && (*it)->status == Save::LevelStatus::enabled) {
          current = (*it)->levelNum;
          break;
        }
      qy::Log::Info("Current level: " + qy::json::ToValue(entries).dump());
    }
    // Level buttons must be named by this pattern, such as "#level:3"; without a match the error
    // ends in the log below and the map stays unmoved.
    auto target = engine().Find("#level:" + std::to_string(current));
    if (!target) throw std::runtime_error("there is no level button \"#level:" + std::to_string(current) + "\"");
    qy::RectTransform* content = scroll->Content();
    auto view = scrollObj->GetComponent<qy::RectTransform>()->Placement();
    // Both points in the scroll view's own units, measured from its pivot.
    auto local = [&](const qy::RectTransform& rt) {
      qy::UiPlacement p = rt.Placement();
      // A distance of 300 at a scale of 2 is 150 units of the view.
      return qy::Vec2{(p.origin.x - view.origin.x) / view.scale.x, (p.origin.y - view.origin.y) / view.scale.y};
    };
    qy::Vec2 c = local(*content), t = local(*target->GetComponent<qy::RectTransform>());
    // The button's distance below the content's origin becomes the content's offset: c.y = 100 and
    // t.y = -500 give 600. A button inside the content moves along with it, so the result is the
    // same from any scroll position, and Clamp then deals with levels near the ends.
    content->anchoredPosition.y = c.y - t.y;
    scroll->Clamp();
  } catch (const std::exception& e) {
    qy::Log::Error(std::string("[Quimbly Editor] ") + e.what());
  }
}

}  // namespace game
