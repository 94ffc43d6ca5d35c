// Frames of ambient motion composed from the layers under and over it give the picture a full
// redraw gives, to within the rounding of blending in another order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/backend.hpp"
#include "tests/render/test_sprites.hpp"

using namespace qy;

namespace {

constexpr int kW = 480, kH = 360;
// Composing blends the layers in another order than a redraw, and each blend rounds to 8 bits, so
// exact equality can't be asked for.
constexpr int kTolerance = 8;  // levels of 255

using testsprites::Painted;

// A soft puff with a flat inside, its colour changing only from row to row, as the map's clouds.
SpriteRef Puff() {
  // Static, so the sprite is painted once and every frame uses the same one.
  static SpriteRef sp = Painted("puff", 90, 50, [](int x, int y) {
    float dx = (x + 0.5f - 45) / 45, dy = (y + 0.5f - 25) / 25;
    // d is 1 at the centre and 0 on the ellipse that touches the sprite's edges. Alpha climbs from
    // 0 at the rim to 230 at d = 0.3 and stays there: d = 0.15 gives 115.
    float d = 1 - std::sqrt(dx * dx + dy * dy);
    uint32_t a = d <= 0 ? 0 : d >= 0.3f ? 230 : static_cast<uint32_t>(230 * d / 0.3f);
    // Runs from 255 in the top row to 206 in row 49, and is used for red and green while blue
    // stays at 255.
    uint32_t c = 255 - static_cast<uint32_t>(50 * y / 50);
    return c << 24 | c << 16 | 255u << 8 | a;
  });
  return sp;
}
SpriteRef Grass() {
  static SpriteRef sp = Painted("grass", kW, kH, [](int x, int y) {
    // Green varies from pixel to pixel and red switches between 30 and 70 in blocks of 7 by 3, so
    // background restored from the wrong place shows up in the comparison.
    uint32_t g = 110 + static_cast<uint32_t>((x * 7 + y * 13) % 60), r = 30 + static_cast<uint32_t>((x / 7 + y / 3) % 2) * 40;
    return r << 24 | g << 16 | 50u << 8 | 255u;
  });
  return sp;
}
SpriteRef Sign() {
  static SpriteRef sp = Painted("sign", 80, 40, [](int x, int y) {
    bool edge = x < 3 || y < 3 || x >= 77 || y >= 37;
    // Both border and face are see-through, so a cloud passing underneath changes the colour of
    // the sign's pixels as well.
    return edge ? 0x60301880u : 0xE8A0C0B8u;
  });
  return sp;
}

DrawCmd Picture(SpriteRef sp, Rect dst, Color color = Color::White()) {
  DrawCmd c;
  c.kind = DrawCmd::image;
  // Read the size before the move below, which leaves sp empty.
  c.src = {0, 0, float(sp->width), float(sp->height)};
  c.sprite = std::move(sp);
  c.dst = dst;
  c.color = color;
  return c;
}

// A puff starting at x, y and moving dx, dy pixels a frame. An empty clip cuts nothing.
struct Cloud {
  float x, y, dx, dy;
  Color color{1, 1, 1, 0.85f};
  Rect clip{};
  bool leaves = false;  // out of sight (not in the list) while x > 200
};

struct Scene {
  std::vector<Cloud> clouds;
  bool signOver = true;
  bool countdown = false;  // a label under the clouds and one over them, changing every frame

  // Depends on nothing but the scene and k, so a frame can be built again for comparison. Order is
  // depth: grass, first label, clouds, sign, second label. Only the clouds are marked ambient; the
  // rest forms the layers under and over them.
  DrawList Frame(int k) const {
    DrawList list;
    list.background = {0.2f, 0.3f, 0.4f, 1};
    list.Add(Picture(Grass(), {0, 0, kW, kH}));
    if (countdown) {
      DrawCmd t;
      t.kind = DrawCmd::label;
      t.dst = {60, 40, 60, 30};
      t.color = {0.1f, 0.1f, 0.3f, 1};
      t.text = std::to_string(100 - k);
      t.fontSize = 20;
      list.Add(t);
    }
    for (const Cloud& c : clouds) {
      const float x = c.x + c.dx * float(k), y = c.y + c.dy * float(k);
      // The cloud that starts at 170 and moves 3 a frame stands at 200 in frame 10 and at 203 in
      // frame 11. From there it is missing from the list, so the composed frame has to clear the
      // place it held before.
      if (c.leaves && x > 200) continue;
      // Whole pixels, so a cloud moves without being resampled between them.
      DrawCmd cmd = Picture(Puff(), {std::round(x), std::round(y), 90, 50}, c.color);
      cmd.ambient = true;
      cmd.clip = c.clip;
      list.Add(cmd);
    }
    if (signOver) list.Add(Picture(Sign(), {120, 60, 80, 40}));
    if (countdown) {
      DrawCmd t;
      t.kind = DrawCmd::label;
      t.dst = {130, 65, 60, 30};
      t.color = Color::White();
      t.text = std::to_string(k * 7);
      t.fontSize = 16;
      list.Add(t);
    }
    return list;
  }
};

struct Off {
  long long pixels = 0;  // beyond the tolerance
  int worst = 0;
};
// Takes the largest difference of red, green and blue for each pixel; the shift starts at 8 to
// leave out alpha in the low byte. Both pictures must have the same size.
Off Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Off off;
  for (size_t k = 0; k < a.size(); ++k) {
    int most = 0;
    for (int shift = 8; shift < 32; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a[k] >> shift) & 0xFF) - static_cast<int>((b[k] >> shift) & 0xFF)));
    off.pixels += most > kTolerance;
    off.worst = std::max(off.worst, most);
  }
  return off;
}

}  // namespace

TEST(AmbientCompose, FramesOfDriftingCloudsShowWhatAFullRedrawShows) {
  struct Case {
    const char* what;
    Scene scene;
  };
  const Rect view{40, 30, 200, 150};
  const std::vector<Case> cases = {
      {"two clouds sliding over each other and under a sign", {{{10, 50, 2, 0}, {150, 60, -3, 0}}}},
      {"a cloud sliding a pixel a frame", {{{30, 70, 1, 0}}}},
      {"a cloud drifting up and sideways", {{{20, 120, 2, -1}}}},
      {"a cloud fading as it goes", {{{20, 60, 2, 0}}}},
      {"a cloud across the window's edge", {{{400, 150, 3, 0}}}},
      {"a cloud across a scroll view's clip", {{{10, 40, 3, 0, {1, 1, 1, 0.85f}, view}}}},
      {"a cloud leaving sight and another staying", {{{170, 40, 3, 0, {1, 1, 1, 0.85f}, {}, true}, {20, 120, 2, 0}}}},
      {"an opaque cloud drawn as it is", {{{40, 70, 2, 0, Color::White()}}}},
      {"clouds with a countdown under and over them", {{{60, 40, 2, 0}, {100, 60, 3, 0}}, true, true}},
  };
  for (const Case& c : cases) {
    Scene scene = c.scene;
    // Frame 0 needs the fade's starting alpha too, as it becomes the picture the first composed
    // frame builds on. The alpha then rises by 0.01 a frame, to 0.9 in frame 30.
    if (std::string(c.what) == "a cloud fading as it goes") scene.clouds[0].color.a = 0.6f;
    sdl::OffscreenTarget shown(kW, kH);
    ASSERT_TRUE(shown.ok());
    DrawList before = scene.Frame(0);
    shown.Draw(before);
    for (int k = 1; k <= 30; ++k) {
      Scene s = scene;
      if (std::string(c.what) == "a cloud fading as it goes") s.clouds[0].color.a = 0.6f + 0.01f * float(k);
      DrawList now = s.Frame(k);
      // The same target is carried through all 30 frames, so traces left by one frame stay and add
      // up, while the full redraw starts on a new target each time.
      ASSERT_TRUE(shown.ComposeAmbient(now, before)) << c.what << ", frame " << k;
      sdl::OffscreenTarget full(kW, kH);
      full.Draw(now);
      Off off = Compare(shown.Pixels(), full.Pixels());
      ASSERT_EQ(off.pixels, 0) << c.what << ", frame " << k << ": off by up to " << off.worst;
      // The next call needs the list that is on the target now, so this has to follow every
      // composed frame.
      before = std::move(now);
    }
  }
}

// ComposeAmbient returns false when it can't build the frame from layers, which leaves the caller
// to draw it in full.
TEST(AmbientCompose, FramesThatDontFitAreRefused) {
  Scene scene{{{10, 50, 2, 0}}};
  sdl::OffscreenTarget shown(kW, kH);
  DrawList before = scene.Frame(0);
  shown.Draw(before);
  // Something besides the clouds changed over most of the window: drawn the ordinary way.
  DrawList moved = scene.Frame(1);
  DrawList shifted;
  shifted.background = moved.background;
  for (DrawCmd c : moved.commands()) {
    // Moving the grass by 5 pixels changes nearly the whole window, while the clouds stay where
    // frame 1 has them.
    if (!c.ambient) c.dst.x += 5;
    shifted.Add(c);
  }
  EXPECT_FALSE(shown.ComposeAmbient(shifted, before));
  // A command more besides the clouds: the layers no longer fit.
  DrawList more = scene.Frame(1);
  more.Add(Picture(Sign(), {10, 10, 80, 40}));
  EXPECT_FALSE(shown.ComposeAmbient(more, before));
  // No ambient commands at all: nothing to make layers of.
  Scene bare;
  sdl::OffscreenTarget plain(kW, kH);
  plain.Draw(bare.Frame(0));
  EXPECT_FALSE(plain.ComposeAmbient(bare.Frame(1), bare.Frame(0)));
}
