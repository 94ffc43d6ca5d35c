// A frame's drawing as a list of commands in window pixels (y down), built by the world
// renderers and the UI canvas and executed by the backend (an SDL renderer for the window,
// a software renderer on an offscreen surface for headless screenshots).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/color.hpp"
#include "platform/math.hpp"
#include "platform/render/sprite.hpp"

namespace qy {

enum class TextAlign { left, center, right };
enum class TextVAlign { top, middle, bottom };

struct DrawCmd {
  enum Kind { image, fill, label } kind = image;
  SpriteRef sprite;         // image: the picture
  Rect src;                 // image: region of the picture in its pixels (fill amounts crop it)
  Rect dst;                 // where it lands, window pixels
  Color color;              // tint and alpha
  // Masking: when set, the command is drawn only inside the union of these rectangles.
  bool masked = false;
  std::vector<Rect> masks;
  // Clipping (scroll views): drawn only inside this rectangle when w > 0.
  Rect clip;
  // Short-lived pieces at many sizes (particles): drawn scaled as they are, never given a
  // scaled copy of their own that would push the lasting pictures out of the cache.
  bool transient = false;
  // Drawn for an object in ambient motion (Object::ambient), on whole pixels: a frame whose
  // only changes are such commands may be shown at a lower rate.
  bool ambient = false;
  // label
  std::string text;
  int fontSize = 24;
  bool bold = false;
  TextAlign align = TextAlign::center;
  TextVAlign valign = TextVAlign::middle;
};

// A box on whole window pixels, rounded as the window draws a picture (nearest corner, size
// rounded up): motion that stays within a pixel then leaves the frame unchanged.
inline Rect SnapToPixels(const Rect& r) {
  return {std::round(r.x), std::round(r.y), std::ceil(r.w - 0.01f), std::ceil(r.h - 0.01f)};
}

class DrawList {
 public:
  void Clear() { cmds_.clear(); }
  void Add(DrawCmd c) { cmds_.push_back(std::move(c)); }
  const std::vector<DrawCmd>& commands() const { return cmds_; }
  size_t size() const { return cmds_.size(); }
  Color background{0.1f, 0.1f, 0.15f, 1};

 private:
  std::vector<DrawCmd> cmds_;
};

}  // namespace qy
