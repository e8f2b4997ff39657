#include "platform/core/engine.h"
#include "platform/packages/ads/ads_overlay.h"
#include "platform/packages/ads/advertisement.h"

namespace eng::ads {

void installAds(Engine& engine) {
    auto* network = engine.own(std::make_unique<Advertisement>(engine));
    engine.addSystem(network);
    engine.setService<Advertisement>(network);
    // Added after the GUI, so the overlay draws over the game's own GUI.
    engine.addSystem(engine.own(std::make_unique<AdsOverlay>(*network)));
}

} // namespace eng::ads
