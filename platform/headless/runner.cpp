#include "platform/headless/runner.hpp"

#include <charconv>
#include <cmath>
#include <iostream>

#include "platform/automation.hpp"
#include "platform/datetime.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace qy {
namespace {

int ToInt(const std::string& s, const char* what) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) throw CommandError(std::string(what) + ": \"" + s + "\" is not a whole number");
  return v;
}

double ToDouble(const std::string& s, const char* what) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || !end || *end != '\0' || !std::isfinite(v)) throw CommandError(std::string(what) + ": \"" + s + "\" is not a number");
  return v;
}

void Arity(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) {
  if (w.size() - 1 < min || w.size() - 1 > max) throw CommandError(std::string("usage: ") + usage);
}

}  // namespace

Runner::Runner(Engine& engine, double frameTime) : engine_(engine), frameTime_(frameTime) {
  logCapture_ = Log::AddCapture([this](const LogLine& l) {
    json::Value v;
    v["level"] = l.level == LogLevel::error ? "error" : "info";
    v["text"] = l.text;
    logLines_.push_back(std::move(v));
  });
}

Runner::~Runner() { Log::RemoveCapture(logCapture_); }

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

void Runner::StepFrames(int n) {
  for (int k = 0; k < n; ++k) {
    if (!pending_.empty()) {
      for (auto& ev : pending_.front()) engine_.QueueInput(ev);
      pending_.pop_front();
    }
    engine_.Step(frameTime_);
  }
}

void Runner::QueuePointer(InputEvent::Type type, Vec2 position) {
  InputEvent ev{type, position, 0, Key::other};
  // A press or release closes its frame: what follows, even a move, lands on the next one,
  // so the game reads each button change at the position it happened.
  bool backHasButton = false;
  if (!pending_.empty())
    for (auto& e : pending_.back())
      if (e.type == InputEvent::press || e.type == InputEvent::release) backHasButton = true;
  if (pending_.empty() || backHasButton) pending_.emplace_back();
  pending_.back().push_back(ev);
}

void Runner::PressAndRelease(Vec2 position) {
  QueuePointer(InputEvent::move, position);
  QueuePointer(InputEvent::press, position);
  QueuePointer(InputEvent::release, position);
  StepFrames(int(pending_.size()));
}

json::Value Runner::State() {
  json::Value s;
  s["scene"] = engine_.sceneName().empty() ? json::Value(nullptr) : json::Value(engine_.sceneName());
  s["frame"] = engine_.frame();
  s["time"] = engine_.time();
  s["window"] = {{"width", engine_.screenWidth()}, {"height", engine_.screenHeight()}};
  s["ui"] = Automation::uiState ? Automation::uiState() : json::Value::array();
  for (auto& m : Automation::StateMemberNames()) s[m] = Automation::StateMember(m);
  return s;
}

json::Value Runner::Dispatch(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  json::Value a = json::Value::object();
  if (cmd == "step") {
    Arity(w, 1, 1, "step N");
    int n = ToInt(w[1], "step");
    if (n < 1) throw CommandError("step: N must be at least 1");
    StepFrames(n);
    a["frame"] = engine_.frame();
    a["time"] = engine_.time();
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    Arity(w, 2, 2, "press|move|release X Y");
    Vec2 p{float(ToDouble(w[1], "X")), float(ToDouble(w[2], "Y"))};
    QueuePointer(cmd == "press" ? InputEvent::press : cmd == "move" ? InputEvent::move : InputEvent::release, p);
  } else if (cmd == "click") {
    Arity(w, 1, 1, "click NAME");
    std::optional<Vec2> c = Automation::controlCenter ? Automation::controlCenter(w[1]) : std::nullopt;
    if (!c) throw CommandError("no visible, clickable control named \"" + w[1] + "\"");
    PressAndRelease(*c);
  } else if (cmd == "state") {
    Arity(w, 0, 0, "state");
    a["state"] = State();
  } else if (cmd == "log") {
    Arity(w, 0, 0, "log");
    a["lines"] = json::Value::array();
    for (auto& l : logLines_) a["lines"].push_back(l);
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
    Clock::MoveBy(ToDouble(w[1], "clock"));
    a["now"] = DateTime::Now().ToIso();
  } else if (cmd == "quit") {
    Arity(w, 0, 0, "quit");
    engine_.NotifyQuit();
    quitting_ = true;
  } else if (auto* c = Automation::FindCommand(cmd)) {
    json::Value extra = (*c)(*this, w);
    if (extra.is_object())
      for (auto& [k, v] : extra.items()) a[k] = v;
  } else {
    throw CommandError("unknown command \"" + cmd + "\"");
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
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
  }
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int Runner::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quitting_ && std::getline(in, line)) {
    out << Execute(line) << '\n';
    out.flush();
  }
  // End of input is the same as quit.
  if (!quitting_) engine_.NotifyQuit();
  return 0;
}

int RunHeadless(Engine& engine, const AppOptions& opt) {
  Runner runner(engine, opt.frameTime);
  return runner.Run(std::cin, std::cout);
}

}  // namespace qy
