/*
 * Turns a window size into pixels per canvas unit, taking the smaller ratio so the whole layout
 * fits.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace qy {

float Canvas::ScaleFor(Vec2 reference, int screenW, int screenH) {
  // Unusable sizes give 1 because CanvasPlacement divides by the result.
  if (reference.x <= 0 || reference.y <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
  return std::min(screenW / reference.x, screenH / reference.y);
}

float Canvas::scaleFactor() const {
  Engine& e = engine();
  return ScaleFor(referenceResolution, e.screenWidth(), e.screenHeight());
}

float Canvas::ScaleFactor() {
  Engine& e = Engine::Current();
  return ScaleFor({540, 960}, e.screenWidth(), e.screenHeight());
}

}  // namespace qy
