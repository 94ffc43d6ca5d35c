// A picture stretched over its rectangle, or a flat rectangle when it has no sprite.
#pragma once
#include "platform/color.hpp"
#include "platform/component.hpp"
#include "platform/render/sprite.hpp"

namespace qy {

class Image : public Behaviour<Image> {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  // With fillHorizontal, only the left fillAmount (0..1) of the picture shows; a plain image
  // ignores fillAmount.
  float fillAmount = 1;
  bool fillHorizontal = false;
  // Fits the picture inside the rectangle keeping its proportions.
  bool preserveAspect = false;
  // Takes presses (a panel's image keeps them from the board beneath).
  bool raycastTarget = true;
};

}  // namespace qy
