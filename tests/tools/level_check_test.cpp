// quimbly-levels check: every fault of a small game-data file found with its level and cell,
// the packaged file sound, and the tool's exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>

#include "board/level_check.hpp"
#include "data/board_text.hpp"
#include "data/save.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "tests/tools/tool_run.hpp"

using namespace game;
using Level = Save::Level;
namespace fs = std::filesystem;

namespace {

// A sound level: lines can be made, thresholds ascend below the target, moves to play.
std::shared_ptr<Level> Board(int32_t num, const std::vector<std::string>& rows) {
  // The figures leave room for a test to spoil one thing at a time: the last star at 900 stays
  // under the maxScore of 1000, and goals is above zero. BoardText::FillLevel takes the cells from
  // the rows, one string per board row.
  auto l = std::make_shared<Level>();
  l->levelNum = num;
  l->goals = 20;
  l->maxScore = 1000;
  l->levelColors = {"#FFEEDD", "#DDEEFF"};
  l->starScore = {300, 600, 900};
  l->target = {5, 0, 0, 0, 0, 0};
  BoardText::FillLevel(rows, *l);
  return l;
}

std::string TempDir() {
  // The process id in the folder name keeps test processes that run at the same time from
  // overwriting each other's files.
  auto d = fs::temp_directory_path() / ("qy-levels-check-" + std::to_string(::getpid()));
  // Creating a folder that is already there is no error, so every helper can call this again
  // before it writes.
  fs::create_directories(d);
  return d.string();
}

std::string WriteFile(const std::string& name, const std::string& text) {
  std::string path = TempDir() + "/" + name;
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the text
  // is complete on disk before the path reaches a reader.
  std::ofstream(path) << text;
  return path;
}

// Levels go through the real JSON writer, so a fault set on a Level in memory has to survive
// writing and loading before CheckFile can report it.
std::string WriteLevels(const std::string& name, std::vector<std::shared_ptr<Level>> levels) {
  Save::GameData data(levels, int32_t(levels.size()), Save::ConfigurationSettings::SetDefaultConfig());
  return WriteFile(name, qy::json::Write(data));
}

std::string PackagedFile() { return qy::Files::Join(qy::Folders::DefaultAssetsDir(), Save::gameDataPath); }

using tool_test::RunTool;

}  // namespace

TEST(LevelsCheck, EachFaultOfASmallFileIsFoundWithItsLevelAndCell) {
  struct Case {
    const char* name;
    std::function<std::vector<std::shared_ptr<Level>>()> levels;
    // An empty list is a claim too: the number of problems is compared first, so such a case must
    // yield none.
    std::vector<std::string> lines;  // fragments, one per expected line, in order
  };
  // Swapping the green with the last red turns the first row into R R R, so a line is possible.
  // Two rows of four columns also fix the numbers in the messages below.
  const std::vector<std::string> sound = {"R R G R", "? ? ? ?"};
  const Case cases[] = {
      {"sound", [&] { return std::vector{Board(1, sound), Board(2, {"? ? ?"})}; }, {}},
      {"cell outside the board", [&] {
         auto l = Board(4, sound);
         // In these cells x is the row and y the column, so x 2 is one past the last row of a
         // two-row board.
         l->savedBlock.push_back({2, 0, 3});
         return std::vector{l};
       }, {"Level 4: savedBlock cell (x 2, y 0) lies outside the 2-row, 4-column board"}},
      {"cell listed twice", [&] {
         auto l = Board(4, sound);
         // Row 1, column 3 is the last "?" of the sound board, so this adds a second entry for a
         // cell that the rows already gave.
         l->savedBlock.push_back({1, 3, 5});
         return std::vector{l};
       }, {"Level 4: cell (x 1, y 3) is listed more than once"}},
      {"unknown cell code", [&] {
         auto l = Board(4, sound);
         // Cells are listed row by row: index 5 on a board four wide is row 5 / 4 = 1, column 5 %
         // 4 = 1, the cell named in the message.
         l->savedBlock[5].z = 21;
         return std::vector{l};
       }, {"Level 4: cell (x 1, y 1) has code 21, which is no cell kind"}},
      {"zero moves", [&] {
         auto l = Board(5, sound);
         l->goals = 0;
         return std::vector{l};
       }, {"Level 5: goals (the move limit) is 0"}},
      // Ice holds its candy in place, so the green can't be swapped out of the way.
      {"no line: the only swap is under ice", [&] { return std::vector{Board(6, {"R R G I"})}; },
       {"Level 6: no line of three can ever be made", "Level 6: target[0] asks for 5 red candies, which the level can never supply"}},
      {"no line: a hole breaks the only row", [&] {
         auto l = Board(6, {"R . R R", "# # # #"});
         // Only entries above zero ask for candies, so this target gives two supply lines, for
         // indices 2 and 5, after the one about the missing line.
         l->target = {0, 0, 4, 0, 0, 2};
         return std::vector{l};
       }, {"Level 6: no line of three", "Level 6: target[2] asks for 4 blue candies", "Level 6: target[5] asks for 2 purple candies"}},
      {"no line: colours fixed apart", [&] {
         // Each colour occurs just twice here, so no swap can bring three together. Clearing the
         // target keeps the supply lines out of the result.
         auto l = Board(6, {"R G B", "G B R"});
         l->target = {};
         return std::vector{l};
       }, {"Level 6: no line of three"}},
      {"no line: no candy cells", [&] {
         auto l = Board(6, {"# L C", ". _ 0"});
         l->target = {};
         return std::vector{l};
       }, {"Level 6: no line of three"}},
      {"thresholds not ascending", [&] {
         auto l = Board(7, sound);
         // Each threshold is compared with the one before it and equality counts as a fault, so
         // 500, 500, 400 gives two lines. All three stay below 1000, which keeps the target score
         // check quiet.
         l->starScore = {500, 500, 400};
         return std::vector{l};
       }, {"Level 7: starScore[1] = 500 is not above starScore[0] = 500", "Level 7: starScore[2] = 400 is not above starScore[1] = 500"}},
      {"threshold at the target score", [&] {
         auto l = Board(7, sound);
         // The thresholds still ascend, so only the comparison with maxScore fails: the last star
         // has to lie strictly below it.
         l->starScore = {300, 600, 1000};
         return std::vector{l};
       }, {"Level 7: starScore[2] = 1000 is not below the target score (maxScore 1000)"}},
      {"duplicate level numbers", [&] { return std::vector{Board(3, sound), Board(8, sound), Board(3, sound)}; },
       {"Level 3: the level number is used by 2 levels"}},
      // A board that can't be built is the loader's problem alone: no play lines pile on.
      {"board that can't be built", [&] {
         auto l = Board(9, sound);
         l->fieldWidth = 0;
         return std::vector{l};
       }, {"Level 9: fieldWidth 0 is outside 1.."}},
      {"lines grouped by level", [&] {
         // Level 2 stands first in the file, yet the expected lines begin with level 1: the report
         // is ordered by level number, not by place in the file. Level 1 has two faults, since its
         // two reds can't make a line and 600 follows 900.
         auto a = Board(2, sound), b = Board(1, {"R G R"});
         a->goals = 0;
         b->starScore = {900, 600};
         b->target = {};
         return std::vector{a, b};
       }, {"Level 1: no line", "Level 1: starScore[1] = 600", "Level 2: goals (the move limit) is 0"}},
  };
  int k = 0;
  for (auto& c : cases) {
    // The builder runs only now, and the counter gives each case a file of its own, case0.qy,
    // case1.qy and so on.
    auto result = board::CheckFile(WriteLevels("case" + std::to_string(k++) + ".qy", c.levels()));
    ASSERT_TRUE(result.readable) << c.name << ": " << result.error;
    // The counts must agree before the loop below indexes problems by the positions of the
    // expected lines.
    ASSERT_EQ(result.problems.size(), c.lines.size()) << c.name << ": " << (result.problems.empty() ? "" : result.problems[0]);
    // Searching backwards from position 0 can match only at the start, so each fragment has to be
    // a prefix of its problem line.
    for (size_t n = 0; n < c.lines.size(); ++n)
      EXPECT_EQ(result.problems[n].rfind(c.lines[n], 0), 0u) << c.name << ": " << result.problems[n];
  }
}

// LinePossible is asked directly, without a file in between. It must say yes when a line lies
// there already or could after one swap of neighbours, with drawn candies counted as whatever
// colour helps.
TEST(LevelsCheck, ALineNeedsCellsThatStartWithCandiesOfOneColour) {
  struct Case {
    std::vector<std::string> rows;
    bool possible;
  };
  const Case cases[] = {
      {{"? ? ?"}, true},              // three drawn candies may come out alike
      {{"R ? R"}, true},
      {{"R R G R"}, true},            // swap the green with the last red
      {{"R R G ?"}, true},            // or with a drawn candy
      {{"R R G I"}, false},           // ... but not with one under ice, whatever its colour
      {{"R R I"}, true},              // a candy under ice still makes a line where it lies
      {{"R", "R", "G", "?"}, true},   // columns as rows
      {{"R", "R", "G", "I"}, false},
      {{"R R . R"}, false},           // a hole is a gap, and its candy can't be swapped
      {{"R R # R"}, false},
      {{"R R C R"}, false},
      {{"R R L R"}, false},
      {{"R R _ R"}, false},
      {{"R G", "G R"}, false},        // too small for any line
      {{"R G B", "G B R"}, false},    // no swap brings three alike together
      {{"R G R", "G R G"}, true},     // the middle red swapped up: a row of reds
  };
  for (auto& c : cases) {
    auto l = Board(1, c.rows);
    std::string shown;
    // Puts the rows side by side for the failure message, as in [R G][G R], because the cases have
    // no names.
    for (auto& r : c.rows) shown += "[" + r + "]";
    EXPECT_EQ(board::LinePossible(*l), c.possible) << shown;
  }
}

TEST(LevelsCheck, AFileThatCantBeReadIsNoLevelProblem) {
  auto missing = board::CheckFile(TempDir() + "/none.qy");
  EXPECT_FALSE(missing.readable);
  EXPECT_NE(missing.error.find("no such file"), std::string::npos) << missing.error;
  // The array and the object are both left open, so the parser fails before there is any level to
  // check.
  auto garbage = board::CheckFile(WriteFile("garbage.qy", "{\"levels\": [1, 2"));
  EXPECT_FALSE(garbage.readable);
  EXPECT_FALSE(garbage.error.empty());
}

TEST(LevelsCheck, AnEntryTheLoaderLeavesOutIsReported) {
  // The file parses, so it counts as readable. A null entry has no level number, which is why the
  // expected line names the file and the index instead.
  auto path = WriteFile("null_entry.qy", R"({"levels": [null], "levelCount": 1})");
  auto result = board::CheckFile(path);
  ASSERT_TRUE(result.readable);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0], "Game data " + path + ": levels[0] is null and is left out");
}

TEST(LevelsCheck, ThePackagedLevelsAreSound) {
  auto result = board::CheckFile(PackagedFile());
  ASSERT_TRUE(result.readable) << result.error;
  // The streamed part is evaluated only when the expectation fails, so problems[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(result.problems.empty()) << result.problems[0];
}

TEST(LevelsTool, ExitsZeroOnTheSoundPackagedFileAndPrintsNothing) {
  // With no file named, the tool checks the packaged one; the last expectation names the same file
  // and must get the same status.
  auto r = RunTool("check", true);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(RunTool("check " + PackagedFile()).status, 0);
}

TEST(LevelsTool, ExitsOneWithOneLinePerProblem) {
  auto a = Board(1, {"R R G I"});
  a->goals = 0;
  a->target = {};
  // The second level has no fault of its own. It shares number 1 with the first, which adds the
  // third line to the two that the first level earns.
  auto path = WriteLevels("tool_bad.qy", {a, Board(1, {"? ? ?"})});
  auto r = RunTool("check " + path);
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so the wording, the order and one newline per problem are all
  // fixed here.
  EXPECT_EQ(r.out,
            "Level 1: goals (the move limit) is 0; the level is lost before the first move\n"
            "Level 1: no line of three can ever be made, at the start or after any one swap\n"
            "Level 1: the level number is used by 2 levels\n");
}

TEST(LevelsTool, ExitsTwoOnBadUsageOrAnUnreadableFile) {
  struct Case {
    std::string args;
    std::string says;
  };
  // Status 2 means that no check took place, as opposed to 1 for a file that was checked and found
  // faulty. The files these cases name are written while the array is built, before the first run
  // of the tool.
  const Case cases[] = {
      {"", "usage: quimbly-levels"},
      {"chek", "unknown command chek"},
      {"check a.qy b.qy", "at most one file"},
      {"check --levels", "unknown option --levels"},
      {"check " + TempDir() + "/none.qy", "none.qy: no such file"},
      {"check " + WriteFile("empty.qy", ""), "the file is empty"},
  };
  for (auto& c : cases) {
    auto r = RunTool(c.args, true);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
}
