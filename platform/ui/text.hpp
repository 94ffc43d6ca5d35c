// A label: one text drawn inside its rectangle by the backend's font renderer.
#pragma once
#include <string>

#include "platform/color.hpp"
#include "platform/component.hpp"
#include "platform/render/draw_list.hpp"

namespace qy {

class Text : public Behaviour<Text> {
 public:
  std::string text;
  int fontSize = 24;  // canvas units; drawn at fontSize * Canvas::ScaleFactor() pixels
  Color color = Color::Black();
  bool bold = false;
  TextAlign alignment = TextAlign::center;
  TextVAlign verticalAlignment = TextVAlign::middle;
  // Labels let presses through to what lies beneath (a button's label to its button).
  bool raycastTarget = false;
};

}  // namespace qy
