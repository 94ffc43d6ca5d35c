// The "Menu" scene: main menu, level map and their panels, as the editor would have saved it.
#pragma once

namespace qy { class Engine; }

namespace game {
void BuildMenuScene(qy::Engine& engine);
}
