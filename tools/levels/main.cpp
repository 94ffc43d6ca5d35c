// quimbly-levels: the level designer's tool, on the game's own loader and board rules, with no
// window and no audio device.
//
//   quimbly-levels check [FILE]      every problem of every level, one line each; FILE defaults
//                                    to the packaged data.qy. Exit 0 sound, 1 problems, 2 usage
//                                    or a file that can't be read.
//   quimbly-levels simulate [FILE] ...  plays the levels with a bot (simulate.hpp); --chart
//                                    draws the win rates (chart.hpp).
//   quimbly-levels preview [FILE] --out DIR  a picture of every level's starting board and a
//                                    contact sheet of them all (preview.hpp).
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "preview.hpp"
#include "simulate.hpp"

#include "scenes/engine_content.hpp"

#include "board/level_check.hpp"
#include "data/save.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace {

constexpr int kSound = 0, kProblems = 1, kUsage = 2;

const char* const kUsageText =
    "usage: quimbly-levels check [FILE]\n"
    "       quimbly-levels simulate [FILE] [--levels A-B] [--games N] [--policy greedy|random]\n"
    "                               [--jobs J] [--seed S] [--json] [--chart FILE.png|FILE.svg]\n"
    "       quimbly-levels preview [FILE] --out DIR [--seed S] [--jobs J]\n"
    "  check     lists every problem of every level of a game-data file (the packaged data.qy\n"
    "            by default), one line each; exit 0 when every level is sound, 1 otherwise\n"
    "  simulate  plays each level N times (100) with a bot making only line-making swaps\n"
    "            (greedy: the most goal progress, then the most points, judged after the\n"
    "            cascade; random: any of them) on the game's own board, J games at a time\n"
    "            (every core); per level: win rate with its 95 % interval, mean stars and moves\n"
    "            left of the wins, mean score, shuffles per game, cascade (lines cleared per\n"
    "            move, the swap's own included). The same seed gives the same figures whatever\n"
    "            J. A progress bar on a terminal. --chart draws the win rate of every level\n"
    "            with its interval, PNG or SVG by the file's extension\n"
    "  preview   draws every level's starting board as the player first sees it, seeded S (1),\n"
    "            into DIR/level-NNN.png, and all of them into DIR/contact-sheet.png\n";

int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "quimbly-levels: %s\n", why.c_str());
  std::fputs(kUsageText, stderr);
  return kUsage;
}

std::string PackagedFile() {
  return qy::Files::Join(qy::Folders::DefaultAssetsDir(), game::Save::gameDataPath);
}

int Simulate(const std::vector<std::string>& args, const char*) {
  levels::SimulateOptions opt;
  opt.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  std::string why;
  if (!levels::ParseSimulate(args, opt, &why)) return Usage(why);
  if (opt.file.empty()) opt.file = PackagedFile();
  return levels::Simulate(opt);
}

// The game's program sits beside this one, in the build tree and once installed.
std::string GameProgram(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path(argv0) : self).parent_path() / "quimbly").string();
}

int Preview(const std::vector<std::string>& args, const char* argv0) {
  levels::PreviewOptions opt;
  opt.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  std::string why;
  if (!levels::ParsePreview(args, opt, &why)) return Usage(why);
  if (opt.file.empty()) opt.file = PackagedFile();
  opt.game = GameProgram(argv0);
  return levels::Preview(opt);
}

int Check(const std::vector<std::string>& args) {
  if (args.size() > 1) return Usage("check takes at most one file, not " + std::to_string(args.size()));
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') return Usage("unknown option " + args[0]);
  // The packaged file, found the way the game finds it, without making a user folder.
  const std::string path = args.empty() ? PackagedFile() : args[0];
  auto result = game::board::CheckFile(path);
  if (!result.readable) {
    std::fprintf(stderr, "quimbly-levels: %s\n", result.error.c_str());
    return kUsage;
  }
  for (auto& line : result.problems) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return result.problems.empty() ? kSound : kProblems;
}

}  // namespace

int main(int argc, char** argv) {
  // The loader's lines come back as the tool's own output, not as log noise beside it.
  qy::Log::SetStderr(false);
  // The painter and synthesiser behind the game's sprites and clips: the scene asks for their
  // sizes; nothing is ever drawn or played.
  game::InstallEngineContent();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("");
  if (args[0] == "-h" || args[0] == "--help") {
    std::fputs(kUsageText, stdout);
    return kSound;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "check") return Check(args);
  if (command == "simulate") return Simulate(args, argv[0]);
  if (command == "preview") return Preview(args, argv[0]);
  return Usage("unknown command " + command);
}
