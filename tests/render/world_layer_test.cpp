/*
 * Builds small scenes, turns each into a DrawList with BuildWorldLayer and checks which commands
 * come out, in what order and where. The order of the commands is the order of drawing, and Order
 * reduces it to sprite names, so Named gives the sprites names that can be told apart. Pixel
 * positions rest on the fixture's camera: 540 x 960 with 100 pixels to a world unit.
 */
#include <gtest/gtest.h>

#include "platform/render/draw_list.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_system.hpp"
#include "render_fixture.hpp"

using namespace qy;

namespace {
std::vector<std::string> Order(Engine& e) {
  DrawList list;
  BuildWorldLayer(e, list);
  std::vector<std::string> names;
  // A command without a sprite appears as "?", so it spoils the comparison instead of crashing the
  // test.
  for (auto& c : list.commands()) names.push_back(c.sprite ? c.sprite->name : "?");
  return names;
}
SpriteRef Named(const std::string& n) {
  return Assets::FromPixels(n, 10, 10, std::vector<uint32_t>(100, 0xFFFFFFFF));
}
}  // namespace

TEST(WorldLayer, DrawsFarToNearThenBySortingOrderThenCreation) {
  Engine e;
  test::MakeCamera(e);
  test::MakeSprite(e, "a", Named("near"), {0, 0, -20});
  test::MakeSprite(e, "b", Named("far"), {0, 0, -5});
  test::MakeSprite(e, "c", Named("mid-first"), {0, 0, -10});
  test::MakeSprite(e, "d", Named("mid-second"), {0, 0, -10});
  // A higher sorting order only lifts it among sprites of the same depth: it is still drawn before
  // the one at z = -20.
  test::MakeSprite(e, "e", Named("mid-on-top"), {0, 0, -10})->sortingOrder = 1;
  EXPECT_EQ(Order(e), (std::vector<std::string>{"far", "mid-first", "mid-second", "mid-on-top", "near"}));
}

TEST(WorldLayer, ConvertsWorldBoundsToWindowPixels) {
  Engine e;
  auto cam = test::MakeCamera(e);
  cam->backgroundColor = Color::FromBytes(1, 2, 3);
  auto parent = e.CreateObject("board");
  parent->SetLocalScale({2, 2, 1});
  auto r = test::MakeSprite(e, "s", test::Solid(0xFF0000FF, 50, 25), {0, 0, 0});
  r->object().SetParent(parent, false);
  r->object().SetLocalPosition({0.5f, 0.5f, 0});  // world size (1, 0.5) at (1, 1)
  DrawList list;
  BuildWorldLayer(e, list);
  ASSERT_EQ(list.size(), 1u);
  const Rect& d = list.commands()[0].dst;
  // The centre at (1, 1) lies 100 pixels right of and above the window's middle, since world y
  // points up. Taking off half the size gives a left edge of 320 and a top edge of 355.
  EXPECT_NEAR(d.x, 270 + 50, 1e-3);
  EXPECT_NEAR(d.y, 480 - 100 - 25, 1e-3);
  EXPECT_NEAR(d.w, 100, 1e-3);
  EXPECT_NEAR(d.h, 50, 1e-3);
  EXPECT_EQ(list.background, Color::FromBytes(1, 2, 3));
}

TEST(WorldLayer, HiddenDisabledAndOffscreenRenderersAreLeftOut) {
  Engine e;
  test::MakeCamera(e);
  test::MakeSprite(e, "hidden", Named("hidden"), {0, 0, 0})->object().SetActive(false);
  test::MakeSprite(e, "off", Named("off"), {0, 0, 0})->SetEnabled(false);
  // The view reaches only 2.7 units to each side of the camera, far short of 50.
  test::MakeSprite(e, "far away", Named("away"), {50, 0, 0});
  test::MakeSprite(e, "shown", Named("shown"), {0, 0, 0});
  EXPECT_EQ(Order(e), (std::vector<std::string>{"shown"}));
}

TEST(WorldLayer, MaskedRenderersCarryOnlyTheMasksThatOverlapThem) {
  Engine e;
  test::MakeCamera(e);
  test::MakeMask(e, {0, 0, -10});
  test::MakeMask(e, {1, 0, -10});
  test::MakeMask(e, {3, 0, -10});
  // Ten pixels scaled by ten make it one unit wide, from x = 0 to 1. The masks cover -0.5 to 0.5,
  // 0.5 to 1.5 and 2.5 to 3.5, so it meets the first two.
  test::MakeSprite(e, "straddling", Named("straddling"), {0.5f, 0, -15}, true)->object().SetLocalScale({10, 10, 1});
  // It meets no mask, so it gets no command at all, and the list holds one entry and not two.
  test::MakeSprite(e, "above the board", Named("above"), {0, 3, -15}, true);
  DrawList list;
  BuildWorldLayer(e, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.commands()[0].masked);
  EXPECT_EQ(list.commands()[0].masks.size(), 2u);
}

TEST(WorldLayer, NoCameraDrawsNothing) {
  Engine e;
  test::MakeSprite(e, "s", Named("s"), {0, 0, 0});
  EXPECT_TRUE(Order(e).empty());
}

TEST(WorldLayer, PlayingParticlesAreDrawnAtTheirSystemsDepth) {
  Engine e;
  test::MakeCamera(e);
  test::MakeSprite(e, "back", Named("back"), {0, 0, -10});
  test::MakeSprite(e, "front", Named("front"), {0, 0, -14});
  auto o = e.CreateObject("fx");
  // The depth lies between the two sprites, so the whole burst must be drawn after "back" and
  // before "front".
  o->SetPosition({0, 0, -12});
  auto ps = o->AddComponent<ParticleSystem>();
  ps->AddSprite(Named("spark"));
  ps->burstCount = 3;
  ps->Play();
  EXPECT_EQ(Order(e), (std::vector<std::string>{"back", "spark", "spark", "spark", "front"}));
}
