// Interstitial moments of the game. No ad network is wired in yet, so a moment is only logged.
#pragma once
#include "ads/ad_config.hpp"

namespace game::Advert {

using ShowPlace = AdConfig::ShowPlace;

const char* PlaceName(ShowPlace place);

// An interstitial moment at `place`: writes one information line naming the place.
void ShowAdvertisementInterstitial(ShowPlace place);

}  // namespace game::Advert
