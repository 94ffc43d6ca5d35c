// "RenderSandbox": a small board showing every world-rendering piece at once, for looking at the
// renderer and measuring the window. The engine registers it once the game has installed it.
#pragma once

namespace qy { class Engine; }

namespace game {
void BuildRenderSandbox(qy::Engine& e);
}
