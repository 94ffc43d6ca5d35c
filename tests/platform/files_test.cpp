// Whole-file writes: a new text replaces the old whole, and a failed write keeps the old one.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/files.hpp"

namespace fs = std::filesystem;
using qy::Files;

namespace {

// Gives each test an empty folder of its own. The process id and a running number in its name keep
// tests and parallel runs apart.
class DurableWrite : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir = fs::temp_directory_path() / ("qy-files-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir;
};

}  // namespace

TEST_F(DurableWrite, WriteReplacesTheWholeTextAndLeavesNoTemporaryFile) {
  std::string path = (dir / "save.qy").string();
  // Much longer than the next text, so any part of it left behind would show.
  ASSERT_TRUE(Files::WriteAllText(path, std::string(10000, 'a')));
  std::string err;
  ASSERT_TRUE(Files::WriteAllText(path, "short", &err)) << err;
  EXPECT_EQ(Files::ReadAllText(path), "short");
  ASSERT_TRUE(Files::WriteAllText(path, ""));
  EXPECT_EQ(Files::ReadAllText(path), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"save.qy"});
}

TEST_F(DurableWrite, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  std::string path = (dir / "save.qy").string();
  ASSERT_TRUE(Files::WriteAllText(path, "old"));
  struct Case { const char* what; std::string target; };
  fs::create_directories(dir / "taken");
  // The first target is itself a folder, and the second lies in a folder that does not exist. Each
  // must fail with a reason.
  for (auto& c : {Case{"a folder in the way", (dir / "taken").string()},
                  Case{"no such folder", (dir / "gone" / "save.qy").string()}}) {
    std::string err;
    EXPECT_FALSE(Files::WriteAllText(c.target, "new", &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  EXPECT_EQ(Files::ReadAllText(path), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"save.qy", "taken"}));
}

TEST_F(DurableWrite, AFullDiskKeepsTheOldFile) {
  std::string path = (dir / "save.qy").string();
  ASSERT_TRUE(Files::WriteAllText(path, "old"));
  // A file-size limit fails the write part-way, as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process; ignored, it lets the write return an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so the old one can be restored. The 100000 bytes written below
  // go well past it.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string err;
  bool ok = Files::WriteAllText(path, std::string(100000, 'x'), &err);
  // Put back before the checks, so that their output and later tests are not held to the small
  // limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  EXPECT_EQ(Files::ReadAllText(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"save.qy"});
}

TEST_F(DurableWrite, LeftoverTemporaryFilesOfAKilledWriteAreRemoved) {
  std::string path = (dir / "save.qy").string();
  ASSERT_TRUE(Files::WriteAllText(path, "kept"));
  for (const char* leftover : {"save.qy.tmp123", "save.qy.tmp9"}) ASSERT_TRUE(Files::WriteAllText((dir / leftover).string(), "half"));
  // Looks like a temporary file but belongs to another name, so cleaning up after save.qy must
  // leave it.
  ASSERT_TRUE(Files::WriteAllText((dir / "settings.tmp1").string(), "other"));
  Files::RemoveLeftoverTemps(path);
  EXPECT_EQ(Names(), (std::vector<std::string>{"save.qy", "settings.tmp1"}));
}
