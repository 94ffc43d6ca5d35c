/*
 * Sends text commands to a runner inside the test process and checks the JSON it answers and what
 * they do to the engine. Most tests pass one line at a time to Execute; one feeds a whole stream
 * to Run to see where it stops. Small components record the input and pauses that reach the game,
 * which shows the frame or order of delivery. Commands and state members are registered on
 * Automation, which outlives an engine, so tests that depend on a clean list reset it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app.hpp"
#include "platform/automation.hpp"
#include "platform/engine.hpp"
#include "platform/headless/runner.hpp"
#include "platform/log.hpp"

using namespace qy;

namespace {

json::Value Answer(Runner& r, const std::string& line) { return json::Value::parse(r.Execute(line)); }

// Notes each press and release with its frame. The two checks are independent, so a press and a
// release in one frame would give two entries with the same number.
struct Presses : Behaviour<Presses> {
  std::vector<std::string> seen;
  void OnFrame() override {
    if (Input::PointerDown()) seen.push_back("down@" + std::to_string(Engine::Current().frame()));
    if (Input::PointerUp()) seen.push_back("up@" + std::to_string(Engine::Current().frame()));
  }
};

}  // namespace

TEST(Protocol, BadCommandsAnswerNotOkAndTheGameGoesOn) {
  Engine e;
  Runner r(e, 1.0 / 60);
  // Covers an empty line, unknown commands, missing and surplus words, bad numbers, a target that
  // does not exist and a quote left open.
  const char* bad[] = {"", "fly", "step", "step 0", "step x", "step 1 2", "press 1", "press a b",
                       "click", "click #Nothing", "clock soon", "screenshot", "state extra", "\"unclosed"};
  for (const char* line : bad) {
    auto a = Answer(r, line);
    EXPECT_FALSE(a["ok"].get<bool>()) << line;
    EXPECT_TRUE(a["error"].is_string()) << line;
  }
  auto a = Answer(r, "step 3");
  EXPECT_TRUE(a["ok"].get<bool>());
  // Frame 3 shows that none of the refused lines stepped, not even "step 1 2", whose first number
  // is good.
  EXPECT_EQ(a["frame"].get<int>(), 3);
}

TEST(Protocol, EveryAnswerIsOneLineOfJson) {
  Engine e;
  Runner r(e, 1.0 / 60);
  // Seven lines, of which "bogus" fails without ending the run. quit is answered too, so six
  // answers are due and the last step is never run.
  std::istringstream in("step 2\nstate\nlog\nbogus\nclock 60\nquit\nstep 1\n");
  std::ostringstream out;
  EXPECT_EQ(r.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    EXPECT_NO_THROW(json::Value::parse(line)) << line;
  }
  EXPECT_EQ(n, 6);  // nothing after quit
  EXPECT_TRUE(e.quitRequested());
}

TEST(Protocol, StateHasTheEngineMembersAndNullsForTheRest) {
  Engine e;
  e.RegisterScene("Menu", [](Engine&) {});
  e.LoadSceneNow("Menu");
  Runner r(e, 0.5);
  Answer(r, "step 2");
  auto s = Answer(r, "state")["state"];
  EXPECT_EQ(s["scene"], "Menu");
  EXPECT_EQ(s["frame"], 2);
  // Two frames of the 0.5 seconds given to the runner.
  EXPECT_DOUBLE_EQ(s["time"].get<double>(), 1.0);
  EXPECT_EQ(s["window"]["width"], 540);
  EXPECT_EQ(s["window"]["height"], 960);
  EXPECT_TRUE(s["ui"].is_array());
  EXPECT_TRUE(s["board"].is_null());
}

TEST(Protocol, PressAndReleaseNeverShareAFrame) {
  Engine e;
  auto p = e.CreateObject("p")->AddComponent<Presses>();
  Runner r(e, 1.0 / 60);
  Answer(r, "step 1");
  Answer(r, "press 10 10");
  // Both events are queued before any frame runs. The queue spreads them over frames 2 and 3, so a
  // game that looks once per frame sees both.
  Answer(r, "release 10 10");
  Answer(r, "step 3");
  EXPECT_EQ(p->seen, (std::vector<std::string>{"down@2", "up@3"}));
}

TEST(Protocol, LogReturnsLinesSinceTheLastLog) {
  Engine e;
  Runner r(e, 1.0 / 60);
  Log::Info("first line");
  Log::Error("second line");
  auto a = Answer(r, "log");
  ASSERT_EQ(a["lines"].size(), 2u);
  EXPECT_EQ(a["lines"][1]["level"], "error");
  EXPECT_EQ(a["lines"][1]["text"], "second line");
  // Reading the log empties it: the same command again finds no lines.
  EXPECT_EQ(Answer(r, "log")["lines"].size(), 0u);
}

TEST(Protocol, PauseResumeAndGameCommands) {
  Engine e;
  struct P : Behaviour<P> { std::vector<bool> got; void OnAppPause(bool p) override { got.push_back(p); } };
  auto p = e.CreateObject("p")->AddComponent<P>();
  Runner r(e, 1.0 / 60);
  Answer(r, "step 1");
  Answer(r, "pause");
  Answer(r, "resume");
  // No step follows the pause or the resume, so the component must have been told during the
  // commands themselves.
  EXPECT_EQ(p->got, (std::vector<bool>{true, false}));
  Automation::AddCommand("echo", [](Automation::Context&, const std::vector<std::string>& w) {
    // The words include the command's own name, so two means one argument, and the quoted "two
    // words" counts as one. A CommandError becomes an answer that is not ok and does not leave
    // Execute.
    if (w.size() != 2) throw CommandError("usage: echo WORD");
    return json::Value{{"said", w[1]}};
  });
  EXPECT_EQ(Answer(r, "echo \"two words\"")["said"], "two words");
  EXPECT_FALSE(Answer(r, "echo")["ok"].get<bool>());
}

TEST(Protocol, StateListsTheProtocolMembersFirstThenTheGamesInTheOrderSet) {
  Engine e;
  Runner r(e, 1.0 / 60);
  // Drops members set by earlier tests, which would otherwise appear among the keys compared
  // below.
  Automation::ResetForTests();
  // Fixes the place of these five before any has a value. "sound" is set later but stays in its
  // listed place, while "zeta" and "alpha" follow in the order they were first set.
  Automation::ListStateMembers({"board", "save", "energy", "coins", "sound"});
  Automation::SetStateMember("zeta", [] { return json::Value(1); });
  Automation::SetStateMember("sound", [] { return json::Value("on"); });
  Automation::SetStateMember("alpha", [] { return json::Value(2); });
  Automation::SetStateMember("zeta", [] { return json::Value(3); });  // replaced, keeps its place
  auto s = Answer(r, "state")["state"];
  std::vector<std::string> keys;
  // Comparing the order of keys works only because the JSON object keeps them as they were
  // inserted, not sorted.
  for (auto& [k, v] : s.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"scene", "frame", "time", "window", "ui", "board", "save", "energy",
                                            "coins", "sound", "zeta", "alpha"}));
  EXPECT_EQ(s["sound"], "on");
  EXPECT_EQ(s["zeta"], 3);
  EXPECT_TRUE(s["save"].is_null());
  Automation::ResetForTests();
}

TEST(Protocol, AGameCommandDrivesFramesAndInputThroughTheContext) {
  Engine e;
  auto p = e.CreateObject("p")->AddComponent<Presses>();
  Runner r(e, 0.25);
  Automation::AddCommand("poke", [](Automation::Context& c, const std::vector<std::string>&) {
    // Takes two frames by itself, the press in frame 1 and the release in frame 2; the StepFrames
    // call after it makes the third.
    c.PressAndRelease({5, 5});
    c.StepFrames(1);
    return json::Value{{"frameTime", c.frameTime()}};
  });
  auto a = Answer(r, "poke");
  EXPECT_TRUE(a["ok"].get<bool>());
  EXPECT_DOUBLE_EQ(a["frameTime"].get<double>(), 0.25);
  EXPECT_EQ(e.frame(), 3);
  EXPECT_EQ(p->seen, (std::vector<std::string>{"down@1", "up@2"}));
  // The command would otherwise stay registered for the tests that follow.
  Automation::ResetForTests();
}

TEST(CommandLine, OptionsAndTheirFailures) {
  // The "-60" after --clock-offset is read as its value, although it starts with a dash.
  auto ok = ParseCommandLine({"--headless", "--seed", "7", "--frame-time", "0.02", "--level", "3", "--clock-offset", "-60"});
  ASSERT_TRUE(ok.options);
  EXPECT_TRUE(ok.options->headless);
  EXPECT_EQ(*ok.options->seed, 7u);
  EXPECT_EQ(*ok.options->level, 3);
  EXPECT_DOUBLE_EQ(ok.options->clockOffset, -60);
  // Four of these end where a value is due, which must be an error and not a read past the last
  // argument.
  for (auto bad : std::vector<std::vector<std::string>>{{"--nope"}, {"--seed"}, {"--seed", "x"}, {"--frame-time", "0"},
                                                         {"--level", "two"}, {"--data"}, {"--scene"}}) {
    auto r = ParseCommandLine(bad);
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.message.empty());
  }
  // Help has no options either, so a caller must look at the exit code to tell it from a failure:
  // 0 here, 2 above.
  auto help = ParseCommandLine({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
}
