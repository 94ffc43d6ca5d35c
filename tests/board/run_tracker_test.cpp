// Run tracking along one line and the reach of a cleared run, without a scene.
#include <gtest/gtest.h>

#include "board/detection.hpp"
#include "data/board_text.hpp"

namespace game::test {
namespace {

using CandyType = Save::CandyType;
using Stretch = std::pair<int, int>;

// A line cell from its board-text token, as the scan sees the cell the board builds.
board::LineCell CellOf(const std::string& token) {
  const BoardText::Cell c = BoardText::ParseToken(token);
  board::LineCell out;
  out.colour = c.colour.value_or(CandyType::red);
  if (token == "." || token == "C") out.gap = true;  // a hole; a cookie holds no candy yet
  if (token == "C") out.colour = CandyType::nil;
  if (token == "#" || token == "L") {
    out.colour = CandyType::empty;
    out.noCandy = true;
  }
  return out;
}

// Every stretch one pass over the line clears; nothing refills, so a new run begins on the
// cell as it was.
std::vector<Stretch> Clears(board::RunTracker& run, const std::string& line) {
  std::vector<std::string> tokens;
  for (size_t p = 0; p < line.size();) {
    size_t e = line.find(' ', p);
    if (e == std::string::npos) e = line.size();
    if (e > p) tokens.push_back(line.substr(p, e - p));
    p = e + 1;
  }
  std::vector<Stretch> out;
  run.NewLine();
  for (int j = 0; j < int(tokens.size()); ++j) {
    const auto cell = CellOf(tokens[size_t(j)]);
    auto step = run.Next(j, cell, j == int(tokens.size()) - 1);
    if (step.clear) out.push_back(*step.clear);
    if (step.beginHere) run.Begin(j, cell);
  }
  return out;
}

TEST(RunTracker, ClearsEveryRunOfThreeOrMore) {
  struct Case {
    const char* line;
    std::vector<Stretch> clears;
  };
  const Case cases[] = {
      {"R R R G", {{0, 2}}},
      {"G R R R", {{1, 3}}},                 // a run reaching the end is cleared at its last cell
      {"R R R R R G", {{0, 4}}},
      {"R R R G G G", {{0, 2}, {3, 5}}},
      {"R R G G", {}},
      {"R R . R R", {}},                     // a hole ends the run
      {"R R R . G", {{0, 2}}},
      {"R R # R R", {}},
      {"R R L R R", {}},
      {"R R C R R", {}},
      {"R G R G R", {}},
      {"R R M R", {{0, 2}}},                 // the last red begins the next run
      {"R M R", {{0, 2}}},
      {"M M M", {{0, 2}}},
      {"G M R R", {{1, 3}}},                 // the multi candy joins the run after it
      {"R R M G G", {{0, 2}}},
      {"# M M M", {{1, 3}}},                 // a run never begins on a rock
      {"L M M M", {{1, 3}}},
      {"M # M M", {}},                       // a rock after multis ends their run: it is no colour
      {"R M # M M", {}},
      {"M L M M", {}},
      {"M M # M M M", {{3, 5}}},
      {"I:B I:B B", {{0, 2}}},               // ice does not stop a run
  };
  for (auto& c : cases) {
    board::RunTracker run;
    EXPECT_EQ(Clears(run, c.line), c.clears) << c.line;
  }
}

TEST(RunTracker, AMultiRunOpeningALineTakesTheColourOfTheLineBefore) {
  struct Case {
    const char* before;
    const char* line;
    std::vector<Stretch> clears;
  };
  const Case cases[] = {
      {"G B R", "M M R", {{0, 2}}},
      {"R B G", "M M R", {}},
  };
  for (auto& c : cases) {
    board::RunTracker run;
    Clears(run, c.before);
    EXPECT_EQ(Clears(run, c.line), c.clears) << c.before << " / " << c.line;
  }
}

TEST(RunTracker, ANewRunReadsTheCellAfresh) {
  // After the clearing the refill put a green where the blue was: the new run is green.
  board::RunTracker run;
  run.NewLine();
  for (int j = 0; j < 3; ++j)
    if (run.Next(j, CellOf("R"), false).beginHere) run.Begin(j, CellOf("R"));
  auto step = run.Next(3, CellOf("B"), false);
  ASSERT_TRUE(step.clear);
  EXPECT_TRUE(step.beginHere);
  run.Begin(3, CellOf("G"));
  EXPECT_EQ(run.colour(), CandyType::green);
  EXPECT_EQ(run.count(), 1);
  EXPECT_EQ(run.from(), 3);
}

TEST(BlockerReach, BesideARunMeansOrthogonallyNextToOneOfItsCells) {
  struct Case {
    int r, c;
    bool beside;
  };
  // A horizontal run on row 2, columns 1..3.
  const Case cases[] = {
      {1, 1, true}, {1, 3, true}, {3, 2, true}, {2, 0, true}, {2, 4, true}, {2, 2, true},
      {1, 0, false}, {3, 4, false}, {0, 2, false}, {2, 5, false}, {4, 2, false},
  };
  for (auto& k : cases) {
    EXPECT_EQ(board::BesideRun(false, 2, 1, 3, k.r, k.c), k.beside) << "row " << k.r << ", column " << k.c;
    // The same run standing in column 2, rows 1..3.
    EXPECT_EQ(board::BesideRun(true, 2, 1, 3, k.c, k.r), k.beside) << "row " << k.c << ", column " << k.r;
  }
}

}  // namespace
}  // namespace game::test
