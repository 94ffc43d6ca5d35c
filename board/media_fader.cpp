// The game scene's background picture and music by level range, and its fade overlay.
#include "audio/sound_controller.hpp"
#include "board/game_controller.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/image.hpp"

namespace game {

void GameController::changeMedia() {
  auto musicObj = engine().Find("Background Music");
  auto source = musicObj ? musicObj->GetComponent<qy::AudioSource>() : qy::Ref<qy::AudioSource>();
  int level = levelData ? levelData->levelNum : 0;
  for (auto& m : worldMedias) {
    if (m.StartLevel > level || level > m.EndLevel) continue;
    if (source && source->clip == m.BackgroundMusic) return;
    if (m.BackgroundImage)
      if (auto back = engine().Find("back"))
        if (auto r = back->GetComponent<qy::SpriteRenderer>()) r->sprite = m.BackgroundImage;
    if (source) {
      source->clip = m.BackgroundMusic;
      // The player's music switch holds here too: a level never starts music that was turned off.
      if (SoundController::musicActive()) source->Play();
    }
    return;
  }
}

namespace {

// The overlay's image, black with the given alpha.
void SetAlpha(const qy::Ref<qy::Object>& overlay, float alpha) {
  if (auto img = overlay->GetComponent<qy::Image>()) img->color = qy::Color{0, 0, 0, alpha};
}

float AlphaOf(const qy::Ref<qy::Object>& overlay) {
  auto img = overlay->GetComponent<qy::Image>();
  return img ? img->color.a : 0.0f;
}

}  // namespace

qy::Routine GameController::GameSceneFader(FaderMethods function, FaderFunctions functionIndex) {
  // One step: alpha moves by dt * speed, then the routine resumes at the next frame.
  auto step = [](const qy::Ref<qy::Object>& o, float speed) {
    float dt = float(qy::Time::deltaTime());
    SetAlpha(o, AlphaOf(o) + dt * speed);
    return qy::Wait::Seconds(dt * 0.0001);
  };
  auto call = [&] {
    if (function) function();
  };
  switch (functionIndex) {
    case FaderFunctions::toBlackAndBack: {
      auto f = fader;
      f->SetActive(true);
      while (AlphaOf(f) < 1) co_await step(f, 5);
      call();
      while (AlphaOf(f) > 0) co_await step(f, -5);
      f->SetActive(false);
      co_await qy::Wait::NextFrame();
      break;
    }
    case FaderFunctions::fromBlack: {
      auto f = fader;
      f->SetActive(true);
      SetAlpha(f, 1);
      while (AlphaOf(f) > 0) co_await step(f, -5);
      f->SetActive(false);
      call();
      break;
    }
    case FaderFunctions::imperfectBlack: {
      auto f = fader;
      f->SetActive(true);
      SetAlpha(f, 0);
      while (AlphaOf(f) < faderValue_) co_await step(f, 2.5f);
      break;
    }
    case FaderFunctions::fromImperfectBlack: {
      auto f = fader;
      f->SetActive(true);
      SetAlpha(f, 0.25f);
      while (AlphaOf(f) > 0) co_await step(f, -2.5f);
      f->SetActive(false);
      break;
    }
    case FaderFunctions::toBlack: {
      fader = faderGlobal_;
      auto f = fader;
      f->SetActive(true);
      SetAlpha(f, 0);
      while (AlphaOf(f) < 1) co_await step(f, 5);
      call();
      fader = fader_;
      break;
    }
  }
}

}  // namespace game
