/*
 * Logs the banner request in a coroutine that finishes without waiting.
 */
#include "menu/menu_ads.hpp"

#include "platform/log.hpp"

namespace game::MenuAds {

qy::Routine BannerRoutine() {
  qy::Log::Info("[Quimbly Editor] Banner requested");
  co_return;
}

}  // namespace game::MenuAds
