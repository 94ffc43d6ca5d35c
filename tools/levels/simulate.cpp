/*
 * Plays many bot games per level and reports win rates and averages as a table or JSON, with an
 * optional chart. Simulate makes a task list of level and game numbers and forks workers, which
 * take task indexes from an atomic counter in shared memory. A worker plays through PlayFrom,
 * whose seed depends on the run's seed, the level and the game number, and writes each result as a
 * text line to its own pipe. The parent gathers the lines and sorts them before Sum, so neither
 * the number of workers nor their finishing order changes the level figures.
 */
#include "simulate.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "chart.hpp"
#include "sim_game.hpp"

#include "data/game_data.hpp"
#include "data/save.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace fs = std::filesystem;
using qy::json::Value;

namespace levels {

namespace {

// [SECTION] Figures

struct LevelFigures {
  int level = 0;
  // games counts the ones that ended in a win or a loss; failed ones stand apart and enter no
  // mean.
  int games = 0, wins = 0, failed = 0;
  double winRate = 0, low = 0, high = 0;  // 95 % Wilson interval
  // Stars and moves left are means over won games, score and shuffles over all ended ones.
  double starsOfWins = 0, movesLeft = 0, score = 0, shuffles = 0;
  // Lines cleared per move, the swap's own included: every line clears on its own and is
  // refilled before the scan goes on, so 1 is a move that set off no cascade.
  double cascade = 0;
};

LevelFigures Sum(int level, const std::vector<GameResult>& results) {
  LevelFigures f;
  f.level = level;
  double stars = 0, left = 0, score = 0, shuffles = 0, lines = 0, moves = 0;
  for (auto& r : results) {
    if (r.level != level) continue;
    if (!r.ended) {
      ++f.failed;
      continue;
    }
    ++f.games;
    score += r.score;
    shuffles += r.shuffles;
    lines += r.lines;
    moves += r.moves;
    if (r.won) {
      ++f.wins;
      stars += r.stars;
      left += r.movesLeft;
    }
  }
  if (f.games) {
    const double n = f.games, p = f.wins / n, z = 1.959963984540054;
    f.winRate = p;
    const double d = 1 + z * z / n, centre = (p + z * z / (2 * n)) / d;
    // The interval keeps some width even when every game is won or lost: 10 wins of 10 give about
    // 0.72 to 1, and 5 of 10 about 0.24 to 0.76.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d;
    // The formula stays within 0 and 1 by itself; the clamps here catch rounding.
    f.low = std::max(0.0, centre - half);
    f.high = std::min(1.0, centre + half);
    f.score = score / n;
    f.shuffles = shuffles / n;
    // A ratio of totals, so long games weigh more: 10 lines in 5 moves and 30 lines in 20 moves
    // give 40 / 25 = 1.6, not the 1.75 of averaging the two games.
    f.cascade = moves > 0 ? lines / moves : 0;
  }
  // Without a win both stay 0, and the table shows a dash for them.
  if (f.wins) {
    f.starsOfWins = stars / f.wins;
    f.movesLeft = left / f.wins;
  }
  return f;
}

std::string Fixed(double v, int places) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

// [SECTION] Progress: a bar on a terminal, redrawn as games come back; nothing when piped.

class Progress {
 public:
  // Descriptor 2 is tested because the bar goes to standard error; piping the table elsewhere
  // leaves the bar on.
  explicit Progress(size_t total) : total_(total), tty_(::isatty(2) == 1) {}
  void Show(size_t done) {
    if (!tty_ || total_ == 0) return;
    const auto now = std::chrono::steady_clock::now();
    // Redraws at most ten times a second, but lets the last game through so the bar ends full.
    if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    constexpr int kWidth = 40;
    // done must not exceed total_, or the count of dots would turn negative. 3 of 8 games give 15
    // marks and 25 dots.
    const int filled = int(double(done) / double(total_) * kWidth);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu games", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kWidth - filled), '.').c_str(), done, total_);
    std::fflush(stderr);
    shown_ = true;
  }
  // The bar's line is cleared, so the table starts on a clean terminal.
  void Done() {
    if (shown_) std::fprintf(stderr, "\r%*s\r", 70, "");
  }

 private:
  size_t total_;
  bool tty_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// [SECTION] Workers: each game's result as one line of text.

void WriteResult(std::ostream& out, const GameResult& r) {
  // The field order must match ReadResult. The failure text is left out, as its spaces would break
  // the split into fields; the worker prints it instead.
  out << r.level << ' ' << r.game << ' ' << r.ended << ' ' << r.won << ' ' << r.stars << ' ' << r.movesLeft << ' '
      << r.score << ' ' << r.shuffles << ' ' << r.moves << ' ' << r.lines << '\n';
}

bool ReadResult(std::istream& in, GameResult& r) {
  // A missing or malformed field puts the stream in a failed state, which makes this false.
  return bool(in >> r.level >> r.game >> r.ended >> r.won >> r.stars >> r.movesLeft >> r.score >> r.shuffles >> r.moves >> r.lines);
}

}  // namespace

uint64_t GameSeed(uint64_t seed, int level, int game) {
  // splitmix64 over the three, so neighbouring games draw unrelated boards
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + uint64_t(uint32_t(level)) * 0xBF58476D1CE4E5B9ull + uint64_t(uint32_t(game));
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The result lies between 1 and 2000000000, so it is not 0 and fits a signed 32-bit number.
  return x % 2000000000ull + 1;  // the game's --seed takes a plain whole number
}

namespace {

GameResult PlayFrom(const SimulateOptions& opt, const std::string& file, int level, int game, const std::string& userDir) {
  SimGame g;
  g.dataFile = file;
  g.userDir = userDir;
  g.level = level;
  g.seed = GameSeed(opt.seed, level, game);
  g.policy = opt.policy;
  // The bot and the rules start from the same number but draw from separate generators, so a
  // random bot's choices don't shift the board's stream.
  g.botSeed = g.seed;
  GameResult r;
  try {
    r = PlaySimGame(g);
  } catch (const std::exception& e) {
    // One game's failure is reported with the others; the worker plays on.
    r = GameResult{};
    r.level = level;
    r.failure = std::string("the game failed: ") + e.what();
  }
  // PlaySimGame knows nothing of the game number and the catch branch resets the result, so it is
  // set here for both paths.
  r.game = game;
  return r;
}

// The file's settings with one level, the record the game would open for that number: each
// game loads it the way the game loads any data file, at the cost of one level, not all.
std::string WriteLevelFile(const game::Save::GameData& data, int level, const fs::path& dir) {
  std::shared_ptr<game::Save::Level> record;
  // There is no break, so the last record with this number is the one kept. The number must exist
  // in data, or the file would get a null record.
  for (auto& l : data.levels)
    if (l && l->levelNum == level) record = l;
  game::Save::GameData one({record}, 1, data.settings);
  const fs::path path = dir / ("level-" + std::to_string(level) + ".qy");
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is handed out.
  std::ofstream(path) << qy::json::Write(one);
  return path.string();
}

}  // namespace

// Loads opt.file itself instead of a one-level copy, with the seed Simulate would give the same
// level and game number.
GameResult PlayGame(const SimulateOptions& opt, int level, int game, const std::string& userDir) {
  return PlayFrom(opt, opt.file, level, game, userDir);
}

bool ParseSimulate(const std::vector<std::string>& args, SimulateOptions& opt, std::string* why) {
  auto number = [&](const std::string& s, long long lo, long long& out) {
    try {
      size_t used = 0;
      out = std::stoll(s, &used);
      // The whole text must be used, so 5x is refused; empty or too large text throws and is
      // refused as well.
      return used == s.size() && out >= lo;
    } catch (const std::exception&) {
      return false;
    }
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Moves k on to the value, so the loop doesn't take it for the file or an option. Call it once
    // per option.
    auto value = [&]() -> const std::string* { return k + 1 < args.size() ? &args[++k] : nullptr; };
    long long n = 0;
    if (a == "--json") {
      opt.json = true;
    } else if (a == "--chart") {
      const std::string* v = value();
      if (!v) return *why = "--chart needs a value", false;
      // Checked while parsing, so a bad chart path is refused before any game is played.
      if (std::string problem = ChartPathProblem(*v); !problem.empty()) return *why = problem, false;
      opt.chart = *v;
    } else if (a == "--levels" || a == "--games" || a == "--policy" || a == "--jobs" || a == "--seed") {
      const std::string* v = value();
      if (!v) return *why = a + " needs a value", false;
      if (a == "--levels") {
        long long x = 0, y = 0;
        const auto dash = v->find('-');
        // Without a dash both ends are the same, so 7 means 7-7. A text such as -5 leaves the
        // first part empty, which number refuses.
        const std::string from = v->substr(0, dash), to = dash == std::string::npos ? from : v->substr(dash + 1);
        if (!number(from, 1, x) || !number(to, 1, y) || y < x) return *why = "--levels wants A-B, as 1-10, not " + *v, false;
        opt.firstLevel = int(x);
        opt.lastLevel = int(y);
      } else if (a == "--policy") {
        if (*v == "greedy") opt.policy = Policy::greedy;
        else if (*v == "random") opt.policy = Policy::random;
        else return *why = "--policy is greedy or random, not " + *v, false;
      } else if (a == "--seed") {
        if (!number(*v, 0, n)) return *why = "--seed wants a whole number, not " + *v, false;
        opt.seed = uint64_t(n);
      } else {
        if (!number(*v, 1, n) || n > 100000) return *why = a + " wants a whole number from 1, not " + *v, false;
        (a == "--games" ? opt.games : opt.jobs) = int(n);
      }
    } else if (!a.empty() && a[0] == '-') {
      return *why = "unknown option " + a, false;
    } else if (opt.file.empty()) {
      opt.file = a;
    } else {
      return *why = "simulate takes one file, not also " + a, false;
    }
  }
  return true;
}

int Simulate(SimulateOptions opt) {
  std::string error;
  auto data = game::Save::LoadGameDataFile(opt.file, &error);
  if (!data) {
    std::fprintf(stderr, "quimbly-levels: %s\n", error.c_str());
    return 2;
  }
  opt.file = fs::absolute(opt.file).string();
  std::vector<int> nums;
  // A negative lastLevel means no upper bound.
  for (auto& l : data->levels)
    if (l->levelNum >= opt.firstLevel && (opt.lastLevel < 0 || l->levelNum <= opt.lastLevel) &&
        (nums.empty() || nums.back() != l->levelNum) && game::Save::IsPlayable(*l))
      nums.push_back(l->levelNum);
  if (nums.empty()) {
    std::fprintf(stderr, "quimbly-levels: no playable level in %d-%d\n", opt.firstLevel, opt.lastLevel);
    return 2;
  }
  struct Task {
    int level, game;
  };
  std::vector<Task> tasks;
  for (int num : nums)
    for (int g = 0; g < opt.games; ++g) tasks.push_back({num, g});
  // More workers than tasks would have nothing to do: 8 jobs for 3 games give 3 workers.
  const int jobs = std::max(1, std::min<int>(opt.jobs, int(tasks.size())));

  // The games' user folders, in memory where the system has it: every save is flushed to disk.
  std::error_code shm;
  const fs::path tmp = fs::is_directory("/dev/shm", shm) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path scratch = tmp / ("quimbly-levels-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::map<int, std::string> levelFiles;
  // Written before the fork, so the workers inherit the finished map and only read the files.
  for (int num : nums) levelFiles[num] = WriteLevelFile(*data, num, scratch);
  // The next task to take, shared by the workers: a worker that drew short games takes more.
  auto* next = static_cast<std::atomic<size_t>*>(
      ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (next == MAP_FAILED) {
    std::fprintf(stderr, "quimbly-levels: %s\n", std::strerror(errno));
    return 1;
  }
  // The mapping stays shared across fork. An ordinary variable would be copied into each worker,
  // and each would then play the whole task list.
  new (next) std::atomic<size_t>(0);
  const auto start = std::chrono::steady_clock::now();
  // Each worker is a process of its own (the game's stores are per process) and writes one line
  // per game to its pipe.
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
  };
  std::vector<Worker> workers;
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    // Stopping early leaves fewer workers than jobs, which workersOk records below. Those already
    // started still run and are waited for.
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // Drops the inherited read ends of earlier workers, so the parent is the sole reader of each
      // pipe.
      for (auto& other : workers) ::close(other.fd);
      // The game's console lines are not the tool's output.
      if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 1);
      const std::string userDir = (scratch / ("user-" + std::to_string(w))).string();
      bool ok = true;
      // fetch_add hands out each index once across the processes; a worker that gets one past the
      // end is finished.
      for (size_t k; ok && (k = next->fetch_add(1)) < tasks.size();) {
        GameResult r = PlayFrom(opt, levelFiles[tasks[k].level], tasks[k].level, tasks[k].game, userDir);
        // A failed game is reported here, yet its line still goes to the parent, so the count of
        // games stays complete.
        if (!r.ended) std::fprintf(stderr, "quimbly-levels: level %d, game %d: %s\n", r.level, r.game, r.failure.c_str());
        std::ostringstream line;
        WriteResult(line, r);
        const std::string text = line.str();
        // A short or failed write ends this worker with status 1, which fails the whole run.
        ok = ::write(fds[1], text.data(), text.size()) == ssize_t(text.size());
      }
      ::close(fds[1]);
      ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now. Kept open, it would hold back the end
    // of file that tells the parent a worker is done.
    if (pid < 0) {
      ::close(fds[0]);
      std::fprintf(stderr, "quimbly-levels: can't start a worker: %s\n", std::strerror(errno));
      break;
    }
    workers.push_back({pid, fds[0], {}});
  }
  bool workersOk = int(workers.size()) == jobs;
  std::vector<GameResult> results;
  Progress progress(tasks.size());
  // open counts the pipes that have not reached end of file, and the loop runs until none is left.
  for (size_t open = workers.size(); open > 0;) {
    std::vector<pollfd> fds;
    // Rebuilt each round, so pipes that have closed drop out of the list.
    for (auto& w : workers)
      if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    for (auto& w : workers) {
      if (w.fd < 0) continue;
      char buf[4096];
      const ssize_t n = ::read(w.fd, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        ::close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.pending.append(buf, size_t(n));
      // A read may end in the middle of a line. Whole lines are taken off the front, and the rest
      // waits in pending for the next read.
      for (size_t eol; (eol = w.pending.find('\n')) != std::string::npos;) {
        std::istringstream in(w.pending.substr(0, eol));
        w.pending.erase(0, eol + 1);
        GameResult r;
        // A line that doesn't parse is dropped, and the count check after the loop then fails the
        // run.
        if (ReadResult(in, r)) results.push_back(r);
        progress.Show(results.size());
      }
    }
  }
  progress.Done();
  for (auto& w : workers) {
    int st = 0;
    ::waitpid(w.pid, &st, 0);
    // A worker killed by a signal counts as failed too, since WIFEXITED is false for it.
    workersOk = workersOk && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  ::munmap(next, sizeof(std::atomic<size_t>));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ec;
  fs::remove_all(scratch, ec);
  // An incomplete run prints no figures, as means over only the games that came back could
  // mislead.
  if (!workersOk || results.size() != tasks.size()) {
    std::fprintf(stderr, "quimbly-levels: %zu of %zu games came back\n", results.size(), tasks.size());
    return 1;
  }

  // Sums in one order whatever the order the games came back in.
  std::sort(results.begin(), results.end(),
            [](const GameResult& a, const GameResult& b) { return std::tie(a.level, a.game) < std::tie(b.level, b.game); });
  // Includes the moves of failed games, since it feeds the speed figure and not the level means.
  long long moves = 0;
  int failed = 0;
  for (auto& r : results) {
    moves += r.moves;
    failed += !r.ended;
  }
  std::vector<LevelFigures> figures;
  // One entry per chosen level, in the order of nums, even when every game of a level failed.
  for (int num : nums) figures.push_back(Sum(num, results));
  const double rate = seconds > 0 ? double(moves) / seconds : 0;

  if (opt.json) {
    Value out;
    out["seed"] = opt.seed;
    out["policy"] = opt.policy == Policy::greedy ? "greedy" : "random";
    out["gamesPerLevel"] = opt.games;
    Value ls = Value::array();
    // Win rates stay fractions from 0 to 1 here, while the table below multiplies them by 100.
    for (auto& f : figures)
      ls.push_back({{"level", f.level}, {"games", f.games}, {"wins", f.wins}, {"failed", f.failed},
                    {"winRate", f.winRate}, {"winRateLow", f.low}, {"winRateHigh", f.high},
                    {"meanStarsOfWins", f.starsOfWins}, {"meanMovesLeftOfWins", f.movesLeft},
                    {"meanScore", f.score}, {"shufflesPerGame", f.shuffles}, {"meanCascadeLength", f.cascade}});
    out["levels"] = ls;
    out["run"] = {{"games", results.size()}, {"moves", moves}, {"seconds", seconds}, {"movesPerSecond", rate}, {"jobs", jobs}};
    std::printf("%s\n", out.dump(2).c_str());
  } else {
    std::printf("level  games   win %%  95 %% interval  stars  moves left   score  shuffles  cascade  failed\n");
    for (auto& f : figures)
      std::printf("%5d  %5d  %6s  %6s-%-6s  %5s  %10s  %6s  %8s  %7s  %6d\n", f.level, f.games, Fixed(100 * f.winRate, 1).c_str(),
                  Fixed(100 * f.low, 1).c_str(), Fixed(100 * f.high, 1).c_str(),
                  f.wins ? Fixed(f.starsOfWins, 2).c_str() : "-", f.wins ? Fixed(f.movesLeft, 1).c_str() : "-",
                  Fixed(f.score, 0).c_str(), Fixed(f.shuffles, 2).c_str(), Fixed(f.cascade, 2).c_str(), f.failed);
    std::printf("%zu games, %lld moves in %.1f s (%.0f moves per second, %d jobs)\n", results.size(), moves, seconds, rate, jobs);
  }
  // Drawn after the figures are printed, so a chart that can't be written costs exit code 2 but
  // not the results.
  if (!opt.chart.empty()) {
    std::vector<ChartLevel> points;
    for (auto& f : figures) points.push_back({f.level, f.games, f.wins, f.low, f.high});
    const std::string title = "Win rate by level: " + std::string(opt.policy == Policy::greedy ? "greedy" : "random") +
                              " bot, " + std::to_string(opt.games) + " games a level, 95 % interval";
    if (!WriteChart(opt.chart, points, title, &error)) {
      std::fprintf(stderr, "quimbly-levels: %s\n", error.c_str());
      return 2;
    }
  }
  // One failed game is enough for exit code 1, although the figures have been printed by then.
  return failed ? 1 : 0;
}

}  // namespace levels
