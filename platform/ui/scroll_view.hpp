// A scroll view: this object's rectangle is the viewport and its `content` child moves under
// it, by dragging and by the mouse wheel, never past its ends. What lies outside the viewport
// is clipped away.
#pragma once
#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"

namespace qy {

class RectTransform;

class ScrollView : public Behaviour<ScrollView> {
 public:
  // Looked up as the child "Content" when unset or copied from a template.
  Ref<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  float wheelStep = 60;  // canvas units per wheel step

  // 0 with the content's bottom at the viewport's bottom … 1 with its top at the top.
  float normalizedPosition() const;
  void SetNormalizedPosition(float t);
  // 0 with the content's left edge at the viewport's left … 1 with its right edge at the right.
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float t);

  // Moves the content by a pointer movement in window pixels, then clamps.
  void DragBy(Vec2 pixels);
  // Wheel steps, positive away from the user: shows what lies above.
  void Wheel(float steps);
  // Keeps the content over the viewport (a shorter content sticks to the top / left).
  void Clamp();

  void OnFrame() override { Clamp(); }

  RectTransform* Content() const;

 private:
  void ShiftContent(Vec2 canvasDelta);
};

}  // namespace qy
