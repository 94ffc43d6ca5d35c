// Registers every scene builder of the game with the engine.
#pragma once

namespace qy { class Engine; }

namespace game {
void RegisterScenes(qy::Engine& engine);
}
