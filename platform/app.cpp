/*
 * Turns the command line into options and applies them. ParseCommandLine goes through the
 * arguments once and returns either complete options or an exit code with a message. ApplyOptions
 * then sets up folders, log, random seed, clock and console, in an order where later steps rely on
 * earlier ones. ShareOneHeap stands apart and touches only the allocator.
 */
#include "platform/app.hpp"

#include <cmath>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/console.hpp"
#include "platform/datetime.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/parse.hpp"
#include "platform/random.hpp"

#ifndef QY_VERSION
#define QY_VERSION "dev"
#endif

namespace qy {
namespace {

const char* kUsage =
    "Usage: quimbly [options]\n"
    "  --headless          no window; read automation commands on standard input\n"
    "  --data FILE         the game-data file to use instead of the packaged data.qy\n"
    "  --user-dir DIR      the persistent data folder (save file, settings, log)\n"
    "  --seed N            seed of every random draw, 0 to 18446744073709551615\n"
    "  --frame-time S      seconds per frame in headless mode, 0.0001 to 1 (default 1/60)\n"
    "  --level N           start in the Game scene with level N\n"
    "  --scene NAME        start in the scene NAME (Menu, Game, Gallery)\n"
    "  --map               start in the Menu scene on the level map, as after a level\n"
    "  --clock-offset S    shift the local date-time by S seconds, within the years 1 to 9999\n"
    "  --help, --version   print and exit\n";

// A frame of a tenth of a millisecond is far below any real one.
constexpr double kMinFrameTime = 0.0001;

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions o;
  // Leaves `options` unset, which tells the caller to exit with code 2 and print the message.
  auto fail = [&](std::string msg) {
    r.exitCode = 2;
    r.message = "quimbly: " + msg + " (see --help)";
    return r;
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument as the option's value and moves `k` past it, so the loop doesn't
    // read it as an option; false when the option came last.
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) return false;
      out = args[++k];
      return true;
    };
    std::string v;
    try {
      if (a == "--help" || a == "-h") {
        // Exit code 0 and no options: later arguments are not looked at, though a bad one before
        // this has already failed.
        r.message = kUsage;
        return r;
      } else if (a == "--version") {
        r.message = std::string("quimbly ") + QY_VERSION + "\n";
        return r;
      } else if (a == "--headless") {
        o.headless = true;
      } else if (a == "--data") {
        if (!value(o.dataFile) || o.dataFile.empty()) return fail("--data needs a file");
      } else if (a == "--user-dir") {
        if (!value(o.userDir) || o.userDir.empty()) return fail("--user-dir needs a folder");
      } else if (a == "--seed") {
        if (!value(v)) return fail("--seed needs a number");
        o.seed = parse::Whole<uint64_t>(v, "--seed");
      } else if (a == "--frame-time") {
        if (!value(v)) return fail("--frame-time needs seconds");
        o.frameTime = parse::DecimalIn(v, "--frame-time", kMinFrameTime, 1);
      } else if (a == "--level") {
        if (!value(v)) return fail("--level needs a level number");
        o.level = parse::Whole<int32_t>(v, "--level");
      } else if (a == "--scene") {
        if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        o.sceneGiven = true;
      } else if (a == "--map") {
        o.map = true;
      } else if (a == "--clock-offset") {
        if (!value(v)) return fail("--clock-offset needs seconds");
        const Clock::Range range = Clock::OffsetRange();
        // The range slides down as time passes, so rounding the upper limit down leaves up to a
        // second before ApplyOptions would refuse it.
        o.clockOffset = parse::DecimalIn(v, "--clock-offset", std::ceil(range.min), std::floor(range.max));
      } else {
        return fail("unknown option " + parse::Quote(a));
      }
    } catch (const NumberError& e) {
      return fail(e.what());
    }
  }
  // Tested after the loop, so the order of the options doesn't matter; --map with --scene Menu
  // passes.
  if (o.map && (o.level || (o.sceneGiven && o.scene != "Menu"))) return fail("--map opens the Menu scene: not with --level or another --scene");
  r.options = o;
  return r;
}

void ApplyOptions(const AppOptions& opt) {
  // The runner's `log` answers with the start-up's lines too, from this first one on.
  if (opt.headless) Log::KeepEarlyLines();
  // Comes first because the log's path on the next line is built from the configured folders.
  Folders::Configure(opt.userDir, "", opt.dataFile);
  Log::OpenFile(Files::Join(Folders::persistentData(), "quimbly.log"));
  // Tests whether a seed was given, not its value, so --seed 0 counts.
  if (opt.seed) Random::Seed(*opt.seed);
  if (!Clock::SetOffset(opt.clockOffset))
    Log::Error("--clock-offset " + std::to_string(opt.clockOffset) + " is no longer within the dates the clock can show");
  Console::SetStdoutReserved(opt.headless);
}

void ShareOneHeap() {
#if defined(__GLIBC__)
  // With a limit of one arena, glibc serves every thread from the main heap; with other C
  // libraries the function does nothing.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace qy
