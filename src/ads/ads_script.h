#pragma once

#include "platform/core/engine.h"
#include "platform/packages/ads/advertisement.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The advert service: lives on the object AdsManager for the whole run,
// initialises the ad network, shows the banner in the listed scenes and offers
// rewarded videos to the race.
class AdsScript : public eng::Component, public eng::ads::Listener {
public:
    static void describe(eng::Fields<AdsScript>& f);

    std::string gameId; // the game's identifier at the ad network (scene data)
    std::string bannerPlacementId = "banner";
    std::string rewardVideoPlacementId = "rewardedVideo";
    bool testMode = true;
    std::vector<int> ScenesShowBanner; // build indices of the scenes with a banner
    int loadedLevel = 0;               // build index of the scene loaded last
    int rewardedType = 0;              // type of the last rewarded-video request

    void onCreate() override;
    void onStart() override;
    void onSceneLoaded(int buildIndex) override;
    void onDestroy() override;

    void ShowRewardedVideo(int type);
    void ShowInterstitialAds();

    // The ad network's callbacks.
    void onAdsReady(const std::string& placementId) override;
    void onAdsError(const std::string& message) override;
    void onAdsShowStarted(const std::string& placementId) override;
    void onAdsShowFinished(const std::string& placementId, eng::ads::ShowResult result) override;

private:
    eng::Routine ShowBannerWhenReady();
    eng::ads::Advertisement* network() const;

    bool duplicate_ = false; // another menu's service already runs; this one goes
};

} // namespace offroad
