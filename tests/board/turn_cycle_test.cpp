// The end of a move and of a level, on a real "Game" scene: win before out-of-moves, the bonus
// count-down, the coins, the pop-ups, the result in the progress, and the stamp on pause.
#include "board/turn_cycle.hpp"
#include "data/progress.hpp"
#include "platform/files.hpp"
#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

TEST(WinReward, ByTheSavedStarsAndTheThirdStarOfThisPlay) {
  Save::Level l;
  l.lvlComplete = 10;
  l.lvlSuperComplete = 30;
  l.lvlCompleteAgain = 5;
  struct Row {
    int saved;
    bool third;
    int coins;
  };
  const Row rows[] = {
      {0, false, 10}, {0, true, 30},                 // first win
      {1, true, 30},  {2, true, 30},                 // the third star reached for the first time
      {1, false, 5},  {2, false, 5},                 // a replay without it
      {3, false, 5},  {3, true, 5},  {4, true, 5},   // a three-star level
  };
  for (auto& r : rows) EXPECT_EQ(board::WinReward(l, r.saved, r.third), r.coins) << r.saved << " " << r.third;
}

class TurnCycle : public BoardFixture {
 protected:
  // No line; the last row holds a move, so the end of a move never shuffles.
  const std::vector<std::string> kBoard{"R G B Y", "G B Y R", "B Y R G", "Y R G B", "O O P O"};

  void SetUp() override {
    BoardFixture::SetUp();
    Save::gameData = Save::GameData::SetDefualt();
    for (int n : {1, 2}) {
      auto l = std::make_shared<Save::Level>();
      l->levelNum = n;
      Save::gameData->levels.push_back(l);
    }
    Save::InitSavedData();
    ASSERT_TRUE(Save::saveData);
  }
  void TearDown() override {
    BoardFixture::TearDown();
    Save::saveData.reset();
    Save::currentSavePath.clear();
    Save::gameData.reset();
  }

  Save::Level Level() {
    Save::Level l = MakeLevel(kBoard);
    l.goalReward = 50;
    l.lvlComplete = 40;
    l.lvlSuperComplete = 90;
    l.lvlCompleteAgain = 15;
    return l;
  }
  // The level loaded, the opening greeting gone, so a pop-up has the screen to itself.
  void LoadQuiet(const Save::Level& l) {
    Load(l, kBoard);
    Step(330);
    ASSERT_TRUE(gc().IsAtRest());
  }
  // The end of a move, as the scan reaches it: touch is off since the swap.
  void EndMove() {
    gc().canTouch = false;
    gc().OnCandyProcessesEnded(false, true);
  }
  void MeetEveryGoal() {
    for (auto& [key, goal] : GC::gameInfo->targetInfo.entries()) goal.targetCount = 0;
  }
  std::string PanelText(ShowUI which, int n) {
    auto rect = gc().ui()->CheckUI(which);
    auto label = rect->objectRef()->FindDescendant("#AlertTxt" + std::to_string(n));
    return label ? label->GetComponent<qy::Text>()->text : "<no label>";
  }
  bool PanelUp(ShowUI which) { return std::abs(gc().ui()->CheckUI(which)->LocalPosition().y) < 1e-3f; }
  const Save::SaveSlot& Slot(int n) { return *Save::FindByNumber(n); }
};

TEST_F(TurnCycle, WonWithFourMovesLeftCountsThemIntoBonusPoints) {
  LoadQuiet(Level());
  auto* u = gc().ui<UIController>();
  GC::gameInfo->currentMoves = 4;
  GC::gameInfo->currentScore = 150;
  u->SetScore(150);  // past the first star (100), short of the second (200)
  MeetEveryGoal();
  const int coins = Save::saveData->Coins();
  qy::LogCapture log;
  qy::Audio::TakePlayed();

  EndMove();
  // The coins go by this moment's stars: no third star yet, saved stars 0.
  EXPECT_EQ(Save::saveData->Coins(), coins + 40);
  EXPECT_TRUE(log.Contains("Interstitial moment: afterWin", qy::LogLevel::info));
  EXPECT_FALSE(gc().canTouch);

  // One step at once, then one every 0.3 s: 50 points, one move off the label, one pop.
  std::vector<int> stepFrames{0};
  std::vector<int> scores{GC::gameInfo->currentScore};
  std::string shown = u->movesTxt->text;
  EXPECT_EQ(shown, "3");
  for (int f = 1; f <= 120 && !GC::gameInfo->isLevelWin; ++f) {
    Step();
    if (u->movesTxt->text != shown) {
      shown = u->movesTxt->text;
      stepFrames.push_back(f);
      scores.push_back(GC::gameInfo->currentScore);
    }
  }
  EXPECT_EQ(scores, (std::vector<int>{200, 250, 300, 350}));
  ASSERT_EQ(stepFrames.size(), 4u);
  for (size_t k = 1; k < stepFrames.size(); ++k) EXPECT_NEAR(stepFrames[k] - stepFrames[k - 1], 18, 1);
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "clickOpen"), 4);  // pop sounds as clickOpen
  EXPECT_EQ(GC::gameInfo->currentMoves, 0);

  // Then the win pop-up with the final score, and the result in the progress.
  EXPECT_TRUE(GC::gameInfo->isLevelWin);
  EXPECT_TRUE(GC::gameInfo->hasStar[1]);
  EXPECT_EQ(PanelText(ShowUI::gameWin, 1), "You win!");
  EXPECT_EQ(PanelText(ShowUI::gameWin, 2), "Your score: 350");
  EXPECT_EQ(Slot(1).status, Save::LevelStatus::completed);
  EXPECT_EQ(Slot(1).score, 350);
  EXPECT_EQ(Slot(1).stars, 3);
  EXPECT_EQ(Slot(2).status, Save::LevelStatus::enabled);
  EXPECT_NE(qy::Files::ReadAllText(qy::Files::Join(dir, "save.qy")).value_or("").find("\"score\":350"), std::string::npos);
  EXPECT_LT(Settle(), 3600);
  EXPECT_TRUE(PanelUp(ShowUI::gameWin));
  EXPECT_FALSE(PanelUp(ShowUI::gameLose));
  EXPECT_EQ(log.Count("Interstitial moment"), 1u);
}

TEST_F(TurnCycle, TheWinPaysByTheRewardTable) {
  struct Case {
    int savedStars;
    bool thirdStar;
    int coins;
  };
  const Case cases[] = {{0, false, 40}, {0, true, 90}, {2, true, 90}, {3, true, 15}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedStars) + (c.thirdStar ? " with" : " without") + " the third star");
    Save::saveData->levels[0]->stars = c.savedStars;
    Save::saveData->SetCoins(1000);
    LoadQuiet(Level());
    if (c.thirdStar) gc().ui()->SetScore(250);
    MeetEveryGoal();
    GC::gameInfo->currentMoves = 0;
    EndMove();
    EXPECT_EQ(Save::saveData->Coins(), 1000 + c.coins);
  }
}

TEST_F(TurnCycle, TheLastMoveMeetingEveryGoalWinsAndShowsNoLosePopup) {
  LoadQuiet(Level());
  qy::LogCapture log;
  MeetEveryGoal();
  GC::gameInfo->currentMoves = 0;
  EndMove();
  // No moves to count down: the pop-up is on its way at once.
  EXPECT_TRUE(GC::gameInfo->isLevelWin);
  EXPECT_FALSE(GC::gameInfo->isLevelLose);
  EXPECT_EQ(PanelText(ShowUI::gameWin, 1), "You win!");
  Settle();
  EXPECT_TRUE(PanelUp(ShowUI::gameWin));
  EXPECT_FALSE(PanelUp(ShowUI::gameLose));
  EXPECT_EQ(log.Count("Interstitial moment: afterLose"), 0u);
  // Won is final: another end of a move raises nothing more.
  EndMove();
  EXPECT_EQ(log.Count("Interstitial moment"), 1u);
}

TEST_F(TurnCycle, OutOfMovesGivesTouchBackThenTheLosePopupOnce) {
  LoadQuiet(Level());
  bool touchAtLoss = false;
  int losses = 0;
  auto id = GC::onGameOver.Add([&](const std::string& arg) {
    EXPECT_EQ(arg, "Out of moves");
    touchAtLoss = gc().canTouch;
    ++losses;
  });
  qy::LogCapture log;
  GC::gameInfo->currentScore = 70;
  GC::gameInfo->currentMoves = 0;
  EndMove();
  GC::onGameOver.Remove(id);
  // Signalled twice (once more by the cookie step's second run), shown once.
  EXPECT_EQ(losses, 2);
  EXPECT_TRUE(touchAtLoss);
  EXPECT_TRUE(GC::gameInfo->isLevelLose);
  EXPECT_EQ(log.Count("Interstitial moment: afterLose"), 1u);
  EXPECT_EQ(PanelText(ShowUI::gameLose, 1), "Out of moves!");
  EXPECT_EQ(PanelText(ShowUI::gameLose, 2), "Your score: 70");
  Step(120);
  EXPECT_TRUE(PanelUp(ShowUI::gameLose));
  // Nothing is written to the progress.
  EXPECT_EQ(Slot(1).status, Save::LevelStatus::enabled);
  EXPECT_EQ(Slot(1).score, 0);
}

TEST_F(TurnCycle, AnEndedLevelTakesNoMoreSwaps) {
  LoadQuiet(Level());
  GC::gameInfo->currentMoves = 0;
  EndMove();
  ASSERT_TRUE(GC::gameInfo->isLevelLose);
  ASSERT_TRUE(gc().canTouch);
  qy::Audio::TakePlayed();
  // O O P O: the swap that would clear a line.
  gc().ChangeCandiesPositions(true, GC::sweets(4, 3), GC::Direction::left);
  Step(120);
  EXPECT_EQ(At(4, 2), CandyType::purple);
  EXPECT_EQ(GC::gameInfo->currentMoves, 0);
  EXPECT_EQ(GC::gameInfo->currentScore, 0);
  auto played = qy::Audio::TakePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "swipe"), 0);
}

TEST_F(TurnCycle, BonusPointsPastTheTargetScoreLeaveTheBarAndStarsAlone) {
  Save::Level l = Level();
  l.maxScore = 1000;
  l.starScore = {100, 1010, 2000};
  LoadQuiet(l);
  auto* u = gc().ui<UIController>();
  GC::gameInfo->currentScore = 980;
  u->SetScore(980);
  const float bar = u->curTargetPer;
  GC::gameInfo->currentMoves = 2;
  MeetEveryGoal();
  EndMove();
  Step(60);
  ASSERT_TRUE(GC::gameInfo->isLevelWin);
  EXPECT_EQ(GC::gameInfo->currentScore, 1080);
  EXPECT_FLOAT_EQ(u->curTargetPer, bar);
  EXPECT_FALSE(GC::gameInfo->hasStar[1]);  // 1080 is past 1010, but the bar no longer follows
  EXPECT_EQ(PanelText(ShowUI::gameWin, 2), "Your score: 1080");
  EXPECT_EQ(Slot(1).score, 1080);
  EXPECT_EQ(Slot(1).stars, 2);
}

TEST_F(TurnCycle, PausingWritesTheProgressAndResumingWritesNothing) {
  LoadQuiet(Level());
  const std::string path = qy::Files::Join(dir, "save.qy");
  std::filesystem::remove(path);
  engine->NotifyPause(false);
  EXPECT_FALSE(std::filesystem::exists(path));
  engine->NotifyPause(true);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
  engine->NotifyQuit();
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace game::test
