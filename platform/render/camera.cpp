/*
 * Converts points between window pixels, viewport fractions and world units, sharing one scale
 * (pixelsPerUnit) and the object's position as the view's centre. The pixel and world conversions
 * undo each other, and the viewport ones reach world space by way of pixels. Screen size and
 * position are read on each call, so a result goes stale once the camera moves or the window is
 * resized.
 */
#include "platform/render/camera.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/object.hpp"

namespace qy {

Ref<Camera> Camera::main() {
  if (!Engine::HasCurrent()) return {};
  // The first enabled one in creation order; the search stops there (it runs several times a
  // frame, and the camera is usually among a scene's first objects).
  for (auto& o : Engine::Current().objects()) {
    if (!o->alive() || o->isTemplate() || !o->activeInHierarchy()) continue;
    for (auto& c : o->GetComponents<Camera>())
      if (c->enabled()) return c;
  }
  return {};
}

Vec2 Camera::screenSize() const {
  Engine& e = engine();
  // At least 1 each way, so dividing by the screen size stays finite.
  return {static_cast<float>(std::max(1, e.screenWidth())), static_cast<float>(std::max(1, e.screenHeight()))};
}

float Camera::pixelsPerUnit() const {
  // Keeps the scale finite for a zero or negative size. At 4.8, a 960-pixel-high window gives 960
  // / 9.6 = 100 pixels per unit.
  float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return screenSize().y / (2.0f * half);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 px) const {
  Vec2 s = screenSize();
  Vec3 cam = object().position();
  float ppu = pixelsPerUnit();
  return {cam.x + (px.x - s.x / 2) / ppu, cam.y + (s.y / 2 - px.y) / ppu, cam.z + px.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec2 s = screenSize();
  Vec3 cam = object().position();
  float ppu = pixelsPerUnit();
  return {s.x / 2 + (w.x - cam.x) * ppu, s.y / 2 - (w.y - cam.y) * ppu, w.z - cam.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 px) const {
  Vec2 s = screenSize();
  return {px.x / s.x, 1.0f - px.y / s.y, px.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 vp) const {
  Vec2 s = screenSize();
  return {vp.x * s.x, (1.0f - vp.y) * s.y, vp.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const { return ScreenToWorldPoint(ViewportToScreenPoint(vp)); }
Vec3 Camera::WorldToViewportPoint(Vec3 w) const { return ScreenToViewportPoint(WorldToScreenPoint(w)); }

Ray Camera::ScreenPointToRay(Vec2 px) const {
  return Ray{ScreenToWorldPoint(Vec3(px.x, px.y, 0)), Vec3::forward()};
}

// World y runs against pixel y, so hi.y gives the top edge; the height is positive only if lo.y is
// below hi.y.
Rect Camera::WorldToScreenRect(Vec2 lo, Vec2 hi) const {
  Vec3 a = WorldToScreenPoint(Vec3(lo.x, hi.y, 0));  // top-left on screen
  Vec3 b = WorldToScreenPoint(Vec3(hi.x, lo.y, 0));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace qy
