// Camera geometry: projecting world points to the screen and back.
#include "render_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/cube_texture.h"
#include "platform/render/view_builder.h"

namespace offroad::testing {
namespace {

using eng::Vec3;

// Projects points through a camera on a 400 by 200 screen and compares the result with known
// pixels or with the way back. The fixture moves the camera off the origin and turns it about two
// axes, so a mistake in translation or rotation cannot hide behind an identity transform. The cube
// face test needs no engine: it sets the face view matrices against the face directions.
class CameraGeometry : public RenderFixture {
protected:
    void SetUp() override {
        boot(false, 400, 200);
        loadInline(R"({"objects": []})");
        eng::Object* o = engine().createObject("Cam");
        o->transform().setPosition({1, 2, 3});
        o->transform().setEulerAngles({20, 40, 0});
        cam = o->addComponent<eng::Camera>();
    }
    eng::Camera* cam = nullptr;
};

TEST_F(CameraGeometry, ScreenPointsAndRaysAreInverses) {
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
    Vec3 centre = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 200, 1e-3f);
    EXPECT_NEAR(centre.y, 100, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);

    // Two opposite screen corners and an inner point, each at its own depth, because z here is the
    // distance in front of the camera.
    for (Vec3 screen : {Vec3{0, 0, 5}, Vec3{400, 200, 50}, Vec3{123, 45, 7}}) {
        Vec3 world = cam->screenToWorldPoint(screen);
        Vec3 back = cam->worldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        eng::Ray ray = cam->screenPointToRay(screen);
        // Depth is not compared: 20 units along a slanted ray is not 20 units along the view axis.
        Vec3 onRay = cam->worldToScreenPoint(ray.point(20));
        EXPECT_NEAR(onRay.x, screen.x, 1e-2f);
        EXPECT_NEAR(onRay.y, screen.y, 1e-2f);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
    }
}

TEST_F(CameraGeometry, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
    Vec3 p = cam->transform().position() + cam->transform().forward() * 10.0f;
    Vec3 r = cam->worldToScreenPoint(p + cam->transform().right());
    Vec3 u = cam->worldToScreenPoint(p + cam->transform().up());
    EXPECT_GT(r.x, 200);
    EXPECT_NEAR(r.y, 100, 1e-3f);
    EXPECT_GT(u.y, 100);
    // 400 / 200 gives 2. A set aspect replaces that value until it is reset.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->setAspect(1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->resetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST(CubeFaces, ViewsLookAlongTheDirectionTheirTexelsAreSampledIn) {
    for (int f = 0; f < 6; ++f) {
        auto face = static_cast<eng::CubeFace>(f);
        eng::Mat4 view = eng::cubeFaceView(face, {0, 0, 0});
        eng::Mat4 proj = eng::Mat4::perspective(90, 1, 0.1f, 10);
        for (auto st : {std::pair{0.5f, 0.5f}, std::pair{0.2f, 0.7f}, std::pair{0.9f, 0.1f}}) {
            // The off-centre samples are lopsided so that a mirrored or swapped axis shows:
            // flipping s = 0.2 would give 0.8, while the centre would pass either way.
            Vec3 d = eng::cubeFaceDirection(face, st.first, st.second);
            Vec3 ndc = (proj * view).multiplyPoint(d * 5.0f);
            // The texel at (s, t) of the face is where the face view draws direction d.
            EXPECT_NEAR((ndc.x + 1) * 0.5f, st.first, 1e-4f) << f;
            EXPECT_NEAR((ndc.y + 1) * 0.5f, st.second, 1e-4f) << f;
        }
    }
}

} // namespace
} // namespace offroad::testing
