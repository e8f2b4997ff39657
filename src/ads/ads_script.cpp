/*
 * Keeps one advert component alive across scene loads and drives the ad network through it.
 * onCreate decides which instance stays. onStart registers that one as listener and initialises
 * the network, then it and each later scene load start a routine that waits for the banner and
 * checks the scene before showing it. When network() gives null, adverts are off and requests do
 * nothing.
 */
#include "ads/ads_script.h"

#include "platform/core/log.h"
#include "platform/data/fields.h"

namespace offroad {

using eng::ads::Advertisement;

void AdsScript::describe(eng::Fields<AdsScript>& f) {
    f.field("gameId", &AdsScript::gameId)
        .field("bannerPlacementId", &AdsScript::bannerPlacementId)
        .field("rewardVideoPlacementId", &AdsScript::rewardVideoPlacementId)
        .field("testMode", &AdsScript::testMode)
        .field("ScenesShowBanner", &AdsScript::ScenesShowBanner)
        .field("loadedLevel", &AdsScript::loadedLevel)
        .field("rewardedType", &AdsScript::rewardedType);
    f.operation("ShowRewardedVideo", &AdsScript::ShowRewardedVideo)
        .operation("ShowInterstitialAds", &AdsScript::ShowInterstitialAds);
}

Advertisement* AdsScript::network() const {
    return Advertisement::of(engine());
}

void AdsScript::onCreate() {
    // The service of the first menu lives for the whole run; the AdsManager of a menu
    // loaded again goes with that menu, or every visit would keep one more until exit.
    for (AdsScript* other : engine().findComponents<AdsScript>(true))
        if (other != this && other->object().isPersistent()) {
            // Makes onStart and onSceneLoaded return early if they still run here, so a duplicate
            // neither registers nor starts a banner routine.
            duplicate_ = true;
            engine().destroy(&object());
            return;
        }
    engine().dontDestroyOnLoad(&object());
}

void AdsScript::onStart() {
    if (duplicate_) return;
    Advertisement* ads = network();
    if (!ads) {
        eng::Log::warning("AdsScript: this build has no ad network; adverts are off");
        return;
    }
    ads->addListener(this);
    ads->initialize(gameId, testMode);
    // Set before the routine starts, because the routine compares it with ScenesShowBanner.
    loadedLevel = engine().sceneBuildIndex();
    startRoutine(ShowBannerWhenReady());
}

void AdsScript::onSceneLoaded(int buildIndex) {
    if (duplicate_) return;
    loadedLevel = buildIndex;
    if (network()) startRoutine(ShowBannerWhenReady());
}

void AdsScript::onDestroy() {
    if (Advertisement* ads = network()) ads->removeListener(this);
}

// Polls twice a second until the banner is ready. It uses network() unchecked, so start it only
// after finding the network non-null.
eng::Routine AdsScript::ShowBannerWhenReady() {
    while (!network()->isReady(bannerPlacementId))
        co_await eng::WaitSeconds{0.5f};
    // Judged by the scene current now, not when the routine started.
    for (int level : ScenesShowBanner) {
        // With ScenesShowBanner {0, 2}, level 2 shows the banner and level 1 ends the routine
        // without one.
        if (level != loadedLevel) continue;
        network()->setBannerPosition(eng::ads::BannerPosition::TopCenter);
        network()->showBanner(bannerPlacementId);
    }
}

void AdsScript::ShowRewardedVideo(int type) {
    if (Advertisement* ads = network()) ads->show(rewardVideoPlacementId);
    rewardedType = type;
}

void AdsScript::ShowInterstitialAds() {
    if (Advertisement* ads = network()) ads->show();
}

void AdsScript::onAdsReady(const std::string&) {}
void AdsScript::onAdsError(const std::string&) {}
void AdsScript::onAdsShowStarted(const std::string&) {}

void AdsScript::onAdsShowFinished(const std::string&, eng::ads::ShowResult result) {
    if (result == eng::ads::ShowResult::Failed)
        eng::Log::warning("The ad did not finish due to an error.");
}

} // namespace offroad
