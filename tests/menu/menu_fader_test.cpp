// The menu's fade routine on a bare overlay, at 60 frames per second.
#include <gtest/gtest.h>

#include "menu/menu_fader.hpp"
#include "platform/engine.hpp"
#include "platform/ui/image.hpp"

namespace game {
namespace {

using FF = Menu::FaderFunctions;

// The fade acts on Menu::faderS, so the fixture puts a lone image there, hidden and fully clear.
// Anything seen shown or darkened later is the routine's own doing.
struct MenuFader : ::testing::Test {
  qy::Engine engine;
  qy::Ref<qy::Image> img;
  void SetUp() override {
    auto o = engine.CreateObject("Fader");
    img = o->AddComponent<qy::Image>();
    img->color = qy::Color{0, 0, 0, 0};
    o->SetActive(false);
    Menu::faderS = o;
  }
  // faderS is static and outlives this fixture's engine, so it must let go of the object before
  // the engine is destroyed.
  void TearDown() override { Menu::faderS = {}; }
  qy::RoutineHandle Run(FF f, Menu::FaderMethods cb) { return img->StartRoutine(Menu::Fader(std::move(cb), f)); }
  float Alpha() const { return img->color.a; }
  bool Shown() const { return img->object().activeSelf(); }
  void Step(int n = 1) {
    for (int k = 0; k < n; ++k) engine.Step(1.0 / 60);
  }
};

TEST_F(MenuFader, FromBlackClearsInAFifthOfASecondThenCallsAndHides) {
  EXPECT_EQ(Menu::fadingSpeed_, 5.0f);
  int calls = 0;
  bool shownAtCall = false;
  auto h = Run(FF::fromBlack, [&] {
    ++calls;
    shownAtCall = Shown();
  });
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Alpha(), 1.0f);
  int frames = 0;
  while (h.running() && frames < 120) {
    // Checked before each step, so the call may come only in the very step that ends the routine.
    // The cap of 120 frames keeps a fade that never ends from hanging the test.
    EXPECT_EQ(calls, 0);
    Step();
    ++frames;
  }
  // 5 alpha a second: twelve frames of a twelfth each, and the frame that finds it clear.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 14);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(shownAtCall);
  EXPECT_FALSE(Shown());
  EXPECT_LE(Alpha(), 0.0f);
  EXPECT_TRUE(h.done());
}

TEST_F(MenuFader, ToBlackCallsAtFullBlackAndStaysBlack) {
  // Starts below any real alpha, so a callback that never runs fails the check for full black.
  float alphaAtCall = -1;
  auto h = Run(FF::toBlack, [&] { alphaAtCall = Alpha(); });
  EXPECT_TRUE(Shown());
  Step(20);
  EXPECT_GE(alphaAtCall, 1.0f);
  // A step adds 5/60, about 0.083, so the first alpha at or past 1 stays under 1.1.
  EXPECT_LT(alphaAtCall, 1.1f);
  EXPECT_TRUE(Shown());
  EXPECT_GE(Alpha(), 1.0f);
  EXPECT_TRUE(h.done());
}

TEST_F(MenuFader, ToBlackAndBackFromHalfBlackCallsOnceAndEndsHidden) {
  img->color.a = 0.5f;
  int calls = 0;
  int frames = 0;
  auto h = Run(FF::toBlackAndBack, [&] {
    ++calls;
    EXPECT_GE(Alpha(), 1.0f);
  });
  while (h.running() && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Shown());
  EXPECT_LE(Alpha(), 0.0f);
  // Half way up (6 frames), all the way down (12), and a frame or two of turning points.
  EXPECT_GE(frames, 18);
  EXPECT_LE(frames, 24);
}

TEST_F(MenuFader, AnEmptyCallbackAndAnUnknownFunction) {
  auto h = Run(FF::toBlack, nullptr);
  Step(20);
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(Shown());
  img->object().SetActive(false);
  // A value that matches no fade must end without showing the object, changing this alpha or
  // calling back.
  img->color.a = 0.3f;
  auto other = Run(FF(0), [] { FAIL() << "called"; });
  Step(5);
  EXPECT_TRUE(other.done());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Alpha(), 0.3f);
}

}  // namespace
}  // namespace game
