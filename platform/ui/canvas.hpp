// The root of a UI tree: its rectangle is the whole window, measured in canvas units that scale
// uniformly with the window so a layout keeps its shape when resized.
#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qy {

class Canvas : public Behaviour<Canvas> {
 public:
  // The window size the layout was made for; the smaller of the two ratios wins.
  Vec2 referenceResolution{540, 960};
  // Canvases draw in ascending order (later = on top); equal orders keep creation order.
  int sortOrder = 0;

  // Window pixels per canvas unit for this canvas at the current window size.
  float scaleFactor() const;
  // The same for the default reference resolution: what every canvas of the game uses.
  static float ScaleFactor();
  // Window pixels per canvas unit for a reference and a window size.
  static float ScaleFor(Vec2 reference, int screenW, int screenH);
};

}  // namespace qy
