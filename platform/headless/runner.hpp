// The headless runner: the real frame loop with no window, no audio device and no display,
// driven by the automation protocol on standard input and output. What it does not do: play
// sound (effects are only recorded), read a real clock for frames (fixed frame time), or read
// a real pointer (input comes from commands).
#pragma once
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/automation.hpp"
#include "platform/input.hpp"
#include "platform/json.hpp"

namespace qy {

class Engine;

class Runner final : public Automation::Context {
 public:
  Runner(Engine& engine, double frameTime);
  ~Runner();

  // Reads commands until quit or end of input; returns the exit code.
  int Run(std::istream& in, std::ostream& out);
  // Runs one command line and returns its one-line JSON answer.
  std::string Execute(const std::string& line);
  bool quitting() const { return quitting_; }

  // What commands may do (see Automation::Context).
  void StepFrames(int n) override;
  void QueuePointer(InputEvent::Type type, Vec2 position) override;
  void PressAndRelease(Vec2 position) override;
  double frameTime() const override { return frameTime_; }
  Engine& engine() { return engine_; }

  static std::vector<std::string> SplitWords(const std::string& line, std::string* error);
  json::Value State();

  // Pointer events waiting for their frames; more are refused until a step delivers them.
  static constexpr size_t kMaxQueuedInput = 1000;

 private:
  json::Value Dispatch(const std::vector<std::string>& words);
  Engine& engine_;
  double frameTime_;
  std::deque<std::vector<InputEvent>> pending_;
  size_t pendingEvents_ = 0;
  std::vector<json::Value> logLines_;
  int logCapture_ = 0;
  bool quitting_ = false;
};

}  // namespace qy
