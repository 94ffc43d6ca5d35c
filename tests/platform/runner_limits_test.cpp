// The headless runner against hostile input: numbers, limits, echoes, failed writes, a closed
// standard output, and what `log` and `state` report from the start.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/automation.hpp"
#include "platform/datetime.hpp"
#include "platform/engine.hpp"
#include "platform/headless/runner.hpp"
#include "platform/log.hpp"
#include "platform/render/render_system.hpp"

using namespace qy;

namespace {

// Runs one command and parses its reply; a reply that is not JSON throws and fails the test.
json::Value Answer(Runner& r, const std::string& line) { return json::Value::parse(r.Execute(line)); }

// Expects the command to be refused and gives back its error text. The failure message shows only
// the first 80 characters of the line, as some commands are huge. A reply without an error gives
// an empty string, which the caller's comparison then reports.
std::string ErrorOf(Runner& r, const std::string& line) {
  auto a = Answer(r, line);
  EXPECT_FALSE(a["ok"].get<bool>()) << line.substr(0, 80);
  return a.value("error", std::string());
}

}  // namespace

TEST(RunnerLimits, NumbersHaveOneGrammarAndNameTheirRange) {
  Engine e;
  Runner r(e, 1.0 / 60);
  struct Case { std::string line, error; };
  const Case cases[] = {
      {"step +5", "step: \"+5\" is not a whole number"},
      {"step 5.0", "step: \"5.0\" is not a whole number"},
      {"step 0", "step: 0 is outside 1..1000000"},
      {"step 1000001", "step: 1000001 is outside 1..1000000"},
      {"step 1000000000", "step: 1000000000 is outside 1..1000000"},
      {"step 99999999999", "step: 99999999999 is outside 1..1000000"},
      {"press 1e300 5", "press X: 1e300 is outside -1000000..1000000"},
      {"press inf 5", "press X: \"inf\" is not a number"},
      {"move 5 +1", "move Y: \"+1\" is not a number"},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorOf(r, c.line), c.error) << c.line;
  EXPECT_EQ(e.frame(), 0);  // none of them stepped
  // A leading zero does not mean octal or an error: "05" is five, and the frame number rises from
  // 0 to 5.
  auto a = Answer(r, "step 05");
  EXPECT_TRUE(a["ok"].get<bool>());
  EXPECT_EQ(a["frame"].get<int>(), 5);
}

TEST(RunnerLimits, TheClockMovesOnlyWithinTheDatesItCanWrite) {
  Engine e;
  Runner r(e, 1.0 / 60);
  // The clock offset belongs to the process, not to the engine, so an earlier test may have left
  // it moved. The test puts it back to zero at its end for the same reason.
  Clock::SetOffset(0);
  for (const char* line : {"clock 922000000000", "clock 1e13", "clock -1e13"}) {
    // substr(6) drops "clock " and leaves the number as typed, so "clock 1e13" must be answered
    // with "1e13 is outside ". The bounds are not compared, because they follow the current time.
    EXPECT_NE(ErrorOf(r, line).find(std::string(line).substr(6) + " is outside "), std::string::npos) << line;
    EXPECT_EQ(Clock::offset(), 0) << line;
  }
  auto a = Answer(r, "clock 2e11");
  ASSERT_TRUE(a["ok"].get<bool>());
  EXPECT_EQ(a["now"].get<std::string>().substr(0, 2), "83");  // 6,338 years on: a date it reads back
  EXPECT_TRUE(DateTime::ParseIso(a["now"].get<std::string>()));
  Clock::SetOffset(0);
}

TEST(RunnerLimits, QueuedInputIsBoundedAndAHugeCommandIsEchoedShort) {
  Engine e;
  Runner r(e, 1.0 / 60);
  int refused = 0;
  // Nothing steps in this loop, so the queue only grows. It takes kMaxQueuedInput presses, 1000 by
  // the message checked below, and refuses the other 2000.
  for (int k = 0; k < 3000; ++k)
    if (!Answer(r, "press 10 10")["ok"].get<bool>()) ++refused;
  EXPECT_EQ(refused, 3000 - int(Runner::kMaxQueuedInput));
  // A move is refused as well: the limit counts events of different kinds together.
  EXPECT_NE(ErrorOf(r, "move 1 1").find("the input queue is full (1000 events); step to deliver them"), std::string::npos);
  // Stepping delivers the queue one frame at a time and frees it.
  EXPECT_TRUE(Answer(r, "step 1000")["ok"].get<bool>());
  EXPECT_TRUE(Answer(r, "press 10 10")["ok"].get<bool>());

  // 16 << 20 is 16777216 characters, the length the reply has to name while staying under 200
  // itself.
  std::string huge(16 << 20, 'x');
  std::string reply = r.Execute(huge);
  EXPECT_LT(reply.size(), 200u);
  // The reply is searched as raw JSON text, where a quote inside a string is written with a
  // backslash before it.
  EXPECT_NE(reply.find("unknown command \\\"xxxx"), std::string::npos) << reply;
  EXPECT_NE(reply.find("(16777216 characters)"), std::string::npos) << reply;
}

TEST(RunnerLimits, ScreenshotThatCannotBeWrittenAnswersNotOk) {
  Engine e;
  InitRendering(e, false);
  Runner r(e, 1.0 / 60);
  // On Linux /dev/full can be opened but fails each write for want of space, so this reaches the
  // failure of the write and not that of opening the file.
  EXPECT_NE(ErrorOf(r, "screenshot /dev/full").find("No space left on device"), std::string::npos);
}

TEST(RunnerLimits, LogAnswersWithTheLinesFromTheFirstOn) {
  Log::SetStderr(false);
  // Throws away what earlier tests may have left, so that the count of two below is exact.
  Log::TakeEarlyLines();
  Log::KeepEarlyLines();
  Log::Error("[Quimbly Editor] Level data error");
  // The engine and runner come after the error line on purpose: the answer must hold a line older
  // than the runner, followed by the newer one.
  Engine e;
  Runner r(e, 1.0 / 60);
  Log::Info("after the runner");
  auto lines = Answer(r, "log")["lines"];
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["text"], "[Quimbly Editor] Level data error");
  EXPECT_EQ(lines[0]["level"], "error");
  EXPECT_EQ(lines[1]["text"], "after the runner");
  Log::SetStderr(true);
}

// Through the binary: a closed standard output, and what the first answers hold.
namespace {

// What one run of the binary left behind. The status stays -1 when the process could not be
// started or did not exit normally.
struct Run {
  int status = -1;
  bool signalled = false;
  std::string out, err, log;
};

// Runs the game binary once in a fresh user directory named after this process, with input as its
// standard input, and collects its output, errors and log file. With closeStdout set, out holds
// the line "status N" with the game's exit code instead of the game's answers.
Run Quimbly(const std::string& args, const std::string& input, bool closeStdout) {
  auto dir = std::filesystem::temp_directory_path() / ("qy-limits-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string err = (dir / "stderr").string(), in = (dir / "stdin").string();
  { std::ofstream f(in); f << input; }
  // The shell splits args, so one string can carry several options. It must hold no single quote,
  // which would end the bash -c '...' wrapping used for a closed output.
  std::string cmd = std::string(QY_BINARY) + " --user-dir " + dir.string() + " " + args + " < " + in + " 2> " + err;
  // `true` reads nothing and exits at once: every answer meets a closed pipe.
  const std::string status = (dir / "status").string();
  // The sleep gives `true` time to exit, so the pipe has no reader when the game first writes. The
  // exit code goes through a file because an echo into that pipe would be lost too; cat prints it
  // once the whole pipeline has ended.
  if (closeStdout) cmd = "{ sleep 0.2; " + cmd + "; echo \"status $?\" > " + status + "; } | true; cat " + status;
  Run r;
  FILE* p = popen(closeStdout ? ("bash -c '" + cmd + "'").c_str() : cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  // pclose waits for the command to end, so the error and log files are complete when they are
  // read below. With a closed output this is the status of cat, and the game's own is in r.out.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  { std::ifstream f(err); std::stringstream s; s << f.rdbuf(); r.err = s.str(); }
  { std::ifstream f(dir / "quimbly.log"); std::stringstream s; s << f.rdbuf(); r.log = s.str(); }
  // Must come after the files are read, and lets the next run in this process start with an empty
  // directory.
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace

TEST(RunnerLimits, AClosedStandardOutputIsLoggedAndTheGameQuitsCleanly) {
  std::string input;
  // Fifty commands give the game many answers to write after its output has closed.
  for (int k = 0; k < 50; ++k) input += "step 1\n";
  auto r = Quimbly("--headless --seed 1", input, true);
  // The game's own status, not a death by SIGPIPE (141).
  EXPECT_NE(r.out.find("status 0"), std::string::npos) << r.out;
  EXPECT_NE(r.log.find("standard output is closed"), std::string::npos) << r.log;
}

TEST(RunnerLimits, TheFirstAnswersHoldTheStartUpAndOnlyEffects) {
  auto data = std::filesystem::temp_directory_path() / ("qy-limits-data-" + std::to_string(::getpid()) + ".qy");
  {
    std::ofstream f(data);
    // The zero for "goals" is what makes the level check log its error during start-up; the nine
    // blocks fill the 3 by 3 field.
    f << R"({"levels": [{"levelNum": 1, "fieldWidth": 3, "fieldHeight": 3, "goals": 0, "levelColors": ["#fff", "#000"],
            "savedBlock": [{"x":0,"y":0,"z":3},{"x":0,"y":1,"z":3},{"x":0,"y":2,"z":3},{"x":1,"y":0,"z":3},
            {"x":1,"y":1,"z":3},{"x":1,"y":2,"z":3},{"x":2,"y":0,"z":3},{"x":2,"y":1,"z":3},{"x":2,"y":2,"z":3}]}]})";
  }
  // Each command gives one line of output, so the order log, state decides which line is read into
  // which variable below.
  auto r = Quimbly("--headless --seed 1 --level 1 --data " + data.string(), "log\nstate\nquit\n", false);
  std::filesystem::remove(data);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string log, state;
  std::getline(lines, log);
  std::getline(lines, state);
  // The level check ran while the game data was read, before the runner existed.
  EXPECT_NE(log.find("Level 1: goals (the move limit) is 0"), std::string::npos) << log;
  auto s = json::Value::parse(state);
  // rfind with position 0 matches only at the start of the text, so this says that no played name
  // begins with "music". An empty list passes.
  for (auto& name : s["state"]["sound"]["played"]) EXPECT_EQ(name.get<std::string>().rfind("music", 0), std::string::npos) << state;
}

TEST(RunnerLimits, BoardCommandsShareTheNumbersAndTheFrameLimit) {
  // Seven commands that must fail, in the order of the errors below. "01" and "099" are taken as 1
  // and 99, so the complaint is about the direction and the board, not the number. Unlike step,
  // settle has a range that starts at 0.
  auto r = Quimbly("--headless --seed 1 --level 1",
                   "tap-cell +1 0\nsettle 1000001\nsettle 99999999999\nswipe 0 01 sideways\ntap-cell 0 99\n"
                   "drag-booster #BombBooster 0 +1\ndrag-booster #BombBooster 0 099\nquit\n", false);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  const char* errors[] = {
      "tap-cell I: \"+1\" is not a whole number",
      "settle: 1000001 is outside 0..1000000",
      "settle: 99999999999 is outside 0..1000000",
      "swipe: the direction is up, left, down or right, not \"sideways\"",
      "cell [0, 99] is not on the board",
      "drag-booster J: \"+1\" is not a whole number",
      "cell [0, 99] is not on the board",
  };
  for (const char* e : errors) {
    std::string line;
    // Stops at a missing line, as the answers after it could no longer be matched to their
    // commands.
    ASSERT_TRUE(std::getline(lines, line));
    auto a = json::Value::parse(line);
    EXPECT_FALSE(a["ok"].get<bool>()) << line;
    EXPECT_EQ(a.value("error", ""), e) << line;
  }
}

TEST(RunnerLimits, TheMapScrollTakesTheSameDecimals) {
  auto r = Quimbly("--headless --seed 1 --scene Menu", "step 5\nmap-scroll +0.5\nmap-scroll 2\nmap-scroll inf\nquit\n", false);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);  // the step
  // 2 is a proper number outside the range, while "+0.5" and "inf" are not numbers at all,
  // although 0.5 itself would be in range.
  for (const char* e : {"map-scroll: \"+0.5\" is not a number", "map-scroll: 2 is outside 0..1", "map-scroll: \"inf\" is not a number"}) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(json::Value::parse(line).value("error", ""), e) << line;
  }
}
