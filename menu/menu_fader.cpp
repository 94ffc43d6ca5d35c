/*
 * Fades a black overlay by moving its image's alpha a little each frame. The function index picks
 * the direction, and the optional callback runs once the fade is complete, or at full black when
 * it goes there and back. Overlay and speed are statics shared by all fades and reset by the
 * run-state entry.
 */
#include "menu/menu_fader.hpp"

#include "platform/engine.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/image.hpp"

namespace game {

namespace {

const qy::RunState::Entry kRunState{"Menu fader", [] {
  Menu::faderS = {};
  Menu::fadingSpeed_ = 5;
}};

float AlphaOf(const qy::Ref<qy::Object>& overlay) {
  auto img = overlay->GetComponent<qy::Image>();
  return img ? img->color.a : 0.0f;
}

void SetAlpha(const qy::Ref<qy::Object>& overlay, float alpha) {
  if (auto img = overlay->GetComponent<qy::Image>()) img->color = qy::Color{0, 0, 0, alpha};
}

}  // namespace

qy::Routine Menu::Fader(FaderMethods function, FaderFunctions functionIndex) {
  // One step: the alpha moves by the frame's share, then the routine resumes at the next frame.
  auto step = [](const qy::Ref<qy::Object>& o, float direction) {
    float dt = float(qy::Time::deltaTime());
    // With the speed at 5 and frames of 1/60 s, alpha moves by about 0.083, so a full fade takes
    // some 12 frames.
    SetAlpha(o, AlphaOf(o) + direction * fadingSpeed_ * dt);
    return qy::Wait::Seconds(dt * 0.0001);
  };
  auto call = [&] {
    if (function) function();
  };
  // A local reference, so the fade stays on one overlay even if `faderS` is assigned while it
  // waits.
  auto f = faderS;
  switch (functionIndex) {
    case FaderFunctions::fromBlack:
      f->SetActive(true);
      SetAlpha(f, 1);
      while (AlphaOf(f) > 0) co_await step(f, -1);
      call();
      f->SetActive(false);
      break;
    case FaderFunctions::toBlack:
      f->SetActive(true);
      SetAlpha(f, 0);
      while (AlphaOf(f) < 1) co_await step(f, 1);
      call();
      break;
    case FaderFunctions::toBlackAndBack:
      f->SetActive(true);
      while (AlphaOf(f) < 1) co_await step(f, 1);
      call();
      while (AlphaOf(f) > 0) co_await step(f, -1);
      f->SetActive(false);
      co_await qy::Wait::NextFrame();
      break;
  }
}

}  // namespace game
