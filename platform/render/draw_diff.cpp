/*
 * Compares two frames' command lists, with SameCommand as the one test of equality. Most functions
 * pair commands by index and so give up when the lists differ in length; OnlyAmbientChanged
 * instead steps over ambient commands on both sides. The region functions take the Reach of each
 * differing command in both frames, round it out to whole pixels and clip it to the window. They
 * return none when the result covers over 60% of the window.
 */
#include "platform/render/draw_diff.hpp"

#include <algorithm>
#include <cmath>

namespace qy {
namespace {

bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

Rect Union(const Rect& a, const Rect& b) {
  // An empty a is the starting value of a running union; without this test the result would
  // stretch to the origin.
  if (a.w <= 0 || a.h <= 0) return b;
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rect Reach(const DrawCmd& c) {
  // A label at size 24 gets 48 pixels of room on each side, other kinds 2.
  float m = c.kind == DrawCmd::label ? float(c.fontSize) * 2 : 2;
  return {c.dst.x - m, c.dst.y - m, c.dst.w + 2 * m, c.dst.h + 2 * m};
}

// Sprites are compared by pointer and boxes exactly, so a shift of a fraction of a pixel counts as
// a change. The transient and ambient flags are not compared.
bool SameCommand(const DrawCmd& x, const DrawCmd& y) {
  if (x.kind != y.kind || x.sprite != y.sprite || !Same(x.src, y.src) || !Same(x.dst, y.dst) || !(x.color == y.color) ||
      x.masked != y.masked || !Same(x.clip, y.clip) || x.masks.size() != y.masks.size() || x.text != y.text ||
      x.fontSize != y.fontSize || x.bold != y.bold || x.align != y.align || x.valign != y.valign)
    return false;
  for (size_t m = 0; m < x.masks.size(); ++m)
    if (!Same(x.masks[m], y.masks[m])) return false;
  return true;
}

bool SameFrame(const DrawList& a, const DrawList& b) {
  if (!(a.background == b.background) || a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!SameCommand(a.commands()[k], b.commands()[k])) return false;
  return true;
}

size_t FirstChange(const DrawList& now, const DrawList& before) {
  if (!(now.background == before.background) || now.size() != before.size()) return 0;
  for (size_t k = 0; k < now.size(); ++k)
    if (!SameCommand(now.commands()[k], before.commands()[k])) return k;
  return now.size();
}

bool OnlyAmbientChanged(const DrawList& now, const DrawList& before) {
  if (!(now.background == before.background)) return false;
  const auto& a = now.commands();
  const auto& b = before.commands();
  // The other commands, in their order, skipping ambient ones on either side.
  size_t i = 0, j = 0;
  // With c ambient, the lists A c B and A B match: c is skipped and B meets B.
  while (true) {
    while (i < a.size() && a[i].ambient) ++i;
    while (j < b.size() && b[j].ambient) ++j;
    // Trailing ambient commands are already skipped, so both sides must run out together; a
    // leftover command is a real difference.
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!SameCommand(a[i], b[j])) return false;
    ++i, ++j;
  }
}

std::optional<Rect> ChangedRegion(const DrawList& now, const DrawList& before, int w, int h) {
  if (!(now.background == before.background) || now.size() != before.size()) return std::nullopt;
  Rect r;
  for (size_t k = 0; k < now.size(); ++k) {
    const DrawCmd& a = now.commands()[k];
    const DrawCmd& b = before.commands()[k];
    if (SameCommand(a, b)) continue;
    r = Union(r, Reach(a));
    // The old place counts too, since a command that moved away leaves pixels there to be redrawn.
    r = Union(r, Reach(b));
  }
  float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
  float x1 = std::min(float(w), std::ceil(r.x + r.w)), y1 = std::min(float(h), std::ceil(r.y + r.h));
  // Reached when nothing differs or when the changes lie wholly outside the window.
  if (x1 <= x0 || y1 <= y0) return Rect{0, 0, 0, 0};
  // In a 100 x 100 window, an 80 x 80 change covers 6400 of 10000 pixels, over the 6000 limit.
  if ((x1 - x0) * (y1 - y0) > 0.6f * float(w) * float(h)) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<std::vector<Rect>> ChangedRegions(const DrawList& now, const DrawList& before, int w, int h,
                                                size_t maxRegions) {
  if (!(now.background == before.background) || now.size() != before.size()) return std::nullopt;
  auto area = [](const Rect& r) { return r.w * r.h; };
  auto overlaps = [](const Rect& a, const Rect& b) {
    // Strict comparisons: boxes that only touch along an edge share no pixels and stay separate.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  std::vector<Rect> rects;
  for (size_t k = 0; k < now.size(); ++k) {
    const DrawCmd& a = now.commands()[k];
    const DrawCmd& b = before.commands()[k];
    if (SameCommand(a, b)) continue;
    // Whole pixels inside the window: what a redraw of the rectangle touches.
    Rect r = Union(Reach(a), Reach(b));
    float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
    float x1 = std::min(float(w), std::ceil(r.x + r.w)), y1 = std::min(float(h), std::ceil(r.y + r.h));
    if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // Overlapping rectangles become one (each is drawn once over the whole command list, so two
  // that overlap would draw their common part twice); then the pair that grows least when joined
  // is joined until few enough are left.
  bool merged = true;
  // One join per round, then the search starts again, because the indices have shifted and the
  // grown box may now overlap others. Each join removes a box, so the loop ends.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j)
        if (overlaps(rects[i], rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + long(j));
          merged = true;
        }
    if (!merged && rects.size() > maxRegions) {
      // maxRegions must be at least 1, so that a pair exists here.
      size_t bi = 0, bj = 1;
      float best = -1;
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
          // The pixels a join adds beyond the two boxes: 10 x 10 boxes at x 0 and x 20 join to 30
          // x 10, a growth of 100. Nothing overlaps by now, so growth is not negative and -1 can
          // mark that no pair is chosen yet.
          float growth = area(Union(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
          if (best < 0 || growth < best) best = growth, bi = i, bj = j;
        }
      rects[bi] = Union(rects[bi], rects[bj]);
      rects.erase(rects.begin() + long(bj));
      merged = true;
    }
  }
  float total = 0;
  for (auto& r : rects) total += area(r);
  if (total > 0.6f * float(w) * float(h)) return std::nullopt;
  return rects;
}

}  // namespace qy
