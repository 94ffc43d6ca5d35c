// The log's early lines: kept from the first line until a late capture takes them.
#include <gtest/gtest.h>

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
