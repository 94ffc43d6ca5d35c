// quimbly: the game in a window, or headless for automation (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "app/install.hpp"
#include "platform/app.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/boot.hpp"

int main(int argc, char** argv) {
  qy::ShareOneHeap();
  // Skips argv[0], so the parser sees only the real arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  qy::ParseResult parsed = qy::ParseCommandLine(args);
  // Without options the run ends here: exit code 0 prints to stdout, any other to stderr with a
  // newline added.
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  // A reference into parsed, which lives until main returns.
  const qy::AppOptions& opt = *parsed.options;
  qy::ApplyOptions(opt);
  game::BootAhead(opt);
  game::InstallIntoEngine();
  qy::Engine engine;
  qy::InitRendering(engine, !opt.headless);
  qy::InitUI(engine);
  // A non-zero boot code becomes the exit code, after the rendering started above is shut down.
  if (int code = game::Boot(engine, opt); code != 0) {
    qy::ShutdownRendering();
    return code;
  }
  int rc = opt.headless ? qy::RunHeadless(engine, opt) : qy::RunWindow(engine, opt);
  qy::ShutdownRendering();
  qy::Log::CloseFile();
  return rc;
}
