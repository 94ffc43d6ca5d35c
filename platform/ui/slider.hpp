// A horizontal slider: a track, a fill from the left and a handle (child images "Track",
// "Fill" and "Handle"). Dragging the handle or pressing the track moves the value.
#pragma once
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace qy {

class RectTransform;

class Slider : public Behaviour<Slider> {
 public:
  float minValue = 0, maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  Event<float> onValueChanged;
  // The children the slider moves; looked up by name when unset or copied from a template.
  Ref<RectTransform> fillRect, handleRect;

  // Clamped to [minValue, maxValue] (rounded with wholeNumbers); raises onValueChanged only
  // when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  bool clickable() const { return interactable && isActiveAndEnabled(); }

  // Pointer handling (window pixels); the UI input calls these.
  void PointerPressed(Vec2 px);
  void PointerDragged(Vec2 px);
  // Moves the fill and handle to the value; the canvas calls it before drawing.
  void UpdateVisuals();

 private:
  float Constrain(float v) const;
  float ValueAt(Vec2 px) const;
  RectTransform* Part(Ref<RectTransform>& ref, const char* name);
  float grabOffset_ = 0;  // pointer minus handle centre when the handle itself was grabbed
};

}  // namespace qy
