#include "tests/board/board_fixture.hpp"

namespace game::test {
namespace {

using GC = GameController;

class Falling : public BoardFixture {
 protected:
  // Clears the candies of these cells as a clearing would, then starts the refill.
  void ClearAndRefill(std::vector<std::pair<int, int>> cells) {
    for (auto [i, j] : cells) {
      GC::sweets(i, j).candyID = CandyType::nil;
      engine->Destroy(GC::sweets(i, j).cell);
    }
    gc().AddCandies();
  }
  void FallUntilStill(int max = 600) {
    for (int k = 0; k < max && !gc().canContinue; ++k) Step();
  }
};

TEST_F(Falling, UpperCandiesDropAndNewOnesEnterAboveTheTop) {
  Load({"R", "G", "B", "Y"});
  auto red = GC::sweets(0, 0).cell, green = GC::sweets(1, 0).cell;
  ClearAndRefill({{2, 0}, {3, 0}});
  // The grid settles at once: red and green two rows down, in their order.
  EXPECT_EQ(GC::sweets(2, 0).cell, red);
  EXPECT_EQ(GC::sweets(3, 0).cell, green);
  EXPECT_EQ(At(2, 0), CandyType::red);
  EXPECT_EQ(At(3, 0), CandyType::green);
  // New candies start one and two cells above the top row.
  const float top = gc().firstPosY, cell = gc().blockSize;
  EXPECT_NEAR(GC::sweets(1, 0).cell->position().y, top + cell, 1e-4);
  EXPECT_NEAR(GC::sweets(0, 0).cell->position().y, top + 2 * cell, 1e-4);
  EXPECT_FALSE(gc().canContinue);
  FallUntilStill();
  EXPECT_TRUE(gc().canContinue);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(GC::sweets(i, 0).cell->position().y, GC::blocks(i, 0)->position().y, 1e-4);
}

TEST_F(Falling, NothingPassesARockAndTheCellsBelowItStayEmpty) {
  Load({"R", "G", "#", "B", "Y"});
  ClearAndRefill({{3, 0}, {4, 0}});
  EXPECT_EQ(At(0, 0), CandyType::red);
  EXPECT_EQ(At(1, 0), CandyType::green);
  for (int i : {3, 4}) {
    EXPECT_EQ(At(i, 0), CandyType::nil);
    EXPECT_FALSE(GC::sweets(i, 0).cell);
  }
  FallUntilStill();
  EXPECT_EQ(At(3, 0), CandyType::nil);
}

TEST_F(Falling, ABlockerInTheTopRowStopsTheRefill) {
  for (const char* top : {"#", "C"}) {
    Load({top, "G", "B"});
    ClearAndRefill({{1, 0}, {2, 0}});
    EXPECT_EQ(At(1, 0), CandyType::nil) << top;
    EXPECT_EQ(At(2, 0), CandyType::nil) << top;
  }
}

TEST_F(Falling, CandiesFallThroughHoles) {
  Load({"R", ".", "B"});
  auto red = GC::sweets(0, 0).cell;
  ClearAndRefill({{2, 0}});
  // The hole holds a hidden candy like any cell: it moves down one, and red into the hole.
  EXPECT_EQ(GC::sweets(1, 0).cell, red);
  FallUntilStill();
  EXPECT_NEAR(red->position().y, GC::blocks(1, 0)->position().y, 1e-4);
  EXPECT_TRUE(GC::sweets(0, 0).cell);
}

// A code outside the table makes a cell that never holds a candy: candies pass it, the refill
// leaves it, at the top of its column and in the middle.
TEST_F(Falling, CellsOfAnUnknownCodeStayEmptyThroughRefills) {
  for (int unknown : {0, 1}) {
    SCOPED_TRACE(unknown);
    std::vector<std::string> rows = {"R", "G", "B", "Y"};
    rows[size_t(unknown)] = "?";
    Save::Level l = MakeLevel(rows);
    l.savedBlock[size_t(unknown)].z = 40;
    Load(l, rows);
    ASSERT_EQ(At(unknown, 0), CandyType::nil);
    for (int round = 0; round < 3; ++round) {
      ClearAndRefill({{3, 0}});
      FallUntilStill();
      EXPECT_EQ(At(unknown, 0), CandyType::nil) << round;
      EXPECT_FALSE(GC::sweets(unknown, 0).cell) << round;
      for (int i = 0; i < 4; ++i)
        if (i != unknown) {
          EXPECT_NE(At(i, 0), CandyType::nil) << i;
        }
    }
  }
}

TEST_F(Falling, LandingTimeFollowsTheFallingSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    Load({"R G B Y O", "G B Y O R", "B Y O R G", "Y O R G B", "O R G B Y"});
    ASSERT_NEAR(gc().blockSize, 0.7f, 1e-5);
    gc().fallingSpeed = speed;
    ClearAndRefill({{0, 0}});
    int frames = 0;
    while (!gc().canContinue && frames < 600) { Step(); ++frames; }
    // One cell of 0.7 at `speed` units per second, plus the frame that finds nothing moving.
    const double expected = 0.7 / speed * 60.0;
    EXPECT_NEAR(frames, expected + 1, 2.0) << "speed " << speed;
  }
}

TEST_F(Falling, LandingSquashesAndRestoresTheScale) {
  Load({"R", "G"});
  ClearAndRefill({{1, 0}});
  auto moved = GC::sweets(1, 0).cell;
  const float scale = moved->localScale().x;
  FallUntilStill();
  Step();
  EXPECT_LT(moved->localScale().y, scale);  // squashed on landing
  Step(20);
  EXPECT_FLOAT_EQ(moved->localScale().y, scale);
}

struct LoopCounter : qy::Behaviour<LoopCounter> {};

TEST(StartLoopFunc, RunsOncePerFrameEndUntilTrueAndEndsOnTheNextResumption) {
  qy::Engine e;
  auto host = e.CreateObject("host")->AddComponent<LoopCounter>();
  int calls = 0;
  auto h = host->StartRoutine(GameController::StartLoopFunc([&] { return ++calls >= 3; }));
  EXPECT_EQ(calls, 1);  // runs in the frame it starts
  e.Step(1.0 / 60);
  EXPECT_EQ(calls, 2);
  e.Step(1.0 / 60);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(h.done());
  e.Step(1.0 / 60);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(h.done());
}

TEST(StartLoopFunc, OverloadFailsTheLoopWithItsLine) {
  qy::Engine e;
  auto host = e.CreateObject("host")->AddComponent<LoopCounter>();
  qy::LogCapture log;
  int calls = 0;
  auto h = host->StartRoutine(GameController::StartLoopFunc([&] { ++calls; return false; }, 2147483643));
  e.Step(1.0 / 60);  // 2147483643 -> 2147483644: still fine
  EXPECT_FALSE(h.done());
  e.Step(1.0 / 60);  // the counter is at its limit now
  EXPECT_TRUE(h.done());
  EXPECT_TRUE(log.Contains("[Quimbly Editor] Loop overload", qy::LogLevel::error));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace game::test
