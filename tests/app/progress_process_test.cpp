// The progress as the real binary keeps it: a --level run plays with the saved progress, the
// stamp and catch-up across two processes, one copy per user folder, and a save file that is
// whole after a kill at any moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "data/progress.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"

namespace fs = std::filesystem;
using namespace game;

namespace {

struct Finished {
  int status = -1;
  std::string out;
};

class ProgressProcess : public testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir = (fs::temp_directory_path() / ("qy-proc-" + std::to_string(::getpid()) + "-" + std::to_string(++n))).string();
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string SavePath() const { return qy::Files::Join(dir, "save.qy"); }

  // Runs the game to its end; standard error is merged into out.
  Finished Quimbly(const std::string& args, const std::string& input) {
    std::string in = qy::Files::Join(dir, "input.txt");
    EXPECT_TRUE(qy::Files::WriteAllText(in, input));
    std::string cmd = std::string(QY_BINARY) + " --headless --user-dir " + dir + " " + args + " < " + in + " 2>&1";
    Finished r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), k);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
  }

  // Starts the game with its standard input on a pipe that the test holds; output is dropped.
  pid_t Spawn(const std::string& args, int* stdinWrite) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[0], 0);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      close(fds[1]);
      std::string line = std::string(QY_BINARY) + " --headless --user-dir " + dir + " " + args;
      execl("/bin/sh", "sh", "-c", ("exec " + line).c_str(), (char*)nullptr);
      _exit(127);
    }
    close(fds[0]);
    *stdinWrite = fds[1];
    return pid;
  }

  static void Send(int fd, const std::string& text) { EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size())); }

  std::string dir;
};

// The one line of the answer to `state`.
std::string StateLine(const std::string& out) {
  auto at = out.find("{\"ok\":true,\"state\":");
  if (at == std::string::npos) return "";
  return out.substr(at, out.find('\n', at) - at);
}

qy::json::Value StateOf(const std::string& out) {
  std::string line = StateLine(out);
  return line.empty() ? qy::json::Value() : qy::json::Parse(line)["state"];
}

}  // namespace

TEST_F(ProgressProcess, ALevelRunPlaysWithTheSavedProgressAndShowsItAsTheFileHoldsIt) {
  const std::string save =
      "{\"levels\":[{\"levelNum\":1,\"status\":2,\"stars\":3,\"score\":900},{\"levelNum\":2,\"status\":1,\"stars\":0,"
      "\"score\":0}],\"coins_\":4321,\"energy\":5,\"timeToRenewEnergy\":-1,\"closeTime\":\"2026-12-23T08:05:23.25+01:00\","
      "\"boostersCount\":[1,2,3],\"bombBooster\":0,\"searchBooster\":0,\"multiCandyBooster\":0}";
  ASSERT_TRUE(qy::Files::WriteAllText(SavePath(), save));
  auto r = Quimbly("--seed 1 --level 2", "step 1\nstate\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out;
  auto s = StateOf(r.out);
  EXPECT_EQ(s["coins"], 4321);
  EXPECT_EQ(s["energy"]["count"], 5);
  EXPECT_EQ(s["energy"]["isRunning"], false);
  EXPECT_EQ(s["board"]["levelNum"], 2);
  // The progress as the save file would hold it: the packaged levels 3.. were added, locked.
  auto saved = Save::ReadSaveText(s["save"].dump());
  ASSERT_GE(saved->levels.size(), 3u);
  EXPECT_EQ(saved->levels[0]->score, 900);
  EXPECT_EQ(saved->levels[2]->status, Save::LevelStatus::locked);
  EXPECT_EQ(saved->boostersCount, (std::array<int32_t, 3>{1, 2, 3}));
  // The hand-off wrote the progress before the level: the state shows exactly that text, but for
  // the close time, which the board's quit stamp has moved on since.
  auto withoutCloseTime = [](std::string t) {
    auto at = t.find("\"closeTime\":\"");
    if (at != std::string::npos) t.erase(at, t.find('"', at + 13) + 1 - at);
    return t;
  };
  EXPECT_NE(withoutCloseTime(StateLine(r.out)).find("\"save\":" + withoutCloseTime(qy::Files::ReadAllText(SavePath()).value_or("?")) + ","),
            std::string::npos);
}

TEST_F(ProgressProcess, AStampIsCaughtUpByTheNextStartWithTheClockMovedOn) {
  // Energy 2 with 300 s left, stamped now.
  auto first = Quimbly("--seed 1 --level 1", "quit\n");
  ASSERT_EQ(first.status, 0) << first.out;
  auto save = Save::ReadSaveText(*qy::Files::ReadAllText(SavePath()));
  save->energy = 2;
  save->timeToRenewEnergy = 300;
  save->closeTime = qy::DateTime::Now();
  const auto stamped = std::chrono::steady_clock::now();
  ASSERT_TRUE(qy::Files::WriteAllText(SavePath(), Save::SaveText(*save)));
  // Started 1300 s later: 2 + 1 + 1 units and 800 s left on the countdown.
  auto r = Quimbly("--seed 1 --level 1 --clock-offset 1300.5", "state\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // The real seconds a slow start took also count against the countdown.
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - stamped).count();
  auto s = StateOf(r.out);
  EXPECT_EQ(s["energy"]["count"], 4);
  const int interval = s["energy"]["interval"].get<int>();
  EXPECT_LE(interval, 800);
  EXPECT_GE(interval, 800 - int(std::ceil(waited)));
  EXPECT_EQ(s["energy"]["isRunning"], true);
  // The quitting notice wrote the caught-up count.
  EXPECT_EQ(Save::ReadSaveText(*qy::Files::ReadAllText(SavePath()))->energy, 4);
}

TEST_F(ProgressProcess, ASecondCopyOnTheSameUserFolderRefusesToStart) {
  int in = -1;
  pid_t first = Spawn("--seed 1 --level 1", &in);
  ASSERT_GT(first, 0);
  // Wait until the first copy holds the folder: its start-up writes the save file.
  for (int k = 0; k < 500 && !qy::Files::Exists(SavePath()); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(qy::Files::Exists(SavePath()));
  auto second = Quimbly("--seed 1 --level 1", "quit\n");
  EXPECT_EQ(second.status, 3);
  EXPECT_NE(second.out.find("another copy of the game is already running with the user folder " + dir), std::string::npos)
      << second.out;
  // Killed, the first copy leaves no lock behind.
  kill(first, SIGKILL);
  int st = 0;
  waitpid(first, &st, 0);
  close(in);
  auto third = Quimbly("--seed 1 --level 1", "quit\n");
  EXPECT_EQ(third.status, 0) << third.out;
}

TEST_F(ProgressProcess, AKillDuringAWriteLeavesAWholeReadableSave) {
  // A large progress, so that a write takes long enough to be caught in the middle.
  Save::GameSave big;
  for (int k = 1; k <= 40000; ++k)
    big.levels.push_back(std::make_shared<Save::SaveSlot>(k, k < 5000 ? Save::LevelStatus::completed : Save::LevelStatus::locked, k, 3));
  big.coins_ = 5;
  const std::string original = Save::SaveText(big);
  const std::string levelsPart = original.substr(0, original.find(",\"closeTime\""));
  ASSERT_TRUE(qy::Files::WriteAllText(SavePath(), original));

  auto writing = [&] {
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("save.qy.tmp", 0) == 0) return true;
    return false;
  };
  std::mt19937 draw(11);
  std::uniform_int_distribution<int> afterStart(0, 4000);  // microseconds into the write
  int midWrite = 0;
  const int runs = 10;
  for (int run = 0; run < runs; ++run) {
    int in = -1;
    pid_t pid = Spawn("--seed 1 --level 1", &in);
    ASSERT_GT(pid, 0);
    Send(in, "quit\n");
    // Watch for the hand-off's write (its temporary file, or the save itself changing in place),
    // then kill a moment into it.
    auto touched = [&] {
      std::error_code ec;
      return writing() || fs::file_size(SavePath(), ec) != original.size();
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!touched() && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(afterStart(draw)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(in);
    if (writing()) ++midWrite;
    auto text = qy::Files::ReadAllText(SavePath());
    ASSERT_TRUE(text) << "run " << run;
    std::shared_ptr<Save::GameSave> read;
    ASSERT_NO_THROW(read = Save::ReadSaveText(*text)) << "run " << run << ": " << text->size() << " bytes";
    EXPECT_EQ(text->substr(0, text->find(",\"closeTime\"")), levelsPart) << "run " << run;
  }
  // Evidence that the kills landed where they should: most leave a temporary file behind.
  std::printf("[ note ] %d of %d kills landed during a write\n", midWrite, runs);
  EXPECT_GT(midWrite, 0);
}

TEST_F(ProgressProcess, StartUpKeepsStandardOutputForTheProtocolInHeadlessMode) {
  std::string cmd = "printf 'state\\nquit\\n' | " + std::string(QY_BINARY) + " --headless --user-dir " + dir +
                    " --seed 1 --level 1 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  std::array<char, 4096> buf;
  while (size_t k = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), k);
  pclose(p);
  size_t lines = 0;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1, ++lines)
    EXPECT_NO_THROW(qy::json::Parse(out.substr(at, end - at))) << out.substr(at, end - at);
  EXPECT_EQ(lines, 2u) << out;
}
