/*
 * Keeps a number within its bounds and mirrors it in the fill and handle. Pointer positions become
 * a fraction of the slider's width, then a value, and go through SetValue, which constrains it,
 * updates the visuals and then raises the event.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qy {

float Slider::Constrain(float v) const {
  // std::clamp needs ordered bounds, while minValue may exceed maxValue. NaN would pass through
  // the clamp, so it becomes the lower bound first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float before = value;
  SetValueWithoutNotify(v);
  // Compares the constrained result: with whole numbers, asking for 3.4 at 3 raises nothing.
  if (value != before) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const { return fraction(minValue, maxValue, value); }

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

RectTransform* Slider::Part(Ref<RectTransform>& ref, const char* name) {
  // A copy made from a template still points at the template's children: look again.
  if (RectTransform* rt = ref.TryGet(); rt && rt->object().IsChildOf(&object())) return rt;
  ref = {};
  if (auto o = object().FindDescendant(name)) ref = o->GetComponent<RectTransform>();
  return ref.TryGet();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (RectTransform* fill = Part(fillRect, "Fill")) fill->anchorMax.x = t;
  // Both anchors meet at t, so the handle moves without stretching.
  if (RectTransform* handle = Part(handleRect, "Handle")) handle->anchorMin.x = handle->anchorMax.x = t;
}

float Slider::ValueAt(Vec2 px) const {
  auto rt = object().GetComponent<RectTransform>();
  if (!rt) return value;
  Rect r = rt->ScreenRect();
  // For a track at x 100, 200 wide, pointer 150 without an offset gives 0.25.
  float t = r.w > 0 ? (px.x - grabOffset_ - r.x) / r.w : 0.0f;
  return minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f);
}

void Slider::PointerPressed(Vec2 px) {
  // Drags reuse this offset, so each press must reset it.
  grabOffset_ = 0;
  // Grabbing the handle keeps it under the pointer where it was taken; the track jumps.
  if (RectTransform* handle = Part(handleRect, "Handle")) {
    Rect h = handle->ScreenRect();
    if (h.Contains(px)) grabOffset_ = px.x - h.center().x;
  }
  SetValue(ValueAt(px));
}

void Slider::PointerDragged(Vec2 px) { SetValue(ValueAt(px)); }

}  // namespace qy
