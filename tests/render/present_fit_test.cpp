// The rectangles of a partial present are cut to the window's surface, and none go out when
// the window was resized under the frame: rectangles outside the X server's picture end the
// process.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/present_fit.hpp"

namespace {

struct R {
  int x, y, w, h;
  bool operator==(const R&) const = default;
};

TEST(PresentFit, RectanglesAreCutToTheSurfaceAndEmptyOnesDropped) {
  struct Case {
    R in;
    std::vector<R> out;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, {{10, 20, 30, 40}}},   // inside
      {{-69, 100, 540, 20}, {{0, 100, 450, 20}}},  // from left of the window, wider than it
      {{430, 0, 40, 10}, {{430, 0, 20, 10}}},   // over the right edge
      {{455, 283, 31, 31}, {}},                 // wholly right of it
      {{0, 950, 10, 40}, {{0, 950, 10, 10}}},   // over the bottom
      {{-40, -40, 40, 40}, {}},                 // wholly above and left
      {{5, 5, 0, 10}, {}},                      // empty
  };
  for (const Case& c : cases) {
    std::vector<R> rects{c.in};
    ASSERT_TRUE(qy::sdl::FitToSurface(rects, 450, 960, 450, 960));
    EXPECT_EQ(rects, c.out) << c.in.x << "," << c.in.y << " " << c.in.w << "x" << c.in.h;
  }
}

TEST(PresentFit, NothingGoesToASurfaceOfAnotherSizeThanTheFrame) {
  // Drawn at 540 x 960; the window has become 450 wide before the frame's resize was handled.
  std::vector<R> rects{{89, 84, 261, 132}, {455, 283, 31, 31}};
  EXPECT_FALSE(qy::sdl::FitToSurface(rects, 450, 960, 540, 960));
  EXPECT_EQ(rects.size(), 2u);
  EXPECT_FALSE(qy::sdl::FitToSurface(rects, 540, 700, 540, 960));
}

}  // namespace
