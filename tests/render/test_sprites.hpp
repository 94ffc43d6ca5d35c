// Pictures made in a test: painted pixel by pixel from a formula, or of one colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/sprite.hpp"

namespace testsprites {

// Pixels 0xRRGGBBAA, px(x, y) for each.
inline qy::SpriteRef Painted(const char* name, int w, int h, const std::function<uint32_t(int x, int y)>& px,
                             float pixelsPerUnit = 100.0f) {
  auto sp = std::make_shared<qy::Sprite>();
  sp->name = name;
  sp->width = w;
  sp->height = h;
  sp->pixelsPerUnit = pixelsPerUnit;
  std::vector<uint32_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = px(x, y);
  sp->rgba = std::make_shared<const std::vector<uint32_t>>(std::move(rgba));
  return sp;
}

inline qy::SpriteRef Solid(const char* name, int w, int h, uint32_t rgba) {
  return Painted(name, w, h, [rgba](int, int) { return rgba; });
}

}  // namespace testsprites
