// Sprites: a picture (a region of pixels) with its size in world units.
#pragma once
#include <cstdint>
#include <functional>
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
  // width * height pixels, 0xRRGGBBAA, top row first; null until pixels() paints a lazy sprite.
  mutable std::shared_ptr<const std::vector<uint32_t>> rgba;
  // Paints the pixels at their first use, for a sprite whose size was known before its pixels.
  mutable std::function<std::vector<uint32_t>()> paint;
  mutable std::shared_ptr<void> texture;              // the backend's cached texture

  // The pixels, painted now if this is their first use (null if there are none). Thread-safe.
  std::shared_ptr<const std::vector<uint32_t>> pixels() const;
  // False while a lazy sprite waits for its first use (or was let go, see Forget).
  bool painted() const;
  // Lets the pixels go when they can be made again (a lazy sprite): a backend that has turned
  // them into textures calls this, and pixels() paints or loads them anew if asked once more.
  void Forget() const;

  // Size in world units.
  Vec2 size() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// Paints the lazy ones among these sprites side by side, on a few threads: a first frame that
// shows many new pictures waits for the longest painting rather than for all of them in turn.
void PaintTogether(const std::vector<const Sprite*>& sprites);

}  // namespace qy
