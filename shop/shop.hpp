// The shop of the "Menu" scene. What it sells lands with its panels; today it carries the part
// the menu scene can't do without: the progress is stamped and written when the application is
// paused or about to quit while the map is up, so energy renews while the game is closed.
#pragma once
#include "platform/component.hpp"
#include "platform/handle.hpp"

namespace game {

class Shop : public qy::Behaviour<Shop> {
 public:
  static inline qy::Ref<Shop> Instance;  // the current scene's shop

  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  void SingletonPatternInit();
  static void ResetForTests();
};

}  // namespace game
