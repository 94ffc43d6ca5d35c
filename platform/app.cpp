#include "platform/app.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/console.hpp"
#include "platform/datetime.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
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
    "  --seed N            seed of every random draw\n"
    "  --frame-time S      seconds per frame in headless mode (default 1/60)\n"
    "  --level N           start in the Game scene with level N\n"
    "  --scene NAME        start in the scene NAME (Menu, Game, Gallery)\n"
    "  --clock-offset S    shift the local date-time by S seconds\n"
    "  --help, --version   print and exit\n";

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    out = T(std::strtod(s.c_str(), &end));
    return end && *end == '\0' && std::isfinite(double(out));
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions o;
  auto fail = [&](std::string msg) {
    r.exitCode = 2;
    r.message = "quimbly: " + msg + " (see --help)";
    return r;
  };
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) return false;
      out = args[++k];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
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
      uint64_t s;
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseNumber(v, s)) return fail("--seed: \"" + v + "\" is not a whole number");
      o.seed = s;
    } else if (a == "--frame-time") {
      if (!value(v)) return fail("--frame-time needs seconds");
      if (!ParseNumber(v, o.frameTime) || o.frameTime <= 0 || o.frameTime > 1)
        return fail("--frame-time: \"" + v + "\" is not a number of seconds between 0 and 1");
    } else if (a == "--level") {
      int n;
      if (!value(v)) return fail("--level needs a level number");
      if (!ParseNumber(v, n)) return fail("--level: \"" + v + "\" is not a whole number");
      o.level = n;
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
      o.sceneGiven = true;
    } else if (a == "--clock-offset") {
      if (!value(v)) return fail("--clock-offset needs seconds");
      if (!ParseNumber(v, o.clockOffset)) return fail("--clock-offset: \"" + v + "\" is not a number");
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  r.options = o;
  return r;
}

void ApplyOptions(const AppOptions& opt) {
  Folders::Configure(opt.userDir, "", opt.dataFile);
  Log::OpenFile(Files::Join(Folders::persistentData(), "quimbly.log"));
  if (opt.seed) Random::Seed(*opt.seed);
  Clock::SetOffset(opt.clockOffset);
  Console::SetStdoutReserved(opt.headless);
}

}  // namespace qy
