// Sprites: a picture (a region of pixels) with its size in world units.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace qy {

struct Sprite {
  std::string name;
  int width = 0, height = 0;          // pixels
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};             // the sprite's centre is its position
  std::shared_ptr<const std::vector<uint32_t>> rgba;  // width * height pixels, 0xRRGGBBAA, top row first
  mutable std::shared_ptr<void> texture;              // the backend's cached texture

  // Size in world units.
  Vec2 size() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace qy
