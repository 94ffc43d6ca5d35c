// The test program installs into the engine what the game installs at start-up (the SDL backend,
// the generated art and sound, the sandbox scene, the state members), once, before any test.
#include "app/install.hpp"

namespace {
const bool kInstalled = (game::InstallIntoEngine(), true);
}
