#include "simulate.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "chart.hpp"
#include "data/save.hpp"
#include "platform/json.hpp"
#include "platform/log.hpp"

namespace fs = std::filesystem;
using qy::json::Value;

namespace levels {

namespace {

// [SECTION] The game process: one command per line in, one JSON answer per line out.

class GameProcess {
 public:
  GameProcess(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0) return;
    if (::pipe(out) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      // The game's log lines are not the tool's output.
      if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 2);
      ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program.c_str()));
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~GameProcess() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) {
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The answer to one command; none when the game has gone.
  std::optional<Value> Ask(const std::string& command) {
    if (!to_ || !from_) return std::nullopt;
    if (std::fprintf(to_, "%s\n", command.c_str()) < 0 || std::fflush(to_) != 0) return std::nullopt;
    std::string line;
    int c;
    while ((c = std::fgetc(from_)) != EOF && c != '\n') line.push_back(char(c));
    if (line.empty()) return std::nullopt;
    try {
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

// [SECTION] The bot: only swaps that make a line, each judged by the game on its own board
// after the cascade it sets off (the `swaps` command).

struct Swap {
  int i = 0, j = 0;
  std::string direction;
  int points = 0;    // the score the move adds
  int progress = 0;  // candies it counts off the open colour goals
};

std::vector<Swap> SwapsOf(const Value& answer) {
  std::vector<Swap> out;
  for (auto& s : answer["swaps"])
    out.push_back({s["i"].get<int>(), s["j"].get<int>(), s["direction"].get<std::string>(), s["points"].get<int>(),
                   s["progress"].get<int>()});
  return out;
}

// The board in one line, rows split by '/': candy colour (or '.'), '*' for an iced cell, the
// modification's number for any other.
std::string BoardLine(const Value& board) {
  std::string out;
  const int H = board["fieldHeight"].get<int>(), W = board["fieldWidth"].get<int>();
  for (int i = 0; i < H; ++i) {
    if (i) out += " / ";
    for (int j = 0; j < W; ++j) {
      const int c = board["sweets"][i][j]["candyID"].get<int>(), b = board["sweets"][i][j]["blockID"].get<int>();
      const int m = board["mods"][i][j]["blockID"].get<int>();
      out += (j ? " " : "") + (c >= 0 ? std::to_string(c) : std::string(".")) + ":" + std::to_string(b) + ":" + std::to_string(m);
    }
  }
  return out + (board["canTouch"].get<bool>() ? "" : " (no touch)");
}

// Greedy: the most goal progress, then the most points, the first in reading order on a tie.
const Swap& Choose(const std::vector<Swap>& swaps, Policy policy, std::mt19937_64& draw) {
  if (policy == Policy::random) return swaps[size_t(std::uniform_int_distribution<size_t>(0, swaps.size() - 1)(draw))];
  const Swap* best = &swaps[0];
  for (auto& s : swaps)
    if (s.progress > best->progress || (s.progress == best->progress && s.points > best->points)) best = &s;
  return *best;
}

// [SECTION] Figures

struct LevelFigures {
  int level = 0;
  int games = 0, wins = 0, failed = 0;
  double winRate = 0, low = 0, high = 0;  // 95 % Wilson interval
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
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d;
    f.low = std::max(0.0, centre - half);
    f.high = std::min(1.0, centre + half);
    f.score = score / n;
    f.shuffles = shuffles / n;
    f.cascade = moves > 0 ? lines / moves : 0;
  }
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

// [SECTION] Workers: game k of the run goes to worker k % jobs; each writes its results to a file.

void WriteResult(std::ostream& out, const GameResult& r) {
  out << r.level << ' ' << r.game << ' ' << r.ended << ' ' << r.won << ' ' << r.stars << ' ' << r.movesLeft << ' '
      << r.score << ' ' << r.shuffles << ' ' << r.moves << ' ' << r.lines << '\n';
}

bool ReadResult(std::istream& in, GameResult& r) {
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
  return x % 2000000000ull + 1;  // the game's --seed takes a plain whole number
}

GameResult PlayGame(const SimulateOptions& opt, int level, int game, const std::string& userDir) {
  GameResult r;
  r.level = level;
  r.game = game;
  std::error_code ec;
  fs::remove_all(userDir, ec);
  fs::create_directories(userDir, ec);
  const uint64_t seed = GameSeed(opt.seed, level, game);
  GameProcess p(opt.game, {"--headless", "--level", std::to_string(level), "--seed", std::to_string(seed), "--user-dir",
                           userDir, "--data", opt.file});
  std::mt19937_64 draw(seed);
  auto fail = [&](const std::string& why) {
    r.ended = false;
    r.failure = why;
    return r;
  };
  // A game ends within its move limit; the guard only stops a game that never does.
  for (int guard = 0; guard < 1000; ++guard) {
    auto settled = p.Ask("settle 6000");
    if (!settled || !(*settled)["ok"].get<bool>()) return fail("the game stopped answering");
    if (!(*settled)["settled"].get<bool>()) return fail("the board never came to rest");
    auto state = p.Ask("state");
    if (!state || !(*state)["ok"].get<bool>()) return fail("no state");
    const Value& board = (*state)["state"]["board"];
    if (!board.is_object() || !board["gameInfo"].is_object()) return fail("no board");
    const Value& info = board["gameInfo"];
    r.shuffles = board.value("shuffles", 0);
    r.lines = board.value("clearedLines", 0);
    r.score = info["currentScore"].get<int>();
    // The win turns the moves left into bonus points, so they are counted from the bot's side.
    r.movesLeft = std::max(0, info["maxMoves"].get<int>() - r.moves);
    if (info["isLevelWin"].get<bool>() || info["isLevelLose"].get<bool>()) {
      r.ended = true;
      r.won = info["isLevelWin"].get<bool>();
      r.stars = r.won ? 1 + int(info["hasStar"][0].get<bool>()) + int(info["hasStar"][1].get<bool>()) : 0;
      p.Ask("quit");
      return r;
    }
    auto judged = p.Ask("swaps");
    if (!judged || !(*judged)["ok"].get<bool>()) return fail("no swaps");
    auto swaps = SwapsOf(*judged);
    if (swaps.empty()) return fail("a board at rest with no move: " + BoardLine(board));
    const Swap& s = Choose(swaps, opt.policy, draw);
    auto a = p.Ask("swipe " + std::to_string(s.i) + " " + std::to_string(s.j) + " " + s.direction);
    if (!a || !(*a)["ok"].get<bool>()) return fail("the swipe was refused");
    ++r.moves;
  }
  return fail("the game never ended");
}

bool ParseSimulate(const std::vector<std::string>& args, SimulateOptions& opt, std::string* why) {
  auto number = [&](const std::string& s, long long lo, long long& out) {
    try {
      size_t used = 0;
      out = std::stoll(s, &used);
      return used == s.size() && out >= lo;
    } catch (const std::exception&) {
      return false;
    }
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&]() -> const std::string* { return k + 1 < args.size() ? &args[++k] : nullptr; };
    long long n = 0;
    if (a == "--json") {
      opt.json = true;
    } else if (a == "--chart") {
      const std::string* v = value();
      if (!v) return *why = "--chart needs a value", false;
      if (std::string problem = ChartPathProblem(*v); !problem.empty()) return *why = problem, false;
      opt.chart = *v;
    } else if (a == "--levels" || a == "--games" || a == "--policy" || a == "--jobs" || a == "--seed") {
      const std::string* v = value();
      if (!v) return *why = a + " needs a value", false;
      if (a == "--levels") {
        long long x = 0, y = 0;
        const auto dash = v->find('-');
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
  if (::access(opt.game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "quimbly-levels: the game's program %s can't be run\n", opt.game.c_str());
    return 2;
  }
  opt.file = fs::absolute(opt.file).string();
  std::vector<int> nums;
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
  const int jobs = std::max(1, std::min<int>(opt.jobs, int(tasks.size())));

  const fs::path scratch = fs::temp_directory_path() / ("quimbly-levels-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> workers;
  for (int w = 0; w < jobs; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::ofstream out(scratch / ("worker-" + std::to_string(w) + ".txt"));
      const std::string userDir = (scratch / ("user-" + std::to_string(w))).string();
      for (size_t k = size_t(w); k < tasks.size(); k += size_t(jobs)) {
        GameResult r = PlayGame(opt, tasks[k].level, tasks[k].game, userDir);
        if (!r.ended) std::fprintf(stderr, "quimbly-levels: level %d, game %d: %s\n", r.level, r.game, r.failure.c_str());
        WriteResult(out, r);
      }
      out.flush();
      ::_exit(out ? 0 : 1);
    }
    if (pid < 0) {
      std::fprintf(stderr, "quimbly-levels: can't start a worker: %s\n", std::strerror(errno));
      break;
    }
    workers.push_back(pid);
  }
  bool workersOk = int(workers.size()) == jobs;
  for (pid_t pid : workers) {
    int st = 0;
    ::waitpid(pid, &st, 0);
    workersOk = workersOk && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::vector<GameResult> results;
  for (int w = 0; w < jobs; ++w) {
    std::ifstream in(scratch / ("worker-" + std::to_string(w) + ".txt"));
    GameResult r;
    while (ReadResult(in, r)) results.push_back(r);
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!workersOk || results.size() != tasks.size()) {
    std::fprintf(stderr, "quimbly-levels: %zu of %zu games came back\n", results.size(), tasks.size());
    return 1;
  }

  long long moves = 0;
  int failed = 0;
  for (auto& r : results) {
    moves += r.moves;
    failed += !r.ended;
  }
  std::vector<LevelFigures> figures;
  for (int num : nums) figures.push_back(Sum(num, results));
  const double rate = seconds > 0 ? double(moves) / seconds : 0;

  if (opt.json) {
    Value out;
    out["seed"] = opt.seed;
    out["policy"] = opt.policy == Policy::greedy ? "greedy" : "random";
    out["gamesPerLevel"] = opt.games;
    Value ls = Value::array();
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
  return failed ? 1 : 0;
}

}  // namespace levels
