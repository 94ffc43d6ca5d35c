// What a level's bad input turns into before its board is built, and the packaged levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "data/cell_kinds.hpp"
#include "data/board_text.hpp"
#include "data/save.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

using namespace game;
using Level = Save::Level;

namespace {

// A level from a text board (data/board_text.hpp).
Level Board(int32_t num, const std::vector<std::string>& rows) {
  // The values set here are ones ValidateLevel accepts, so a test that spoils one field sees lines
  // about that field alone.
  Level l;
  l.levelNum = num;
  l.goals = 20;
  l.maxScore = 1000;
  l.levelColors = {"#FFEEDD", "#DDEEFF"};
  l.starScore = {300, 600, 900};
  // FillLevel derives the field size and the cell list from the rows. Changing fieldWidth or
  // fieldHeight afterwards leaves the listed cells as they were.
  BoardText::FillLevel(rows, l);
  return l;
}

// The packaged file is found through the folders; the user folder is a scratch one.
std::string UserDir() { return (std::filesystem::temp_directory_path() / "qy-level-check-user").string(); }

}  // namespace

TEST(LevelCheck, ACleanLevelHasNoLines) {
  // Seven symbols besides the plain ? share this board, so a kind that ValidateLevel did not know
  // would show up here as a line.
  Level l = Board(1, {"? ? R", "0 . L", "I # C"});
  EXPECT_TRUE(Save::ValidateLevel(l).empty());
  EXPECT_TRUE(Save::IsPlayable(l));
}

TEST(LevelCheck, EachProblemGivesOneLineAndItsOutcome) {
  struct Case {
    const char* name;
    std::function<void(Level&)> spoil;
    std::vector<std::string> fragments;  // one per expected line, in order
    // In the table a level is refused for its size alone; each other fault has a fallback and
    // stays playable.
    bool playable;
  };
  // Sizes are tried on both sides of the limits: 0, -3 and 65 are refused, 64 passes. A bad size
  // also keeps the cells from being reported: width 0 gives one line although all nine cells then
  // lie outside. Width 13 leaves 30 of 39 places unlisted and still gives no line.
  const Case cases[] = {
      {"width 0", [](Level& l) { l.fieldWidth = 0; }, {"Level 7: fieldWidth 0 is outside 1..64; the level can't be played"}, false},
      {"negative height", [](Level& l) { l.fieldHeight = -3; }, {"Level 7: fieldHeight -3 is outside 1..64"}, false},
      {"width 65", [](Level& l) { l.fieldWidth = 65; }, {"fieldWidth 65 is outside 1..64"}, false},
      {"a board to fill memory", [](Level& l) { l.fieldWidth = l.fieldHeight = 2000000000; },
       {"fieldWidth 2000000000 is outside 1..64", "fieldHeight 2000000000 is outside 1..64"}, false},
      {"both sizes", [](Level& l) { l.fieldWidth = 0; l.fieldHeight = 400; }, {"fieldWidth 0", "fieldHeight 400"}, false},
      // Wider than the packaged boards is a real level: the cells shrink to fit.
      {"width 13", [](Level& l) { l.fieldWidth = 13; }, {}, true},
      {"height 64", [](Level& l) { l.fieldHeight = 64; }, {}, true},
      {"one colour", [](Level& l) { l.levelColors = {"#FFFFFF"}; },
       {"Level 7: levelColors has 1 entries, two are needed; the default colours are used"}, true},
      {"no colours", [](Level& l) { l.levelColors.clear(); }, {"levelColors has 0 entries"}, true},
      {"bad colour", [](Level& l) { l.levelColors[1] = "#12345"; },
       {"Level 7: levelColors[1] \"#12345\" is not a colour; the default colours are used"}, true},
      {"name that is no colour", [](Level& l) { l.levelColors[0] = "candyfloss"; }, {"levelColors[0] \"candyfloss\""}, true},
      {"cell below the board", [](Level& l) { l.savedBlock.push_back({3, 0, 3}); },
       {"Level 7: savedBlock cell (x 3, y 0) lies outside the 3-row, 3-column board and is ignored"}, true},
      {"cell left of the board", [](Level& l) { l.savedBlock.push_back({0, -1, 3}); }, {"cell (x 0, y -1) lies outside"}, true},
      {"cell listed twice", [](Level& l) { l.savedBlock.push_back({1, 1, 5}); },
       {"Level 7: cell (x 1, y 1) is listed more than once; the first entry is used"}, true},
      {"unknown code", [](Level& l) { l.savedBlock[4].z = 17; },
       {"Level 7: cell (x 1, y 1) has code 17, which is no cell kind; it becomes a playing cell without candy"}, true},
      {"goal on locked cells", [](Level& l) { l.target = {0, 0, 0, 0, 0, 0, 4}; },
       {"Level 7: target[6] = 4 is a goal on cell modifications, which play never clears; it is ignored"}, true},
      {"goal past every kind", [](Level& l) { l.target = {1, 0, 0, 0, 0, 0, 0, 0, 2}; }, {"target[8] = 2"}, true},
      {"one star threshold", [](Level& l) { l.starScore = {100}; },
       {"Level 7: starScore has 1 entries, two are needed; a missing threshold counts as 0"}, true},
      {"no moves", [](Level& l) { l.goals = 0; }, {"Level 7: goals (the move limit) is 0"}, true},
  };
  for (auto& c : cases) {
    // Built anew for each case, so no spoiling carries over. The 7 is the number in the expected
    // "Level 7:" texts, and savedBlock[4] is the middle cell, (1, 1).
    Level l = Board(7, {"? ? ?", "? ? ?", "? ? ?"});
    c.spoil(l);
    auto lines = Save::ValidateLevel(l);
    // A mismatch has to end the test here, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), c.fragments.size()) << c.name << ": " << (lines.empty() ? "" : lines[0]);
    for (size_t k = 0; k < lines.size(); ++k)
      EXPECT_NE(lines[k].find(c.fragments[k]), std::string::npos) << c.name << ": " << lines[k];
    EXPECT_EQ(Save::IsPlayable(l), c.playable) << c.name;
  }
}

TEST(LevelCheck, AnUnlistedCellIsLegalAndIsNoCell) {
  Level l = Board(2, {"? _ ?", "_ _ _", "? ? B"});
  EXPECT_TRUE(Save::ValidateLevel(l).empty());
  auto grid = Save::CellGrid(l);
  // The grid runs row by row, index y * 3 + x, so the B in the last corner lands at 2 * 3 + 2 = 8.
  // Each _ reads as kNoCell.
  EXPECT_EQ(grid, (std::vector<int32_t>{3, Save::kNoCell, 3, Save::kNoCell, Save::kNoCell, Save::kNoCell, 3, 3, 9}));
}

TEST(LevelCheck, CellGridIgnoresOutsideCellsKeepsTheFirstOfTwinsAndMarksUnknownCodes) {
  Level l = Board(3, {"? ?", "? ?"});
  l.savedBlock.push_back({5, 5, 7});    // outside
  l.savedBlock.push_back({0, 1, 12});   // twin of (0, 1): the first, code 3, stays
  // The additions went to the end of the list, so index 3 is still the fourth cell of the 2 by 2
  // board.
  l.savedBlock[3].z = -1;               // (1, 1): no cell kind, yet a listed cell
  auto grid = Save::CellGrid(l);
  // With two columns, (0, 1) is index 1 * 2 + 0 = 2 and keeps 3 instead of 12. Code -1 reads as
  // kOtherCell, which stays distinct from a place where no cell is listed.
  EXPECT_EQ(grid, (std::vector<int32_t>{3, 3, 3, Save::kOtherCell}));
}

TEST(LevelCheck, ARefusedLevelBuildsNoGrid) {
  Level l = Board(4, {"? ?", "? ?"});
  l.fieldWidth = 0;
  // An empty grid is the sign of a refused size; an accepted board has one entry per place even
  // where no cell is listed.
  EXPECT_TRUE(Save::CellGrid(l).empty());
  l.fieldWidth = 100000;  // would be a huge allocation if it were built
  EXPECT_TRUE(Save::CellGrid(l).empty());
}

TEST(LevelCheck, CheckerColoursFallBackAsAPair) {
  Level l = Board(5, {"?"});
  // The second colour carries an alpha pair: 80 in hex is the 128 expected below.
  l.levelColors = {"#FF0000", "#0000FF80"};
  auto ok = Save::CheckerColors(l);
  EXPECT_EQ(ok[0], qy::Color::FromBytes(255, 0, 0));
  EXPECT_EQ(ok[1], qy::Color::FromBytes(0, 0, 255, 128));

  // The fallback is computed with the same parser, and both constants have to be valid colours for
  // the dereference to hold.
  auto defaults = std::array<qy::Color, 2>{*qy::ParseHtmlColor(Save::kDefaultLevelColors[0]),
                                           *qy::ParseHtmlColor(Save::kDefaultLevelColors[1])};
  EXPECT_NE(defaults[0], defaults[1]);  // the board still alternates
  for (auto colours : {std::vector<std::string>{"#FF0000", "nope"}, std::vector<std::string>{"#FF0000"},
                       std::vector<std::string>{}}) {
    l.levelColors = colours;
    // A good first colour is dropped together with a bad or missing second one; it is not paired
    // with a default.
    EXPECT_EQ(Save::CheckerColors(l), defaults);
  }
}

TEST(LevelCheck, GoalsAreTheColourEntriesAboveZero) {
  Level l = Board(6, {"?"});
  // The index is the candy type: entry 1 gives green 12, entry 4 gives orange 5, and the result
  // keeps index order.
  l.target = {0, 12, 0, 0, 5};
  auto goals = Save::ColourGoals(l);
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[0], (std::pair{Save::CandyType::green, 12}));
  EXPECT_EQ(goals[1], (std::pair{Save::CandyType::orange, 5}));
  // Entry 0 is negative and entry 6 is a goal on cell modifications, not a colour, so purple at
  // index 5 is all that is left.
  l.target = {-3, 0, 0, 0, 0, 2, 9};
  goals = Save::ColourGoals(l);
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0].first, Save::CandyType::purple);
}

TEST(LevelCheck, MissingStarThresholdsReadAsZero) {
  Level l = Board(6, {"?"});
  l.starScore = {250};
  EXPECT_EQ(Save::StarThreshold(l, 0), 250);
  EXPECT_EQ(Save::StarThreshold(l, 1), 0);
  EXPECT_EQ(Save::StarThreshold(l, 2), 0);
}

// [SECTION] The packaged game data

TEST(PackagedGameData, LoadsCleanWithEveryCellCodeAndSensibleLevels) {
  qy::Folders::Configure(UserDir(), "", "");
  const std::string path = Save::GameDataFilePath();
  // The capture has to exist before the load, or the load's lines would be missed.
  qy::LogCapture log;
  std::string error;
  auto g = Save::LoadGameDataFile(path, &error);
  ASSERT_NE(g, nullptr) << error;
  // Lines of other levels are let through; an error line fails the test even when the load
  // returned data.
  for (auto& line : log.lines()) EXPECT_NE(line.level, qy::LogLevel::error) << line.text;

  ASSERT_GE(g->levels.size(), 8u);
  EXPECT_EQ(g->levelCount, static_cast<int32_t>(g->levels.size()));
  std::set<int32_t> codes, sizes;
  bool shortForm = false, longForm = false;
  // Starting from 0 makes the loop demand that the first level is number 1.
  int32_t previous = 0;
  for (auto& level : g->levels) {
    const Level& l = *level;
    SCOPED_TRACE("level " + std::to_string(l.levelNum));
    EXPECT_EQ(l.levelNum, previous + 1);  // numbered 1, 2, 3, ... without gaps
    previous = l.levelNum;
    EXPECT_TRUE(Save::ValidateLevel(l).empty());
    EXPECT_GE(l.fieldWidth, 7);
    EXPECT_LE(l.fieldWidth, 9);
    EXPECT_GE(l.fieldHeight, 7);
    EXPECT_LE(l.fieldHeight, 9);
    // Width and height are packed into one number, which stays unambiguous while both are single
    // digits: 7 by 9 is 79, 9 by 7 is 97.
    sizes.insert(l.fieldWidth * 10 + l.fieldHeight);
    EXPECT_EQ(l.savedBlock.size(), static_cast<size_t>(l.fieldWidth * l.fieldHeight));  // every cell listed
    for (auto& t : l.savedBlock) codes.insert(t.z);
    EXPECT_FALSE(Save::ColourGoals(l).empty());
    EXPECT_GE(l.goals, 10);
    EXPECT_LE(l.goals, 50);
    // The thresholds must rise strictly: 0, first star score, second star score, maxScore.
    EXPECT_GT(l.starScore[0], 0);
    EXPECT_LT(l.starScore[0], l.starScore[1]);
    EXPECT_LT(l.starScore[1], l.maxScore);
    EXPECT_GT(l.candyReward, 0);
    EXPECT_GT(l.lvlComplete, 0);
    EXPECT_GT(l.lvlSuperComplete, l.lvlComplete);
    ASSERT_EQ(l.levelColors.size(), 2u);
    EXPECT_NE(l.levelColors[0], l.levelColors[1]);
    // Seven characters are # and six digits; a colour of another length counts as the long form.
    for (auto& c : l.levelColors) (c.size() == 7 ? shortForm : longForm) |= true;
  }
  // The codes are gathered over all levels, so one level somewhere has to use each of 0 to 12.
  for (int32_t z = 0; z <= 12; ++z) EXPECT_TRUE(codes.count(z)) << "no cell with code " << z;
  EXPECT_TRUE(sizes.count(77));
  EXPECT_TRUE(sizes.count(99));
  EXPECT_TRUE(shortForm && longForm);  // both #RRGGBB and #RRGGBBAA
  ASSERT_NE(g->settings, nullptr);
  EXPECT_EQ(g->settings->delayEnergy, 15);
  ASSERT_NE(g->settings->adConfig, nullptr);
  EXPECT_EQ(g->settings->adConfig->interstitial[2].interval, 3);
}

TEST(PackagedGameData, EarlyLevelsAreSimpler) {
  qy::Folders::Configure(UserDir(), "", "");
  auto g = Save::LoadGameDataFile(Save::GameDataFilePath());
  ASSERT_NE(g, nullptr);
  // The first two levels teach swapping alone: nothing but candies.
  for (size_t k = 0; k < 2; ++k)
    for (auto& t : g->levels[k]->savedBlock) {
      // Code 3 is what a ? cell gets; a code such as 0 or 5 fails the level.
      bool plain = t.z == 3 || (t.z >= 7 && t.z <= 12);
      EXPECT_TRUE(plain) << "level " << g->levels[k]->levelNum << " cell " << t.x << "," << t.y;
    }
  // Areas are compared, not sides: a 7 by 7 board has 49 places, a 9 by 9 board 81.
  EXPECT_LT(g->levels.front()->fieldWidth * g->levels.front()->fieldHeight,
            g->levels.back()->fieldWidth * g->levels.back()->fieldHeight);
}

// Four worlds of fifteen; each kind of blocker comes in on a level of its own, and the last world
// mixes them.
TEST(PackagedGameData, BlockersComeInOneAtATime) {
  qy::Folders::Configure(UserDir(), "", "");
  auto g = Save::LoadGameDataFile(Save::GameDataFilePath());
  ASSERT_NE(g, nullptr);
  // The count has to hold before going on, since the last loop indexes levels up to 59.
  ASSERT_EQ(g->levels.size(), 60u);
  std::set<Save::CellKind> met;
  for (auto& l : g->levels) {
    // What is new depends on the rest of the game data, so the whole of it is passed along with
    // the level.
    auto fresh = Save::NewCellKinds(*g, *l);
    EXPECT_LE(fresh.size(), 1u) << "level " << l->levelNum;
    met.insert(fresh.begin(), fresh.end());
  }
  EXPECT_EQ(met.size(), 5u);
  std::set<Save::CellKind> lastWorld;
  // Three worlds of fifteen come first, so the last one starts at index 45. CellKindsOf is used
  // here because these levels bring back kinds met earlier.
  for (size_t k = 45; k < 60; ++k)
    for (auto kind : Save::CellKindsOf(*g->levels[k])) lastWorld.insert(kind);
  EXPECT_EQ(lastWorld.size(), 5u);
}
