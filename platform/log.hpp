// Information and error lines: to standard error, to the log file in the user folder, and to
// any capture a test or the headless runner installs.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qy {

enum class LogLevel { info, error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appends to) the log file; lines before this go to standard error only. Past
  // `most` bytes the file rolls over: it becomes "<path>.1" (replacing the one before) and a
  // new file starts, so the log never fills the disk that the save file lives on.
  static constexpr long kFileMost = 4L << 20;
  static void OpenFile(const std::string& path, long most = kFileMost);
  static void CloseFile();
  static void SetStderr(bool on);

  // A capture receives every line; the returned id removes it again.
  static int AddCapture(std::function<void(const LogLine&)> sink);
  static void RemoveCapture(int id);

  // Keeps the lines from now on (the first kEarlyLines of them) until TakeEarlyLines, so a
  // capture made after start-up, the headless runner's, still sees the start-up's lines.
  static void KeepEarlyLines();
  // The lines kept so far; keeping stops.
  static std::vector<LogLine> TakeEarlyLines();
  static constexpr size_t kEarlyLines = 10000;

  // Writes lines held on another thread, in their order.
  static void Replay(const std::vector<LogLine>& lines);
};

// Holds the lines written on its own thread for as long as it lives, instead of writing them:
// a worker thread's lines then reach the log from the main thread, where they belong in order
// (Log::Replay). Nothing of the log's state is touched from the worker meanwhile.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
  // The lines held so far; holding goes on.
  std::vector<LogLine> Take();

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogHold* outer_;
};

// Collects lines for as long as it lives: the tests' way to read the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace qy
