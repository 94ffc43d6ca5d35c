// The executor's output read back from an offscreen software surface.
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/render/clip.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/render_system.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/executor.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {

constexpr int W = 200, H = 100;
constexpr uint32_t kRed = 0xFF0000FF, kBlack = 0x000000FF;

// The surface read back row by row, W pixels to a row.
struct Pixels {
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * W + x)]; }
  // Counts pixels in r that differ from c, so 0 means the whole area has that colour. at() doesn't
  // check its index, so r has to lie inside the surface.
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
  // A failed render is reported but doesn't stop the test that asked for it.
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
  // A 10 by 10 sprite of one colour stretched over dst, so any pixel inside should show that
  // colour and scaling adds no shades.
  c.sprite = test::Solid(rgba, 10, 10);
  c.dst = dst;
  return c;
}

}  // namespace

TEST(Executor, MaskedSpriteHalfOutsideItsMaskDrawsOnlyTheInsideHalf) {
  DrawList l = Black();
  DrawCmd c = Image({20, 20, 60, 60});
  c.masked = true;
  // The sprite spans x 20 to 80 and the mask x 50 to 150, which leaves 50 to 80 visible.
  c.masks = {{50, 0, 100, 100}};
  l.Add(c);
  Pixels p = Render(l);
  EXPECT_EQ(p.CountNot(kBlack, {20, 20, 30, 60}), 0) << "outside half drawn";
  EXPECT_EQ(p.CountNot(kRed, {50, 20, 30, 60}), 0) << "inside half missing";
  EXPECT_EQ(p.CountNot(kBlack, {80, 0, 120, 100}), 0);
}

// Masking with an empty list hides the sprite; it doesn't mean that masking is off. The second
// command covers that case.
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
  // The edge at 60.4 falls inside a pixel column, and the third mask covers 30 to 70. Drawing the
  // sprite once per mask would blend the shared columns twice and make them brighter; a gap at the
  // edge would leave a dark line.
  c.masks = {{0, 0, 60.4f, 100}, {60.4f, 0, 100, 100}, {30, 0, 40, 100}};  // the third overlaps both
  l.Add(c);
  Pixels p = Render(l);
  uint32_t first = p.at(15, 20);
  EXPECT_NE(first, kBlack);
  // Every column of the sprite is compared with the first, so a single brighter or darker one
  // fails.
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
  // Only the lower right quarter of the fill is inside its clip.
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
  // Tint multiplies each channel: white times (0, 1, 0) leaves pure green.
  EXPECT_EQ(p.at(10, 10), 0x00FF00FFu);
  uint32_t g = p.at(110, 10);
  // White at half alpha over black gives about 128. The top byte is red, and the 2 levels allow
  // for rounding.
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
  // Without the fonts there is no text to look for, and that says nothing about the executor.
  if (log.Contains("could not be opened")) GTEST_SKIP() << "DejaVu fonts are not installed";
  EXPECT_GT(p.CountNot(kBlack, {20, 20, 160, 60}), 100);
  // The label covers y 20 to 80. Two rows on either side are left out of the check, and beyond
  // them nothing may be drawn.
  EXPECT_EQ(p.CountNot(kBlack, {0, 0, W, 18}), 0);
  EXPECT_EQ(p.CountNot(kBlack, {0, 82, W, 18}), 0);
}

// The pieces are the visible parts of a masked command. They may not overlap, or a translucent
// sprite would be blended twice where they do, and their edges sit on whole pixels so that
// neighbours meet without a gap.
TEST(DrawPieces, PiecesCoverTheUnionOfMasksOnceInWholePixels) {
  DrawCmd c;
  c.dst = {0, 0, 100, 100};
  c.masked = true;
  // The edge at 50.4 rounds to 50, which leaves two 50 by 50 squares sharing a 25 by 25 corner.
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
  // 2500 + 2500 - 625 = 4375, so the shared corner is counted once.
  EXPECT_FLOAT_EQ(area, 50 * 50 + 50 * 50 - 25 * 25);
}

// A large see-through fill (a pop-up's darkening) is blended straight into the surface: the same
// colour as the renderer's own blend, inside its clip only, odd widths included.
TEST(Executor, LargeTranslucentFillMatchesTheSmallOneAndKeepsToItsClip) {
  // Odd on purpose: a blend that handles several pixels at a time has some left over at the end of
  // a row.
  constexpr int BW = 403, BH = 301;
  DrawList l;
  l.background = Color{0.6f, 0.4f, 0.2f, 1};
  DrawCmd big;
  big.kind = DrawCmd::fill;
  big.color = {0, 0, 0.5f, 0.35f};
  big.dst = {0, 0, BW, BH};
  big.clip = {0, 0, 301, BH};
  l.Add(big);
  DrawCmd small = big;  // under the size that takes the direct blend
  // Placed right of the clip's edge at 301, so both fills lie on bare background and should come
  // out the same colour.
  small.dst = {350, 10, 20, 20};
  small.clip = {};
  l.Add(small);
  std::vector<uint32_t> px;
  std::string err;
  ASSERT_TRUE(sdl::RenderOffscreen(l, BW, BH, px, &err)) << err;
  auto at = [&](int x, int y) { return px[size_t(y) * BW + size_t(x)]; };
  // Compares red, green and blue to within 2 levels and leaves out alpha in the low byte.
  auto near = [](uint32_t a, uint32_t b) {
    for (int s = 8; s < 32; s += 8)
      if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2) return false;
    return true;
  };
  uint32_t inside = at(0, 0);
  EXPECT_TRUE(near(inside, at(360, 20))) << std::hex << inside << " vs " << at(360, 20);
  // Background red 0.6 keeps 65 per cent under a fill of alpha 0.35 with no red: 99.
  EXPECT_NEAR(int(inside >> 24), int(0.6 * 255 * 0.65), 2);
  // Blue mixes both: 33 from the background and 45 from the fill, about 78.
  EXPECT_NEAR(int((inside >> 8) & 0xFF), int(0.2 * 255 * 0.65 + 0.5 * 255 * 0.35), 2);
  for (int x = 0; x < 301; ++x) ASSERT_EQ(at(x, BH - 1), inside) << x;  // every pixel of a row, tail too
  // The first column past the clip has to match the far corner, which neither fill touches.
  EXPECT_EQ(at(301, 0), at(BW - 1, BH - 1)) << "outside the clip";
  EXPECT_NE(at(301, 0), inside);
}

// Pop-ups parked off screen cost nothing: no draw, no scaled copy, no text texture.
TEST(Executor, CommandsOffTheTargetAreSkipped) {
  sdl::OffscreenTarget t(W, H);
  ASSERT_TRUE(t.ok());
  DrawList l = Black();
  l.Add(Image({0, -1500, 120, 60}));
  l.Add(Image({10, 10, 30, 30}));
  DrawCmd label;
  label.kind = DrawCmd::label;
  label.text = "parked";
  label.dst = {0, -1400, 100, 30};
  l.Add(label);
  t.Draw(l);
  // Only the picture at (10, 10) is counted. The other picture and the label end far above the top
  // edge.
  EXPECT_EQ(t.executor().stats().images, 1);
  EXPECT_EQ(t.executor().stats().labels, 0);
}

// A backdrop bigger than the view is pre-scaled only where it shows; the pixels are those of the
// whole copy. Once drawn elsewhere it is made whole, and moving on makes nothing more.
TEST(Executor, ABackdropIsPreScaledOnlyWhereItShowsUntilItMoves) {
  constexpr int TW = 120, TH = 90;
  std::vector<uint32_t> px(50 * 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x)
      px[static_cast<size_t>(y * 50 + x)] = (uint32_t(x * 5) << 24) | (uint32_t(y * 6) << 16) | (uint32_t((x * y) & 0xFF) << 8) | 0xFF;
  SpriteRef backdrop = Assets::FromPixels("backdrop", 50, 40, px);
  auto at = [&](float x, float y) {
    DrawList l = Black();
    DrawCmd c;
    c.sprite = backdrop;
    c.dst = {x, y, 150, 120};  // 3 x, past every edge of the view
    l.Add(c);
    return l;
  };
  sdl::OffscreenTarget still(TW, TH);
  // Covers x -12 to 138 and y -9 to 111, past all four edges of the 120 by 90 view, so the view's
  // own size is all that needs scaling.
  still.Draw(at(-12, -9));
  EXPECT_EQ(still.executor().stats().scaledPixels, TW * TH) << "only the view's part";
  const std::vector<uint32_t> cropped = still.Pixels();

  sdl::OffscreenTarget moving(TW, TH);
  moving.Draw(at(-20, -25));
  // The first draw made a copy for the view at (-20, -25), which doesn't fit this position. The
  // second draw makes the whole 150 by 120 copy, and the figure checked next counts only the
  // pixels still held, not the sum of both.
  moving.Draw(at(-12, -9));
  EXPECT_EQ(moving.executor().stats().scaledPixels, 150 * 120) << "whole once it moved, the old part gone";
  // Same position as the cropped draw, so the crop and the whole copy have to agree pixel for
  // pixel.
  EXPECT_EQ(moving.Pixels(), cropped);
  moving.Draw(at(-3, -1));
  EXPECT_EQ(moving.executor().stats().scaledPixels, 150 * 120) << "moving on makes nothing";

  // A picture that doesn't cover the view is made whole, as before.
  sdl::OffscreenTarget part(TW, TH);
  DrawList l = Black();
  DrawCmd c;
  c.sprite = backdrop;
  // Starts at x 10, leaving ten columns of the view uncovered, so the shortcut doesn't apply even
  // on the first draw.
  c.dst = {10, -9, 150, 120};
  l.Add(c);
  part.Draw(l);
  EXPECT_EQ(part.executor().stats().scaledPixels, 150 * 120);
}

// The copies a run needs are made together; they are the copies made one run at a time, and a
// picture drawn twice at one size is made once.
TEST(Executor, CopiesMadeTogetherAreTheCopiesMadeOneByOne) {
  constexpr int TW = 160, TH = 120;
  // Makes sprites that differ by size and seed, with every fifth column half transparent so that
  // alpha is scaled and blended too.
  auto pattern = [](const char* name, int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y * w + x)] = ((uint32_t(x * 7 + seed) & 0xFF) << 24) | ((uint32_t(y * 11) & 0xFF) << 16) |
                                             ((uint32_t(x * y + seed) & 0xFF) << 8) | (x % 5 == 0 ? 0x80u : 0xFFu);
    return Assets::FromPixels(name, w, h, std::move(px));
  };
  SpriteRef a = pattern("a", 30, 20, 1), b = pattern("b", 16, 16, 90);
  std::vector<DrawCmd> cmds;
  auto add = [&](SpriteRef s, Rect dst, Color c = Color::White()) {
    DrawCmd d;
    d.sprite = std::move(s);
    d.dst = dst;
    d.color = c;
    cmds.push_back(d);
  };
  add(a, {5, 5, 75, 50});
  add(b, {90, 10, 48, 48}, Color{1, 0.5f, 0.25f, 1});
  // Same sprite at the same size as the first command: its copy is shared although the position
  // differs.
  add(a, {40, 60, 75, 50});  // a again at the same size
  add(a, {100, 70, 45, 30});
  add(b, {0, 80, 100, 40});
  // The first n commands, so each longer list needs at most one copy that earlier draws haven't
  // made.
  auto listOf = [&](size_t n) {
    DrawList l = Black();
    for (size_t k = 0; k < n; ++k) l.Add(cmds[k]);
    return l;
  };
  sdl::OffscreenTarget together(TW, TH), oneByOne(TW, TH);
  together.Draw(listOf(cmds.size()));
  // Ends with the full list, which makes the two final pictures comparable.
  for (size_t n = 1; n <= cmds.size(); ++n) oneByOne.Draw(listOf(n));
  EXPECT_EQ(together.Pixels(), oneByOne.Pixels());
  // Four copies for five commands: 3750 + 2304 + 1350 + 4000 = 11404. A fifth copy for the
  // repeated 75 by 50 picture would raise it to 15154.
  const long long made = 75 * 50 + 48 * 48 + 45 * 30 + 100 * 40;
  EXPECT_EQ(together.executor().stats().scaledPixels, made);
  EXPECT_EQ(oneByOne.executor().stats().scaledPixels, made);
}
