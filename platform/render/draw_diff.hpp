// Comparing two frames' draw lists: whether they put the same pixels on screen, and which part
// of the window changed between them.
#pragma once
#include <optional>
#include <vector>

#include "platform/render/draw_list.hpp"

namespace qy {

bool SameCommand(const DrawCmd& a, const DrawCmd& b);
// Where a command may put pixels: its box, with room for rounding and for text that wraps past it.
Rect Reach(const DrawCmd& c);
bool SameFrame(const DrawList& a, const DrawList& b);
// The index of the first command that differs between two frames (their size when none does);
// 0 when they differ in shape.
size_t FirstChange(const DrawList& now, const DrawList& before);
// True when two frames differ at most in commands of ambient motion, counting those that came
// into sight or left it (a cloud drifting out of a scroll view): the others are the same, in order.
bool OnlyAmbientChanged(const DrawList& now, const DrawList& before);

// The part of a w x h window that differs between two frames of the same shape, in whole
// pixels (empty when nothing does); none when most of it changed, so a full redraw is as
// cheap, or when the frames differ in shape.
std::optional<Rect> ChangedRegion(const DrawList& now, const DrawList& before, int w, int h);

// The same as up to maxRegions separate rectangles, for changes scattered over the window
// (a drifting cloud at the top, a pulsing star at the bottom) that one rectangle around them
// all would make a redraw of most of the window. Empty when nothing changed; none as above.
std::optional<std::vector<Rect>> ChangedRegions(const DrawList& now, const DrawList& before, int w, int h,
                                                size_t maxRegions = 4);

}  // namespace qy
