// The canvas walk over every case it treats apart, pinned frame by frame: clipping by nested
// scroll views (with children that reach outside their parents), pressed and disabled looks,
// sliders, ambient motion, fitted and filled pictures, hidden objects and disabled components,
// several canvases. A faster walk must draw and hit exactly what this drew before.
#include <memory>
#include <vector>

#include "platform/object.hpp"
#include "platform/render/render_system.hpp"
#include "scenes/gallery.hpp"
#include "tests/render/test_sprites.hpp"
#include "tests/ui/frame_pin.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace qy;
using uitest::ExpectFrame;
using uitest::Pinned;
using uitest::UiTest;

namespace {

SpriteRef Picture(const char* name, int w, int h) { return testsprites::Solid(name, w, h, 0xff00ffffu); }

class WalkFrame : public UiTest {
 protected:
  void Build() {
    SpriteRef wide = Picture("wide", 80, 20), tall = Picture("tall", 10, 60), empty = Picture("empty", 0, 10);
    // Pictures fitted and filled, in a row along the top.
    auto fit = ui::MakeImage(canvas, "FitWide", ui::Place(ui::anchors::topLeft, {60, -40}, {100, 60}), wide);
    fit->preserveAspect = true;
    auto fitTall = ui::MakeImage(canvas, "FitTall", ui::Place(ui::anchors::topLeft, {170, -40}, {100, 60}), tall);
    fitTall->preserveAspect = true;
    for (float f : {-0.5f, 0.0f, 0.3f, 1.0f, 1.7f}) {
      auto bar = ui::MakeImage(canvas, "Fill", ui::Place(ui::anchors::topLeft, {300 + f * 40, -30 - f * 20}, {90, 16}), wide,
                               Color{0.2f, 0.8f, 0.4f, 1});
      bar->fillHorizontal = true;
      bar->fillAmount = f;
    }
    auto flat = ui::MakeImage(canvas, "FlatFill", ui::Place(ui::anchors::topRight, {-40, -40}, {60, 20}), {}, Color{1, 0, 0, 1});
    flat->fillHorizontal = true;
    flat->fillAmount = 0.25f;
    ui::MakeImage(canvas, "NoPixels", ui::Place(ui::anchors::topRight, {-40, -70}, {30, 30}), empty);
    ui::MakeImage(canvas, "Clear", ui::Place(ui::anchors::topRight, {-40, -100}, {30, 30}), {}, Color{1, 1, 1, 0});
    ui::MakeText(canvas, "NoText", ui::Place::At({0, 300}, {100, 30}), "");
    ui::MakeText(canvas, "Ghost", ui::Place::At({0, 330}, {100, 30}), "ghost", 20, Color{0, 0, 0, 0});
    // Mirrored and scaled: the rectangle turns over, the font follows the scale.
    auto mirrored = ui::MakeText(canvas, "Mirrored", ui::Place::At({-150, 300}, {120, 30}), "mirror", 18);
    mirrored->object().SetLocalScale({-1.5f, 0.75f, 1});
    mirrored->bold = true;
    mirrored->alignment = TextAlign::right;
    mirrored->verticalAlignment = TextVAlign::bottom;
    // Images then labels, each in component order; disabled and destroyed ones are skipped.
    auto both = ui::MakeText(canvas, "Both", ui::Place::At({150, 300}, {120, 40}), "both", 22, Color{0.1f, 0.2f, 0.3f, 1});
    both->object().AddComponent<Image>()->color = Color{0.9f, 0.9f, 0.2f, 1};
    auto second = both->object().AddComponent<Image>();
    second->sprite = wide;
    second->color = Color{0.5f, 0.5f, 0.5f, 0.5f};
    both->object().AddComponent<Image>()->SetEnabled(false);
    auto off = both->object().AddComponent<Text>();
    off->text = "off";
    off->SetEnabled(false);
    auto gone = both->object().AddComponent<Image>();
    engine.DestroyComponent(gone.get());
    // A plain object (no rectangle) passes its parent's on; a hidden one hides its subtree.
    Ref<Object> plain = engine.CreateObject("Plain");
    plain->SetParent(&canvas->object(), false);
    ui::MakeImage(plain, "UnderPlain", ui::Place(ui::anchors::bottomLeft, {40, 40}, {50, 50}), {}, Color{0, 0, 1, 1});
    auto hidden = ui::MakeImage(canvas, "Hidden", ui::Place::At({0, 0}, {500, 500}), {}, Color{0, 0, 0, 1});
    ui::MakeButton(hidden, "#UnderHidden", ui::Place::At({0, 0}, {100, 40}), "no");
    hidden->object().SetActive(false);

    // Buttons: plain, disabled (greyed, children too), and one to hold down.
    ui::MakeButton(canvas, "#Plain", ui::Place::At({-160, 200}, {140, 50}), "plain", {}, Color{0.3f, 0.6f, 0.9f, 1});
    auto disabled = ui::MakeButton(canvas, "#Disabled", ui::Place::At({0, 200}, {140, 50}), "disabled", wide);
    disabled->interactable = false;
    held = ui::MakeButton(canvas, "#Held", ui::Place::At({160, 200}, {140, 50}), "held", {}, Color{0.9f, 0.5f, 0.2f, 1});
    ui::MakeImage(held, "Badge", ui::Place(ui::anchors::topRight, {10, 10}, {24, 24}), {}, Color{1, 1, 0, 1});
    auto offButton = ui::MakeButton(canvas, "#OffButton", ui::Place::At({0, 140}, {140, 40}), "off");
    offButton->SetEnabled(false);

    slider = ui::MakeSlider(canvas, "#Slider", ui::Place::At({0, 100}, {300, 24}), 0, 10, 3);
    ui::MakeSlider(canvas, "#Whole", ui::Place::At({0, 60}, {300, 24}), 0, 4, 2.6f, true);

    // A scroll view with rows that reach past their own rectangles and past the viewport, one
    // row wholly outside the viewport with a child that reaches back in, and a nested view.
    outer = ui::MakeScrollView(canvas, "#Outer", ui::Place::At({0, -150}, {400, 300}), {0, 900});
    Object& content = outer->content->object();
    for (int k = 0; k < 8; ++k) {
      auto row = ui::MakeButton(content, "#row" + std::to_string(k),
                                ui::Place(ui::anchors::top, {float(k % 3) * 30 - 30, -60.0f - 110 * k}, {300, 90}),
                                "row " + std::to_string(k), {}, Color{0.8f, 0.8f, 0.8f, 1});
      if (k == 2) row->interactable = false;
      // A star hanging out of the row's right side, past the viewport.
      ui::MakeImage(row, "Star", ui::Place(ui::anchors::right, {170, 20}, {60, 60}), tall, Color{1, 0.9f, 0.1f, 1});
      if (k == 3) row->object().SetAmbient(true);
    }
    // Outside the viewport (below it), its child placed back inside.
    auto away = ui::MakeImage(content, "Away", ui::Place(ui::anchors::top, {0, -1200}, {100, 40}), {}, Color{0, 1, 0, 1});
    ui::MakeImage(away, "Back", ui::Place::At({0, 1000}, {80, 30}), {}, Color{0, 0.5f, 0, 1});
    inner = ui::MakeScrollView(content, "#Inner", ui::Place(ui::anchors::top, {100, -250}, {200, 200}), {0, 400});
    for (int k = 0; k < 4; ++k)
      ui::MakeText(inner->content, "InnerText" + std::to_string(k),
                   ui::Place(ui::anchors::top, {40, -30.0f - 80 * k}, {260, 40}), "inner " + std::to_string(k), 20);

    // Ambient: the object and what lies under it.
    auto cloud = ui::MakeImage(canvas, "Cloud", ui::Place::At({-100.3f, -380.6f}, {120.4f, 50.2f}), wide);
    cloud->object().SetAmbient(true);
    ui::MakeText(cloud, "CloudText", ui::Place::Fill(), "drift", 16);

    // Canvases: a later one with a lower order draws first; equal orders keep creation order;
    // a canvas under a canvas is part of its parent's tree; a disabled canvas draws nothing.
    auto top = ui::MakeCanvas(engine, "Top", 5);
    ui::MakeImage(top, "TopPanel", ui::Place::At({0, -20}, {200, 60}), {}, Color{0, 0, 0, 0.5f});
    auto under = ui::MakeCanvas(engine, "Under", -1);
    ui::MakeImage(under, "UnderPanel", ui::Place::Fill(), {}, Color{0.1f, 0.1f, 0.1f, 1});
    auto same = ui::MakeCanvas(engine, "Same", 0);
    ui::MakeButton(same, "#Same", ui::Place::At({0, -20}, {80, 80}), "same");
    auto nestedRoot = ui::MakeCanvas(engine, "Nested", 0);
    nestedRoot->object().SetParent(&top->object(), false);
    ui::RectOf(nestedRoot).sizeDelta = {-100, -100};
    ui::MakeImage(nestedRoot, "NestedPanel", ui::Place::At({50, 50}, {40, 40}), {}, Color{1, 0, 1, 1});
    auto offCanvas = ui::MakeCanvas(engine, "OffCanvas", 9);
    ui::MakeImage(offCanvas, "OffPanel", ui::Place::Fill(), {}, Color{1, 1, 1, 1});
    offCanvas->SetEnabled(false);
    engine.Step(1.0 / 60);
  }

  void Expect(const Pinned& p) { ExpectFrame(engine, Draw(), p); }

  Ref<Button> held;
  Ref<Slider> slider;
  Ref<ScrollView> outer, inner;
};

}  // namespace

TEST_F(WalkFrame, EveryCaseOfTheWalkDrawsAndHitsAsPinned) {
  Build();
  const Pinned pins[] = {
      {"walk", 0x1c34b3a21b7295b7, 0x687b393e7792ea96},
      {"walk-scrolled", 0x7565fee2d66d7e82, 0x2b3264282278fbaa},
      {"walk-inner", 0x8a250d7a401714f5, 0xf0f2a51a1be6ee37},
      {"walk-held", 0xfec79e478a1a1c84, 0x5e7728f41e768c54},
      {"walk-held-off", 0x8a250d7a401714f5, 0xf0f2a51a1be6ee37},
      {"walk-slid", 0xd3b079752f778938, 0x033bbaaebc8e6f0d},
      {"walk-small", 0xb44e9c2997c0dd4f, 0x16b199f3f6fd5e84},
  };
  Expect(pins[0]);
  outer->SetNormalizedPosition(0.55f);
  engine.Step(1.0 / 60);
  Expect(pins[1]);
  inner->SetNormalizedPosition(0.3f);
  outer->SetNormalizedPosition(0.8f);
  engine.Step(1.0 / 60);
  Expect(pins[2]);
  Vec2 c = ui::RectOf(held).ScreenRect().center();
  Press(c);
  Expect(pins[3]);
  Move({c.x + 200, c.y});
  Expect(pins[4]);
  Release({c.x + 200, c.y});
  slider->SetValue(7.5f);
  engine.Step(1.0 / 60);
  Expect(pins[5]);
  // Another window size: another scale, the same layout.
  engine.SetScreenSize(360, 700);
  engine.Step(1.0 / 60);
  Expect(pins[6]);
}

TEST(GalleryFrame, TheGalleryDrawsAndHitsAsPinned) {
  RunState::ResetAll();
  Engine engine;
  InitRendering(engine, false);
  InitUI(engine);
  game::RegisterGallery(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Gallery"));
  for (int k = 0; k < 10; ++k) engine.Step(1.0 / 60);
  uitest::ExpectBuilt(engine, {"gallery", 0x0a0aa34897b8787a, 0x0cf127f49fb832bb});
  RunState::ResetAll();
}
