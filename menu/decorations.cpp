/*
 * Animates two menu decorations from the size and height the scene gave them: OnBegin records that
 * start, OnFrame moves on from it by frame time and does nothing once the RectTransform is gone.
 */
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
    // Width alone decides the turn: with scaler 0.8 an image 100 wide turns just past 80, and its
    // height loses the same amount, not the same share.
    if (size.x < minSize) unScale = false;
  } else {
    size = {size.x + d, size.y + d};
    if (size.x > maxSize) unScale = true;
  }
  r->SetSize(size);
}

namespace {
constexpr float kComingSoonBob = 8;  // pixels each way
}  // namespace

void ComingSoonAnim::OnBegin() {
  object().SetAmbient(true);
  rect = object().GetComponent<qy::RectTransform>();
  if (auto* r = rect.TryGet()) baseY = r->anchoredPosition.y;
}

void ComingSoonAnim::OnFrame() {
  auto* r = rect.TryGet();
  if (!r) return;
  x += float(qy::Time::deltaTime());
  // A gentle bob about its place, the same at any frame rate.
  r->anchoredPosition.y = baseY + kComingSoonBob * std::sin(x);
}

}  // namespace game
