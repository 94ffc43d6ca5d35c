// Background music and picture for a range of levels, as the scene supplies them.
#pragma once
#include <memory>

#include "platform/audio.hpp"
#include "platform/render/sprite.hpp"

namespace game {

struct WorldMedia {
  int StartLevel = 0;
  int EndLevel = 0;
  std::shared_ptr<qy::AudioClip> BackgroundMusic;
  qy::SpriteRef BackgroundImage;  // may be empty
};

}  // namespace game
