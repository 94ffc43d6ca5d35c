// The benchmark program installs into the engine what the game installs at start-up.
#include "app/install.hpp"

namespace {
const bool kInstalled = (game::InstallIntoEngine(), true);
}
