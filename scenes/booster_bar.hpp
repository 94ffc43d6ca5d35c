// The booster bar of the "Game" scene: three icons in the lower header, each with its stock
// and a lock, and the Boosters component that drags them.
#pragma once
#include "platform/handle.hpp"
#include "platform/ui/builders.hpp"

namespace game {
class GameController;
void BuildBoosterBar(qy::ui::Parent downHeader, qy::Ref<GameController> gameController);
}
