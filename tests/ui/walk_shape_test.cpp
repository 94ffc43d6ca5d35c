// The UI walk keeps what it found about the trees from frame to frame. Every kind of change to a
// tree must show in the very next frame, drawn and hit exactly as a walk that finds everything
// afresh draws and hits it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/run_state.hpp"
#include "platform/ui/ui.hpp"
#include "tests/ui/frame_digest.hpp"

using namespace qy;
using uitest::Describe;
using uitest::DescribeNodes;

namespace {

// A canvas with a panel and its label, a button, a scroll view of rows, and a second canvas.
struct Scene {
  // Declared first so that it is destroyed last: members go in reverse order, so the Refs below
  // are released while the engine still exists.
  Engine engine;
  Ref<Canvas> canvas, other;
  Ref<Image> panel;
  Ref<Text> label;
  Ref<Button> button;
  Ref<ScrollView> scroll;
  std::vector<Ref<Image>> rows;

  Scene() {
    // Run state outlives a single Scene, so it is reset here and again in the destructor. One case
    // can't pass anything on to the next.
    RunState::ResetAll();
    engine.SetScreenSize(540, 960);
    InitUI(engine);
    canvas = ui::MakeCanvas(engine, "Canvas");
    panel = ui::MakeImage(canvas, "Panel", ui::Place::At({0, 200}, {300, 200}), {}, Color{0.2f, 0.3f, 0.4f, 1});
    label = ui::MakeText(panel, "Label", ui::Place::Fill(), "hello", 24);
    button = ui::MakeButton(canvas, "#Button", ui::Place::At({0, -100}, {160, 60}), "press");
    scroll = ui::MakeScrollView(canvas, "#Scroll", ui::Place::At({0, -300}, {300, 150}), {0, 600});
    // Row k is centred 40 + 120k px below the content's top and is 80 px tall: 0 to 80, 120 to
    // 200, 240 to 320, 360 to 440. In a view 150 px tall only row 0 and part of row 1 show, so a
    // case that hides or decorates a row must pick one of those two.
    for (int k = 0; k < 4; ++k)
      rows.push_back(ui::MakeImage(scroll->content, "Row" + std::to_string(k),
                                   ui::Place(ui::anchors::top, {0, -40.0f - 120 * k}, {260, 80}), {}, Color{0.9f, 0.9f, 0.9f, 1}));
    other = ui::MakeCanvas(engine, "Other", 1);
    ui::MakeImage(other, "OtherPanel", ui::Place::At({100, 0}, {80, 80}), {}, Color{1, 0, 0, 1});
    engine.Step(1.0 / 60);
  }
  ~Scene() { RunState::ResetAll(); }

  // Digests the draw commands and the node description together, so a change that alters only one
  // of them still changes the number. It doesn't step the engine.
  uint64_t Frame() {
    DrawList list;
    DrawUI(engine, list);
    return uitest::Digest(Describe(list) + DescribeNodes(engine, 40));
  }
};

}  // namespace

// Each case compares three things: the frame before the change, the frame right after it, and a
// frame of the same tree walked afresh. The first two must differ and the last two must match.
TEST(WalkShape, EveryChangeToATreeShowsInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"hide an object", [](Scene& s) { s.panel->object().SetActive(false); }},
      {"hide a scroll view's row", [](Scene& s) { s.rows[0]->object().SetActive(false); }},
      {"disable an image", [](Scene& s) { s.panel->SetEnabled(false); }},
      {"disable a label", [](Scene& s) { s.label->SetEnabled(false); }},
      {"disable a button", [](Scene& s) { s.button->SetEnabled(false); }},
      {"disable a scroll view", [](Scene& s) { s.scroll->SetEnabled(false); }},
      {"disable a canvas", [](Scene& s) { s.other->SetEnabled(false); }},
      {"add an image", [](Scene& s) { s.label->object().AddComponent<Image>()->color = Color{0, 1, 0, 1}; }},
      {"add a label", [](Scene& s) { s.panel->object().AddComponent<Text>()->text = "more"; }},
      {"add a button", [](Scene& s) { s.panel->object().AddComponent<Button>()->interactable = false; }},
      {"add a canvas", [](Scene& s) { ui::MakeImage(ui::MakeCanvas(s.engine, "New", -1), "NewPanel", ui::Place::Fill()); }},
      {"add a child",
       [](Scene& s) { ui::MakeImage(s.rows[1], "Badge", ui::Place::At({120, 30}, {40, 40}), {}, Color{1, 1, 0, 1}); }},
      {"destroy a component", [](Scene& s) { s.engine.DestroyComponent(s.panel.get()); }},
      {"destroy an object", [](Scene& s) { s.engine.Destroy(s.panel->objectRef()); }},
      {"destroy a row", [](Scene& s) { s.engine.Destroy(s.rows[0]->objectRef()); }},
      {"move into the scroll view", [](Scene& s) { s.panel->object().SetParent(&s.scroll->content->object(), false); }},
      {"move out of the scroll view", [](Scene& s) { s.rows[2]->object().SetParent(&s.canvas->object(), false); }},
      {"move under another canvas", [](Scene& s) { s.button->object().SetParent(&s.other->object(), false); }},
      {"copy a template in",
       [](Scene& s) {
         // The components go on the template, so the canvas's tree receives them through one
         // Instantiate and not through AddComponent on an object already in it.
         auto t = s.engine.CreateTemplate("Template");
         t->AddComponent<RectTransform>();
         t->AddComponent<Image>()->color = Color{0, 0, 1, 1};
         s.engine.Instantiate(t, s.canvas->objectRef());
       }},
      {"mark ambient", [](Scene& s) { s.scroll->object().SetAmbient(true); }},
      {"reorder canvases", [](Scene& s) { s.other->sortOrder = -5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Scene for each case keeps the changes from piling up.
    Scene s;
    uint64_t before = s.Frame();  // drawn once, so that the walk has kept it
    c.change(s);
    // No Step comes between the change and this frame, so the walk itself has to notice that the
    // tree is different.
    uint64_t next = s.Frame();
    EXPECT_NE(next, before) << "the change should show";
    tree_shape::Changed();  // everything found afresh
    EXPECT_EQ(next, s.Frame());
    // And once the frame has freed what was destroyed.
    s.engine.Step(1.0 / 60);
    // Compared only with its own fresh walk and not with `next`, since the step may itself alter
    // the picture.
    uint64_t stepped = s.Frame();
    tree_shape::Changed();
    EXPECT_EQ(stepped, s.Frame());
  }
}

// Guards against what was kept for one engine's trees being used for another's. The first digest
// is taken before the second engine exists and must come out the same after the second has drawn.
TEST(WalkShape, TwoEnginesOnOneThreadEachDrawTheirOwn) {
  Scene first;
  uint64_t mine = first.Frame();
  Engine second;
  second.SetScreenSize(540, 960);
  InitUI(second);
  auto c = ui::MakeCanvas(second, "Canvas");
  ui::MakeText(c, "Elsewhere", ui::Place::At({0, 0}, {200, 40}), "elsewhere");
  second.Step(1.0 / 60);
  DrawList there;
  DrawUI(second, there);
  // The second engine holds just one label, so a second command here would have come from the
  // first Scene's trees.
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there.commands()[0].text, "elsewhere");
  // InitUI last ran for `second`, so it runs again for the first engine before that one draws.
  InitUI(first.engine);
  EXPECT_EQ(first.Frame(), mine);
}
