// The menu scene's switchboard: the main menu and the level map canvases, the settings pop-up
// with its sound and music sliders, the rating link, the fps label, scrolling the map to the
// current level, and the scene's fader (a full-screen black image faded around scene and canvas
// changes; its routine is in menu/menu_fader.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/handle.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace qy {
class Canvas;
class Animator;
class Slider;
class Text;
}  // namespace qy

namespace game {

namespace Save { struct GameData; }

class Menu : public qy::Behaviour<Menu> {
 public:
  enum class FaderFunctions : int32_t { toBlackAndBack = 1, toBlack = 2, fromBlack = 3 };
  // Run at full black (or at the end of a fade from black); may be empty.
  using FaderMethods = std::function<void()>;

  // Set by the scene
  qy::Ref<qy::Object> menu;    // the main menu canvas
  qy::Ref<qy::Object> levels;  // the level map canvas
  qy::Ref<qy::Object> settingsPanel;
  qy::Ref<qy::Animator> settingsPopup;
  qy::Ref<qy::Slider> soundSlider, musicslider;
  qy::Ref<qy::Text> fpsCountertxt;
  qy::Ref<qy::Object> fader;
  // Kept by the code
  FaderMethods function;
  std::shared_ptr<Save::GameData> gameData;
  qy::Event<> gameStarted;

  // The overlay the fader darkens: an object with an Image.
  static inline qy::Ref<qy::Object> faderS;
  // Alpha change per second: a full fade lasts about 0.2 s.
  static inline float fadingSpeed_ = 5;
  // True until the first Menu of the process is created.
  static inline bool firstOpen = true;

  void OnCreate() override;
  void OnBegin() override;
  void OnFixedStep() override;

  void ButtonClicked();
  void OnSliderChanged();
  void SettingsInit();
  void ScrollToCurrentLevel();
  void GameBegins() { gameStarted.Raise(); }
  void GameStart() {}

  // Start it on the component that asks; it ends with that component's scene.
  static qy::Routine Fader(FaderMethods function, FaderFunctions functionIndex);

  // The fader's statics reset beside its routine (menu/menu_fader.cpp).
  static void ResetForTests() { firstOpen = true; }
};

}  // namespace game
