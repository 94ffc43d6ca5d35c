// The menu's fade overlay: a full-screen black image that fades in and out around scene and
// canvas changes. The routine works on the static overlay `faderS`, whichever component runs
// it, so a scene that wants the menu's fade (the game scene's retry) supplies its own overlay.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace game {

class Menu : public qy::Behaviour<Menu> {
 public:
  enum class FaderFunctions : int32_t { toBlackAndBack = 1, toBlack = 2, fromBlack = 3 };
  // Run at full black (or at the end of a fade from black); may be empty.
  using FaderMethods = std::function<void()>;

  // The overlay the fader darkens: an object with an Image.
  static inline qy::Ref<qy::Object> faderS;
  // Alpha change per second: a full fade lasts about 0.2 s.
  static inline float fadingSpeed_ = 5;

  // Start it on the component that asks; it ends with that component's scene.
  static qy::Routine Fader(FaderMethods function, FaderFunctions functionIndex);
};

}  // namespace game
