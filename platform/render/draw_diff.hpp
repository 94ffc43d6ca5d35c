// Comparing two frames' draw lists: whether they put the same pixels on screen, and which part
// of the window changed between them.
#pragma once
#include <optional>

#include "platform/render/draw_list.hpp"

namespace qy {

bool SameCommand(const DrawCmd& a, const DrawCmd& b);
bool SameFrame(const DrawList& a, const DrawList& b);

// The part of a w x h window that differs between two frames of the same shape, in whole
// pixels (empty when nothing does); none when most of it changed, so a full redraw is as
// cheap, or when the frames differ in shape.
std::optional<Rect> ChangedRegion(const DrawList& now, const DrawList& before, int w, int h);

}  // namespace qy
