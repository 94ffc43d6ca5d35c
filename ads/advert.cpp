/*
 * Maps each interstitial moment to a fixed text name and logs it as one line.
 */
#include "ads/advert.hpp"

namespace game::Advert {

const char* PlaceName(ShowPlace place) {
  switch (place) {
    case ShowPlace::afterLose: return "afterLose";
    case ShowPlace::afterWin: return "afterWin";
    case ShowPlace::afterMenuLoad: return "afterMenuLoad";
  }
  // Keeps the log call supplied with printable text, never null.
  return "unknown";
}

void ShowAdvertisementInterstitial(ShowPlace place) {
  qy::Log::Info(std::string("[Quimbly Editor] Interstitial moment: ") + PlaceName(place));
}

}  // namespace game::Advert
