// The log's early lines: kept from the first line until a late capture takes them; the log
// file's roll-over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/log.hpp"

using namespace qy;

TEST(LogEarlyLines, KeptFromTheFirstLineUntilTakenThenNoMore) {
  Log::SetStderr(false);
  Log::TakeEarlyLines();
  Log::Info("before keeping");
  Log::KeepEarlyLines();
  Log::Info("start-up line");
  Log::Error("[Quimbly Editor] Level 1: goals (the move limit) is 0");
  auto early = Log::TakeEarlyLines();
  ASSERT_EQ(early.size(), 2u);
  EXPECT_EQ(early[0].text, "start-up line");
  EXPECT_EQ(early[1].level, LogLevel::error);
  Log::Info("after taking");
  EXPECT_TRUE(Log::TakeEarlyLines().empty());
  // A start-up that never stops talking keeps only the first lines, and says so.
  Log::KeepEarlyLines();
  for (size_t k = 0; k < Log::kEarlyLines + 5; ++k) Log::Info("line " + std::to_string(k));
  early = Log::TakeEarlyLines();
  ASSERT_EQ(early.size(), Log::kEarlyLines + 1);
  EXPECT_EQ(early.back().text, "5 more start-up lines were not kept");
  Log::SetStderr(true);
}

TEST(LogHold, AWorkersLinesWaitForTheMainThreadAndKeepTheirOrder) {
  LogCapture seen;
  std::vector<LogLine> held;
  std::thread worker([&] {
    LogHold hold;
    Log::Info("worker: first");
    {
      LogHold inner;
      Log::Error("worker: inner");
      EXPECT_EQ(inner.Take().size(), 1u);
    }
    Log::Error("worker: last");
    held = hold.Take();
  });
  worker.join();
  Log::Info("main: before");
  EXPECT_EQ(seen.lines().size(), 1u) << "nothing of the worker's reached the log";
  Log::Replay(held);
  ASSERT_EQ(seen.lines().size(), 3u);
  EXPECT_EQ(seen.lines()[1].text, "worker: first");
  EXPECT_EQ(seen.lines()[2].text, "worker: last");
  EXPECT_EQ(seen.lines()[2].level, LogLevel::error);
  // Holding is the holding thread's alone.
  LogHold mine;
  std::thread other([] { Log::Info("other thread"); });
  other.join();
  EXPECT_TRUE(seen.Contains("other thread"));
  EXPECT_TRUE(mine.Take().empty());
}

namespace {
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// The log file rolls over past its size: the full one becomes "<path>.1", and every line is in
// one of the two, the newest last.
TEST(LogFile, RollsOverPastItsSizeKeepingTheFileBefore) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qy-log-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "quimbly.log").string();
  Log::SetStderr(false);
  Log::OpenFile(path, 1000);
  for (int k = 0; k < 60; ++k) Log::Info("line " + std::to_string(k) + std::string(40, '.'));
  Log::CloseFile();
  const std::string now = ReadFile(path), before = ReadFile(path + ".1");
  EXPECT_LE(fs::file_size(path), 1000u + 60);
  EXPECT_LE(fs::file_size(path + ".1"), 1000u + 60);
  EXPECT_NE(now.find("line 59."), std::string::npos);
  EXPECT_EQ(before.find("line 59."), std::string::npos);
  EXPECT_NE(before.find("line 4"), std::string::npos);  // the older lines roll over, once
  EXPECT_FALSE(fs::exists(path + ".2"));

  // A file already past its size when opened (left by a run before) rolls over at once.
  { std::ofstream(path, std::ios::app) << std::string(2000, 'x') << "\n"; }
  Log::OpenFile(path, 1000);
  Log::Info("fresh");
  Log::CloseFile();
  Log::SetStderr(true);
  EXPECT_EQ(ReadFile(path), "[info] fresh\n");
  EXPECT_NE(ReadFile(path + ".1").find(std::string(2000, 'x')), std::string::npos);
  fs::remove_all(dir);
}
