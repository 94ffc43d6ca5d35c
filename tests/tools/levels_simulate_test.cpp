// quimbly-levels simulate: the bot plays the game's own board; one seed gives the same figures
// whatever the number of jobs, piped output is the table alone, and bad usage is refused before
// any game starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/json.hpp"
#include "tests/tools/tool_run.hpp"

namespace {

using tool_test::RunTool;
using tool_test::ToolRun;

}  // namespace

TEST(LevelsSimulate, OneSeedGivesTheSameFiguresWithOneJobTwoAndFour) {
  // The text ends just before the number of jobs, so that number is the only thing that differs
  // between the three runs.
  const std::string args = "simulate --levels 1-3 --games 4 --seed 11 --json --jobs ";
  ToolRun one = RunTool(args + "1"), two = RunTool(args + "2"), four = RunTool(args + "4");
  ASSERT_EQ(one.status, 0) << one.out;
  ASSERT_EQ(two.status, 0) << two.out;
  ASSERT_EQ(four.status, 0) << four.out;
  auto a = qy::json::Value::parse(one.out), b = qy::json::Value::parse(two.out), c = qy::json::Value::parse(four.out);
  // Only the level figures and the move total are compared, because the run section also records
  // the number of jobs, which must differ.
  EXPECT_EQ(a["levels"], b["levels"]);
  EXPECT_EQ(a["levels"], c["levels"]);
  EXPECT_EQ(a["run"]["moves"], b["run"]["moves"]);
  EXPECT_EQ(a["run"]["moves"], c["run"]["moves"]);
  EXPECT_EQ(b["run"]["jobs"], 2);
  EXPECT_EQ(c["run"]["jobs"], 4);
  ASSERT_EQ(a["levels"].size(), 3u);
  for (auto& l : a["levels"]) {
    // Games that failed are counted apart from those played, so the two together have to give the
    // 4 asked for.
    EXPECT_EQ(l["games"].get<int>() + l["failed"].get<int>(), 4) << l.dump();
    const double p = l["winRate"].get<double>();
    EXPECT_LE(l["winRateLow"].get<double>(), p);
    EXPECT_GE(l["winRateHigh"].get<double>(), p);
    // A mean over no wins says nothing, so the range of 1 to 3 stars is required only of levels
    // that were won at least once.
    if (l["wins"].get<int>() > 0) {
      EXPECT_GE(l["meanStarsOfWins"].get<double>(), 1.0);
      EXPECT_LE(l["meanStarsOfWins"].get<double>(), 3.0);
    }
    // Every move clears its own line at least.
    EXPECT_GE(l["meanCascadeLength"].get<double>(), 1.0) << l.dump();
  }
  // Rules out equality by emptiness: three runs without a single move would agree as well.
  EXPECT_GT(a["run"]["moves"].get<int>(), 0);
}

// The tool on a terminal (a pseudo-terminal for both outputs): the bar counts the games up to
// all of them, then gives its line back to the table.
TEST(LevelsSimulate, ATerminalShowsAProgressBar) {
  int master = -1;
  // The child gets the new terminal as its input, output and error output, while the parent reads
  // all of it from master.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  // Only the child comes in here. If the tool can't be started it leaves by _exit with 127, so the
  // copied test program runs no further tests or clean-up.
  if (pid == 0) {
    ::execl(QY_LEVELS_BINARY, QY_LEVELS_BINARY, "simulate", "--levels", "1-2", "--games", "3", "--jobs", "2", nullptr);
    ::_exit(127);
  }
  std::string out;
  char buf[512];
  // On Linux, reading the master end fails with an error once the child has closed its side, so a
  // negative result ends the loop just as 0 does.
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(master);
  int st = 0;
  ::waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << out;
  EXPECT_NE(out.find("\r["), std::string::npos) << out;
  // Two levels of three games each make six, so the bar has to reach its full count.
  EXPECT_NE(out.find("] 6/6 games"), std::string::npos) << out;
  const size_t table = out.find("level  games");
  ASSERT_NE(table, std::string::npos) << out;
  // The last drawing of the full bar is the one compared, since the bar may be redrawn several
  // times.
  EXPECT_GT(table, out.rfind("6/6 games")) << "the table comes after the bar";
}

TEST(LevelsSimulate, PipedOutputHasNoProgressBar) {
  ToolRun r = RunTool("simulate --levels 1-1 --games 2 --jobs 2", true);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("games\r"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
  // The table header must be the very first text, so nothing may be printed ahead of it.
  EXPECT_EQ(r.out.rfind("level ", 0), 0u) << r.out;
}

TEST(LevelsSimulate, AnotherSeedPlaysOtherGames) {
  ToolRun a = RunTool("simulate --levels 1-1 --games 2 --seed 1 --json --jobs 2");
  ToolRun b = RunTool("simulate --levels 1-1 --games 2 --seed 2 --json --jobs 2");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  // Only the move totals are compared. Both seeds are fixed, so the outcome is the same on every
  // run and can't fail by chance.
  EXPECT_NE(qy::json::Value::parse(a.out)["run"]["moves"], qy::json::Value::parse(b.out)["run"]["moves"]);
}

TEST(LevelsSimulate, BadUsageIsRefusedWithALine) {
  struct Case {
    const char* args;
    const char* says;
  };
  // The last case is well formed but names levels that the game data doesn't have, so it is
  // refused only after the data has been read. It gets the same status 2 as a mistyped option.
  const Case cases[] = {
      {"simulate --games 0", "--games wants a whole number from 1"},
      {"simulate --jobs x", "--jobs wants a whole number from 1"},
      {"simulate --policy clever", "--policy is greedy or random"},
      {"simulate --levels 5-2", "--levels wants A-B"},
      {"simulate --seed", "--seed needs a value"},
      {"simulate --colour", "unknown option --colour"},
      {"simulate --chart x.txt", "--chart wants a .png or .svg file"},
      {"simulate --chart /nonexistent/x.png", "does not exist"},
      {"simulate a.qy b.qy", "one file"},
      {"simulate /nonexistent/data.qy", "no such file"},
      {"simulate --levels 400-401", "no playable level"},
  };
  for (auto& c : cases) {
    ToolRun r = RunTool(c.args, true);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
}
