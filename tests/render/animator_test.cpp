/*
 * Steps an engine at 60 frames a second to check the Animator's "open" trigger, which pops an
 * object from nothing, a little past its own scale and back onto it. The end scale is compared
 * exactly, not nearly, and other triggers must leave the object alone.
 */
#include <gtest/gtest.h>

#include "platform/render/animator.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {
constexpr double kDt = 1.0 / 60.0;
}

TEST(Animator, OpenPopsFromZeroPastTheScaleAndEndsOnIt) {
  Engine e;
  auto o = e.CreateObject("redCross");
  o->SetLocalScale({0.665f, 0.665f, 0.665f});
  auto a = o->AddComponent<Animator>();
  a->SetTrigger("open");
  // Zero already before the first step, so no frame shows the object at full size first.
  EXPECT_EQ(o->localScale(), Vec3::zero());
  float peak = 0;
  for (int k = 0; k < 60; ++k) {
    e.Step(kDt);
    peak = std::max(peak, o->localScale().x);
  }
  EXPECT_GT(peak, 0.665f) << "no overshoot";
  // The overshoot stays under 30 per cent, here 0.8645.
  EXPECT_LT(peak, 0.665f * 1.3f);
  EXPECT_EQ(o->localScale(), Vec3(0.665f, 0.665f, 0.665f));
  EXPECT_FALSE(a->isAnimating());
}

TEST(Animator, RetriggerMidwayStillEndsOnTheOriginalScale) {
  Engine e;
  auto o = e.CreateObject("m");
  o->SetLocalScale({2, 3, 1});
  auto a = o->AddComponent<Animator>();
  a->SetTrigger("open");
  for (int k = 0; k < 8; ++k) e.Step(kDt);
  // Eight frames in, the scale is somewhere midway. The second trigger still has to aim for the
  // scale from before the first.
  a->SetTrigger("open");
  for (int k = 0; k < 30; ++k) e.Step(kDt);
  EXPECT_EQ(o->localScale(), Vec3(2, 3, 1));
}

TEST(Animator, UnknownTriggersAreIgnored) {
  Engine e;
  auto o = e.CreateObject("m");
  o->SetLocalScale({2, 2, 2});
  auto a = o->AddComponent<Animator>();
  a->SetTrigger("close");
  a->SetTrigger("");
  EXPECT_FALSE(a->isAnimating());
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
}
