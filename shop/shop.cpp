#include "shop/shop.hpp"

#include "data/progress.hpp"
#include "platform/run_state.hpp"

namespace game {

namespace {
const qy::RunState::Entry kRunState{"Shop", [] { Shop::ResetForTests(); }};
}  // namespace

void Shop::SingletonPatternInit() { Instance = self<Shop>(); }

void Shop::OnCreate() { SingletonPatternInit(); }

// Only the way into pause stamps: resuming keeps the stamp of the pause.
void Shop::OnAppPause(bool paused) {
  if (paused) Save::GameQuitOrPause();
}

void Shop::OnAppQuit() { Save::GameQuitOrPause(); }

void Shop::ResetForTests() { Instance = {}; }

}  // namespace game
