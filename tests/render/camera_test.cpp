/*
 * Checks how an orthographic Camera converts between screen pixels, viewport fractions and world
 * units, which camera counts as main, and the ray sent out under a pointer. Screen y runs down
 * from the top left, viewport y runs up from the bottom left, and z is the distance in front of
 * the camera. The expected numbers rest on what test::MakeCamera sets up: a half height of 4.8 in
 * a 540 by 960 window, at z -50 unless a position is given.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, ViewportTopRightIsTheWorldCornerAtTheWindowAspect) {
  Engine e;
  auto cam = test::MakeCamera(e, {1, 2, -10});
  // Half height 4.8; half width 4.8 * 540 / 960 = 2.7.
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {3.7f, 6.8f, -10});
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {-1.7f, -2.8f, -10});
  // A z of 10 is ten units ahead of the camera: -10 + 10 = 0.
  ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {1, 2, 0});
}

TEST(Camera, WidthFollowsTheScreenAspect) {
  Engine e;
  auto cam = test::MakeCamera(e);
  // Only the width follows the window. Square makes the half width equal to the half height, 4.8.
  e.SetScreenSize(960, 960);
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {4.8f, 4.8f, -50});
}

TEST(Camera, ScreenIsYDownFromTheTopLeft) {
  Engine e;
  auto cam = test::MakeCamera(e);
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 0}), {-2.7f, 4.8f, -50});
  // The top of the screen is y 0 in pixels but y 1 in the viewport.
  ExpectNear(cam->ScreenToViewportPoint({0, 0, 0}), {0, 1, 0});
  ExpectNear(cam->ViewportToScreenPoint({1, 0, 0}), {540, 960, 0});
}

TEST(Camera, ScreenWorldAndViewportRoundTrip) {
  Engine e;
  auto cam = test::MakeCamera(e, {0.3f, -0.7f, -20});
  // Another size and an off-centre position, so the round trips don't pass just because of the
  // fixture's numbers.
  cam->orthographicSize = 3.1f;
  // The last point lies outside the window; conversion doesn't clamp.
  const Vec3 points[] = {{0, 0, 0}, {540, 960, 5}, {17.5f, 803.25f, 1}, {270, 480, 0}, {-40, 1200, 2}};
  for (Vec3 p : points) {
    // Pixels are compared more loosely than world units, as 960 of them cover only 6.2 units here.
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p)), p, 1e-2f);
    ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(p)), p, 1e-2f);
    Vec3 w = cam->ScreenToWorldPoint(p);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 1e-3f);
  }
}

// A camera drops out either when its object is inactive or when the component is disabled. With
// none left, main() is empty.
TEST(Camera, MainIsTheFirstActiveCamera) {
  Engine e;
  auto first = test::MakeCamera(e);
  auto second = e.CreateObject("second")->AddComponent<Camera>();
  EXPECT_TRUE(Camera::main() == first);
  first->object().SetActive(false);
  EXPECT_TRUE(Camera::main() == second);
  second->SetEnabled(false);
  EXPECT_FALSE(Camera::main());
}

TEST(Camera, RayFromTheScreenHitsTheColliderUnderThePointer) {
  Engine e;
  auto cam = test::MakeCamera(e);
  auto left = e.CreateObject("left");
  left->SetPosition({-1, 1, -15});
  left->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0};
  auto right = e.CreateObject("right");
  right->SetPosition({1, 1, -15});
  right->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0};

  // The box on the right covers 0.75 to 1.25 in both x and y, so (1.2, 0.9) is inside it near a
  // corner. A flipped y or a wrong aspect would miss.
  Vec3 px = cam->WorldToScreenPoint({1.2f, 0.9f, 0});
  Ray ray = cam->ScreenPointToRay(px.xy());
  EXPECT_FLOAT_EQ(ray.origin.z, -50);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.object->name(), "right");
  // From the camera's plane at -50 to the box at -15.
  EXPECT_NEAR(hit.distance, 35, 1e-3);
  // The middle of the window is world (0, 0), between and below the two boxes.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({270, 480}), hit));
}
