// Energy: the countdown, the count and its renewal, the catch-up for the time the game was
// closed, and the pause/quit stamp that the catch-up reads.
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "tests/data/progress_fixture.hpp"

using namespace game;
using namespace progress_test;

namespace {

constexpr double kDt = 1.0 / 60.0;

class EnergyTest : public ProgressTest {
 protected:
  // The save is loaded here because Stamp and the tests write straight into Save::saveData.
  // InitEnergy is left to each test, so a stamp can be set before the catch-up reads it.
  void SetUp() override {
    ProgressTest::SetUp();
    Save::InitSavedData();
  }
  // Runs the engine frame by frame, as countdowns advance with its steps. Adding 0.5 rounds to the
  // nearest frame, so a quotient just under a whole number does not lose one: 61.5 s is 3690
  // frames.
  void Seconds(double s) {
    for (int k = 0, n = int(s / kDt + 0.5); k < n; ++k) engine.Step(kDt);
  }
  // A stamp `ago` seconds before now (negative: in the future), as a close would have left it.
  void Stamp(int energy, int secondsLeft, double ago, int coins = 10000) {
    auto& s = *Save::saveData;
    s.energy = energy;
    s.timeToRenewEnergy = secondsLeft;
    s.coins_ = coins;
    s.closeTime = qy::DateTime::Now().AddSeconds(-ago);
  }
  qy::Engine engine;
};

}  // namespace

// [SECTION] The countdown

TEST_F(EnergyTest, ACountdownOfThreeTicksThreeTwoOneZeroAndEndsFourSecondsAfterItsStart) {
  // Zero is a tick of its own, lasting a full second. StartTimer(3) ticks 3, 2, 1, 0 at 0, 1, 2
  // and 3 s and raises TimerEnd at 4 s, so n seconds give n + 1 ticks. The 0.02 s tolerance is a
  // little more than one frame.
  auto timer = std::make_shared<Timer>();
  std::vector<std::pair<int, double>> ticks;
  std::vector<double> ends;
  timer->Tick.Add([&](int32_t left) { ticks.emplace_back(left, engine.time()); });
  timer->TimerEnd.Add([&] { ends.push_back(engine.time()); });
  EXPECT_FALSE(timer->IsRunning());
  timer->StartTimer(3);
  EXPECT_TRUE(timer->IsRunning());
  Seconds(6);
  ASSERT_EQ(ticks.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ticks[k].first, 3 - k);
    EXPECT_NEAR(ticks[k].second, k, 0.02);
  }
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0], 4.0, 0.02);
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(EnergyTest, BreakTimerStopsWithoutTimerEnd) {
  auto timer = std::make_shared<Timer>();
  int ends = 0, ticks = 0;
  timer->Tick.Add([&](int32_t) { ++ticks; });
  timer->TimerEnd.Add([&] { ++ends; });
  timer->StartTimer(5);
  // Ticks come at 0, 1 and 2 s, which makes the three counted below. The 6 s after the break run
  // past the moment, 6 s from the start, when TimerEnd would have come.
  Seconds(2);
  timer->BreakTimer();
  Seconds(6);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(EnergyTest, StartingAgainWhileRunningLeavesOneCountdown) {
  auto timer = std::make_shared<Timer>();
  std::vector<int> ticks;
  timer->Tick.Add([&](int32_t left) { ticks.push_back(left); });
  timer->StartTimer(5);
  Seconds(1);
  // The second start replaces the first: 5 and 4 come from the old countdown, then 2, 1, 0 from
  // the new one. Had the old one gone on, its 3 would appear among them.
  timer->StartTimer(2);
  Seconds(4);
  EXPECT_EQ(ticks, (std::vector<int>{5, 4, 2, 1, 0}));
}

TEST_F(EnergyTest, TheCountdownGoesOnAcrossSceneLoads) {
  engine.RegisterScene("Menu", [](qy::Engine&) {});
  engine.RegisterScene("Game", [](qy::Engine&) {});
  engine.LoadSceneNow("Menu");
  auto timer = std::make_shared<Timer>();
  int ends = 0;
  timer->TimerEnd.Add([&] { ++ends; });
  timer->StartTimer(2);
  Seconds(1);
  // The load falls 1 s into a countdown that ends 3 s after its start, so the end has to arrive in
  // the second scene.
  engine.LoadSceneNow("Game");
  Seconds(3);
  EXPECT_EQ(ends, 1);
}

// [SECTION] The count

TEST_F(EnergyTest, SpendingStartsOneCountdownAndASecondSpendDoesNotLengthenIt) {
  Save::InitEnergy();
  EXPECT_FALSE(Save::EnergyRenewal->IsRunning());
  Save::SetEnergyCount(Save::EnergyCount() - 1);
  EXPECT_EQ(Save::EnergyCount(), 4);
  EXPECT_TRUE(Save::EnergyRenewal->IsRunning());
  EXPECT_EQ(Save::EnergyRenewal->Interval(), 900);
  Seconds(10);
  Save::SetEnergyCount(Save::EnergyCount() - 1);
  EXPECT_EQ(Save::EnergyRenewal->Interval(), 890);
}

TEST_F(EnergyTest, SettingTheCountClampsAndRefusesNegatives) {
  Save::InitEnergy();
  struct Case { int set; int reads; bool error; };
  // The cases share one save and run in order, so -1 reads 0 because the case before it left 0.
  for (auto c : {Case{7, 5, false}, Case{5, 5, false}, Case{2, 2, false}, Case{0, 0, false}, Case{-1, 0, true}}) {
    qy::LogCapture log;
    Save::SetEnergyCount(c.set);
    EXPECT_EQ(Save::EnergyCount(), c.reads) << c.set;
    EXPECT_EQ(log.Contains("[Quimbly Editor] Energy set error", qy::LogLevel::error), c.error) << c.set;
  }
  // A negative value still starts a countdown when none runs.
  Save::EnergyRenewal->BreakTimer();
  // Set directly so that no countdown starts here; the one found below can then come only from the
  // refused -1. Starting from 3 also shows that a negative leaves the count as it was and does not
  // clamp it to 0.
  Save::saveData->energy = 3;
  Save::SetEnergyCount(-1);
  EXPECT_EQ(Save::EnergyCount(), 3);
  EXPECT_TRUE(Save::EnergyRenewal->IsRunning());
}

// With a delay of one minute the countdown starts at 60 and ends after 61 s. At 61.5 s the count
// is 4 and the next countdown is still within its first second, so it reads 60. At 122.5 s the
// second unit has filled the count to 5 and no further countdown starts.
TEST_F(EnergyTest, AUnitArrivesAtTheEndAndTheNextCountdownStartsUntilFull) {
  Save::configuration()->delayEnergy = 1;
  Save::InitEnergy();
  int renewed = 0;
  Save::energyRenewed.Add([&] { ++renewed; });
  Save::SetEnergyCount(3);
  Seconds(61.5);
  EXPECT_EQ(Save::EnergyCount(), 4);
  EXPECT_TRUE(Save::EnergyRenewal->IsRunning());
  EXPECT_EQ(Save::EnergyRenewal->Interval(), 60);
  Seconds(61);
  EXPECT_EQ(Save::EnergyCount(), 5);
  EXPECT_FALSE(Save::EnergyRenewal->IsRunning());
  EXPECT_EQ(renewed, 2);
}

TEST_F(EnergyTest, ARefillDuringACountdownGetsNoExtraUnit) {
  Save::configuration()->delayEnergy = 1;
  Save::InitEnergy();
  Save::SetEnergyCount(4);
  Seconds(10);
  Save::SetEnergyCount(5);  // the shop's refill
  // That makes 70 s in all, past the 61 s at which the countdown begun at 4 would end, so a late
  // unit or a restarted countdown would show.
  Seconds(60);
  EXPECT_EQ(Save::EnergyCount(), 5);
  EXPECT_FALSE(Save::EnergyRenewal->IsRunning());
}

// [SECTION] The catch-up at start

TEST_F(EnergyTest, CatchUpForTheTimeTheGameWasClosed) {
  struct Case {
    const char* what;
    int energy, secondsLeft, delayEnergy;
    double ago;
    int coins;
    int energyAfter;
    int countdown;  // -1: none running
    int coinsAfter;
  };
  // The seconds left are used up first, then whole delays. For 1300 s, 300 bring the first unit,
  // 900 the second, and the other 100 leave 800 of the next countdown. With delayEnergy 0 a unit
  // takes 60 s: 150 s is 30 + 60 + 60, three units. A clock set back empties the energy and takes
  // 2000 coins, stopping at 0. The extra 0.2 s keeps the elapsed time off a whole-second edge.
  const Case cases[] = {
      {"same second", 2, 300, 15, 0.2, 10000, 2, 900, 10000},
      {"200 s", 2, 300, 15, 200.2, 10000, 2, 100, 10000},
      {"exactly the seconds left", 2, 300, 15, 300.2, 10000, 3, 900, 10000},
      {"1300 s", 2, 300, 15, 1300.2, 10000, 4, 800, 10000},
      {"two hours", 0, 300, 15, 7200.2, 10000, 5, -1, 10000},
      {"clock set back", 3, 300, 15, -100, 2500, 0, 900, 500},
      {"clock set back, few coins", 3, 300, 15, -100, 1500, 0, 900, 0},
      {"no countdown was pending", 5, -1, 15, 7200, 10000, 5, -1, 10000},
      {"-1 stamp below full", 2, -1, 15, 7200, 10000, 2, 900, 10000},
      {"delayEnergy 0", 1, 30, 0, 150.2, 10000, 4, 60, 10000},
  };
  for (auto& c : cases) {
    // The catch-up runs once per process, so without this only the first case would be caught up.
    // The game data and the save are then built anew for the case.
    FreshProcess();
    Save::gameData = GameDataOf({1});
    Save::configuration()->delayEnergy = c.delayEnergy;
    Save::saveData = std::make_shared<Save::GameSave>();
    Stamp(c.energy, c.secondsLeft, c.ago, c.coins);
    qy::LogCapture log;
    Save::InitEnergy();
    EXPECT_EQ(Save::EnergyCount(), c.energyAfter) << c.what;
    EXPECT_EQ(Save::EnergyRenewal->IsRunning(), c.countdown >= 0) << c.what;
    if (c.countdown >= 0) {
      EXPECT_EQ(Save::EnergyRenewal->Interval(), c.countdown) << c.what;
    }
    EXPECT_EQ(Save::saveData->Coins(), c.coinsAfter) << c.what;
    EXPECT_EQ(log.Contains("[Quimbly Editor] Time travel incident", qy::LogLevel::info), c.ago < 0) << c.what;
    Save::EnergyRenewal->BreakTimer();
  }
}

TEST_F(EnergyTest, CatchUpComparesInstantsNotWallClockReadings) {
  // Closed 200 s ago in a zone three hours west: the wall clock then read 3 h 200 s earlier.
  auto& s = *Save::saveData;
  s.energy = 2;
  s.timeToRenewEnergy = 300;
  qy::DateTime then = qy::DateTime::Now().AddSeconds(-200.2);
  then.offsetMinutes -= 180;
  // The round trip through ISO text brings the offset in the way a save file would. By wall clock
  // the gap would be 11000 s, enough to fill the energy to 5; by instants it is 200 s, so the
  // count stays 2 with 100 s left.
  s.closeTime = *qy::DateTime::ParseIso(then.ToIso());
  Save::InitEnergy();
  EXPECT_EQ(Save::EnergyCount(), 2);
  EXPECT_EQ(Save::EnergyRenewal->Interval(), 100);
}

TEST_F(EnergyTest, CatchUpRunsOncePerProcess) {
  Stamp(2, 300, 200.2);
  Save::InitEnergy();
  Save::EnergyRenewal->BreakTimer();
  // A second catch-up would turn this stamp into full energy, as two hours do in the table above.
  // The count staying 0 with no countdown shows that the later InitEnergy leaves the stamp alone.
  Stamp(0, 300, 7200);
  Save::InitEnergy();
  EXPECT_EQ(Save::EnergyCount(), 0);
  EXPECT_FALSE(Save::EnergyRenewal->IsRunning());
}

// [SECTION] The stamp

TEST_F(EnergyTest, ThePauseStampCarriesTheSecondsLeftOrMinusOneAtFullEnergy) {
  Save::InitEnergy();
  Save::GameQuitOrPause();
  EXPECT_EQ(Save::saveData->timeToRenewEnergy, -1);
  Save::SetEnergyCount(3);
  Seconds(5);
  Save::GameQuitOrPause();
  EXPECT_EQ(Save::saveData->timeToRenewEnergy, 895);
  EXPECT_LT(std::abs(qy::DateTime::SecondsBetween(Save::saveData->closeTime, qy::DateTime::Now())), 2.0);
  // Reads the file back to show that the pause writes the stamp to disk and not just to memory,
  // and that the close time survives the text form unchanged.
  auto written = Save::ReadSaveText(FileText());
  EXPECT_EQ(written->timeToRenewEnergy, 895);
  EXPECT_EQ(written->energy, 3);
  EXPECT_EQ(written->closeTime, Save::saveData->closeTime);
}

TEST_F(EnergyTest, AStampReadBackByTheNextProcessContinuesTheCountdown) {
  Save::InitEnergy();
  Save::SetEnergyCount(3);
  Seconds(100);
  Save::GameQuitOrPause();  // 800 s left
  // The next process, 300 s later.
  FreshProcess();
  Save::gameData = GameDataOf({1, 2, 3});
  auto text = FileText();
  auto save = Save::ReadSaveText(text);
  // The stamp in the file is moved back instead of waiting: 800 s were left and 300 have passed,
  // so 500 remain. InitSavedData must come before InitEnergy, because the catch-up works on the
  // save that was loaded.
  save->closeTime = save->closeTime.AddSeconds(-300.2);
  WriteSave(Save::SaveText(*save));
  Save::InitSavedData();
  Save::InitEnergy();
  EXPECT_EQ(Save::EnergyCount(), 3);
  EXPECT_EQ(Save::EnergyRenewal->Interval(), 500);
}
