// The level's panels: their slides, the overlay they wait for, and the one-second guard.
#include "tests/ui/popups_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

class Panels : public PopupsFixture {};

TEST_F(Panels, WinPanelFillsItsLabelsAndStartsStarsOnlyOnArrival) {
  LoadQuiet();
  PastTheGreeting();
  GC::gameInfo->hasStar[0] = GC::gameInfo->hasStar[1] = true;
  Show(ShowUI::gameWin, true, {"You win!", "Your score: 420"}, {3});
  EXPECT_EQ(Label(ShowUI::gameWin, "#AlertTxt1"), "You win!");
  EXPECT_EQ(Label(ShowUI::gameWin, "#AlertTxt2"), "Your score: 420");
  EXPECT_TRUE(Darkened());
  int frames = 0;
  while (Y(ShowUI::gameWin) != UIController::kShownY && frames < 600) {
    EXPECT_FALSE(uic().stars[0]->activeSelf()) << "a star before the panel arrived, frame " << frames;
    EXPECT_FALSE(uic().winParticles && uic().winParticles->isPlaying());
    Step();
    ++frames;
  }
  // Eased at a seventh of the gap per frame, 1500 units take about 45 frames to come within 1.5.
  EXPECT_GE(frames, 40);
  EXPECT_LE(frames, 50);
  EXPECT_TRUE(uic().stars[0]->activeSelf());
  ASSERT_TRUE(uic().winParticles);
  EXPECT_TRUE(uic().winParticles->isPlaying());
  Step(200);
  EXPECT_EQ(Y(ShowUI::gameWin), UIController::kShownY) << "a shown panel stays";
  EXPECT_TRUE(Darkened());
}

TEST_F(Panels, AShowWaitsForTheOpeningAlertThenShows) {
  LoadQuiet();
  Step(30);  // the greeting is up
  ASSERT_TRUE(Darkened());
  Show(ShowUI::gameLose, true, {"Out of moves!", "Your score: 0"}, {3});
  for (int n = 0; n < 600 && Y(ShowUI::defaultAlert) != UIController::kAlertParkedY; ++n) {
    EXPECT_EQ(Y(ShowUI::gameLose), UIController::kPanelParkedY);
    Step();
  }
  EXPECT_GT(FramesUntilAt(ShowUI::gameLose, UIController::kShownY), 0);
  EXPECT_EQ(Label(ShowUI::gameLose, "#AlertTxt1"), "Out of moves!");
  EXPECT_TRUE(Darkened());
}

TEST_F(Panels, HidingSlidesDownAndLiftsTheDarkening) {
  LoadQuiet();
  PastTheGreeting();
  Show(ShowUI::gameLose, true, {"Out of moves!"});
  ASSERT_GE(FramesUntilAt(ShowUI::gameLose, 0), 0);
  Step(60);  // past the one-second guard
  Show(ShowUI::gameLose, false);
  ASSERT_GE(FramesUntilAt(ShowUI::gameLose, UIController::kPanelParkedY), 0);
  Step(12);  // the darkening clears in 0.1 s
  EXPECT_FALSE(Darkened());
}

TEST_F(Panels, HidingWhatIsNotUpMovesNothing) {
  LoadQuiet();
  PastTheGreeting();
  Show(ShowUI::pause, false);
  Step(60);
  EXPECT_EQ(Y(ShowUI::pause), UIController::kPanelParkedY);
  EXPECT_FALSE(Darkened());
}

TEST_F(Panels, AMissingNumberedLabelIsSkipped) {
  LoadQuiet();
  PastTheGreeting();
  qy::LogCapture log;
  // The pause panel has no numbered labels; the win panel has two of three.
  Show(ShowUI::pause, true, {"a", "b"});
  Show(ShowUI::gameLose, true, {"one", "two", "three"});
  ASSERT_GE(FramesUntilAt(ShowUI::pause, 0), 0);
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(Panels, BlockVariableGuardsForItsSeconds) {
  LoadQuiet();
  uic().StartRoutine(uic().BlockVariable(2));
  EXPECT_TRUE(uic().blockHidingOfMessage);
  Step(119);
  EXPECT_TRUE(uic().blockHidingOfMessage);
  Step(2);
  EXPECT_FALSE(uic().blockHidingOfMessage);
}

TEST_F(Panels, AnUndefinedKindIsRefusedWithItsMessage) {
  LoadQuiet();
  EXPECT_THROW(
      {
        try {
          uic().CheckUI(ShowUI(7));
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "[Quimbly Editor] Undefined ui");
          throw;
        }
      },
      std::runtime_error);
  PastTheGreeting();
  qy::LogCapture log;
  Show(ShowUI(-1), true, {"x"});
  Show(ShowUI(4), true, {"x"});
  Step(30);
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Undefined ui", qy::LogLevel::error));
  EXPECT_FALSE(Darkened());
}

TEST_F(Panels, AlertsRunOneAtATimeAndAPanelWaitsForAllOfThem) {
  LoadQuiet();
  PastTheGreeting();
  auto alert = [&](const char* text) {
    uic().StartRoutine(uic().ShowMessage(std::string(text), 1, ShowUI::defaultAlert), "ShowMessage");
  };
  // A shuffle's line while another alert is up, and the level ends meanwhile.
  alert("first");
  Step(10);
  alert("Refresh...");
  Show(ShowUI::gameLose, true, {"Out of moves!", "Your score: 0"}, {3});
  EXPECT_EQ(Label(ShowUI::defaultAlert, "#AlertTxt"), "first") << "the second alert waits its turn";
  // The first alert leaves; the second slides in with its own text, the panel still waits.
  ASSERT_GE(FramesUntilAt(ShowUI::defaultAlert, UIController::kAlertParkedY), 0);
  Step(3);
  EXPECT_EQ(Label(ShowUI::defaultAlert, "#AlertTxt"), "Refresh...");
  EXPECT_EQ(Y(ShowUI::gameLose), UIController::kPanelParkedY);
  // Once both have gone the panel shows and stays darkened: no late alert lifts it.
  ASSERT_GE(FramesUntilAt(ShowUI::gameLose, UIController::kShownY, 900), 0);
  EXPECT_EQ(uic().AlertsPending(), 0);
  Step(180);
  EXPECT_TRUE(Darkened());
  EXPECT_EQ(Y(ShowUI::gameLose), UIController::kShownY);
  Press("#PauseButton");
  Step(60);
  EXPECT_EQ(Y(ShowUI::pause), UIController::kPanelParkedY) << "pause stays refused over the lose panel";
}

TEST_F(Panels, AnAlertStoppedWhileWaitingFreesTheQueue) {
  LoadQuiet();
  PastTheGreeting();
  uic().StartRoutine(uic().ShowMessage(std::string("first"), 1, ShowUI::defaultAlert), "ShowMessage");
  auto second = uic().StartRoutine(uic().ShowMessage(std::string("second"), 1, ShowUI::defaultAlert), "ShowMessage");
  EXPECT_EQ(uic().AlertsPending(), 2);
  uic().StopRoutine(second);
  EXPECT_EQ(uic().AlertsPending(), 1);
  // The same text again while it is up adds nothing.
  uic().StartRoutine(uic().ShowMessage(std::string("first"), 1, ShowUI::defaultAlert), "ShowMessage");
  EXPECT_EQ(uic().AlertsPending(), 1);
  ASSERT_GE(FramesUntilAt(ShowUI::defaultAlert, UIController::kAlertParkedY), 0);
  Step(2);  // the alert ends one frame after it is parked
  EXPECT_EQ(uic().AlertsPending(), 0);
  Step(12);  // the darkening clears in 0.1 s
  EXPECT_FALSE(Darkened());
}

}  // namespace
// Frames of 0.2 s (the headless runner takes up to 1 s) make the eased slide land on its goal in
// one step; the alert must still rest for its seconds and then lift the darkening.
TEST_F(Panels, AnAlertOnLongFramesStillRestsThenLeaves) {
  LoadQuiet();
  PastTheGreeting();
  uic().StartRoutine(uic().ShowMessage(std::string("long"), 1, ShowUI::defaultAlert), "ShowMessage");
  int shownFrames = 0, frames = 0;
  for (; frames < 40 && (frames < 2 || Y(ShowUI::defaultAlert) != UIController::kAlertParkedY); ++frames) {
    engine->Step(0.2);
    if (Y(ShowUI::defaultAlert) == UIController::kShownY) ++shownFrames;
  }
  EXPECT_GE(shownFrames, 5) << "one second at rest is five frames of 0.2 s";
  EXPECT_LT(frames, 40) << "the alert never went back";
  for (int n = 0; n < 5; ++n) engine->Step(0.2);
  EXPECT_FALSE(Darkened());
  EXPECT_EQ(uic().AlertsPending(), 0);
}

}  // namespace game::test
