// The board's part of the automation protocol: the `board` member of `state`.
#pragma once

namespace game {
void RegisterBoardAutomation();
// The Game scene is loaded and its board at rest.
bool BoardSettled();
}
