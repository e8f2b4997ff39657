#pragma once

#include "platform/core/engine_system.h"
#include "platform/math/rect.h"

#include <string>
#include <vector>

namespace eng {

class Engine;

// The advertising SDK's stand-in: a local ad network in test mode. Placements
// become ready a while after initialising; a full-screen "test advert" runs for
// a few seconds over the game (which keeps running underneath) and can be
// skipped after the first seconds; a banner strip stays at the top centre
// across scene loads. Timers run in real time, so adverts also end while the
// game is paused.
namespace ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
enum class BannerPosition {
    TopCenter,
    TopLeft,
    TopRight,
    BottomCenter,
    BottomLeft,
    BottomRight,
    Center
};

// A standard phone banner: 320 x 50 density-independent pixels (1/160 inch each),
// at least that many screen pixels on a desktop screen of under 160 dpi, and never
// wider than the screen.
constexpr float kBannerWidthDp = 320, kBannerHeightDp = 50;
// Its rectangle in screen pixels at the top centre of a screen of `width` pixels
// at `dpi` dots per inch.
Rect bannerRect(float width, float dpi);

// Callbacks of the ad network.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void onAdsReady(const std::string& placementId) = 0;
    virtual void onAdsError(const std::string& message) = 0;
    virtual void onAdsShowStarted(const std::string& placementId) = 0;
    virtual void onAdsShowFinished(const std::string& placementId, ShowResult result) = 0;
};

struct Settings {
    float readyDelay = 3.0f;   // seconds from initialising until placements are ready
    float advertLength = 5.0f; // seconds a full-screen advert runs
    float skipAfter = 2.0f;    // seconds before its skip button shows
    std::vector<std::string> placements = {"banner", "rewardedVideo", "video"};
    std::string defaultPlacement = "video";
};

// A full-screen advert is a window of its own, as on a phone: while it shows, it
// holds the player's input (the game runs on underneath and reads none).
class Advertisement : public EngineSystem {
public:
    explicit Advertisement(Engine& engine) : engine_(engine) {}
    static Advertisement* of(const Engine& engine);

    // ---- the SDK's calls
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    bool isReady(const std::string& placementId) const;
    void setBannerPosition(BannerPosition position);
    void showBanner(const std::string& placementId);
    void hideBanner(); // takes the banner down until the next showBanner
    void show(const std::string& placementId);
    void show(); // the default placement

    // ---- state, for the overlay and for tests
    Settings settings;
    struct Call {
        std::string what, argument;
    };
    const std::vector<Call>& calls() const { return calls_; }
    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    int bannerShowCount() const { return bannerShows_; }
    bool advertShowing() const { return !showing_.empty(); }
    const std::string& advertPlacement() const { return showing_; }
    float advertElapsed() const { return elapsed_; }
    bool canSkip() const { return advertShowing() && elapsed_ >= settings.skipAfter; }
    // The skip button of the showing advert.
    void skip();
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // ---- the frame
    // Runs the timers, and keeps the screen's top inset at the banner's height
    // while it is up, so the game lays its GUI out below it.
    void onFrameBegin(Engine& engine) override;

private:
    void finish(const std::string& placement, ShowResult result);
    bool knownPlacement(const std::string& id) const;
    void holdInput(bool held);

    Engine& engine_;
    std::vector<Listener*> listeners_;
    std::vector<Call> calls_;
    bool initialized_ = false;
    bool ready_ = false;
    float sinceInit_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    int bannerShows_ = 0;
    std::string showing_;
    float elapsed_ = 0;
};

// Creates the ad network and its overlay for this engine.
void installAds(Engine& engine);

} // namespace ads
} // namespace eng
