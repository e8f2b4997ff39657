/*
 * Simulates an ad network driven by the frame loop. After initialize, onFrameBegin counts up to
 * the ready delay and announces the placements; only then do showBanner and show take effect. A
 * running advert is marked by a non-empty showing_ and holds the player's input until the timer or
 * skip ends it through finish. Most requests are also logged in calls_, including those that are
 * then refused.
 */
#include "platform/packages/ads/advertisement.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

#include <algorithm>

namespace eng::ads {

// At 480 dpi on a 1080 pixel wide screen the density is 3, so the strip is 960 x 150 and starts at
// x = 60. A narrower screen cuts the width but not the height.
Rect bannerRect(float width, float dpi) {
    const float density = std::max(1.0f, dpi / 160.0f); // pixels per dp
    const float w = std::min(width, kBannerWidthDp * density);
    return {(width - w) * 0.5f, 0, w, kBannerHeightDp * density};
}

Advertisement* Advertisement::of(const Engine& engine) {
    return engine.service<Advertisement>();
}

// Adding a listener twice registers it once. The pointer is not owned, so the listener must be
// removed before it is destroyed.
void Advertisement::addListener(Listener* listener) {
    calls_.push_back({"addListener", ""});
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void Advertisement::removeListener(Listener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Advertisement::initialize(const std::string& gameId, bool testMode) {
    calls_.push_back({"initialize", gameId + (testMode ? " test" : "")});
    // A repeated call is logged but keeps the first game id and does not restart the ready delay.
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    sinceInit_ = 0;
}

bool Advertisement::knownPlacement(const std::string& id) const {
    return std::find(settings.placements.begin(), settings.placements.end(), id) !=
           settings.placements.end();
}

// Stays true while an advert runs; show checks for that separately.
bool Advertisement::isReady(const std::string& placementId) const {
    return ready_ && knownPlacement(placementId);
}

void Advertisement::setBannerPosition(BannerPosition position) {
    calls_.push_back({"setBannerPosition", std::to_string(static_cast<int>(position))});
    bannerPosition_ = position;
}

void Advertisement::showBanner(const std::string& placementId) {
    calls_.push_back({"showBanner", placementId});
    // A refused request is not remembered, so the caller must ask again once the placement is
    // ready.
    if (!isReady(placementId)) return;
    bannerVisible_ = true;
    ++bannerShows_;
}

void Advertisement::hideBanner() {
    calls_.push_back({"hideBanner", ""});
    bannerVisible_ = false;
}

void Advertisement::show() {
    calls_.push_back({"showDefault", ""});
    show(settings.defaultPlacement);
    calls_.pop_back(); // the inner call is part of this one
}

void Advertisement::show(const std::string& placementId) {
    calls_.push_back({"show", placementId});
    // A placement that is not ready, or unknown, or a second advert while one
    // runs: finished at once as failed.
    if (!isReady(placementId) || advertShowing()) {
        finish(placementId, ShowResult::Failed);
        return;
    }
    showing_ = placementId;
    elapsed_ = 0;
    holdInput(true);
    // Iterating over a copy lets a callback add or remove listeners without invalidating the loop;
    // the change counts from the next notification.
    auto listeners = listeners_;
    for (Listener* l : listeners)
        l->onAdsShowStarted(placementId);
}

// Ignored without an advert or before skipAfter: by default 1.9 seconds is too early and 2 is
// enough.
void Advertisement::skip() {
    if (canSkip()) finish(showing_, ShowResult::Skipped);
}

void Advertisement::holdInput(bool held) {
    // An engine without an Input service still runs adverts, just without holding input.
    if (Input* input = Input::of(engine_)) input->captureForWindow(held);
}

void Advertisement::finish(const std::string& placement, ShowResult result) {
    // A failed request must not end the advert already running: a second show of the same
    // placement matches showing_, yet only its failure is reported.
    if (placement == showing_ && result != ShowResult::Failed) {
        showing_.clear();
        holdInput(false);
    }
    auto listeners = listeners_;
    for (Listener* l : listeners)
        l->onAdsShowFinished(placement, result);
}

void Advertisement::onFrameBegin(Engine& engine) {
    // Set every frame, so hiding the banner returns the inset to 0 and a changed screen size or
    // dpi is picked up.
    if (Screen* screen = Screen::of(engine))
        screen->setTopInset(
            bannerVisible_ ? bannerRect(static_cast<float>(screen->width()), screen->dpi()).height
                           : 0.0f);
    const float dt = engine.time().unscaledDeltaTime;
    if (initialized_ && !ready_) {
        sinceInit_ += dt;
        if (sinceInit_ >= settings.readyDelay) {
            // Set before the callbacks, so isReady already answers true inside onAdsReady. It also
            // makes the announcement happen once.
            ready_ = true;
            auto listeners = listeners_;
            for (auto& p : settings.placements)
                for (Listener* l : listeners)
                    l->onAdsReady(p);
        }
    }
    // Runs after the ready callbacks, so an advert started from one of them already counts this
    // frame's time.
    if (advertShowing()) {
        elapsed_ += dt;
        if (elapsed_ >= settings.advertLength) finish(showing_, ShowResult::Finished);
    }
}

} // namespace eng::ads
