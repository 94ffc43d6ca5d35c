// The level's head-up display: labels, the progress bar with its star markers, the score
// count-up, the win panel's stars, the pause panel's sliders and the Loop routine.
#include "tests/ui/popups_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

// A level with known thresholds is loaded, its score or star flags are set directly, and the
// labels, bar, markers and stars are read back as frames pass. Score stores the value in the level
// state and calls SetScore, which lights markers at once but leaves the bar and the score label to
// routines that advance with each Step. Tests with several cases load the level again for each
// one, since a lit marker stays lit and would carry over.
class Hud : public PopupsFixture {
 protected:
  // maxScore 1000 with thresholds 300 and 600 on the scene's bar of 400 units.
  void LoadScored(int maxScore = 1000) {
    Save::Level l = MakeLevel({"R R G B", "G B R G", "B G B R", "R B G B"});
    l.levelNum = 7;
    l.goals = 25;
    l.maxScore = maxScore;
    l.starScore = {300, 600, 900};
    Load(l, {"R R G B", "G B R G", "B G B R", "R B G B"});
  }
  float MarkerX(int k) { return uic().headerStars[size_t(k)]->GetComponent<qy::RectTransform>()->anchoredPosition.x; }
  bool Lit(int k) { return uic().headerStars_enabled[size_t(k)]->activeSelf(); }
  const std::string& ScoreLabel() { return uic().scoreTxt->text; }
  // Raises the score as scoring does: the level state first, then SetScore.
  void Score(int s) {
    GC::gameInfo->currentScore = s;
    uic().SetScore(s);
  }
  // Taking the clips also empties the list, so a second call counts from zero.
  int ClicksPlayed() {
    int n = 0;
    for (auto& c : qy::Audio::TakePlayed()) n += EffectNameOfClip(c) == "clickOpen";
    return n;
  }
};

TEST_F(Hud, AtLevelStartLabelsReadLevelZeroAndMovesWithMarkersUnlitAndAnEmptyBar) {
  LoadScored();
  EXPECT_EQ(uic().levelTxt->text, "7");
  EXPECT_EQ(ScoreLabel(), "0");
  EXPECT_EQ(uic().movesTxt->text, "25");
  EXPECT_FALSE(Lit(0));
  EXPECT_FALSE(Lit(1));
  EXPECT_EQ(uic().headerProgressSlider(), 0.0f);
  // Each marker sits along the bar at its threshold's share of the full score.
  EXPECT_FLOAT_EQ(MarkerX(0), 0.3f * float(uic().starEdge));
  EXPECT_FLOAT_EQ(MarkerX(1), 0.6f * float(uic().starEdge));
}

TEST_F(Hud, AMarkerLightsOnlyStrictlyAboveItsThreshold) {
  struct Case {
    int score;
    bool lit0, lit1;
  };
  // The scores sit on and beside the thresholds: exactly 300 or 600 lights nothing new, and one
  // point more does.
  for (Case c : {Case{299, false, false}, Case{300, false, false}, Case{301, true, false}, Case{600, true, false},
                 Case{601, true, true}}) {
    SCOPED_TRACE(c.score);
    LoadScored();
    Score(c.score);
    EXPECT_EQ(Lit(0), c.lit0);
    EXPECT_EQ(Lit(1), c.lit1);
    // The flags must agree with the markers, because the win panel later chooses its stars by
    // them.
    EXPECT_EQ(GC::gameInfo->hasStar[0], c.lit0);
    EXPECT_EQ(GC::gameInfo->hasStar[1], c.lit1);
  }
}

TEST_F(Hud, AMarkerOnceLitStaysLit) {
  LoadScored();
  Score(700);
  Score(10);  // the bonus count-down of a win never lowers the score, but nothing unlights
  EXPECT_TRUE(Lit(0));
  EXPECT_TRUE(Lit(1));
}

TEST_F(Hud, TheBarClosesATenthOfTheGapPerFrameAndLandsExactly) {
  LoadScored();
  Score(500);
  EXPECT_EQ(uic().headerProgressSlider(), 0.0f) << "moves at the end of the frame";
  Step();
  // A tenth of the gap from 0 to 0.5 is 0.05; the next frame adds a tenth of the remaining 0.45,
  // which gives 0.095.
  EXPECT_FLOAT_EQ(uic().headerProgressSlider(), 0.05f);
  Step();
  EXPECT_FLOAT_EQ(uic().headerProgressSlider(), 0.095f);
  Step(120);
  // Tenths alone would still leave a gap of about 0.000001 after these 122 frames, so exact
  // equality requires a final snap to the target.
  EXPECT_EQ(uic().headerProgressSlider(), 0.5f);
}

TEST_F(Hud, ScoresPastTheTopFillTheBarAndAZeroMaximumKeepsItEmpty) {
  LoadScored();
  // 5000 of 1000 would be five times the bar, so the fill has to be capped at 1.
  Score(5000);
  Step(120);
  EXPECT_EQ(uic().headerProgressSlider(), 1.0f);
  // With a maximum of zero there is no share to compute, so the markers and the bar have to stay
  // at 0 whatever the score.
  LoadScored(0);
  EXPECT_EQ(MarkerX(0), 0.0f);
  EXPECT_EQ(MarkerX(1), 0.0f);
  Score(50);
  Step(120);
  EXPECT_EQ(uic().headerProgressSlider(), 0.0f);
}

TEST_F(Hud, TheScoreLabelCountsUpOnePointPerStepAndStopsExactly) {
  LoadScored();
  Score(37);
  int shown = 0;
  // The label is read before each step and may stay or rise by one. The 120 frames leave ample
  // room for 37 points.
  for (int n = 0; n < 120; ++n) {
    int now = std::stoi(ScoreLabel());
    EXPECT_GE(now, shown);
    EXPECT_LE(now, shown + 1) << "jumped at frame " << n;
    EXPECT_LE(now, 37);
    shown = now;
    Step();
  }
  EXPECT_EQ(ScoreLabel(), "37");
}

TEST_F(Hud, EachCallThatFindsTheLabelBehindAddsACounter) {
  LoadScored();
  Score(40);
  Step(5);
  Score(40);  // a second counter: two points a step from here
  std::string before = ScoreLabel();
  Step();
  EXPECT_EQ(std::stoi(ScoreLabel()), std::stoi(before) + 2);
  // Two counters now raise the same label, and together they must still stop at 40 without
  // overshooting.
  Step(60);
  EXPECT_EQ(ScoreLabel(), "40");
}

TEST_F(Hud, AnUnchangedScoreOnceCaughtUpStartsNothingThatLasts) {
  LoadScored();
  Score(20);
  Step(120);
  ASSERT_EQ(ScoreLabel(), "20");
  // The count is taken after the bar and label have settled, so what the repeated call adds stands
  // out.
  size_t routines = engine->routineCount();
  Score(20);
  // Only the bar's routine, already ended; it leaves the list at the next sweep.
  EXPECT_EQ(engine->routineCount(), routines + 1);
  Step();
  EXPECT_EQ(engine->routineCount(), routines);
  EXPECT_EQ(ScoreLabel(), "20");
}

TEST_F(Hud, GoalSetWritesTheMovesAndNamesTheCauseWhenItCannot) {
  LoadScored();
  uic().goalSet(12);
  EXPECT_EQ(uic().movesTxt->text, "12");
  // Destroying the label's component makes the next write fail; the step lets the removal take
  // effect first.
  engine->DestroyComponent(uic().movesTxt.get());
  Step();
  try {
    uic().goalSet(3);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The message must start with this prefix, and the length check after it demands that a cause
    // follows.
    EXPECT_EQ(std::string(e.what()).rfind("Can't convert value: ", 0), 0u) << e.what();
    EXPECT_GT(std::string(e.what()).size(), std::string("Can't convert value: ").size());
  }
}

TEST_F(Hud, WinStarsFollowTheStarsReachedHalfASecondApartWithAClick) {
  struct Case {
    bool second, third;
    int shown;
  };
  // The first star needs no flag, hasStar[0] stands for the second and hasStar[1] for the third.
  // The row with the third but not the second shows one star, because the sequence stops at the
  // first gap.
  for (Case c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 1}, Case{true, true, 3}}) {
    SCOPED_TRACE(std::to_string(c.second) + std::to_string(c.third));
    LoadScored();
    SoundController::soundActive = true;
    GC::gameInfo->hasStar[0] = c.second;
    GC::gameInfo->hasStar[1] = c.third;
    qy::Audio::TakePlayed();
    uic().StartRoutine(uic().StarsShow(3));
    auto shown = [&] {
      int n = 0;
      for (auto& s : uic().stars) n += s->activeSelf();
      return n;
    };
    EXPECT_EQ(shown(), 1) << "the first star at once";
    // 29 frames fall just short of half a second. The 62 after them bring the total to 91, past
    // the third star's turn at one second.
    Step(29);
    EXPECT_EQ(shown(), 1) << "the next one waits half a second";
    Step(62);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(ClicksPlayed(), c.shown);
  }
}

TEST_F(Hud, SlidersFollowTheSoundSwitches) {
  for (auto [sound, music] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
    LoadScored();
    SoundController::soundActive = sound;
    SoundController::SetMusicActive(music);
    uic().UpdateSliders();
    EXPECT_EQ(uic().soundSlider->value, sound ? uic().soundSlider->maxValue : uic().soundSlider->minValue);
    EXPECT_EQ(uic().musicSlider->value, music ? uic().musicSlider->maxValue : uic().musicSlider->minValue);
  }
}

TEST_F(Hud, LoopWaitsOneIntervalMoreAfterTheStepReportsDone) {
  LoadScored();
  int calls = 0;
  // The step runs at once when the routine starts, then after each interval. It reports done on
  // its second call, yet the routine lives one interval longer. Each Step(31) is just over the 0.5
  // seconds.
  auto h = uic().StartRoutine(uic().Loop([&] { return ++calls == 2; }, 0.5f));
  EXPECT_EQ(calls, 1);
  Step(31);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(h.running());
  Step(31);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace game::test
