/*
 * Drives sliders, scroll views, images, labels and the automation lookups with pointer and wheel
 * events in screen pixels, then checks values, raised events, draw commands and reported names.
 * SliderTest and ScrollTest build their widget after the base SetUp has run, and their callbacks
 * append to a vector that the tests compare afterwards. Screen y grows downwards while placement
 * offsets grow upwards, so an item placed at -25 from the top lies 25 px down the screen. The last
 * tests use the plain fixture, and one of them sends text commands through a Runner.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/runner.hpp"
#include "platform/object.hpp"
#include "tests/render/test_sprites.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace qy;
using uitest::UiTest;

namespace {

SpriteRef TestSprite(int w, int h) { return testsprites::Solid("test", w, h, 0xff0000ffu); }

// A slider 200 px wide from x = 170 to 370, at y = 480.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    slider = ui::MakeSlider(canvas, "#SoundSlider", ui::Place::At({0, 0}, {200, 20}), 0, 1, 0);
    // Records each raised change in order, so tests can check how often the event fired as well as
    // the final value.
    slider->onValueChanged.Add([this](float v) { events.push_back(v); });
  }
  Ref<Slider> slider;
  std::vector<float> events;
};

}  // namespace

TEST_F(SliderTest, PressingTheTrackJumpsAndDraggingFollowsClamped) {
  // At value 0 the handle is centred at x = 170, so this press lands on bare track: (220 - 170) /
  // 200 = 0.25.
  Press({220, 480});
  EXPECT_NEAR(slider->value, 0.25f, 1e-4);
  EXPECT_EQ(EventSystem::currentSelectedName(), "#SoundSlider");
  // The slider took the press, so the engine's own pointer doesn't report it.
  EXPECT_FALSE(engine.pointer().down);
  Move({320, 480});
  EXPECT_NEAR(slider->value, 0.75f, 1e-4);
  Move({500, 300});  // far past the right end, and off the slider: still dragging
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  Move({520, 300});  // no change, no event
  Move({0, 480});
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  Release({0, 480});
  Move({300, 480});  // released: moving does nothing
  // One event each for 0.25, 0.75, 1 and 0. The move to x = 520 stays clamped at 1, and the move
  // after the release is ignored.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_NEAR(events[0], 0.25f, 1e-4);
  EXPECT_NEAR(events[1], 0.75f, 1e-4);
  EXPECT_FLOAT_EQ(events[2], 1.0f);
  EXPECT_FLOAT_EQ(events[3], 0.0f);
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
  slider->SetValueWithoutNotify(0.5f);  // handle centred at x = 270, 28 px wide
  // The handle covers x = 256 to 284, so this grabs it 10 px right of its centre.
  Press({280, 480});
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_TRUE(events.empty());
  // The 10 px offset is kept through the drag: the centre goes to 290, and (290 - 170) / 200 =
  // 0.6.
  Move({300, 480});
  EXPECT_NEAR(slider->value, 0.6f, 1e-4);
}

TEST_F(SliderTest, SetValueClampsAndRaisesOnlyOnChange) {
  // 5 clamps to 1 and raises; setting 1 again raises nothing; -3 clamps to 0 and raises. With the
  // silent 0.5 at the end, the events are just 1 and 0.
  slider->SetValue(5);
  EXPECT_FLOAT_EQ(slider->value, 1);
  slider->SetValue(1);
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value, 0);
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
  EXPECT_EQ(events, (std::vector<float>{1, 0}));
}

TEST_F(SliderTest, WholeNumbersRound) {
  // The track now spans 0 to 10, so a whole number is 20 px wide. The press at 0.77 of the width
  // means 7.7, which rounds to 8.
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value, 3);
  Press({170 + 200 * 0.77f, 480});
  EXPECT_FLOAT_EQ(slider->value, 8);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValueWithoutNotify(0.25f);
  auto fill = slider->object().FindChild("Fill")->GetComponent<RectTransform>();
  auto handle = slider->object().FindChild("Handle")->GetComponent<RectTransform>();
  // Read without a Draw in between: a quarter of 200 px is 50, and the handle's centre sits at 170
  // + 50 = 220.
  EXPECT_NEAR(fill->ScreenRect().w, 50, 1e-3);
  EXPECT_NEAR(handle->ScreenRect().center().x, 220, 1e-3);
  // Even a value written straight into the field shows at the next drawing.
  slider->value = 1;
  Draw();
  EXPECT_NEAR(fill->ScreenRect().w, 200, 1e-3);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresPresses) {
  slider->interactable = false;
  // On an interactable slider this press would give 0.65.
  Press({300, 480});
  EXPECT_FLOAT_EQ(slider->value, 0);
  EXPECT_FALSE(Automation::controlCenter("#SoundSlider"));
}

namespace {

// A viewport 300 px tall (y 330..630 on screen) over content 1000 px tall holding 20 buttons
// of 50 px, "#item0" at the top.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = ui::MakeScrollView(canvas, "Scroll", ui::Place::At({0, 0}, {200, 300}), {0, 1000});
    content = view->content;
    // Item i covers 50i to 50i + 50 px down the content, so the 20 buttons fill its 1000 px
    // without gaps.
    for (int i = 0; i < 20; ++i) {
      auto b = ui::MakeButton(content, "#item" + std::to_string(i),
                              ui::Place(ui::anchors::topStretch, {0, -25.0f - 50 * i}, {0, 50}), "");
      // `i` is captured by value, so each button reports its own index after the loop ends.
      b->onClick.Add([this, i] { clicked.push_back(i); });
    }
  }
  // Screen y of the content's top edge: 330 when scrolled to the top, 630 - 1000 = -370 at the
  // very end.
  float ContentTop() { return content->ScreenRect().y; }
  Ref<ScrollView> view;
  Ref<RectTransform> content;
  std::vector<int> clicked;
};

}  // namespace

TEST_F(ScrollTest, StartsAtTheTopAndDragsClampedAtBothEnds) {
  EXPECT_FLOAT_EQ(ContentTop(), 330);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 1);
  // The pointer goes up 200 px over two moves and the content follows by the full 200, from 330 to
  // 130, with nothing lost to the drag threshold.
  Press({270, 600});
  Move({270, 500});
  Move({270, 400});
  EXPECT_FLOAT_EQ(ContentTop(), 130);
  Move({270, -2000});  // far past the end
  EXPECT_FLOAT_EQ(ContentTop(), 630 - 1000);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 0);
  Move({270, 3000});
  EXPECT_FLOAT_EQ(ContentTop(), 330);
  Release({270, 3000});
  EXPECT_TRUE(clicked.empty());  // a drag that began on a button clicks nothing
}

TEST_F(ScrollTest, TheWheelScrollsClampedAtBothEnds) {
  Send(InputEvent::scroll, {270, 480}, -2);  // towards the user: further down the list
  EXPECT_FLOAT_EQ(ContentTop(), 330 - 2 * view->wheelStep);
  Send(InputEvent::scroll, {270, 480}, -100);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 0);
  Send(InputEvent::scroll, {270, 480}, 100);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 1);
  Send(InputEvent::scroll, {20, 20}, -1);  // outside the view
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 1);
}

TEST_F(ScrollTest, NormalizedPositionSetsAndReads) {
  // 1 is the top and 0 the bottom. The content can travel 1000 - 300 = 700 px, so 0.5 moves it up
  // by 350.
  view->SetNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(ContentTop(), 330 - 350);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 0.5f);
  view->SetNormalizedPosition(7);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 1);
  // Content placed out of range by hand is brought back at the next frame.
  content->anchoredPosition.y = 5000;
  // 5000 is far past the 700 px of travel, so the step pulls the content back to its end, which
  // reads as 0.
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(view->normalizedPosition(), 0);
}

TEST_F(ScrollTest, ATapInsideTheViewStillClicksItsButton) {
  // 75 px down the content is inside item 1, which covers 50 to 100. The release at 80 is still on
  // it.
  Press({270, 330 + 75});
  Move({272, 330 + 80});  // within the drag threshold
  Release({272, 330 + 80});
  EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(ScrollTest, ChildrenOutsideTheViewportAreClippedAndCannotBePressed) {
  auto list = Draw();
  // Six items overlap the 300 px view (0..5); item 6 starts exactly at its bottom edge.
  size_t images = 0;
  for (auto& c : list.commands()) {
    EXPECT_FLOAT_EQ(c.clip.y, 330);
    EXPECT_FLOAT_EQ(c.clip.h, 300);
    EXPECT_LT(c.dst.y, 630);
    ++images;
  }
  // Counts all commands, so the buttons' empty captions must add none.
  EXPECT_EQ(images, 6u);
  // Item 3's centre is at y = 330 + 175 = 505, in view; item 12's would be at 955, below the clip.
  EXPECT_TRUE(Automation::controlCenter("#item3"));
  EXPECT_FALSE(Automation::controlCenter("#item12"));
  // Item 6 would lie under y = 650 if it were not clipped; the press goes to nothing there.
  Click({270, 650});
  EXPECT_TRUE(clicked.empty());
  // No control took the click, so it reaches the engine's own pointer.
  EXPECT_TRUE(engine.pointer().up);
}

TEST_F(UiTest, ImagesFillFromTheLeftAndFlatRectanglesUseFill) {
  auto img = ui::MakeImage(canvas, "Bar", ui::Place::At({0, 0}, {200, 20}), TestSprite(100, 10));
  // At half fill both source and destination are cut to half width: 50 of the sprite's 100 px and
  // 100 of the 200 on screen, with the left edge still at 170.
  img->fillHorizontal = true;
  img->fillAmount = 0.5f;
  ui::MakeImage(canvas, "Flat", ui::Place::At({0, 100}, {40, 40}), nullptr, Color{0, 0, 1, 1});
  auto list = Draw();
  ASSERT_EQ(list.size(), 2u);
  const DrawCmd& bar = list.commands()[0];
  EXPECT_EQ(bar.kind, DrawCmd::image);
  EXPECT_FLOAT_EQ(bar.src.w, 50);
  EXPECT_FLOAT_EQ(bar.src.h, 10);
  EXPECT_FLOAT_EQ(bar.dst.x, 170);
  EXPECT_FLOAT_EQ(bar.dst.w, 100);
  EXPECT_EQ(list.commands()[1].kind, DrawCmd::fill);
  // An empty bar gives no command at all, which leaves only the flat rectangle.
  img->fillAmount = 0;
  EXPECT_EQ(Draw().size(), 1u);
  img->fillHorizontal = false;  // a plain image shows whole
  EXPECT_FLOAT_EQ(Draw().commands()[0].dst.w, 200);
}

TEST_F(UiTest, LabelsDrawWithScaledFontSize) {
  auto t = ui::MakeText(canvas, "#ScoreTxt", ui::Place::At({0, 0}, {200, 40}), "120", 20, Color::White(),
                        TextAlign::right);
  t->bold = true;
  // Twice the 540 by 960 layout, so the size 20 font is drawn at 40 and the 200 px width becomes
  // 400.
  engine.SetScreenSize(1080, 1920);
  auto list = Draw();
  ASSERT_EQ(list.size(), 1u);
  const DrawCmd& c = list.commands()[0];
  EXPECT_EQ(c.kind, DrawCmd::label);
  EXPECT_EQ(c.text, "120");
  EXPECT_EQ(c.fontSize, 40);
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.align, TextAlign::right);
  EXPECT_FLOAT_EQ(c.dst.w, 400);
}

TEST_F(UiTest, UiStateListsActiveControlsAndLabelsInDrawingOrder) {
  // Anchor and pivot are both the top left corner, so the rectangle is exactly 0, 0, 60, 40 and
  // its centre 30, 20.
  auto b = ui::MakeButton(canvas, "#PauseButton", ui::Place(ui::anchors::topLeft, {0, 0}, {60, 40}, {0, 1}), "II");
  ui::MakeText(canvas, "#ScoreTxt", ui::Place::At({0, 0}, {100, 30}), "120");
  ui::MakeSlider(canvas, "#MusicSlider", ui::Place::At({0, 100}, {200, 20}), 0, 1, 1);
  auto hidden = ui::MakeText(canvas, "#Hidden", ui::Place::At({0, 0}, {100, 30}), "x");
  hidden->object().SetActive(false);
  auto off = ui::MakeButton(canvas, "#Off", ui::Place::At({0, -200}, {60, 40}), "");
  off->interactable = false;
  engine.Step(1.0 / 60);

  json::Value ui = Automation::uiState();
  std::vector<std::string> names;
  for (auto& e : ui) names.push_back(e["name"].get<std::string>());
  // Children follow their parent: the button's caption is listed as "Label", and the slider's
  // three parts come after it. The inactive label is left out, while the non-interactable button
  // stays in with clickable false; its empty caption has no entry.
  EXPECT_EQ(names, (std::vector<std::string>{"#PauseButton", "Label", "#ScoreTxt", "#MusicSlider", "Track", "Fill",
                                             "Handle", "#Off"}));
  EXPECT_EQ(ui[0]["kind"], "button");
  EXPECT_EQ(ui[0]["clickable"], true);
  EXPECT_EQ(ui[0]["rect"], json::Value({0, 0, 60, 40}));
  EXPECT_EQ(ui[1]["kind"], "text");
  EXPECT_EQ(ui[1]["text"], "II");
  EXPECT_EQ(ui[2]["text"], "120");
  EXPECT_EQ(ui[3]["kind"], "slider");
  EXPECT_EQ(ui[3]["value"], 1);
  EXPECT_EQ(ui[3]["min"], 0);
  EXPECT_EQ(ui[3]["max"], 1);
  EXPECT_EQ(ui[4]["kind"], "image");
  EXPECT_EQ(ui[7]["clickable"], false);

  ASSERT_TRUE(Automation::controlCenter("#PauseButton"));
  EXPECT_EQ(*Automation::controlCenter("#PauseButton"), Vec2(30, 20));
  EXPECT_TRUE(Automation::controlCenter("#MusicSlider"));
  EXPECT_FALSE(Automation::controlCenter("#ScoreTxt"));  // a label is no control
  EXPECT_FALSE(Automation::controlCenter("#Off"));
  EXPECT_FALSE(Automation::controlCenter("#Missing"));
  b->object().SetActive(false);
  EXPECT_FALSE(Automation::controlCenter("#PauseButton"));
}

TEST_F(UiTest, AControlCoveredByAPopupHasNoCentreToClick) {
  ui::MakeButton(canvas, "#Under", ui::Place::At({0, 0}, {100, 100}), "");
  auto popup = ui::MakeCanvas(engine, "Popup", 5);
  // Fills a canvas sorted above the first one. Being half transparent doesn't stop it from
  // covering the button.
  auto panel = ui::MakeImage(popup, "Panel", ui::Place::Fill(), nullptr, Color{0, 0, 0, 0.5f});
  EXPECT_FALSE(Automation::controlCenter("#Under"));
  popup->object().SetActive(false);
  EXPECT_TRUE(Automation::controlCenter("#Under"));
}

TEST_F(UiTest, RunnerClicksANamedButtonAndRefusesAMissingOne) {
  int okClicks = 0;
  auto ok = ui::MakeButton(canvas, "#Ok", ui::Place::At({100, -300}, {120, 60}), "OK");
  ok->onClick.Add([&] { ++okClicks; });
  Runner r(engine, 1.0 / 60);
  json::Value answer = json::Value::parse(r.Execute("click #Ok"));
  EXPECT_EQ(answer["ok"], true);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(EventSystem::currentSelectedName(), "#Ok");
  // A name that isn't found gives ok = false with the name in the error text, and the click count
  // stays at 1.
  answer = json::Value::parse(r.Execute("click #Missing"));
  EXPECT_EQ(answer["ok"], false);
  EXPECT_NE(answer["error"].get<std::string>().find("#Missing"), std::string::npos);
  EXPECT_EQ(okClicks, 1);
  answer = json::Value::parse(r.Execute("state"));
  EXPECT_EQ(answer["state"]["ui"][0]["name"], "#Ok");
}
