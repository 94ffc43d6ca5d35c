// quimbly-levels: the level designer's tool, on the game's own loader and board rules, with no
// window and no audio device.
//
//   quimbly-levels check [FILE]   every problem of every level, one line each; FILE defaults
//                                 to the packaged data.qy. Exit 0 sound, 1 problems, 2 usage
//                                 or a file that can't be read.
#include <cstdio>
#include <string>
#include <vector>

#include "board/level_check.hpp"
#include "data/save.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace {

constexpr int kSound = 0, kProblems = 1, kUsage = 2;

const char* const kUsageText =
    "usage: quimbly-levels check [FILE]\n"
    "  check   lists every problem of every level of a game-data file (the packaged data.qy\n"
    "          by default), one line each; exit 0 when every level is sound, 1 otherwise\n";

int Usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "quimbly-levels: %s\n", why.c_str());
  std::fputs(kUsageText, stderr);
  return kUsage;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() > 1) return Usage("check takes at most one file, not " + std::to_string(args.size()));
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') return Usage("unknown option " + args[0]);
  // The packaged file, found the way the game finds it, without making a user folder.
  const std::string path = args.empty() ? qy::Files::Join(qy::Folders::DefaultAssetsDir(), game::Save::gameDataPath) : args[0];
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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("");
  if (args[0] == "-h" || args[0] == "--help") {
    std::fputs(kUsageText, stdout);
    return kSound;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "check") return Check(args);
  return Usage("unknown command " + command);
}
