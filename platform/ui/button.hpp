// A button: clicked when pressed and released over the same button. Held, it looks pressed
// (darker, slightly smaller); not interactable, it looks greyed and ignores presses, though it
// still keeps them from what lies beneath.
#pragma once
#include "platform/component.hpp"
#include "platform/event.hpp"

namespace qy {

class Button : public Behaviour<Button> {
 public:
  Event<> onClick;
  bool interactable = true;

  // Whether a click would reach onClick now (active, enabled and interactable).
  bool clickable() const { return interactable && isActiveAndEnabled(); }
  // Held down with the pointer over it: drawn with the pressed look.
  bool pressed() const;
};

}  // namespace qy
