// [SECTION] The game's program, run headless for one level
// [SECTION] Options
// [SECTION] The run: levels shared among J workers, then the sheet
#include "preview.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "contact_sheet.hpp"
#include "data/save.hpp"
#include "platform/json.hpp"
#include "platform/sdl/backend.hpp"

// Takes a picture of each playable level by driving the game's program as a child process over two
// pipes. Preview checks the data file, the program and the output folder, then starts threads that
// draw level indexes from one atomic counter; an index owns its slot in the failure and entry
// vectors, so the threads need no lock. For one index, Shoot starts a HeadlessGame, waits until
// the board rests and the opening is over, and asks for a screenshot. After the join the main
// thread prints the results in level order and writes the contact sheet.
extern char** environ;

namespace fs = std::filesystem;
using qy::json::Value;

namespace levels {

namespace {

// [SECTION] The game's program

// One command per line in, one JSON answer per line out; the game's log goes nowhere.
class HeadlessGame {
 public:
  // When a pipe or the spawn fails, to_ and from_ stay null and Ask answers nothing, so callers
  // learn of a failed start from their first command.
  HeadlessGame(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of children that other worker threads spawn at the same
    // moment. A stray copy of a write end there would hold back the end of file this pair relies
    // on.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]), ::close(in[1]);
      return;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at 0 and 1 lose the close-on-exec flag, so the child keeps them while the
    // original pipe ends close at its exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool started = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]);
    if (!started) {
      // After a failed spawn the pid has no defined value; -1 keeps the destructor from waiting
      // for it.
      pid_ = -1;
      ::close(in[1]), ::close(out[0]);
      return;
    }
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~HeadlessGame() {
    // The command pipe closes before the wait: a child that reads until end of input would
    // otherwise wait for this process while this process waits for it.
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) {
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // The answer to one command; none when the game has gone or said something else than JSON.
  std::optional<Value> Ask(const std::string& command) {
    if (!to_ || !from_) return std::nullopt;
    // A stream on a pipe is fully buffered, so without the flush the command would stay here while
    // the loop below waits for its answer.
    if (std::fprintf(to_, "%s\n", command.c_str()) < 0 || std::fflush(to_) != 0) return std::nullopt;
    std::string line;
    int c;
    while ((c = std::fgetc(from_)) != EOF && c != '\n') line.push_back(char(c));
    try {
      // A child that exits leaves an empty or cut-off line, which fails to parse and so ends as no
      // answer.
      return Value::parse(line);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

bool Ok(const std::optional<Value>& a) { return a && a->is_object() && a->value("ok", false); }

// The level's opening is over: the fade from black and the greeting's slide in and out are done,
// so the player has the board to themselves.
bool OpeningDone(const Value& state) {
  const Value& board = state["board"];
  if (!board.is_object() || !board.value("canTouch", false)) return false;
  const float height = state["window"]["height"].get<float>();
  for (auto& u : state["ui"]) {
    const std::string name = u.value("name", "");
    if (name == "Fader") return false;
    if (name == "AlertPanel") {
      const float y = u["rect"][1].get<float>(), h = u["rect"][3].get<float>();
      // A panel is out of the way once it lies wholly past either end of the window's height. With
      // y = -200 and h = 200 the sum is 0 and it passes; with y = -199 the sum is 1 and the
      // opening still counts as running.
      if (y + h > 0 && y < height) return false;
    }
  }
  return true;
}

// Plays level `level` up to its first playable frame and saves that frame as `shot`; the
// reason when it can't.
std::string Shoot(const PreviewOptions& opt, int level, const std::string& userDir, const std::string& shot) {
  std::error_code ec;
  // A worker uses the same user folder for one level after another, so what the last game saved is
  // removed first.
  fs::remove_all(userDir, ec);
  fs::create_directories(userDir, ec);
  HeadlessGame game(opt.game, {"--headless", "--level", std::to_string(level), "--seed", std::to_string(opt.seed),
                               "--user-dir", userDir, "--data", opt.file});
  auto settled = game.Ask("settle 3600");
  if (!Ok(settled)) return "the game did not start";
  if (!(*settled)["settled"].get<bool>()) return "the board never came to rest";
  // The opening lasts about three seconds; twice in a row at rest, so no slide is between polls.
  constexpr int kPoll = 6, kMaxFrames = 60 * 60;
  int calm = 0;
  // A poll that finds the opening still running sets calm back to 0. The last poll allowed is at
  // frames = 3600, so the loop gives up after 601 polls.
  for (int frames = 0; calm < 2; frames += kPoll) {
    if (frames > kMaxFrames) return "the level's opening never ended";
    if (!Ok(game.Ask("step " + std::to_string(kPoll)))) return "the game stopped answering";
    auto state = game.Ask("state");
    if (!Ok(state)) return "the game stopped answering";
    calm = OpeningDone((*state)["state"]) ? calm + 1 : 0;
  }
  auto answer = game.Ask("screenshot \"" + shot + "\"");
  if (!Ok(answer)) return answer && answer->is_object() ? answer->value("error", "the screenshot failed") : "the screenshot failed";
  // The answer to quit is ignored because the screenshot is already confirmed; the destructor then
  // waits for the exit.
  game.Ask("quit");
  return "";
}

std::string Fixed(double v, int places) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

// The folder exists (made if need be) and takes a new file; the reason when not.
std::string WritableFolder(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return dir + " is not a folder";
  fs::create_directories(dir, ec);
  if (ec) return "could not make the folder " + dir + ": " + ec.message();
  // The process id in the name keeps two runs on one folder from removing each other's probe.
  const fs::path probe = fs::path(dir) / (".quimbly-levels-" + std::to_string(::getpid()));
  {
    std::ofstream out(probe);
    if (!out) return "could not write into " + dir + ": " + std::strerror(errno);
  }
  fs::remove(probe, ec);
  return "";
}

}  // namespace

std::string PreviewName(int level) {
  char buf[32];
  // Pads to at least three digits: 7 gives level-007.png and 1000 gives level-1000.png.
  std::snprintf(buf, sizeof buf, "level-%03d.png", level);
  return buf;
}

// [SECTION] Options

bool ParsePreview(const std::vector<std::string>& args, PreviewOptions& opt, std::string* why) {
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--out" || a == "--jobs" || a == "--seed") {
      // The comma operator stores the reason and then yields false, so the message and the result
      // fit one return.
      if (k + 1 >= args.size()) return *why = a + " needs a value", false;
      const std::string& v = args[++k];
      if (a == "--out") {
        if (v.empty()) return *why = "--out needs a folder", false;
        opt.outDir = v;
        continue;
      }
      long long n = -1;
      try {
        size_t used = 0;
        n = std::stoll(v, &used);
        // stoll stops at the first character it can't use: 12x gives 12 with 2 of 3 characters
        // used. Such text, like text that throws, becomes -1, which both range checks below
        // refuse.
        if (used != v.size()) n = -1;
      } catch (const std::exception&) {
        n = -1;
      }
      if (a == "--seed") {
        if (n < 0) return *why = "--seed wants a whole number, not " + v, false;
        opt.seed = uint64_t(n);
      } else {
        if (n < 1 || n > 1000) return *why = "--jobs wants a whole number from 1 to 1000, not " + v, false;
        opt.jobs = int(n);
      }
    } else if (!a.empty() && a[0] == '-') {
      return *why = "unknown option " + a, false;
    } else if (opt.file.empty()) {
      opt.file = a;
    } else {
      return *why = "preview takes one file, not also " + a, false;
    }
  }
  if (opt.outDir.empty()) return *why = "preview needs --out DIR, the folder for the pictures", false;
  return true;
}

// [SECTION] The run

int Preview(PreviewOptions opt) {
  std::string error;
  auto data = game::Save::LoadGameDataFile(opt.file, &error);
  if (!data) {
    std::fprintf(stderr, "quimbly-levels: %s\n", error.c_str());
    return 2;
  }
  // Checked once up front, so a bad program path gives one message instead of a failure for each
  // level.
  if (::access(opt.game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "quimbly-levels: the game's program %s can't be run\n", opt.game.c_str());
    return 2;
  }
  if (std::string why = WritableFolder(opt.outDir); !why.empty()) {
    std::fprintf(stderr, "quimbly-levels: %s\n", why.c_str());
    return 2;
  }
  opt.file = fs::absolute(opt.file).string();

  // Every level number once, in map order; one the board can't be built for has no picture.
  std::vector<int> nums, unplayable;
  for (auto& l : data->levels) {
    if (std::find(nums.begin(), nums.end(), l->levelNum) != nums.end() ||
        std::find(unplayable.begin(), unplayable.end(), l->levelNum) != unplayable.end())
      continue;
    (game::Save::IsPlayable(*l) ? nums : unplayable).push_back(l->levelNum);
  }
  // This order carries through to the printed paths and the sheet, which both walk nums by index.
  std::sort(nums.begin(), nums.end());
  std::sort(unplayable.begin(), unplayable.end());
  if (nums.empty() && unplayable.empty()) {
    std::fprintf(stderr, "quimbly-levels: %s has no level\n", opt.file.c_str());
    return 2;
  }

  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path() / ("quimbly-levels-preview-" + std::to_string(::getpid()));
  fs::create_directories(scratch, ec);
  const auto start = std::chrono::steady_clock::now();
  // Sized before the threads start and not resized while they run. An empty string means the level
  // has not failed.
  std::vector<std::string> failures(nums.size());
  std::vector<SheetEntry> entries(nums.size());
  std::atomic<size_t> next{0};
  // The workers read their pictures back through SDL, which starts once, here.
  qy::sdl::Init(false);
  // The inner max keeps the upper bound at 1 when nums is empty, since clamp needs its bounds in
  // order. 1000 jobs for 12 levels give 12 threads.
  const int jobs = std::clamp(opt.jobs, 1, std::max(1, int(nums.size())));
  std::vector<std::thread> workers;
  for (int w = 0; w < jobs; ++w)
    workers.emplace_back([&, w] {
      // Each worker needs a folder of its own, because Shoot empties it and would wipe another
      // worker's running game.
      const std::string userDir = (scratch / ("user-" + std::to_string(w))).string();
      for (size_t k; (k = next++) < nums.size();) {
        const fs::path shot = scratch / PreviewName(nums[k]);
        failures[k] = Shoot(opt, nums[k], userDir, shot.string());
        if (!failures[k].empty()) continue;
        std::error_code copyError;
        // The picture is taken in the scratch folder and copied afterwards, so a failed shot
        // leaves an older picture in the output folder as it was.
        fs::copy_file(shot, fs::path(opt.outDir) / PreviewName(nums[k]), fs::copy_options::overwrite_existing, copyError);
        if (copyError) failures[k] = "could not write " + (fs::path(opt.outDir) / PreviewName(nums[k])).string() + ": " + copyError.message();
        else LoadSheetEntry(shot.string(), nums[k], entries[k], &failures[k]);
      }
    });
  // The scratch folder may go only after the join, as workers still read their pictures from it.
  for (auto& t : workers) t.join();
  fs::remove_all(scratch, ec);

  int problems = 0;
  for (int num : unplayable) {
    std::fprintf(stderr, "quimbly-levels: level %d: its board can't be built, no picture\n", num);
    ++problems;
  }
  std::vector<SheetEntry> sheet;
  for (size_t k = 0; k < nums.size(); ++k) {
    const std::string path = (fs::path(opt.outDir) / PreviewName(nums[k])).string();
    if (!failures[k].empty()) {
      std::fprintf(stderr, "quimbly-levels: level %d: %s\n", nums[k], failures[k].c_str());
      ++problems;
      continue;
    }
    std::printf("%s\n", path.c_str());
    sheet.push_back(std::move(entries[k]));
  }
  const std::string sheetPath = (fs::path(opt.outDir) / kContactSheetName).string();
  const std::string title = fs::path(opt.file).filename().string() + ": " + std::to_string(sheet.size()) +
                            (sheet.size() == 1 ? " level" : " levels");
  // With no picture drawn there is no sheet, and the problems counted above set the exit code.
  if (!sheet.empty()) {
    if (!WriteContactSheet(sheetPath, sheet, title, &error)) {
      std::fprintf(stderr, "quimbly-levels: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", sheetPath.c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu of %zu levels drawn in %s s\n", sheet.size(), nums.size() + unplayable.size(), Fixed(seconds, 1).c_str());
  std::fflush(stdout);
  return problems ? 1 : 0;
}

}  // namespace levels
