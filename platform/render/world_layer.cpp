// The world layer: the camera's background, then every active sprite and particle, far to near.
#include <algorithm>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace qy {
namespace {

// A command with its sort keys, held back because sprites and particles must all be gathered
// before their depth order is known.
struct Item {
  float z;
  int order;
  DrawCmd cmd;
};

Rect ToScreen(const Camera& cam, const Bounds& b) {
  Vec3 lo = b.min(), hi = b.max();
  return cam.WorldToScreenRect(lo.xy(), hi.xy());
}

// The particles of the systems drawn under (or over) the interface.
void AddParticles(Engine& engine, const Camera& cam, const Rect& screen, bool overInterface, std::vector<Item>& items) {
  engine.ForEachOfType<ParticleSystem>([&](const ParticleSystem& system) {
    const ParticleSystem* ps = &system;
    if (!ps->enabled() || !ps->isPlaying() || ps->overInterface != overInterface) return;
    for (auto& p : ps->particles()) {
      if (!p.sprite || p.sprite->width <= 0 || p.sprite->height <= 0) continue;
      float a = ps->AlphaOf(p);
      if (a <= 0) continue;
      float aspect = static_cast<float>(p.sprite->width) / static_cast<float>(p.sprite->height);
      // p.size is the longer side: at 0.2, a 200 x 100 picture becomes 0.2 by 0.1 and a 100 x 200
      // one 0.1 by 0.2.
      Vec3 size = aspect >= 1 ? Vec3(p.size, p.size / aspect, 0) : Vec3(p.size * aspect, p.size, 0);
      Rect dst = ToScreen(cam, Bounds{p.position, size});
      if (!dst.Overlaps(screen)) continue;
      DrawCmd c;
      c.kind = DrawCmd::image;
      c.sprite = p.sprite;
      c.src = {0, 0, static_cast<float>(p.sprite->width), static_cast<float>(p.sprite->height)};
      c.dst = dst;
      c.color = ps->color;
      // AlphaOf already includes the system's own alpha, so this replaces it; multiplying would
      // apply it twice.
      c.color.a = a;
      c.transient = true;
      items.push_back({p.position.z, ps->sortingOrder, std::move(c)});
    }
  });
}

}  // namespace

void BuildWorldLayer(Engine& engine, DrawList& out) {
  Ref<Camera> camRef = Camera::main();
  // Without a camera nothing is added and the list keeps the background it had.
  if (!camRef) return;
  const Camera& cam = *camRef;
  out.background = cam.backgroundColor;
  Rect screen{0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())};

  // Masks are gathered first, so that a renderer is tested against all of them wherever they stand
  // in creation order.
  std::vector<Rect> masks;
  engine.ForEachOfType<SpriteMask>([&](const SpriteMask& m) {
    if (!m.enabled() || !m.sprite) return;
    Rect r = ToScreen(cam, m.bounds());
    if (r.w > 0 && r.h > 0) masks.push_back(r);
  });

  std::vector<Item> items;
  engine.ForEachOfType<SpriteRenderer>([&](const SpriteRenderer& renderer) {
    const SpriteRenderer* sr = &renderer;
    if (!sr->enabled() || !sr->sprite || sr->color.a <= 0) return;
    Bounds b = sr->bounds();
    Rect dst = ToScreen(cam, b);
    if (dst.w <= 0 || dst.h <= 0 || !dst.Overlaps(screen)) return;
    DrawCmd c;
    c.kind = DrawCmd::image;
    c.sprite = sr->sprite;
    c.src = {0, 0, static_cast<float>(sr->sprite->width), static_cast<float>(sr->sprite->height)};
    c.dst = dst;
    c.color = sr->color;
    c.ambient = sr->object().ambientInHierarchy();
    // Snapped after the visibility test; the mask test below still uses the unsnapped dst.
    if (c.ambient) c.dst = SnapToPixels(c.dst);
    if (sr->visibleInsideMask) {
      c.masked = true;
      // Only masks that touch the sprite are stored, so a change to a distant mask doesn't make
      // this command differ between frames.
      for (const Rect& m : masks)
        if (m.Overlaps(dst)) c.masks.push_back(m);
      // Outside every mask: nothing to draw.
      if (c.masks.empty()) return;
    }
    items.push_back({b.center.z, sr->sortingOrder, std::move(c)});
  });

  // Added after the sprites, so the stable sort puts particles on top of sprites with the same z
  // and order.
  AddParticles(engine, cam, screen, false, items);

  // Far (larger z) first; ties by sorting order, then creation order (stable).
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    // Order decides only between exactly equal z: an item at z 1 with order 0 still covers one at
    // z 2 with order 9.
    if (x.z != y.z) return x.z > y.z;
    return x.order < y.order;
  });
  for (auto& it : items) out.Add(std::move(it.cmd));
}

// Depth sorting here covers the overlay particles alone. They land above the world because this
// layer runs later and appends to the same list, whose background it leaves as it is.
void BuildOverlayParticles(Engine& engine, DrawList& out) {
  Ref<Camera> camRef = Camera::main();
  if (!camRef) return;
  Rect screen{0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())};
  std::vector<Item> items;
  AddParticles(engine, *camRef, screen, true, items);
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    if (x.z != y.z) return x.z > y.z;
    return x.order < y.order;
  });
  // The commands are moved, since the items are dropped right after.
  for (auto& it : items) out.Add(std::move(it.cmd));
}

}  // namespace qy
