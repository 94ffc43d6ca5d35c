/*
 * Works out where a command may draw by narrowing the screen to its clip, then to the union of its
 * masks. Each mask loses whatever earlier masks already cover, which keeps the pieces disjoint.
 * Clip and mask edges are rounded before any cutting, so neighbours meet exactly.
 */
#include "platform/render/clip.hpp"

#include <algorithm>
#include <cmath>

namespace qy {

Rect SnapRect(const Rect& r) {
  // Edges are rounded rather than the width, so a shared edge stays shared: a box ending at 10.6
  // and one starting there both snap to 11.
  float x0 = std::round(r.x), y0 = std::round(r.y);
  float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  Rect i = Intersect(a, b);
  if (IsEmpty(i)) {
    out.push_back(a);
    return;
  }
  auto add = [&](Rect r) { if (!IsEmpty(r)) out.push_back(r); };
  // The strips above and below take a's full width, the side ones only the overlap's height, so no
  // two share pixels.
  add({a.x, a.y, a.w, i.y - a.y});                                  // above
  add({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});              // below
  add({a.x, i.y, i.x - a.x, i.h});                                  // left
  add({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});              // right
}

std::vector<Rect> DrawPieces(const DrawCmd& cmd, float screenW, float screenH) {
  Rect region{0, 0, screenW, screenH};
  if (cmd.clip.w > 0) region = Intersect(region, SnapRect(cmd.clip));
  if (IsEmpty(region)) return {};
  if (!cmd.masked) return {region};
  // Rounded outwards so the snapped pieces never shave a pixel off the sprite itself.
  Rect d{std::floor(cmd.dst.x), std::floor(cmd.dst.y), 0, 0};
  d.w = std::ceil(cmd.dst.x + cmd.dst.w) - d.x;
  d.h = std::ceil(cmd.dst.y + cmd.dst.h) - d.y;
  region = Intersect(region, d);
  if (IsEmpty(region)) return {};
  std::vector<Rect> pieces, cut, next;
  std::vector<Rect> taken;
  for (const Rect& m : cmd.masks) {
    Rect sm = SnapRect(m);
    cut.assign(1, Intersect(sm, region));
    if (IsEmpty(cut[0])) continue;
    // Masks spanning x 0 to 10 and 5 to 15 at equal height leave pieces 0 to 10 and 10 to 15.
    for (const Rect& t : taken) {
      next.clear();
      for (const Rect& c : cut) Subtract(c, t, next);
      cut.swap(next);
      if (cut.empty()) break;
    }
    for (const Rect& c : cut) pieces.push_back(c);
    taken.push_back(sm);
  }
  return pieces;
}

}  // namespace qy
