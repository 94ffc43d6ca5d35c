// Where a draw command may put pixels: its clip rectangle and the union of its masks, cut into
// rectangles with whole-pixel edges that never overlap (so a translucent sprite across two
// touching cell masks is not drawn twice along their seam).
#pragma once
#include <vector>

#include "platform/math.hpp"
#include "platform/render/draw_list.hpp"

namespace qy {

// Whole-pixel rectangle: each edge rounded to the nearest pixel.
Rect SnapRect(const Rect& r);
Rect Intersect(const Rect& a, const Rect& b);
bool IsEmpty(const Rect& r);
// a minus b, as up to four rectangles.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out);

// The pieces of the screen (w x h) a command may draw into. Empty means nothing shows.
// Unmasked and unclipped commands give the whole screen.
std::vector<Rect> DrawPieces(const DrawCmd& cmd, float screenW, float screenH);

}  // namespace qy
