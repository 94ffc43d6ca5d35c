// The binary's start-up as a player or a script meets it: options, the first scene, bad levels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The status stays -1 when the pipe could not be opened or the shell did not exit normally, so it
// can't be mistaken for one of the game's own exit codes.
struct Run {
  int status = -1;
  std::string out;
};

// Runs the game with these arguments and this standard input; standard error is merged into out.
Run Quimbly(const std::string& args, const std::string& input = "quit\n") {
  // The process id keeps test processes that run side by side out of each other's user folder.
  // Calls within one process reuse the name, which works because each call removes the folder at
  // its end.
  auto dir = std::filesystem::temp_directory_path() / ("qy-boot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The input passes through the shell's single quotes into printf's format, so the tests write
  // \\n and printf makes the line break. A single quote or a percent sign in the input would
  // change the command. The redirection covers the game alone, the last command of the pipe.
  std::string cmd = "printf '" + input + "' | " + std::string(QY_BINARY) + " --user-dir " + dir.string() + " " + args + " 2>&1";
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // Output is drained to its end before pclose, since a game blocked on a full pipe would never
  // exit.
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int st = pclose(p);
  // A pipeline reports the status of its last command, so this is the game's exit code and not
  // printf's.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::filesystem::remove_all(dir);
  return r;
}

TEST(Boot, LevelThatDoesNotExistExitsTwoWithAClearLine) {
  auto r = Quimbly("--headless --level 99");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("there is no level 99"), std::string::npos) << r.out;
}

TEST(Boot, BadOptionExitsTwo) {
  auto r = Quimbly("--headless --frame-time fast");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("--frame-time"), std::string::npos) << r.out;
}

TEST(Boot, LevelOptionStartsTheGameSceneWithThatLevel) {
  auto r = Quimbly("--headless --seed 1 --level 3", "step 2\\nstate\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"scene\":\"Game\""), std::string::npos);
  EXPECT_NE(r.out.find("\"levelNum\":3"), std::string::npos);
}

TEST(Boot, APlainStartOpensTheMainMenu) {
  auto r = Quimbly("--headless --seed 1", "step 1\\nstate\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"scene\":\"Menu\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"canvas\":\"menu\""), std::string::npos) << r.out;
}

TEST(Boot, MapOptionOpensTheMenuOnTheMapAndGoesWithNoOtherScene) {
  auto r = Quimbly("--headless --seed 1 --map", "step 1\\nstate\\nquit\\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"canvas\":\"levels\""), std::string::npos) << r.out;
  // The clash is tried with --map first and with --map last, so the refusal can't depend on the
  // order of the options.
  for (const char* clash : {"--map --level 2", "--scene Gallery --map"}) {
    auto bad = Quimbly(std::string("--headless ") + clash);
    EXPECT_EQ(bad.status, 2) << clash;
    EXPECT_NE(bad.out.find("--map"), std::string::npos) << bad.out;
  }
}

TEST(Boot, DataOptionReadsAnotherGameDataFile) {
  auto r = Quimbly("--headless --seed 1 --data " + std::string(QY_TEST_FIXTURES) + "/editor_export.qy --level 2", "step 1\\nstate\\nquit\\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"levelNum\":2"), std::string::npos);
}

TEST(Boot, UnreadableGameDataExitsTwoWithTheReason) {
  auto bad = std::filesystem::temp_directory_path() / ("qy-bad-" + std::to_string(::getpid()) + ".qy");
  { std::FILE* f = std::fopen(bad.c_str(), "w"); std::fputs("{ not json", f); std::fclose(f); }
  auto r = Quimbly("--headless --data " + bad.string() + " --level 1");
  std::filesystem::remove(bad);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("not valid JSON"), std::string::npos) << r.out;
}

TEST(Boot, DataThatIsNoRegularFileExitsTwoWithItsOwnLine) {
  // Nobody ever writes to this FIFO, so a plain open for reading would block, just as reading
  // /dev/zero would never reach an end. The game has to look at the kind of file before it reads;
  // otherwise this test hangs instead of failing.
  auto fifo = std::filesystem::temp_directory_path() / ("qy-fifo-" + std::to_string(::getpid()) + ".qy");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, const char*> cases[] = {
      {"/dev/zero", "/dev/zero: is a device, not a regular file"},
      {fifo.string(), ": is a FIFO, not a regular file"},
      {std::filesystem::temp_directory_path().string(), ": is a directory, not a file"},
  };
  for (auto& [path, line] : cases) {
    auto r = Quimbly("--headless --data " + path + " --level 1");
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
  }
  std::filesystem::remove(fifo);
}

TEST(Boot, UnknownSceneExitsTwo) {
  auto r = Quimbly("--headless --scene Nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Nowhere"), std::string::npos);
}

}  // namespace
