/*
 * Sends synthetic pointer events to buttons, labels and images and checks who receives them: the
 * control under the pointer or the game behind it. ButtonsTest puts two buttons on the fixture's
 * canvas and logs their clicks, while PointerProbe counts the presses and releases that the game
 * sees. Press, Move and Release queue one event and step one frame, so the assertions after them
 * read the state of that frame. The last two tests start from the bare canvas and build their own
 * controls.
 */
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/object.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace qy;
using uitest::UiTest;

namespace {

// Records what the game would see of the pointer, frame by frame.
class PointerProbe : public Behaviour<PointerProbe> {
 public:
  int downs = 0, ups = 0;
  void OnFrame() override {
    if (Input::PointerDown()) ++downs;
    if (Input::PointerUp()) ++ups;
  }
};

class ButtonsTest : public UiTest {
 protected:
  // The base SetUp has to run first: it creates the canvas that the buttons are placed on.
  void SetUp() override {
    UiTest::SetUp();
    a = ui::MakeButton(canvas, "#A", ui::Place::At({0, 0}, {100, 50}), "A");
    b = ui::MakeButton(canvas, "#B", ui::Place::At({0, 200}, {100, 50}), "B");
    for (auto* btn : {&a, &b}) {
      // Captured by value below, because btn is a loop variable and is gone by the time a click
      // arrives.
      Ref<Button> self = *btn;
      (*btn)->onClick.Add([this, self] {
        clicks.push_back(self->object().name());
        selectedInHandler.push_back(EventSystem::currentSelectedName());
      });
    }
    probe = engine.CreateObject("Probe")->AddComponent<PointerProbe>();
  }
  // Window pixels, y down, while Place counts y up from the canvas centre (270, 480): B sits 200
  // up, so its centre is at 480 - 200 = 280. The point empty is outside both buttons.
  const Vec2 atA{270, 480}, atB{270, 280}, empty{50, 50};
  Ref<Button> a, b;
  Ref<PointerProbe> probe;
  std::vector<std::string> clicks, selectedInHandler;
};

}  // namespace

TEST_F(ButtonsTest, PressAndReleaseOnTheSameButtonClicksIt) {
  Click(atA);
  ASSERT_EQ(clicks, (std::vector<std::string>{"#A"}));
  EXPECT_EQ(selectedInHandler, (std::vector<std::string>{"#A"}));
}

TEST_F(ButtonsTest, PressOnOneButtonAndReleaseOnAnotherClicksNothing) {
  Press(atA);
  Release(atB);
  // The other way round, ending on A: the earlier press on A must not be remembered and completed
  // by this release.
  Press(atB);
  Move(atA);
  Release(atA);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonsTest, LeavingAndComingBackBeforeTheReleaseStillClicks) {
  Press(atA);
  Move(empty);
  EXPECT_FALSE(a->pressed());
  Move(atA);
  EXPECT_TRUE(a->pressed());
  Release(atA);
  EXPECT_EQ(clicks, (std::vector<std::string>{"#A"}));
}

TEST_F(ButtonsTest, APressOnAControlNeverReachesTheGame) {
  Press(atA);
  EXPECT_FALSE(engine.pointer().down);
  EXPECT_FALSE(engine.pointer().held);
  Release(atA);
  EXPECT_FALSE(engine.pointer().up);
  // The pointer checks above look at one frame each; the probe's totals cover both frames.
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->ups, 0);
  // The label on the button is part of it.
  Click({240, 480});
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonsTest, APressOnEmptySpaceReachesTheGame) {
  Press(empty);
  EXPECT_TRUE(engine.pointer().down);
  Release(empty);
  EXPECT_TRUE(engine.pointer().up);
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
  EXPECT_TRUE(clicks.empty());
}

// The press decides who owns the whole gesture, so the game gets this release although it happens
// over A.
TEST_F(ButtonsTest, APressThatBeganOnTheBoardIsNotTakenByAControlOnRelease) {
  Press(empty);
  Release(atA);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(probe->ups, 1);
}

TEST_F(ButtonsTest, SelectedNameIsSetOnPressAndKeptUntilTheNextPress) {
  EXPECT_EQ(EventSystem::currentSelectedName(), "");
  Press(atB);
  EXPECT_EQ(EventSystem::currentSelectedName(), "#B");
  Release(atB);
  EXPECT_EQ(EventSystem::currentSelectedName(), "#B");
  engine.Step(1.0 / 60);
  EXPECT_EQ(EventSystem::currentSelectedName(), "#B");
  // A press that hits no control clears the name; a release or an idle frame leaves it alone.
  Press(empty);
  EXPECT_EQ(EventSystem::currentSelectedName(), "");
}

TEST_F(ButtonsTest, SharedHandlerTellsButtonsApartByTheSelectedName) {
  Click(atB);
  Click(atA);
  EXPECT_EQ(selectedInHandler, (std::vector<std::string>{"#B", "#A"}));
}

TEST_F(ButtonsTest, ADisabledButtonIsNotClickableButStillCoversTheBoard) {
  a->interactable = false;
  Click(atA);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(EventSystem::currentSelectedName(), "");
  EXPECT_FALSE(Automation::controlCenter("#A"));
  // It looks greyed: its image is drawn darker and less saturated than white.
  auto list = Draw();
  ASSERT_GE(list.size(), 1u);
  // A was made first on the canvas, so its image is command 0.
  const DrawCmd& img = list.commands()[0];
  EXPECT_LT(img.color.r, 0.9f);
  EXPECT_LT(img.color.a, 1.0f);
  a->interactable = true;
  Click(atA);
  EXPECT_EQ(clicks, (std::vector<std::string>{"#A"}));
}

TEST_F(ButtonsTest, AHeldButtonLooksPressedAndShrinks) {
  Rect before = Draw().commands()[0].dst;
  Press(atA);
  auto held = Draw();
  EXPECT_LT(held.commands()[0].color.r, 0.9f);
  EXPECT_LT(held.commands()[0].dst.w, before.w);
  EXPECT_NEAR(held.commands()[0].dst.center().x, before.center().x, 1e-3);
  Release(atA);
  EXPECT_EQ(Draw().commands()[0].dst.w, before.w);
}

TEST_F(ButtonsTest, InactiveObjectsAndDisabledComponentsAreNeitherDrawnNorHit) {
  size_t all = Draw().size();
  a->object().SetActive(false);
  EXPECT_EQ(Draw().size(), all - 2);  // its image and its label
  Click(atA);
  EXPECT_EQ(probe->downs, 1);
  a->object().SetActive(true);
  // With the button and its image off, A's label still draws, hence all - 1. A label is no raycast
  // target by default, so the click falls through to the game.
  a->SetEnabled(false);
  a->object().GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(Draw().size(), all - 1);
  Click(atA);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(probe->downs, 2);
  canvas->SetEnabled(false);
  EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(ButtonsTest, DestroyingAPressedButtonIsHarmless) {
  Press(atA);
  engine.Destroy(a->objectRef());
  // A frame passes without the button, so the release arrives when the control that took the press
  // is gone.
  engine.Step(1.0 / 60);
  Release(atA);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, TheTopmostControlTakesThePressAndCanvasesStackBySortOrder) {
  auto top = ui::MakeCanvas(engine, "Popup", 10);
  std::vector<std::string> clicks;
  auto under = ui::MakeButton(canvas, "#Under", ui::Place::At({0, 0}, {200, 200}), "");
  auto over = ui::MakeButton(top, "#Over", ui::Place::At({0, 0}, {100, 100}), "");
  under->onClick.Add([&] { clicks.push_back("#Under"); });
  over->onClick.Add([&] { clicks.push_back("#Over"); });
  // Made after the popup canvas, yet drawn below it.
  auto later = ui::MakeButton(canvas, "#Later", ui::Place::At({0, 0}, {50, 50}), "");
  later->onClick.Add([&] { clicks.push_back("#Later"); });
  // The centre lies in all three buttons, and #Over wins through its canvas order of 10. At x =
  // 180 only #Under is hit: it spans 170 to 370, while #Over starts at 220.
  Click({270, 480});
  Click({180, 480});
  EXPECT_EQ(clicks, (std::vector<std::string>{"#Over", "#Under"}));
  auto list = Draw();
  // Empty labels draw nothing, which leaves one image per button.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.commands()[2].dst.w, 100);  // the popup's button drew last
}

TEST_F(UiTest, APanelImageKeepsPressesFromTheBoardUnlessItIsNoRaycastTarget) {
  auto panel = ui::MakeImage(canvas, "Panel", ui::Place::Fill());
  EXPECT_TRUE(EventSystem::IsPointerOverUI({10, 10}));
  panel->raycastTarget = false;
  EXPECT_FALSE(EventSystem::IsPointerOverUI({10, 10}));
  auto label = ui::MakeText(canvas, "Label", ui::Place::Fill(), "words");
  EXPECT_FALSE(EventSystem::IsPointerOverUI({10, 10}));
  label->raycastTarget = true;
  EXPECT_TRUE(EventSystem::IsPointerOverUI({10, 10}));
}
