/*
 * Turns command lines into calls on the Engine and one-line JSON answers. Run reads a line,
 * Execute splits it and catches failures, and Dispatch does the work, so a bad command answers
 * with ok false and the loop goes on. The press, move and release commands only queue events in
 * pending_, grouped by frame; StepFrames hands the engine one group before each step, so they take
 * effect when a later step or click runs frames. Log lines gather through a capture until the log
 * command empties them.
 */
#include "platform/headless/runner.hpp"

#include <cmath>
#include <csignal>
#include <iostream>

#include "platform/automation.hpp"
#include "platform/datetime.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/parse.hpp"

namespace qy {
namespace {

// Window pixels: far past any screen, and inside what a float holds exactly enough.
constexpr double kMaxPixel = 1e6;

int Frames(const std::string& s, const char* what) { return parse::Whole<int>(s, what, 1, Automation::Context::kMaxFrames); }

float Pixel(const std::string& s, const char* what) { return float(parse::DecimalIn(s, what, -kMaxPixel, kMaxPixel)); }

json::Value LineOf(const LogLine& l) {
  json::Value v;
  v["level"] = l.level == LogLevel::error ? "error" : "info";
  v["text"] = l.text;
  return v;
}

// The words include the command itself, so "step 5" has size 2 and counts as one argument. The
// list must not be empty, or size() - 1 wraps round; Execute refuses blank lines first.
void Arity(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) {
  if (w.size() - 1 < min || w.size() - 1 > max) throw CommandError(std::string("usage: ") + usage);
}

}  // namespace

Runner::Runner(Engine& engine, double frameTime) : engine_(engine), frameTime_(frameTime) {
  // The lines written before the runner existed (start-up, the level checks) come first.
  for (auto& l : Log::TakeEarlyLines()) logLines_.push_back(LineOf(l));
  // The callback holds this, so the destructor has to remove it before the runner is gone.
  logCapture_ = Log::AddCapture([this](const LogLine& l) { logLines_.push_back(LineOf(l)); });
}

Runner::~Runner() { Log::RemoveCapture(logCapture_); }

// Quotes count only at the start of a word and have no escape: click "Play now" gives two words,
// a"b stays one word, and "" gives an empty one. An empty result with no error means a blank line.
std::vector<std::string> Runner::SplitWords(const std::string& line, std::string* error) {
  std::vector<std::string> words;
  size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
    if (k >= line.size()) break;
    std::string w;
    if (line[k] == '"') {
      size_t end = line.find('"', k + 1);
      if (end == std::string::npos) {
        if (error) *error = "unclosed double quote";
        return {};
      }
      w = line.substr(k + 1, end - k - 1);
      k = end + 1;
    } else {
      while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') w += line[k++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

// A frame takes at most one group, so groups beyond n wait for the next call, and frames past the
// last group run without queued input.
void Runner::StepFrames(int n) {
  for (int k = 0; k < n; ++k) {
    if (!pending_.empty()) {
      for (auto& ev : pending_.front()) engine_.QueueInput(ev);
      pendingEvents_ -= pending_.front().size();
      pending_.pop_front();
    }
    engine_.Step(frameTime_);
  }
}

void Runner::QueuePointer(InputEvent::Type type, Vec2 position) {
  if (pendingEvents_ >= kMaxQueuedInput)
    throw CommandError("the input queue is full (" + std::to_string(kMaxQueuedInput) + " events); step to deliver them");
  InputEvent ev{type, position, 0, Key::other};
  // A press or release closes its frame: what follows, even a move, lands on the next one,
  // so the game reads each button change at the position it happened.
  bool backHasButton = false;
  if (!pending_.empty())
    for (auto& e : pending_.back())
      if (e.type == InputEvent::press || e.type == InputEvent::release) backHasButton = true;
  // From an empty queue, move, press, release makes two groups: move and press share the first,
  // then release finds the press there and opens the second.
  if (pending_.empty() || backHasButton) pending_.emplace_back();
  pending_.back().push_back(ev);
  ++pendingEvents_;
}

void Runner::PressAndRelease(Vec2 position) {
  QueuePointer(InputEvent::move, position);
  QueuePointer(InputEvent::press, position);
  QueuePointer(InputEvent::release, position);
  // Runs enough frames for the whole queue, groups queued before this call included; on an empty
  // queue a click takes two.
  StepFrames(int(pending_.size()));
}

json::Value Runner::State() {
  json::Value s;
  s["scene"] = engine_.sceneName().empty() ? json::Value(nullptr) : json::Value(engine_.sceneName());
  s["frame"] = engine_.frame();
  s["time"] = engine_.time();
  s["window"] = {{"width", engine_.screenWidth()}, {"height", engine_.screenHeight()}};
  s["ui"] = Automation::uiState ? Automation::uiState() : json::Value::array();
  // Written last, so a registered member that shares a name with one above replaces it.
  for (auto& m : Automation::StateMemberNames()) s[m] = Automation::StateMember(m);
  return s;
}

json::Value Runner::Dispatch(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  json::Value a = json::Value::object();
  if (cmd == "step") {
    Arity(w, 1, 1, "step N");
    StepFrames(Frames(w[1], "step"));
    a["frame"] = engine_.frame();
    a["time"] = engine_.time();
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    Arity(w, 2, 2, "press|move|release X Y");
    Vec2 p{Pixel(w[1], (cmd + " X").c_str()), Pixel(w[2], (cmd + " Y").c_str())};
    QueuePointer(cmd == "press" ? InputEvent::press : cmd == "move" ? InputEvent::move : InputEvent::release, p);
  } else if (cmd == "click") {
    Arity(w, 1, 1, "click NAME");
    std::optional<Vec2> c = Automation::controlCenter ? Automation::controlCenter(w[1]) : std::nullopt;
    if (!c) throw CommandError("no visible, clickable control named " + parse::Quote(w[1]));
    PressAndRelease(*c);
  } else if (cmd == "state") {
    Arity(w, 0, 0, "state");
    a["state"] = State();
  } else if (cmd == "log") {
    Arity(w, 0, 0, "log");
    a["lines"] = json::Value::array();
    for (auto& l : logLines_) a["lines"].push_back(l);
    // Emptied once copied, so each log command returns just the lines since the one before.
    logLines_.clear();
  } else if (cmd == "screenshot") {
    Arity(w, 1, 1, "screenshot FILE");
    if (!Automation::screenshot) throw CommandError("screenshots are not available in this build");
    ScreenshotResult r = Automation::screenshot(w[1]);
    if (!r.ok) throw CommandError("screenshot failed: " + r.error);
    a["file"] = w[1];
    a["width"] = r.width;
    a["height"] = r.height;
  } else if (cmd == "pause" || cmd == "resume") {
    Arity(w, 0, 0, "pause | resume");
    engine_.NotifyPause(cmd == "pause");
  } else if (cmd == "clock") {
    Arity(w, 1, 1, "clock S");
    // Within the dates the clock can write and read back.
    const Clock::Range range = Clock::OffsetRange();
    const double offset = Clock::offset();
    // The limits apply to the step, not the total, so the present offset comes off both, and
    // rounding inward keeps them in range. With range.min -100.5 and offset 20, the least step is
    // ceil(-120.5) = -120.
    double by = parse::DecimalIn(w[1], "clock", std::ceil(range.min - offset), std::floor(range.max - offset));
    if (!Clock::MoveBy(by)) throw CommandError("clock: the date would leave the years 1 to 9999");
    a["now"] = DateTime::Now().ToIso();
  } else if (cmd == "quit") {
    Arity(w, 0, 0, "quit");
    engine_.NotifyQuit();
    // Ends Run's loop once this answer is written, and keeps Run from notifying the engine of the
    // quit again.
    quitting_ = true;
  } else if (auto* c = Automation::FindCommand(cmd)) {
    // Looked up after the built-in names, so a registered command can't take one of them over. A
    // result that isn't an object adds nothing to the answer.
    json::Value extra = (*c)(*this, w);
    if (extra.is_object())
      for (auto& [k, v] : extra.items()) a[k] = v;
  } else {
    throw CommandError("unknown command " + parse::Quote(cmd));
  }
  return a;
}

std::string Runner::Execute(const std::string& line) {
  json::Value answer;
  answer["ok"] = true;
  try {
    std::string err;
    auto words = SplitWords(line, &err);
    if (!err.empty()) throw CommandError(err);
    if (words.empty()) throw CommandError("empty command");
    json::Value extra = Dispatch(words);
    for (auto& [k, v] : extra.items()) answer[k] = v;
  } catch (const CommandError& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (const NumberError& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
  }
  // Invalid UTF-8 is replaced because dump would otherwise throw, and out here no catch would turn
  // that into an answer. Indent -1 keeps it on one line; newlines inside strings are escaped.
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int Runner::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quitting_ && std::getline(in, line)) {
    out << Execute(line) << '\n';
    // Flushed per answer, as the other side may wait for it before sending its next command.
    out.flush();
    // The reader has gone (SIGPIPE is ignored, so the write just fails): say so and quit the
    // game the ordinary way, so it saves what it would on quit.
    if (!out) {
      Log::Error("[Quimbly Runtime] standard output is closed; the headless runner stops");
      break;
    }
  }
  // End of input is the same as quit.
  if (!quitting_) engine_.NotifyQuit();
  return 0;
}

int RunHeadless(Engine& engine, const AppOptions& opt) {
  // A closed standard output must fail the write, not kill the game unlogged.
  std::signal(SIGPIPE, SIG_IGN);
  Runner runner(engine, opt.frameTime);
  return runner.Run(std::cin, std::cout);
}

}  // namespace qy
