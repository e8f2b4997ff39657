// The advert banner at the top centre covers nothing the player needs: the race
// HUD and the garage's screens are laid out below it, on phones and desktops.
#include "game/flow_fixture.h"
#include "game/race_fixture.h"

#include "platform/gui/ui_rect.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/render/quality_settings.h"

namespace offroad::testing {
namespace {

using eng::ads::Advertisement;

struct ScreenCase {
    int width, height;
    float dpi;
    eng::Rect banner; // where the banner should be, pixels
};
// A desktop window at 96 dpi shows the banner at its nominal 320 x 50 pixels; a
// phone at 400 dpi at 2.5 pixels a dp.
const ScreenCase kScreens[] = {
    {800, 480, 96, {240, 0, 320, 50}},
    {1280, 720, 96, {480, 0, 320, 50}},
    {2340, 1080, 400, {770, 0, 800, 125}},
};

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Puts the banner up on a screen of that size, then records one frame and says
// which of the game's drawings (everything before the banner's own box) reach
// under the banner.
template <class Fixture>
std::vector<std::string> drawnUnderBanner(Fixture& f, const ScreenCase& c) {
    eng::Screen& screen = *eng::Screen::of(f.engine());
    screen.setSize(c.width, c.height);
    screen.setDpi(c.dpi);
    Advertisement& network = *Advertisement::of(f.engine());
    network.initialize("1486550", true);
    f.stepSeconds(network.settings.readyDelay + 0.1f);
    network.setBannerPosition(eng::ads::BannerPosition::TopCenter);
    network.showBanner("banner");
    f.step();
    EXPECT_FLOAT_EQ(screen.topInset(), c.banner.height);
    f.drawn.clear();
    f.step();
    std::vector<std::string> under;
    bool bannerSeen = false;
    for (const auto& batch : f.drawn.batches) {
        const eng::Rect r = batch.bounds();
        if (std::abs(r.x - c.banner.x) < 0.5f && std::abs(r.width - c.banner.width) < 0.5f &&
            std::abs(r.height - c.banner.height) < 0.5f) {
            bannerSeen = true;
            break;
        }
        if (overlaps(r, c.banner))
            under.push_back(batch.texture ? batch.texture->source() : "(untextured)");
    }
    EXPECT_TRUE(bannerSeen) << "the banner should be drawn at its place";
    return under;
}

class BannerOverGarage : public FlowFixture {
public:
    using FlowFixture::drawn;
    using FlowFixture::engine;
    using FlowFixture::step;
    using FlowFixture::stepSeconds;
};

TEST_F(BannerOverGarage, OptionsScreenControlsLieBelowTheBanner) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        store->setInt("scene", 0);
        enterGarage();
        garage().scene = 3;
        EXPECT_EQ(drawnUnderBanner(*this, c), std::vector<std::string>{});
        // The top toggle ("Low") still takes a tap at its place below the banner.
        const float top = c.banner.height;
        const float perUnit = (c.height - top) / 320.0f;
        eng::Input* input = eng::Input::of(engine());
        input->setMousePosition({240.0f * c.width / 480, top + 30 * perUnit});
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
        EXPECT_EQ(eng::QualitySettings::of(engine())->level(), 0);
        eng::QualitySettings::of(engine())->setLevel(3);
    }
}

class BannerOverRace : public RaceFixture {
public:
    using RaceFixture::drawn;
    using RaceFixture::engine;
    void step() { RaceFixture::step(); }
    void stepSeconds(float s) {
        for (float t = 0; t < s; t += kFrame)
            RaceFixture::step();
    }
};

TEST_F(BannerOverRace, HudAndClockLieBelowTheBanner) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        loadRace();
        EXPECT_EQ(drawnUnderBanner(*this, c), std::vector<std::string>{});
        // The clock's panel sits just below it, at the top centre.
        eng::Rect clock = find("ClockPanel")
                              ->getComponent<eng::UiRect>()
                              ->screenRect({float(c.width), float(c.height)});
        EXPECT_GE(clock.y, c.banner.yMax());
        EXPECT_LT(clock.y, c.banner.yMax() + c.height * 0.1f);
    }
}

} // namespace
} // namespace offroad::testing
