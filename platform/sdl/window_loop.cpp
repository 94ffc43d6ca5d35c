// Placeholder window loop until the SDL backend lands: runs frames on the wall clock.
#include <chrono>
#include <thread>

#include "platform/app.hpp"
#include "platform/engine.hpp"

namespace qy {

int RunWindow(Engine& engine, const AppOptions& opt) {
  (void)opt;
  auto last = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    auto now = std::chrono::steady_clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return 0;
}

}  // namespace qy
