// Sprites in the world, and the masks that cut the board's sprites to its cells.
#pragma once
#include "platform/color.hpp"
#include "platform/component.hpp"
#include "platform/render/bounds.hpp"
#include "platform/render/sprite.hpp"

namespace qy {

class SpriteRenderer : public Behaviour<SpriteRenderer> {
 public:
  SpriteRef sprite;
  Color color;
  // Drawn only inside the union of the active masks; outside every mask it is invisible.
  bool visibleInsideMask = false;
  // Among renderers at the same z, higher orders draw on top.
  int sortingOrder = 0;

  // World space: the sprite's size times the object's lossy scale, centred on the object.
  Bounds bounds() const;
};

class SpriteMask : public Behaviour<SpriteMask> {
 public:
  SpriteRef sprite;
  // The mask region: the sprite's size times the object's lossy scale.
  Bounds bounds() const;
};

// The world box of a sprite placed on an object (pivot honoured; a missing sprite is empty).
Bounds SpriteBounds(const Object& o, const SpriteRef& sprite);

}  // namespace qy
