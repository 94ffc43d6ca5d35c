/*
 * Sends each line one of two ways: into the innermost LogHold of the calling thread, or, without a
 * hold, to standard error, the file, the early-line buffer and the captures in turn. The second
 * way works on one shared LogState without a lock, so a worker keeps its lines in a hold and hands
 * over what Take returns for Replay. LogCapture registers itself through AddCapture and searches
 * the lines it collected.
 */
#include "platform/log.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <map>
#include <utility>

namespace qy {
namespace {

struct LogState {
  FILE* file = nullptr;
  std::string path;
  long written = 0, most = Log::kFileMost;  // bytes in the file, and where it rolls over
  bool toStderr = true;
  int nextId = 1;
  std::map<int, std::function<void(const LogLine&)>> captures;
  bool keepEarly = false;
  std::vector<LogLine> early;
  size_t earlyLeftOut = 0;
};

LogState& S() {
  static LogState s;
  return s;
}

thread_local LogHold* tHold = nullptr;  // the innermost hold of this thread

// The full file becomes "<path>.1" and a new one starts; when the rename fails the file is
// started afresh all the same.
void RollOver(LogState& s) {
  std::fclose(s.file);
  const std::string old = s.path + ".1";
  std::remove(old.c_str());
  std::rename(s.path.c_str(), old.c_str());
  s.file = std::fopen(s.path.c_str(), "w");
  s.written = 0;
}

}  // namespace

// Holds nest as a stack: the constructor remembers the hold before it and the destructor puts that
// one back, so they must end in reverse order on the thread that made them. Lines not taken by
// then are dropped, not passed outwards.
LogHold::LogHold() : outer_(tHold) { tHold = this; }

LogHold::~LogHold() { tHold = outer_; }

std::vector<LogLine> LogHold::Take() { return std::exchange(lines_, {}); }

void Log::Replay(const std::vector<LogLine>& lines) {
  for (const LogLine& l : lines) Write(l.level, l.text);
}

void Log::Info(std::string_view text) { Write(LogLevel::info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (tHold) {
    tHold->lines_.push_back({level, std::string(text)});
    return;
  }
  auto& s = S();
  const char* tag = level == LogLevel::error ? "error" : "info";
  if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", tag, int(text.size()), text.data());
  if (s.file) {
    const int n = std::fprintf(s.file, "[%s] %.*s\n", tag, int(text.size()), text.data());
    std::fflush(s.file);
    if (n > 0) s.written += n;
    // The line that crosses the limit stays in the old file. With most 100 and written 95, "[info]
    // hi" and its newline add 10 bytes, and 105 starts a new file.
    if (s.written > s.most) RollOver(s);
  }
  if (s.keepEarly) {
    if (s.early.size() < Log::kEarlyLines) s.early.push_back({level, std::string(text)});
    else ++s.earlyLeftOut;
  }
  if (!s.captures.empty()) {
    LogLine line{level, std::string(text)};
    // A copy, so a capture may remove itself while being called.
    auto captures = s.captures;
    for (auto& [id, sink] : captures) sink(line);
  }
}

void Log::OpenFile(const std::string& path, long most) {
  // Clears the old file first, so when the open fails the Error below reaches only the other
  // outputs.
  CloseFile();
  auto& s = S();
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    Error("Cannot open the log file " + path);
    return;
  }
  s.path = path;
  s.most = most;
  // Appending keeps what is already there, so counting starts from the existing size.
  s.written = std::fseek(s.file, 0, SEEK_END) == 0 ? std::max(0L, std::ftell(s.file)) : 0;
  if (s.written > s.most) RollOver(s);
}

void Log::CloseFile() {
  if (S().file) std::fclose(S().file);
  S().file = nullptr;
}

void Log::SetStderr(bool on) { S().toStderr = on; }

int Log::AddCapture(std::function<void(const LogLine&)> sink) {
  int id = S().nextId++;
  S().captures[id] = std::move(sink);
  return id;
}

void Log::RemoveCapture(int id) { S().captures.erase(id); }

void Log::KeepEarlyLines() { S().keepEarly = true; }

std::vector<LogLine> Log::TakeEarlyLines() {
  auto& s = S();
  s.keepEarly = false;
  std::vector<LogLine> out = std::exchange(s.early, {});
  // With 10005 early lines, 10000 come back, then one line telling of the 5 left out.
  if (s.earlyLeftOut)
    out.push_back({LogLevel::info, std::to_string(std::exchange(s.earlyLeftOut, 0)) + " more start-up lines were not kept"});
  return out;
}

LogCapture::LogCapture() : id_(Log::AddCapture([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveCapture(id_); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
// Counts lines, not occurrences; an empty fragment matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace qy
