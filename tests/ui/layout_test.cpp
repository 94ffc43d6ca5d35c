/*
 * Checks the arithmetic that turns anchors, pivot, position and size into window rectangles and
 * world corners. Layout works in canvas units with y up, while ScreenRect answers in window pixels
 * with y down, so expected values are flipped against the window height. The window is 540 x 960
 * unless a test resizes it, which makes one canvas unit one pixel. Tests change a rectangle and
 * read it back without stepping the engine, so results must follow the fields at once.
 */
#include <cmath>
#include <string>

#include "platform/object.hpp"
#include "platform/render/camera.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace qy;
using uitest::UiTest;

namespace {

// Allows a hundredth of a pixel for float rounding; what names the failing case in the message.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

struct LayoutCase {
  const char* name;
  int screenW, screenH;
  // Anchors are fractions of the parent and pivot is a fraction of the rectangle itself, from the
  // lower left; pos and size are in canvas units.
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect want;  // window pixels, y down
};

}  // namespace

// Worked example, "centre moved up-right": the pivot goes to (270 + 10, 480 + 20) = (280, 500)
// with y up. A 100 x 50 box around it starts at x = 230 and has its top at 525, which is 960 - 525
// = 435 in window pixels. Where the anchors are apart, size is added to the span between them: -40
// on a 540 wide stretch gives 500.
TEST_F(UiTest, RectLaysOutByAnchorsPivotAndOffsets) {
  const LayoutCase cases[] = {
      {"centre", 540, 960, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}},
      {"centre moved up-right", 540, 960, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {230, 435, 100, 50}},
      {"pivot lower-left at centre", 540, 960, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {270, 380, 100, 100}},
      {"pivot upper-right at centre", 540, 960, {.5f, .5f}, {.5f, .5f}, {1, 1}, {0, 0}, {100, 100}, {170, 480, 100, 100}},
      {"top-left corner", 540, 960, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 10, 100, 50}},
      {"bottom-right corner", 540, 960, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50}, {485, 905, 50, 50}},
      {"top-right, centred pivot", 540, 960, {1, 1}, {1, 1}, {.5f, .5f}, {-50, -50}, {100, 100}, {440, 0, 100, 100}},
      {"stretch", 540, 960, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"stretch, smaller by 40", 540, 960, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 500, 920}},
      {"top band", 540, 960, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 0, 540, 80}},
      {"bottom band, inset", 540, 960, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-20, 60}, {10, 890, 520, 60}},
      {"left half", 540, 960, {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 270, 960}},
      {"double-size window scales", 1080, 1920, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 50}, {460, 910, 200, 100}},
      {"half-size window scales", 270, 480, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {5, 5, 50, 25}},
      {"wide window keeps height scale", 1080, 960, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 455, 100, 50}},
      {"wide window: stretch covers it", 1080, 960, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 960}},
      {"tall window keeps width scale", 540, 1920, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 1820, 100, 100}},
  };
  auto rt = ui::MakeRect(canvas, "R", ui::Place::At({0, 0}, {100, 100}));
  for (const auto& c : cases) {
    // Set for each case, since one rectangle and one engine serve the whole table and the last
    // window size would carry over.
    engine.SetScreenSize(c.screenW, c.screenH);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    ExpectRect(rt->ScreenRect(), c.want, c.name);
  }
}

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
  // The offsets are distances from the anchors to the corners, so the same rectangle must come out
  // whatever the pivot is.
  const Vec2 pivots[] = {{.5f, .5f}, {0, 0}, {1, 1}, {0.25f, 0.8f}};
  for (Vec2 pv : pivots) {
    auto rt = ui::MakeRect(canvas, "R", ui::Place(ui::anchors::stretch, {0, 0}, {0, 0}, pv));
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    std::string what = "pivot " + std::to_string(pv.x) + "," + std::to_string(pv.y);
    // Width 540 - 10 - 30 = 500, height 960 - 20 - 40 = 900; the top edge is 40 down because of
    // the upper offset.
    ExpectRect(rt->ScreenRect(), {10, 40, 500, 900}, what);
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4) << what;
    EXPECT_NEAR(rt->offsetMin().y, 20, 1e-4) << what;
    EXPECT_NEAR(rt->offsetMax().x, -30, 1e-4) << what;
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4) << what;
    // Moving the lower corner leaves the upper one in place.
    rt->SetOffsetMin({0, 0});
    ExpectRect(rt->ScreenRect(), {0, 40, 510, 920}, what);
  }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParent) {
  auto panel = ui::MakeRect(canvas, "Panel", ui::Place(ui::anchors::topLeft, {20, -20}, {200, 100}, {0, 1}));
  auto child = ui::MakeRect(panel, "Child", ui::Place(ui::anchors::stretch, {0, 0}, {-20, -20}));
  // The panel covers {20, 20, 200, 100} in the window; the child is 20 smaller each way and
  // centred, so it is inset by 10 on each side.
  ExpectRect(child->ScreenRect(), {30, 30, 180, 80}, "inset child");
  auto corner = ui::MakeRect(panel, "Corner", ui::Place(ui::anchors::bottomRight, {0, 0}, {10, 10}, {1, 0}));
  ExpectRect(corner->ScreenRect(), {210, 110, 10, 10}, "corner child");
  EXPECT_NEAR(child->rect().w, 180, 1e-4);
  EXPECT_NEAR(child->rect().x, -90, 1e-4);  // measured from the pivot
}

TEST_F(UiTest, LocalPositionIsThePivotsOffsetFromTheParentsPivot) {
  // A header with its pivot at its top: goal icons sit around that point.
  auto header = ui::MakeRect(canvas, "goalHeader", ui::Place(ui::anchors::top, {0, -100}, {200, 60}, {0.5f, 1}));
  const float xs[] = {-32, 0, 32};
  for (float x : xs) {
    // Anchored to the header's lower left on purpose: a local position is measured from the
    // parent's pivot and must not depend on the anchors.
    auto icon = ui::MakeRect(header, "icon", ui::Place(ui::anchors::bottomLeft));
    icon->SetSize({27, 27});
    icon->SetLocalPosition({x, 0});
    EXPECT_NEAR(icon->LocalPosition().x, x, 1e-4);
    EXPECT_NEAR(icon->LocalPosition().y, 0, 1e-4);
    Rect r = icon->ScreenRect();
    EXPECT_NEAR(r.w, 27, 1e-4);
    EXPECT_NEAR(r.center().x, 270 + x, 1e-3);
    EXPECT_NEAR(r.center().y, 100, 1e-3);  // the header's pivot: its top edge, 100 px down
  }
}

TEST_F(UiTest, ObjectScaleScalesARectAndItsChildrenAboutThePivot) {
  auto panel = ui::MakeRect(canvas, "Panel", ui::Place::At({0, 0}, {200, 100}));
  auto child = ui::MakeRect(panel, "Child", ui::Place(ui::anchors::topLeft, {0, 0}, {20, 20}, {0, 1}));
  panel->object().SetLocalScale({0.5f, 0.5f, 1});
  // Unscaled, the panel is {170, 430, 200, 100}. Halving it about its central pivot (270, 480)
  // moves the left edge to 220 and the top to 455, and the child stays in that corner at half
  // size.
  ExpectRect(panel->ScreenRect(), {220, 455, 100, 50}, "panel");
  ExpectRect(child->ScreenRect(), {220, 455, 10, 10}, "child");
}

TEST_F(UiTest, WorldCornersGoThroughTheMainCamera) {
  auto cam = engine.CreateObject("Main Camera");
  cam->SetPosition({1, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px per unit at 960 px
  auto bar = ui::MakeRect(canvas, "upperHeader", ui::Place(ui::anchors::topStretch, {0, 0}, {0, 96}, {0.5f, 1}));
  Vec3 c[4];
  bar->GetWorldCorners(c);
  // Order: lower left, upper left, upper right, lower right. The view is 5.4 units wide around x =
  // 1, so it runs from -1.7 to 3.7; the bar's 96 px are 0.96 units below the top at 4.8. Corners
  // lie on z = 0, not at the camera's depth.
  const Vec3 want[4] = {{-1.7f, 3.84f, 0}, {-1.7f, 4.8f, 0}, {3.7f, 4.8f, 0}, {3.7f, 3.84f, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].x, want[i].x, 1e-4) << "corner " << i;
    EXPECT_NEAR(c[i].y, want[i].y, 1e-4) << "corner " << i;
    EXPECT_NEAR(c[i].z, 0, 1e-4) << "corner " << i;
  }
}

// World corners need a main camera to convert through; without one the call throws instead of
// returning made-up positions.
TEST_F(UiTest, WorldCornersWithoutACameraFailLoudly) {
  auto bar = ui::MakeRect(canvas, "upperHeader", ui::Place::At({0, 0}, {10, 10}));
  Vec3 c[4];
  EXPECT_THROW(bar->GetWorldCorners(c), std::logic_error);
}

TEST_F(UiTest, CanvasScaleFactorMatchesTheSmallerRatio) {
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 1.0f);
  engine.SetScreenSize(1080, 1920);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 2.0f);
  engine.SetScreenSize(1080, 960);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 1.0f);
  // Ratios to 540 x 960 are 0.5 and 1, and the smaller wins, so content laid out for that size
  // still fits the narrow side.
  engine.SetScreenSize(270, 960);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 0.5f);
}
