#include "platform/render/sprite_renderer.hpp"

#include "platform/object.hpp"

namespace qy {

Bounds SpriteBounds(const Object& o, const SpriteRef& sprite) {
  Vec3 pos = o.position();
  if (!sprite) return {pos, {}};
  Vec3 scale = o.lossyScale();
  Vec2 s = sprite->size();
  Vec3 size = AbsScale(Vec3(s.x, s.y, 0), scale);
  // A pivot off the centre shifts the picture away from the object's position.
  Vec3 shift{(0.5f - sprite->pivot.x) * s.x * scale.x, (0.5f - sprite->pivot.y) * s.y * scale.y, 0};
  return {pos + shift, size};
}

Bounds SpriteRenderer::bounds() const { return SpriteBounds(object(), sprite); }
Bounds SpriteMask::bounds() const { return SpriteBounds(object(), sprite); }

}  // namespace qy
