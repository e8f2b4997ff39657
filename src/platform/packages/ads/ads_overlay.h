#pragma once

#include "platform/core/engine_system.h"
#include "platform/gui/gui_style.h"

namespace eng::ads {

class Advertisement;

// Draws the ad network over the game, after the game's own GUI: the banner strip
// at its position and the full-screen test advert with its countdown and, after
// the first seconds, a skip button.
class AdsOverlay final : public EngineSystem {
public:
    explicit AdsOverlay(Advertisement& network) : network_(network) {}
    void onGui(Engine& engine) override;

private:
    Advertisement& network_;
    bool styled_ = false;
    GuiStyle bannerBox_, bannerText_, advertBox_, title_, countdown_, skip_;
};

} // namespace eng::ads
