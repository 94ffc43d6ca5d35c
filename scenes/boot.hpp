// Start-up of the game: registers its scenes and automation, then opens the first scene.
#pragma once
#include "platform/app.hpp"

namespace qy { class Engine; }

namespace game {
// 0 when the game may run; otherwise the exit code, after a clear line on standard error.
int Boot(qy::Engine& engine, const qy::AppOptions& opt);
}
