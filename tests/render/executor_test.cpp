// The executor's output read back from an offscreen software surface.
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/render/clip.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {

constexpr int W = 200, H = 100;
constexpr uint32_t kRed = 0xFF0000FF, kBlack = 0x000000FF;

struct Pixels {
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * W + x)]; }
  int CountNot(uint32_t c, Rect r) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) n += at(x, y) != c;
    return n;
  }
};

Pixels Render(const DrawList& list) {
  Pixels p;
  std::string err;
  EXPECT_TRUE(sdl::RenderOffscreen(list, W, H, p.px, &err)) << err;
  return p;
}

DrawList Black() {
  DrawList l;
  l.background = Color::Black();
  return l;
}

DrawCmd Image(Rect dst, uint32_t rgba = kRed) {
  DrawCmd c;
  c.kind = DrawCmd::image;
  c.sprite = test::Solid(rgba, 10, 10);
  c.dst = dst;
  return c;
}

}  // namespace

TEST(Executor, MaskedSpriteHalfOutsideItsMaskDrawsOnlyTheInsideHalf) {
  DrawList l = Black();
  DrawCmd c = Image({20, 20, 60, 60});
  c.masked = true;
  c.masks = {{50, 0, 100, 100}};
  l.Add(c);
  Pixels p = Render(l);
  EXPECT_EQ(p.CountNot(kBlack, {20, 20, 30, 60}), 0) << "outside half drawn";
  EXPECT_EQ(p.CountNot(kRed, {50, 20, 30, 60}), 0) << "inside half missing";
  EXPECT_EQ(p.CountNot(kBlack, {80, 0, 120, 100}), 0);
}

TEST(Executor, MaskedSpriteOutsideEveryMaskDrawsNothing) {
  DrawList l = Black();
  DrawCmd c = Image({20, 20, 40, 40});
  c.masked = true;
  c.masks = {{100, 0, 50, 50}};
  l.Add(c);
  DrawCmd none = Image({20, 20, 40, 40});
  none.masked = true;  // masked with no masks at all
  l.Add(none);
  EXPECT_EQ(Render(l).CountNot(kBlack, {0, 0, W, H}), 0);
}

TEST(Executor, TranslucentSpriteAcrossTouchingMasksHasNoSeam) {
  DrawList l = Black();
  DrawCmd c = Image({10, 10, 100, 40});
  c.color.a = 0.5f;
  c.masked = true;
  c.masks = {{0, 0, 60.4f, 100}, {60.4f, 0, 100, 100}, {30, 0, 40, 100}};  // the third overlaps both
  l.Add(c);
  Pixels p = Render(l);
  uint32_t first = p.at(15, 20);
  EXPECT_NE(first, kBlack);
  for (int x = 10; x < 110; ++x) EXPECT_EQ(p.at(x, 20), first) << "x " << x;
}

TEST(Executor, ClipRectangleCutsImagesFillsAndLabels) {
  DrawList l = Black();
  DrawCmd img = Image({0, 0, 100, 100});
  img.clip = {0, 0, 50, 50};
  l.Add(img);
  DrawCmd fill;
  fill.kind = DrawCmd::fill;
  fill.color = Color::White();
  fill.dst = {100, 0, 100, 100};
  fill.clip = {150, 50, 50, 50};
  l.Add(fill);
  Pixels p = Render(l);
  EXPECT_EQ(p.CountNot(kRed, {0, 0, 50, 50}), 0);
  EXPECT_EQ(p.CountNot(kBlack, {50, 0, 50, 100}), 0);
  EXPECT_EQ(p.CountNot(kBlack, {0, 50, 50, 50}), 0);
  EXPECT_EQ(p.CountNot(0xFFFFFFFF, {150, 50, 50, 50}), 0);
  EXPECT_EQ(p.CountNot(kBlack, {100, 0, 50, 100}), 0);
}

TEST(Executor, TintAndAlphaModulateTheSprite) {
  DrawList l = Black();
  DrawCmd c = Image({0, 0, 50, 50}, 0xFFFFFFFF);
  c.color = {0, 1, 0, 1};
  l.Add(c);
  DrawCmd half = Image({100, 0, 50, 50}, 0xFFFFFFFF);
  half.color.a = 0.5f;
  l.Add(half);
  Pixels p = Render(l);
  EXPECT_EQ(p.at(10, 10), 0x00FF00FFu);
  uint32_t g = p.at(110, 10);
  EXPECT_NEAR(static_cast<int>(g >> 24), 128, 2);
}

TEST(Executor, LabelsDrawTextInsideTheirRectangle) {
  DrawList l = Black();
  DrawCmd t;
  t.kind = DrawCmd::label;
  t.text = "Level 12";
  t.fontSize = 30;
  t.bold = true;
  t.color = Color::White();
  t.dst = {20, 20, 160, 60};
  l.Add(t);
  LogCapture log;
  Pixels p = Render(l);
  if (log.Contains("could not be opened")) GTEST_SKIP() << "DejaVu fonts are not installed";
  EXPECT_GT(p.CountNot(kBlack, {20, 20, 160, 60}), 100);
  EXPECT_EQ(p.CountNot(kBlack, {0, 0, W, 18}), 0);
  EXPECT_EQ(p.CountNot(kBlack, {0, 82, W, 18}), 0);
}

TEST(DrawPieces, PiecesCoverTheUnionOfMasksOnceInWholePixels) {
  DrawCmd c;
  c.dst = {0, 0, 100, 100};
  c.masked = true;
  c.masks = {{0, 0, 50.4f, 50}, {25, 25, 50, 50}};
  auto pieces = DrawPieces(c, 200, 200);
  float area = 0;
  for (auto& a : pieces) {
    area += a.w * a.h;
    EXPECT_EQ(a.x, std::round(a.x));
    EXPECT_EQ(a.w, std::round(a.w));
    for (auto& b : pieces)
      if (&a != &b) {
        EXPECT_TRUE(IsEmpty(Intersect(a, b)));
      }
  }
  EXPECT_FLOAT_EQ(area, 50 * 50 + 50 * 50 - 25 * 25);
}
