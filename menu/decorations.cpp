#include "menu/decorations.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

void StarFlicker::OnBegin() {
  object().SetAmbient(true);
  rect = object().GetComponent<qy::RectTransform>();
  maxSize = rect->rect().w;
  minSize = maxSize * scaler;
}

void StarFlicker::OnFrame() {
  auto* r = rect.TryGet();
  if (!r) return;
  float d = speed * float(qy::Time::deltaTime());
  qy::Vec2 size{r->rect().w, r->rect().h};
  if (unScale) {
    size = {size.x - d, size.y - d};
    if (size.x < minSize) unScale = false;
  } else {
    size = {size.x + d, size.y + d};
    if (size.x > maxSize) unScale = true;
  }
  r->SetSize(size);
}

void ComingSoonAnim::OnBegin() {
  object().SetAmbient(true);
  rect = object().GetComponent<qy::RectTransform>();
}

void ComingSoonAnim::OnFrame() {
  auto* r = rect.TryGet();
  if (!r) return;
  float dt = float(qy::Time::deltaTime());
  x += dt;
  // 0.5 a frame at 60 frames a second, whatever the frame rate: the bob keeps its reach.
  r->anchoredPosition.y += 0.5f * std::sin(x) * dt * 60;
}

}  // namespace game
