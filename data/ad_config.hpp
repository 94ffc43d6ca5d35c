// The advertising configuration record, as the game-data file carries it under settings.adConfig.
//
// `Advert` is a namespace so that the advertising code (ads/) can add its statics and functions
// (isInit, InitAdvertisement, ...) in its own headers; this file holds only the record and the
// enums the record and the game data need. It sits with the game data, below ads/, because the
// game-data file holds it and the advertising code reads it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/log.hpp"

namespace game::Advert {

// Which network serves an ad; the values are the numbers the file stores.
enum class AdServices : int32_t { unityAds = 0, adMob = 1, both = 2 };

// The platform the game believes it runs on; it selects paths and ad units.
enum class CurrentPlatform : int32_t { android = 0, ios = 1, webGL = 2, undefined = 3 };

inline const char* PlatformName(CurrentPlatform p) {
  switch (p) {
    case CurrentPlatform::android: return "android";
    case CurrentPlatform::ios: return "ios";
    case CurrentPlatform::webGL: return "webGL";
    case CurrentPlatform::undefined: return "undefined";
  }
  return "undefined";
}

struct AdConfig {
  enum class ShowPlace : int32_t { afterLose = 0, afterWin = 1, afterMenuLoad = 2 };

  // One interstitial rule: an ad on every `interval`-th moment at `showPlace`.
  struct ShowOpt {
    bool enabled = false;
    ShowPlace showPlace = ShowPlace::afterLose;
    AdServices serv = AdServices::unityAds;
    int32_t interval = 0;

    ShowOpt() = default;
    ShowOpt(bool enabled_, ShowPlace place, AdServices serv_, int32_t interval_)
        : enabled(enabled_), showPlace(place), serv(serv_), interval(interval_) {}

    template <class V>
    void Fields(V& v) {
      v("enabled", enabled);
      v("showPlace", showPlace);
      v("serv", serv);
      v("interval", interval);
    }
  };

  struct BannerOpt {
    bool enabled = false;
    AdServices serv = AdServices::unityAds;  // carried: the banner is always the adMob one

    template <class V>
    void Fields(V& v) {
      v("enabled", enabled);
      v("serv", serv);
    }
  };

  struct RewardedVideoOptions {
    bool enabled = false;
    AdServices serv = AdServices::unityAds;
    int32_t rewardedAdvertisementReward = 0;  // coins per completed video

    template <class V>
    void Fields(V& v) {
      v("enabled", enabled);
      v("serv", serv);
      v("rewardedAdvertisementReward", rewardedAdvertisementReward);
    }
  };

  bool unityAdsEnable = false;
  bool adMobEnable = false;
  std::string unityAdsID;
  std::string adMobID;
  std::string adMobAndroidBannerID;
  std::string adMobAndroidPictureID;
  std::string adMobAndroidRewardedID;
  std::string adMobIOSBannerID;
  std::string adMobIOSPictureID;
  std::string adMobIOSRewardedID;
  // Always exactly three rules: start-up and the schedule read positions 0, 1 and 2. A file with
  // fewer keeps the empty slots (interval 0: the schedule must treat that as "never").
  std::array<ShowOpt, 3> interstitial{};
  BannerOpt banner;
  RewardedVideoOptions rewardedVideoOpt;

  // The shipped configuration: advertising off, the three rules every third moment.
  static std::shared_ptr<AdConfig> SetDefaultConfig() {
    qy::Log::Info("[Quimbly Editor] Default config setted.");
    auto c = std::make_shared<AdConfig>();
    c->interstitial = {ShowOpt(false, ShowPlace::afterLose, AdServices::both, 3),
                       ShowOpt(false, ShowPlace::afterWin, AdServices::both, 3),
                       ShowOpt(false, ShowPlace::afterMenuLoad, AdServices::both, 3)};
    c->banner.enabled = false;
    c->banner.serv = AdServices::both;
    c->rewardedVideoOpt.enabled = false;
    c->rewardedVideoOpt.serv = AdServices::both;
    c->rewardedVideoOpt.rewardedAdvertisementReward = 0;
    return c;
  }

  template <class V>
  void Fields(V& v) {
    v("unityAdsEnable", unityAdsEnable);
    v("adMobEnable", adMobEnable);
    v("unityAdsID", unityAdsID);
    v("adMobID", adMobID);
    v("adMobAndroidBannerID", adMobAndroidBannerID);
    v("adMobAndroidPictureID", adMobAndroidPictureID);
    v("adMobAndroidRewardedID", adMobAndroidRewardedID);
    v("adMobIOSBannerID", adMobIOSBannerID);
    v("adMobIOSPictureID", adMobIOSPictureID);
    v("adMobIOSRewardedID", adMobIOSRewardedID);
    v("interstitial", interstitial);
    v("banner", banner);
    v("rewardedVideoOpt", rewardedVideoOpt);
  }
};

}  // namespace game::Advert
