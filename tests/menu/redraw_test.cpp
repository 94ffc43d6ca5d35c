// Left alone, the menu scene changes only where something moves (drifting clouds, pulsing
// stars): the window redraws those rectangles only, and frames drawn that way come out pixel for
// pixel as the whole frame drawn afresh.
#include "platform/render/draw_diff.hpp"
#include "platform/render/frame.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace menu_test {
namespace {

class MenuRedraw : public MenuTest {
 protected:
  // Draws `frames` frames both ways; returns the share of the window redrawn, on average.
  double DrawBothWays(int frames) {
    qy::sdl::OffscreenTarget partial(540, 960), full(540, 960);
    EXPECT_TRUE(partial.ok() && full.ok());
    qy::DrawList now, before;
    qy::FrameBuilder::Build(*engine, before);
    partial.Draw(before);
    double redrawn = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      qy::FrameBuilder::Build(*engine, now);
      auto regions = qy::ChangedRegions(now, before, 540, 960);
      if (regions) {
        for (auto& r : *regions) {
          partial.Draw(now, &r);
          redrawn += r.w * r.h / (540.0 * 960.0);
        }
        // Separate rectangles: each part of the window is drawn at most once a frame.
        for (size_t i = 0; i < regions->size(); ++i)
          for (size_t j = i + 1; j < regions->size(); ++j) EXPECT_FALSE((*regions)[i].Overlaps((*regions)[j]));
      } else {
        partial.Draw(now);
        redrawn += 1;
      }
      full.Draw(now);
      auto a = partial.Pixels(), b = full.Pixels();
      size_t differing = 0;
      for (size_t k = 0; k < a.size(); ++k) differing += a[k] != b[k];
      EXPECT_EQ(differing, 0u) << "frame " << frame;
      if (differing) break;
      std::swap(now, before);
    }
    return redrawn / frames;
  }
};

TEST_F(MenuRedraw, TheMainMenuAndTheMapRedrawOnlyWhatMoves) {
  WriteGameData(30);
  Open();
  qy::InitRendering(*engine, false);
  double menuShare = DrawBothWays(90);
  EXPECT_LT(menuShare, 0.35) << "main menu";
  ShowMap();
  double mapShare = DrawBothWays(90);
  EXPECT_LT(mapShare, 0.35) << "map";
  RecordProperty("menuShare", std::to_string(menuShare));
  RecordProperty("mapShare", std::to_string(mapShare));
}

TEST_F(MenuRedraw, ScatteredChangesStaySeparateAndOverlappingOnesJoin) {
  auto list = [](std::vector<qy::Rect> boxes) {
    qy::DrawList l;
    for (auto& b : boxes) {
      qy::DrawCmd c;
      c.kind = qy::DrawCmd::fill;
      c.dst = b;
      c.color = qy::Color::White();
      l.Add(std::move(c));
    }
    return l;
  };
  // Two far apart, moved by a pixel each: two small rectangles, not one across the window.
  auto before = list({{10, 10, 50, 50}, {400, 800, 50, 50}, {200, 400, 20, 20}});
  auto now = list({{11, 10, 50, 50}, {401, 800, 50, 50}, {200, 400, 20, 20}});
  auto r = qy::ChangedRegions(now, before, 540, 960);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_LT((*r)[0].w * (*r)[0].h + (*r)[1].w * (*r)[1].h, 2 * 60 * 60);
  // Overlapping changes are one rectangle.
  now = list({{11, 10, 50, 50}, {401, 800, 50, 50}, {30, 30, 20, 20}});
  before = list({{10, 10, 50, 50}, {400, 800, 50, 50}, {31, 30, 20, 20}});
  r = qy::ChangedRegions(now, before, 540, 960);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 2u);
  // Nothing changed: nothing to redraw; most of the window changed: a full redraw.
  EXPECT_TRUE(qy::ChangedRegions(before, before, 540, 960)->empty());
  EXPECT_FALSE(qy::ChangedRegions(list({{0, 0, 540, 900}}), list({{0, 1, 540, 900}}), 540, 960));
  // More scattered changes than allowed: the nearest are joined.
  std::vector<qy::Rect> a, b;
  for (int k = 0; k < 8; ++k) {
    a.push_back({float(k * 60), float(k * 110), 10, 10});
    b.push_back({float(k * 60 + 1), float(k * 110), 10, 10});
  }
  r = qy::ChangedRegions(list(a), list(b), 540, 960, 4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 4u);
}

}  // namespace
}  // namespace menu_test
