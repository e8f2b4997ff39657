#include "platform/core/engine.h"
#include "platform/packages/ads/advertisement.h"

namespace eng::ads {

void installAds(Engine& engine) {
    auto* network = engine.own(std::make_unique<Advertisement>());
    engine.addSystem(network);
    engine.setService<Advertisement>(network);
}

} // namespace eng::ads
