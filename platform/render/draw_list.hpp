// A frame's drawing as a list of commands in window pixels (y down), built by the world
// renderers and the UI canvas and executed by the backend (an SDL renderer for the window,
// a software renderer on an offscreen surface for headless screenshots).
#pragma once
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
  // label
  std::string text;
  int fontSize = 24;
  bool bold = false;
  TextAlign align = TextAlign::center;
  TextVAlign valign = TextVAlign::middle;
};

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
