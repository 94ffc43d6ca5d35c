// The "Game" scene: the board with its interface, as the editor would have saved it.
#pragma once

namespace qy { class Engine; }

namespace game {
void BuildGameScene(qy::Engine& engine);
}
