// The rectangles of a partial present, fitted to the window's surface before SDL sends them to
// the X server: SDL cuts them to the window carelessly (a rectangle left of the window or past
// its right edge comes out with a bad position or a negative width), and the server ends the
// process for a rectangle outside the picture.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace qy::sdl {

// Cuts each rectangle ({x, y, w, h}) to the surface and drops the empty ones. False, leaving
// them as they were, when the surface isn't the size the frame was drawn at: the window was
// resized under the frame, and nothing of that frame fits it.
template <class R>
bool FitToSurface(std::vector<R>& rects, int surfaceW, int surfaceH, int frameW, int frameH) {
  if (surfaceW != frameW || surfaceH != frameH) return false;
  size_t kept = 0;
  for (const R& r : rects) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, surfaceW), y1 = std::min(r.y + r.h, surfaceH);
    if (x1 > x0 && y1 > y0) rects[kept++] = R{x0, y0, x1 - x0, y1 - y0};
  }
  rects.resize(kept);
  return true;
}

}  // namespace qy::sdl
