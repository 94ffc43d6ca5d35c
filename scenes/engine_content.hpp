// What the game lends the engine at start-up: the painter and synthesiser behind Assets, the
// renderer's sandbox scene, and the members of the automation `state` in the protocol's order.
#pragma once

namespace game {
void InstallEngineContent();
}
