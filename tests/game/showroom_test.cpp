// The paint showroom reached from the garage's jeep screen: the way there and
// back with the same jeep, the jeep's own shared materials in the editor, and a
// paint chosen there showing on that jeep in a race of the same run.
#include "game/flow/showroom_stand.h"
#include "game/flow_fixture.h"
#include "platform/core/transform.h"
#include "platform/packages/ads/advertisement.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/change_colors.h"
#include "presentation/mouse_orbit_improved.h"
#include "support/color_match.h"

namespace offroad::testing {
namespace {

namespace ui = garage_ui;

const eng::Rect kPaint{320, 290, 76, 24}; // the jeep screen's paint button, canvas units

class ShowroomTest : public FlowFixture {
protected:
    // The garage's jeep screen with jeeps 1 to 3 open, showing jeep `index` + 1.
    changeCarScript& onJeepScreen(int index) {
        store->setInt("car2open", 1);
        store->setInt("car3open", 1);
        enterGarage();
        click(ui::career);
        for (int i = 0; i < index; ++i)
            click(ui::right);
        return garage();
    }
    eng::Object* showroom() { return find("Showroom"); }
    ChangeColors& editor() { return *showroom()->getComponent<ChangeColors>(); }
    float height() const { return float(eng::Screen::of(host_->engine())->height()); }
    void clickPixels(eng::Vec2 p) {
        eng::Input* input = eng::Input::of(engine());
        input->setMousePosition(p);
        input->setMouseButton(0, true);
        step();
        input->setMouseButton(0, false);
        step();
    }
    void pressCarPaintColor() { clickPixels({380, height() - 25}); }
    void pressBack() {
        const float w = float(eng::Screen::of(host_->engine())->width());
        const float top = eng::Screen::of(host_->engine())->topInset();
        clickPixels({w - 60, top + 25});
        step();
    }
};

TEST_F(ShowroomTest, PaintButtonOpensTheShowroomWithThatJeepAndBackReturnsToIt) {
    changeCarScript& g = onJeepScreen(2);
    ASSERT_EQ(g.carIndex, 2);
    click(kPaint);
    step(); // the scene switches in the next frame
    ASSERT_EQ(engine().sceneName(), "showroom");
    ASSERT_TRUE(showroom());
    EXPECT_EQ(showroom()->getComponent<ShowroomStand>()->jeepIndex(), 2);
    ASSERT_TRUE(find("ShowroomJeep"));
    stepSeconds(5);
    const eng::Vec3 drift = find("ShowroomJeep")->transform().position() -
                            find("Stand/JeepPlace")->transform().position();
    EXPECT_LT(drift.magnitude(), 0.05f) << "the jeep stays on its stand";
    EXPECT_EQ(editor().carpaint->name(), "jeep3_paint");
    EXPECT_EQ(editor().paint3->name(), "jeep3_accent3");
    EXPECT_EQ(editor().illumMat->name(), "jeep3_lamps");
    EXPECT_EQ(editor().illumMat2->name(), "jeep3_dashboard");
    ASSERT_TRUE(find("MainCamera")->getComponent<MouseOrbitImproved>());
    EXPECT_EQ(editor().orbitCam.get(), find("MainCamera")->getComponent<MouseOrbitImproved>());

    pressBack();
    ASSERT_EQ(engine().sceneName(), "garage");
    EXPECT_EQ(garage().scene, 1) << "back on the jeep screen";
    EXPECT_EQ(garage().carIndex, 2) << "with the jeep that was painted";
    EXPECT_EQ(store->getInt("carIndex"), 2);
}

TEST_F(ShowroomTest, ALockedJeepHasNoPaintButton) {
    onJeepScreen(0);
    for (int i = 0; i < 3; ++i) // past the open jeeps 2 and 3 to jeep 4, still locked
        click(ui::right);
    ASSERT_EQ(garage().carIndex, 3);
    click(kPaint);
    step();
    EXPECT_EQ(engine().sceneName(), "garage");
}

// The editor's help labels sit at the top left in screen pixels, where the garage's
// banner (top centre) reaches on a small screen: the showroom takes it down, and the
// garage puts it up again.
TEST_F(ShowroomTest, TheGaragesBannerIsDownInTheShowroomAndUpAgainBack) {
    loadScene("menu"); // the advert service comes with the menu
    auto* network = eng::ads::Advertisement::of(engine());
    ASSERT_NE(network, nullptr);
    onJeepScreen(0);
    stepSeconds(network->settings.readyDelay + 1.0f);
    ASSERT_TRUE(network->bannerVisible()) << "the garage shows the banner";
    click(kPaint);
    step();
    ASSERT_EQ(engine().sceneName(), "showroom");
    step(); // the inset follows at the start of a frame
    EXPECT_FALSE(network->bannerVisible());
    EXPECT_EQ(eng::Screen::of(engine())->topInset(), 0.0f) << "nothing above the labels";
    pressBack();
    ASSERT_EQ(engine().sceneName(), "garage");
    stepSeconds(0.6f);
    EXPECT_TRUE(network->bannerVisible());
}

TEST_F(ShowroomTest, PaintChosenInTheShowroomShowsInARaceOfTheSameRun) {
    onJeepScreen(0);
    click(kPaint);
    step(); // the scene switches in the next frame
    ASSERT_EQ(engine().sceneName(), "showroom");
    stepSeconds(4); // settle on the first pair
    ASSERT_COLOR_NEAR(editor().carpaint->getColor("_Color"), editor().front1);
    pressCarPaintColor();
    stepSeconds(4);
    const eng::Color front = editor().front2, back = editor().back2;
    ASSERT_COLOR_NEAR(editor().carpaint->getColor("_Color"), front);

    store->setInt("carIndex", 0);
    store->setInt("locationIndex", 0);
    store->setInt("isFreeRide", 0);
    loadScene("1");
    ASSERT_EQ(engine().sceneName(), "1");
    step();
    int painted = 0;
    for (eng::Object* root : engine().roots()) {
        std::vector<eng::MeshRenderer*> renderers;
        root->getComponentsInChildren(renderers, true);
        for (eng::MeshRenderer* r : renderers)
            for (const auto& m : r->materials) {
                if (!m || m->name() != "jeep1_paint") continue;
                ++painted;
                EXPECT_COLOR_NEAR(m->getColor("_Color"), front);
                EXPECT_COLOR_NEAR(m->getColor("_BackColor"), back);
            }
    }
    EXPECT_GT(painted, 0) << "the race jeep wears the shared paint";
}

} // namespace
} // namespace offroad::testing
