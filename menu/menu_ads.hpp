// The menu scene's banner. Banners are not in the game yet: the routine writes one log line,
// so scripts and tests can see it start.
#pragma once
#include "platform/routine.hpp"

namespace game::MenuAds {

qy::Routine BannerRoutine();

}  // namespace game::MenuAds
