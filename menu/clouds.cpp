/*
 * Drifts clouds sideways and turns them at set limits. A CloudMoves is stepped by calls to Move
 * and turns at fixed x values. A Cloud steps itself in OnFrame and turns around the camera x
 * stored by OnBegin.
 */
#include "menu/clouds.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game {

CloudMoves::CloudMoves(const qy::Ref<qy::Object>& cloud_, const qy::Ref<qy::Object>& parent, bool left_, float yPos,
                       float speed_)
    : cloud(cloud_), left(left_) {
  cloud->SetParent(parent, false);
  cloud->SetAmbient(true);
  rect = cloud->GetComponent<qy::RectTransform>();
  float x = float(left ? qy::Random::Range(-600, -150) : qy::Random::Range(150, 600));
  rect->anchoredPosition = {x, yPos};
  cloud->SetLocalScale({1, 1, 0});
  speed = speed_;
}

void CloudMoves::Move(float dt) {
  auto* r = rect.TryGet();
  if (!r) return;
  float x = r->anchoredPosition.x;
  // With left set the cloud moves right, towards growing x.
  if (std::abs(x) < kEdge) x += left ? speed * dt : -speed * dt;
  if (std::abs(x) >= kEdge) {
    left = !left;
    // Placed one unit inside, since the step above is skipped at the edge: from 598 with left set,
    // a step of 3 gives 601, which turns the cloud and puts it at 599.
    x = left ? -(kEdge - 1) : kEdge - 1;
  }
  r->anchoredPosition.x = x;
}

void Cloud::OnBegin() {
  object().SetAmbient(true);
  if (auto cam = qy::Camera::main()) mainCameraPos = cam->object().position();
  rect = object().GetComponent<qy::RectTransform>();
}

void Cloud::OnFrame() {
  float dt = float(qy::Time::deltaTime());
  // A UI cloud moves its rectangle; a world cloud its transform.
  qy::RectTransform* r = rect.TryGet();
  qy::Vec3 p = r ? qy::Vec3{r->LocalPosition().x, r->LocalPosition().y, 0} : object().localPosition();
  float c = mainCameraPos.x;
  // The turn comes before the step, so this same frame already moves the other way.
  if (p.x < c - 400 || p.x > c + 400) direction = !direction;
  float x = direction ? p.x + speed * dt : p.x - speed * dt;
  if (r) r->SetLocalPosition({x, p.y});
  else object().SetLocalPosition({x, p.y, 0});
}

}  // namespace game
