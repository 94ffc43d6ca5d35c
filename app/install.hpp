// Everything the program installs into the engine before it runs: the SDL backend and the
// game's content. The test and benchmark programs install the same.
#pragma once

namespace game {
void InstallIntoEngine();
}
