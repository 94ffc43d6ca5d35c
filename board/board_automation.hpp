// The board's part of the automation protocol: the `board` member of `state`.
#pragma once

namespace game {
void RegisterBoardAutomation();
}
