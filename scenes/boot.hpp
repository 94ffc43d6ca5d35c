// Start-up of the game: registers its scenes and automation, then opens the first scene.
#pragma once
#include "platform/app.hpp"

namespace qy { class Engine; }

namespace game {
// 0 when the game may run; otherwise the exit code, after a clear line on standard error.
int Boot(qy::Engine& engine, const qy::AppOptions& opt);
// Starts the part of the boot that needs neither the engine nor SDL on a thread of its own
// (reading the game data), so it runs while the program starts SDL and its window. Boot takes
// what it made; the outcome and the log are those of a boot without it.
void BootAhead(const qy::AppOptions& opt);
}
