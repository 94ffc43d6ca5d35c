// The in-level buttons and the pause panel's sliders, and the self-hiding alert's timings.
#include "board/board_automation.hpp"
#include "menu/menu_fader.hpp"
#include "platform/automation.hpp"
#include "platform/headless/runner.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/ui/popups_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

// Buttons are pressed by name on a loaded level, time is advanced frame by frame, and then popup
// heights, played clips, stored settings and the loaded scene are checked. A frame is a sixtieth
// of a second, so the frame counts below are durations. Most tests first go past the level's
// opening alert, because pause does nothing while another popup is up. Reading the played clips
// also empties their list, so tests that count clicks clear it just before the press they measure.
class LevelButtons : public PopupsFixture {
 protected:
  int ClicksPlayed() {
    int n = 0;
    for (auto& c : qy::Audio::TakePlayed()) n += EffectNameOfClip(c) == "clickOpen";
    return n;
  }
};

TEST_F(LevelButtons, PauseOpensThePanelWithTheSlidersSetAndResumeClosesIt) {
  LoadQuiet();
  PastTheGreeting();
  // With sound off and music left on, the two sliders must open at opposite ends, which shows that
  // each follows its own switch.
  SoundController::soundActive = false;
  Press("#PauseButton");
  EXPECT_EQ(uic().soundSlider->value, uic().soundSlider->minValue);
  EXPECT_EQ(uic().musicSlider->value, uic().musicSlider->maxValue);
  ASSERT_GE(FramesUntilAt(ShowUI::pause, UIController::kShownY), 0);
  EXPECT_TRUE(Darkened());
  // A full second passes before resume is pressed, since an earlier press would be held back until
  // then, as the next test shows.
  Step(60);
  Press("#ResumeButton");
  ASSERT_GE(FramesUntilAt(ShowUI::pause, UIController::kPanelParkedY), 0);
  Step(12);
  EXPECT_FALSE(Darkened());
}

TEST_F(LevelButtons, ResumeWithinASecondOfPauseWaitsOutThatSecond) {
  LoadQuiet();
  PastTheGreeting();
  Press("#PauseButton");
  Step(18);  // 0.3 s
  Press("#ResumeButton");
  // The panel finishes its slide in and rests until the second since pause is over.
  float last = Y(ShowUI::pause);
  // The count starts at 18 for the frames already stepped and ends at 59, one frame short of the
  // second. The shown height is the larger value, so a height that drops within this span means
  // the panel turned back early.
  for (int n = 18; n < 59; ++n) {
    Step();
    EXPECT_GE(Y(ShowUI::pause), last) << "turned back early, frame " << n;
    last = Y(ShowUI::pause);
  }
  EXPECT_EQ(Y(ShowUI::pause), UIController::kShownY);
  // Counting starts one frame before the second is over, so nearly all of these frames are the
  // slide out.
  int frames = FramesUntilAt(ShowUI::pause, UIController::kPanelParkedY);
  EXPECT_GT(frames, 30);
  EXPECT_LT(frames, 60);
}

TEST_F(LevelButtons, PauseWhileAnotherPopupIsUpDoesNothingButClick) {
  for (ShowUI up : {ShowUI::gameWin, ShowUI::gameLose, ShowUI::defaultAlert}) {
    SCOPED_TRACE(int(up));
    LoadQuiet();
    SoundController::soundActive = true;
    // In this case the level's own opening alert is the popup under test, so PastTheGreeting must
    // not run.
    if (up == ShowUI::defaultAlert) {
      Step(30);  // the opening alert is up
    } else {
      PastTheGreeting();
      Show(up, true, {"t"}, {3});
      ASSERT_GE(FramesUntilAt(up, UIController::kShownY), 0);
    }
    // Clips from loading and from the popup are dropped here, so the count below covers the one
    // press.
    qy::Audio::TakePlayed();
    Press("#PauseButton");
    EXPECT_EQ(ClicksPlayed(), 1);
    // Five seconds give a pause that was merely queued behind the popup time to appear.
    Step(300);
    EXPECT_EQ(Y(ShowUI::pause), UIController::kPanelParkedY);
  }
}

TEST_F(LevelButtons, ResumeWithNothingUpAndUnknownNamesOnlyClick) {
  LoadQuiet();
  PastTheGreeting();
  SoundController::soundActive = true;
  qy::Audio::TakePlayed();
  Press("#ResumeButton");
  Press("#Nothing");
  Press("");
  // The click does not depend on the name: a resume with nothing to close, an unknown name and an
  // empty one each add a clip.
  EXPECT_EQ(ClicksPlayed(), 3);
  Step(60);
  EXPECT_FALSE(Darkened());
  EXPECT_EQ(engine->sceneName(), "Game");
  EXPECT_FALSE(engine->loadPending());
}

TEST_F(LevelButtons, OnlyTheEndsOfASliderSwitch) {
  struct Case {
    const char* slider;
    float value;
    const char* sound;  // stored afterwards
    const char* music;
  };
  // Both switches start enabled, so the zeros show a switch going off, while 0.4, 0.5 and 0.999
  // show that a value short of the left end leaves it on. Each row also checks that the other
  // switch is untouched.
  for (Case c : {Case{"#SoundSlider", 0, "dis", "en"}, Case{"#SoundSlider", 1, "en", "en"},
                 Case{"#SoundSlider", 0.5f, "en", "en"}, Case{"#SoundSlider", 0.999f, "en", "en"},
                 Case{"#MusicSlider", 0, "en", "dis"}, Case{"#MusicSlider", 0.4f, "en", "en"}}) {
    SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
    LoadQuiet();
    SoundController::UpdateSoundSettings(SoundController::SoundSettings::enabled, SoundController::MusicSettings::enabled);
    auto s = c.slider == std::string("#SoundSlider") ? uic().soundSlider : uic().musicSlider;
    // A slider's change counts when that slider is the selected control, so it has to be selected
    // before its value is set. The next test shows the change being ignored otherwise.
    qy::EventSystem::SetSelectedName(c.slider);
    s->SetValueWithoutNotify(c.value == 1 ? 0.5f : 1);  // so the next value is a change
    s->SetValue(c.value);
    EXPECT_EQ(qy::Settings::GetString("sound"), c.sound);
    EXPECT_EQ(qy::Settings::GetString("music"), c.music);
    EXPECT_EQ(SoundController::soundActive, std::string(c.sound) == "en");
    EXPECT_EQ(SoundController::musicActive(), std::string(c.music) == "en");
  }
}

TEST_F(LevelButtons, ASliderMovedWhileAnotherControlIsSelectedChangesNothing) {
  LoadQuiet();
  qy::EventSystem::SetSelectedName("#PauseButton");
  uic().soundSlider->SetValue(0);
  EXPECT_EQ(qy::Settings::GetString("sound"), "en");
}

TEST_F(LevelButtons, TheAlertSlidesInRestsASecondSlidesOutAndIsParkedAbove) {
  LoadQuiet();
  PastTheGreeting();
  uic().StartRoutine(uic().ShowMessage(std::string("Refresh..."), 1, ShowUI::defaultAlert));
  EXPECT_EQ(Label(ShowUI::defaultAlert, "#AlertTxt"), "Refresh...");
  EXPECT_TRUE(Darkened());
  std::vector<float> ys;
  for (int n = 0; n < 400; ++n) {
    // The height is stored before the step, so ys[n] is the height after n frames and ys[0] is the
    // height at the start.
    ys.push_back(Y(ShowUI::defaultAlert));
    Step();
  }
  // Gives the index of the first matching frame, or -1 when there is none, which then fails the
  // range checks below.
  auto first = [&](auto pred) {
    for (size_t n = 0; n < ys.size(); ++n)
      if (pred(ys[n])) return int(n);
    return -1;
  };
  int arrived = first([](float y) { return y == 0; });
  int left = first([](float y) { return y < 0; });
  int parked = -1;
  // The search begins at the frame where the alert leaves, so a parked height seen before it slid
  // in can't be taken for its return.
  for (size_t n = size_t(std::max(left, 0)); n < ys.size(); ++n)
    if (ys[n] == UIController::kAlertParkedY) { parked = int(n); break; }
  EXPECT_GT(arrived, 30);
  EXPECT_LT(arrived, 50);
  // A second at rest, and one frame end more.
  EXPECT_GE(left - arrived, 60);
  EXPECT_LE(left - arrived, 63);
  EXPECT_GT(parked - left, 30);
  EXPECT_LT(parked - left, 50);
  // The alert leaves downwards: from its arrival until it is parked it stays at or below zero, so
  // it never slides back up through the view.
  for (int n = arrived; n < int(ys.size()) && n < parked; ++n) EXPECT_LE(ys[size_t(n)], 0.0f);
  EXPECT_FALSE(Darkened()) << "the darkening is lifted";
}

TEST_F(LevelButtons, RetryFadesToBlackAndStartsTheSameLevelAgain) {
  LoadQuiet();
  PastTheGreeting();
  SoundController::soundActive = true;
  qy::Audio::TakePlayed();
  // The level handed between scenes is remembered, because after the reload both returnData and
  // levelData must still be this same level.
  auto handOff = SceneConnect::returnData;
  // The scene is called "Game" before and after, so its name can't show a reload. This handle to
  // the old controller stops being alive once the scene is replaced.
  auto before = gc().self<GC>();
  Press("#RetryButton");
  EXPECT_EQ(ClicksPlayed(), 2);
  ASSERT_TRUE(Menu::faderS);
  EXPECT_EQ(Menu::faderS, uic().menuFader);
  EXPECT_TRUE(Menu::faderS->activeSelf());
  int frames = 0;
  // The limit of 60 frames turns a reload that never comes into a failed check and not an endless
  // loop.
  while (before.alive() && frames < 60) {
    Step();
    ++frames;
  }
  ASSERT_FALSE(before.alive()) << "the scene was not loaded again";
  EXPECT_GE(frames, 12);  // a fifth of a second to black
  EXPECT_EQ(engine->sceneName(), "Game");
  EXPECT_EQ(SceneConnect::returnData, handOff);
  EXPECT_EQ(GC::levelData, handOff);
  // A restart has to give the full number of moves back.
  EXPECT_EQ(GC::gameInfo->currentMoves, GC::gameInfo->maxMoves);
}

TEST_F(LevelButtons, QuitWithoutAMenuStartsTheLevelAgainAndSaysSo) {
  for (const char* name : {"#QuitFromWin", "#QuitFromLose"}) {
    SCOPED_TRACE(name);
    LoadQuiet();
    PastTheGreeting();
    qy::LogCapture log;
    auto before = gc().self<GC>();
    Press(name);
    EXPECT_TRUE(GC::faderGlobal_->activeSelf());
    for (int n = 0; n < 60 && before.alive(); ++n) Step();
    ASSERT_FALSE(before.alive());
    EXPECT_EQ(engine->sceneName(), "Game");
    EXPECT_TRUE(log.Contains("[Quimbly Editor] There is no \"Menu\" scene; the level starts again", qy::LogLevel::info));
    EXPECT_FALSE(log.Contains("", qy::LogLevel::error));
    // The new scene fades in from black and clears.
    Step(30);
    EXPECT_FALSE(GC::faderGlobal_->activeSelf());
    // This fader may still be active after half a second; what is ruled out is that it is active
    // and fully opaque, which would leave the screen black.
    EXPECT_FALSE(GC::fader_->activeSelf() && GC::fader_->GetComponent<qy::Image>()->color.a >= 1);
  }
}

TEST_F(LevelButtons, QuitGoesToTheMenuWhenThereIsOne) {
  LoadQuiet();
  // The scene is registered after the level has loaded, so the choice between going to the menu
  // and restarting has to be made when quit is pressed.
  engine->RegisterScene("Menu", [](qy::Engine& e) { e.CreateObject("MenuRoot"); });
  PastTheGreeting();
  Press("#QuitFromWin");
  for (int n = 0; n < 60 && engine->sceneName() != "Menu"; ++n) Step();
  EXPECT_EQ(engine->sceneName(), "Menu");
  EXPECT_TRUE(engine->Find("MenuRoot"));
}

// The runner's view: popups under board, the buttons pressed by name.
TEST_F(LevelButtons, TheRunnerReportsPopupsAndClicksTheButtonsByName) {
  // Automation's registrations are static and outlive a test, so they are cleared here and again
  // at the end.
  qy::Automation::ResetForTests();
  LoadQuiet();
  qy::InitUI(*engine);
  RegisterBoardAutomation();
  qy::Runner r(*engine, 1.0 / 60);
  // Each call asks for the state anew, so it reads the heights as they are after the latest step.
  auto popups = [&] { return qy::json::Value::parse(r.Execute("state"))["state"]["board"]["popups"]; };
  auto p = popups();
  EXPECT_EQ(p["gameWin"], UIController::kPanelParkedY);
  EXPECT_EQ(p["gameLose"], UIController::kPanelParkedY);
  EXPECT_EQ(p["pause"], UIController::kPanelParkedY);
  // The opening alert has to run its course before the pause button is clicked, or the click would
  // not open the panel.
  r.Execute("step 300");
  EXPECT_EQ(popups()["defaultAlert"], UIController::kAlertParkedY);
  auto a = qy::json::Value::parse(r.Execute("click #PauseButton"));
  ASSERT_EQ(a["ok"], true) << a.dump();
  // A second and a half covers the slide in and also passes the first second after pause, during
  // which resume would wait.
  r.Execute("step 90");
  EXPECT_EQ(popups()["pause"], UIController::kShownY);
  a = qy::json::Value::parse(r.Execute("click #ResumeButton"));
  ASSERT_EQ(a["ok"], true) << a.dump();
  r.Execute("step 90");
  EXPECT_EQ(popups()["pause"], UIController::kPanelParkedY);
  // The sliders are dragged by the pointer: their left end switches sound off.
  r.Execute("click #PauseButton");
  r.Execute("step 90");
  qy::json::Value slider, state = qy::json::Value::parse(r.Execute("state"));
  for (auto& c : state["state"]["ui"])
    if (c["name"] == "#SoundSlider") slider = c;
  ASSERT_TRUE(slider.is_object());
  float x = slider["rect"][0].get<float>(), y = slider["rect"][1].get<float>() + slider["rect"][3].get<float>() / 2;
  float wdt = slider["rect"][2].get<float>();
  // The rect holds x, y, width and height. The press lands 2 units inside the right end and the
  // release 40 units beyond the left, because a value merely near the end would not switch sound
  // off. With x = 100 and width 200 the drag runs from 298 to 60.
  r.Execute("press " + std::to_string(x + wdt - 2) + " " + std::to_string(y));
  r.Execute("move " + std::to_string(x - 40) + " " + std::to_string(y));
  r.Execute("release " + std::to_string(x - 40) + " " + std::to_string(y));
  r.Execute("step 2");
  EXPECT_EQ(qy::Settings::GetString("sound"), "dis");
  EXPECT_EQ(qy::Settings::GetString("music"), "en");
  // A panel parked off screen can't be clicked.
  a = qy::json::Value::parse(r.Execute("click #QuitFromWin"));
  EXPECT_EQ(a["ok"], false);
  qy::Automation::ResetForTests();
}

}  // namespace
}  // namespace game::test
