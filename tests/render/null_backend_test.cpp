// The render system's choices, seen through the null back end: which cameras render in
// which order, what each draws, what the device is said to support.
#include "render_fixture.h"

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/immediate.h"
#include "platform/render/install_render.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/system_info.h"
#include "platform/render/texture.h"

#include <algorithm>

namespace offroad::testing {
namespace {

using eng::Camera;
using eng::Object;

// Runs the render system on a back end that records views, drawn object names and immediate quads
// in place of pixels, so its decisions can be compared exactly. A test fills an empty scene with
// cameras and boxes, calls step() to render a frame, then looks up the view record by camera name
// and reads the frame's counters. Where the records do not tell which mesh was used, the triangle
// count does: a cube has 12, a quad 2, and the sky adds 1. The quality level is set before the
// step it should affect. The last two suites check the quality settings without this fixture's
// scene.
class NullBackend : public RenderFixture {
protected:
    // The scene starts without a camera, so the counts and orders in a test come from what it adds
    // itself.
    void SetUp() override {
        boot(false);
        loadInline(R"({"objects": []})");
    }

    // The default place is 10 m behind the origin and 1 m up, so a box at (0, 1, 0) is straight
    // ahead.
    Camera* camera(const std::string& name, float depth, eng::Vec3 pos = {0, 1, -10}) {
        Object* o = engine().createObject(name);
        o->transform().setPosition(pos);
        auto* c = o->addComponent<Camera>();
        c->depth = depth;
        return c;
    }
    Object* box(const std::string& name, eng::Vec3 pos, int layer = 0) {
        Object* o = engine().createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(pos);
        o->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("cube");
        o->addComponent<eng::MeshRenderer>()->materials = {eng::Material::create("lit")};
        return o;
    }
    // The names in the order the views were recorded, which is the order the cameras rendered in.
    std::vector<std::string> cameraOrder() {
        std::vector<std::string> out;
        for (auto& v : null().views())
            out.push_back(v.camera);
        return out;
    }
    // Null when that camera rendered nothing, so tests assert on it before reading. The pointer
    // leads into the renderer's own list, so it is asked for again after a step.
    const eng::NullRenderer::ViewRecord* view(const std::string& camera) {
        for (auto& v : null().views())
            if (v.camera == camera) return &v;
        return nullptr;
    }
};

TEST_F(NullBackend, CamerasRenderTargetsFirstThenByDepthAndSkipDisabledOnes) {
    camera("Back", 2);
    camera("Front", -1);
    // With the lowest depth it would come first among the screen cameras if being disabled did not
    // leave it out.
    camera("Off", -5)->setEnabled(false);
    // Its depth of 5 would put it last, so coming first can only be due to its target texture.
    Camera* mirror = camera("Mirror", 5);
    mirror->targetTexture = std::make_shared<eng::RenderTexture>(64, 32);
    mirror->targetTexture->setName("MirrorRT");
    camera("Middle", 0);
    step();
    EXPECT_EQ(cameraOrder(), (std::vector<std::string>{"Mirror", "Front", "Middle", "Back"}));
    ASSERT_TRUE(view("Mirror"));
    EXPECT_EQ(view("Mirror")->target, "MirrorRT");
    EXPECT_EQ(view("Mirror")->viewportWidth, 64);
    EXPECT_EQ(view("Mirror")->viewportHeight, 32);
    EXPECT_EQ(view("Front")->target, "screen");
    // The camera with a texture counts as well; the disabled one does not.
    EXPECT_EQ(render().frameStats().camerasRendered, 4);
}

TEST_F(NullBackend, ViewportFollowsTheNormalisedRectOfTheScreen) {
    Camera* c = camera("Half", 0);
    // The right half of a 320 by 240 screen: x = 0.5 * 320 = 160, width 160, full height.
    c->rect = {0.5f, 0, 0.5f, 1};
    step();
    ASSERT_TRUE(view("Half"));
    EXPECT_EQ(view("Half")->viewportX, 160);
    EXPECT_EQ(view("Half")->viewportWidth, 160);
    EXPECT_EQ(view("Half")->viewportHeight, 240);
    // The aspect follows the camera's own viewport, 160 to 240, not the whole screen's 320 to 240.
    EXPECT_FLOAT_EQ(c->aspect(), 160.0f / 240.0f);
    EXPECT_EQ(c->pixelRect(), (eng::Rect{160, 0, 160, 240}));
}

// Bit n of the mask stands for layer n, so a box is drawn when the bit of its layer is set.
struct MaskCase {
    int objectLayer;
    int cullingMask;
    bool drawn;
};

// The parameter interface is added beside the fixture because NullBackend is already a test class;
// TestWithParam would bring in a second test base.
class CullingMask : public NullBackend, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CullingMask, DrawsOnlyLayersInTheMask) {
    const MaskCase& m = GetParam();
    camera("Cam", 0)->cullingMask = m.cullingMask;
    box("Box", {0, 1, 0}, m.objectLayer);
    step();
    ASSERT_TRUE(view("Cam"));
    auto& drawn = view("Cam")->drawn;
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Box"), m.drawn ? 1 : 0);
}

// The edges of the mask: -1 has all 32 bits set and so includes layer 31, 0x7fffffff lacks just
// that top bit, and 0 lets no layer through.
INSTANTIATE_TEST_SUITE_P(Layers, CullingMask,
                         ::testing::Values(MaskCase{0, -1, true}, MaskCase{0, 1 << 8, false},
                                           MaskCase{8, 1 << 8, true}, MaskCase{31, -1, true},
                                           MaskCase{31, 0x7fffffff, false},
                                           MaskCase{5, (1 << 5) | (1 << 2), true},
                                           MaskCase{3, 0, false}));

TEST_F(NullBackend, SkipsDisabledInactiveMeshlessAndOutOfViewRenderers) {
    camera("Cam", 0);
    box("Visible", {0, 1, 0});
    // This box and the next two stand close to the visible one, so being out of view cannot be why
    // they are missing.
    box("Disabled", {1, 1, 0})->getComponent<eng::MeshRenderer>()->setEnabled(false);
    box("Inactive", {-1, 1, 0})->setActive(false);
    box("NoMesh", {0, 2, 0})->getComponent<eng::MeshFilter>()->mesh = nullptr;
    // The camera stands at z = -10 and looks along +z, so z = -30 is at its back.
    box("Behind", {0, 1, -30});
    box("FarAway", {0, 1, 5000}); // beyond the far plane
    step();
    ASSERT_TRUE(view("Cam"));
    EXPECT_EQ(view("Cam")->drawn, std::vector<std::string>{"Visible"});
    EXPECT_TRUE(find("Visible")->getComponent<eng::MeshRenderer>()->isVisible());
    EXPECT_FALSE(find("Behind")->getComponent<eng::MeshRenderer>()->isVisible());

    // Enabling again draws it again.
    find("Disabled")->getComponent<eng::MeshRenderer>()->setEnabled(true);
    step();
    EXPECT_EQ(view("Cam")->drawn.size(), 2u);
}

// A renderer marked fogHides is left out once all of it lies where the fog leaves
// nothing of its colour (linear: beyond the fog's end; exponential ones: where less than
// 1/510 is left); unmarked ones, and everything without fog, draw as before.
TEST_F(NullBackend, FogHidesWhatItLeavesNothingOf) {
    // The cases lie on either side of each limit, measured at the near face. Linear: 289.5 m is
    // short of the end at 300, 319.5 is past it. For the others, 1/510 is reached where the
    // exponent is ln 510, about 6.23: squared with density 0.01 at about 250 m, between 240 and
    // 270; plain with density 0.02 at about 312 m, between 300 and 330.
    struct Case {
        const char* fog; // RenderSettings fields
        float z;         // the box's middle, metres ahead (its near face half a metre nearer)
        bool marked, drawn;
    } cases[] = {
        {R"("fog": true, "fogMode": "Linear", "fogStartDistance": 100, "fogEndDistance": 300)", 290,
         true, true},
        {R"("fog": true, "fogMode": "Linear", "fogStartDistance": 100, "fogEndDistance": 300)", 320,
         true, false},
        {R"("fog": true, "fogMode": "Linear", "fogStartDistance": 100, "fogEndDistance": 300)", 320,
         false, true},
        {R"("fog": true, "fogMode": "ExponentialSquared", "fogDensity": 0.01)", 240, true, true},
        {R"("fog": true, "fogMode": "ExponentialSquared", "fogDensity": 0.01)", 270, true, false},
        {R"("fog": true, "fogMode": "Exponential", "fogDensity": 0.02)", 300, true, true},
        {R"("fog": true, "fogMode": "Exponential", "fogDensity": 0.02)", 330, true, false},
        {R"("fog": false)", 600, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fog) + " at " + std::to_string(c.z));
        // Loading replaces the objects of the case before. Otherwise the unmarked box of the third
        // case would still be drawn in the fifth, which expects nothing.
        loadInline(std::string(R"({"objects": [{"name": "World", "components": [
            {"class": "RenderSettings", "fields": {)") +
                   c.fog + "}}]}]}");
        // The camera stands at z = 0 so that the box's z is its distance, and the far plane is
        // moved out to 2000 so that it cannot be what hides the box.
        camera("Cam", 0, {0, 1, 0})->farClipPlane = 2000;
        box("Box", {0, 1, c.z})->getComponent<eng::MeshRenderer>()->fogHides = c.marked;
        step();
        ASSERT_TRUE(view("Cam"));
        EXPECT_EQ(view("Cam")->drawn.size(), c.drawn ? 1u : 0u);
    }
}

// A view into a texture with fewer pixels across than the screen (a reflection face)
// takes the level of detail the screen would show from that many times farther away;
// views of the screen, and large enough textures, keep theirs.
TEST_F(NullBackend, ViewsIntoSmallTexturesTakeCoarserLevelsOfDetail) {
    struct Case {
        const char* what;
        int targetSize; // 0: the screen
        float fieldOfView;
        bool farLevel; // the cube 25 m away drawn with its level from 40 m
    } cases[] = {
        {"the screen", 0, 60, false},
        {"a 1024-pixel texture at 60 degrees", 1024, 60, false},
        {"a 256-pixel reflection face at 90 degrees", 256, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadInline(R"({"objects": []})");
        Camera* cam = camera("Cam", 0);
        cam->fieldOfView = c.fieldOfView;
        // A size of 0 leaves the target unset, and the camera then draws to the screen.
        if (c.targetSize > 0) {
            cam->targetTexture = std::make_shared<eng::RenderTexture>(c.targetSize, c.targetSize);
            cam->targetTexture->setName("Face");
        }
        auto* cube = box("Cube", {0, 1, 15})->getComponent<eng::MeshRenderer>();
        // The cube mesh of the filter is the finest level and this list holds the coarser ones,
        // here a quad from 40 m on.
        cube->lods = {{eng::Mesh::primitive("quad"), 40}};
        // Shadow draws are counted among the draws of a frame, so they are kept out of the way of
        // the triangle check.
        render().quality().setLevel(2); // no shadows
        step();
        ASSERT_TRUE(view("Cam"));
        EXPECT_EQ(view("Cam")->drawn, std::vector<std::string>{"Cube"});
        // The object is listed as "Cube" at either level, so only the triangles tell them apart:
        // 12 + 1 for the near one, 2 + 1 for the far one.
        EXPECT_EQ(render().frameStats().triangles, (c.farLevel ? 2 : 12) + 1); // and the sky
    }
}

// A ground piece 60 m across that starts under the camera: a vertex-lit capture picks
// its level by the distance to its middle (30 m, like 146 m on the screen), the others
// by its nearest point.
TEST_F(NullBackend, VertexLitCapturesChooseLevelsByTheMiddleOfWhatTheyDraw) {
    struct Case {
        eng::Camera::RenderingPath path;
        bool farLevel;
    } cases[] = {{eng::Camera::RenderingPath::Forward, false},
                 {eng::Camera::RenderingPath::VertexLit, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.path));
        loadInline(R"({"objects": []})");
        Camera* cam = camera("Cam", 0);
        cam->fieldOfView = 90;
        cam->renderingPath = c.path;
        cam->targetTexture = std::make_shared<eng::RenderTexture>(256, 256);
        cam->targetTexture->setName("Face");
        Object* ground = box("Ground", {0, 0, 20});
        // Centred at z = 20 and 60 long, it reaches from z = -10, right below the camera, to z =
        // 50. Its nearest point is half a metre away while its middle is 30 m off, so the two ways
        // of measuring fall on different sides of the 40 m level.
        ground->transform().setLocalScale({60, 1, 60});
        ground->getComponent<eng::MeshRenderer>()->lods = {{eng::Mesh::primitive("quad"), 40}};
        render().quality().setLevel(2); // no shadows
        step();
        ASSERT_TRUE(view("Cam"));
        // Forward keeps the cube even though its small target multiplies distances by about 4.9
        // (146 / 30): half a metre becomes some 2.4 m, far below 40.
        EXPECT_EQ(render().frameStats().triangles, (c.farLevel ? 2 : 12) + 1); // and the sky
    }
}

TEST_F(NullBackend, CountsDrawCallsTrianglesAndShadowCastersPerFrame) {
    camera("Cam", 0);
    box("A", {0, 1, 0});
    box("B", {2, 1, 0});
    Object* sun = engine().createObject("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    sun->addComponent<eng::Light>();

    // Level 2 is the highest without shadows and level 3 the first with them, so this pair of
    // frames shows what the shadows add.
    render().quality().setLevel(2); // no shadows
    step();
    const eng::FrameStats& s = render().frameStats();
    EXPECT_EQ(s.camerasRendered, 1);
    EXPECT_EQ(s.drawCalls, 3); // two boxes and the sky
    EXPECT_EQ(s.triangles, 2 * 12 + 1);
    EXPECT_EQ(s.shadowDraws, 0);

    render().quality().setLevel(3); // the sun casts shadows
    step();
    EXPECT_EQ(render().frameStats().shadowDraws, 2);
    // The two shadow draws come on top of the earlier three: 3 + 2 = 5.
    EXPECT_EQ(render().frameStats().drawCalls, 5);
    EXPECT_TRUE(view("Cam")->shadows);

    // The level still allows shadows here; the light's own switch is enough to stop them.
    sun->getComponent<eng::Light>()->shadows = false;
    step();
    EXPECT_EQ(render().frameStats().shadowDraws, 0);
}

// Draws a quad over the whole target each time its camera has rendered.
class Overlay : public eng::Component {
public:
    // The matrix is pushed and popped around the drawing so that the unit projection does not leak
    // into what is drawn next. Remembering the camera lets a test see whose rendering was reported
    // last.
    void onCameraRendered(Camera& c) override {
        seen = &c;
        auto* im = eng::ImmediateRenderer::of(engine());
        im->pushMatrix();
        im->loadOrtho();
        im->color(eng::Color::red());
        im->texturedQuad({0, 0, 1, 1}, {0, 0, 1, 1}, nullptr);
        im->popMatrix();
    }
    Camera* seen = nullptr;
};

TEST_F(NullBackend, TellsTheCameraObjectAfterItRenderedAndTakesItsImmediateDrawing) {
    Camera* cam = camera("Cam", 0);
    auto* overlay = cam->object().addComponent<Overlay>();
    // It renders after "Cam" and has no overlay. Were the component told of other objects'
    // cameras, seen would end as this one and there would be two quads.
    camera("Other", 1);
    step();
    EXPECT_EQ(overlay->seen, cam);
    ASSERT_EQ(null().quads().size(), 1u);
    const auto& q = null().quads()[0];
    EXPECT_EQ(q.color, eng::Color::red());
    // In the [0,1] projection, v runs up with y.
    EXPECT_EQ(q.corners[0].position, (eng::Vec3{0, 0, 0}));
    // Corner 2 lies opposite corner 0, so the pair shows that the quad spans the whole unit
    // square.
    EXPECT_EQ(q.corners[2].position, (eng::Vec3{1, 1, 0}));
    EXPECT_EQ(q.corners[2].uv, (eng::Vec2{1, 1}));
    EXPECT_EQ(render().frameStats().immediateQuads, 1);
}

TEST_F(NullBackend, WithoutViewsCamerasStillHearTheyRenderedButNothingIsBuilt) {
    render().setBuildsNullViews(false);
    Camera* cam = camera("Cam", 0);
    auto* overlay = cam->object().addComponent<Overlay>();
    box("Box", {0, 1, 0});
    step();
    // The callback must not depend on views being built, since components may do their work in it.
    EXPECT_EQ(overlay->seen, cam);
    EXPECT_TRUE(null().views().empty());
    // The box stands in plain view, so a count of zero means that drawing was left out and not
    // that there was nothing to draw.
    EXPECT_EQ(render().frameStats().drawCalls, 0);
    // Back on, the next frame builds and draws its view again.
    render().setBuildsNullViews(true);
    step();
    ASSERT_NE(view("Cam"), nullptr);
    EXPECT_EQ(view("Cam")->drawn, std::vector<std::string>{"Box"});
}

TEST_F(NullBackend, PixelMatrixQuadsShowTheirTextureUpright) {
    auto* im = eng::ImmediateRenderer::of(engine());
    ASSERT_NE(im, nullptr);
    // No camera or step is needed: an immediate quad is recorded as soon as it is issued.
    im->loadPixelMatrix(320, 240);
    im->texturedQuad({10, 20, 100, 50}, {0, 0, 1, 1}, nullptr);
    ASSERT_EQ(null().quads().size(), 1u);
    const auto& q = null().quads()[0];
    // Origin top left: the top edge (y = 20) shows the top of the texture (v = 1).
    EXPECT_EQ(q.corners[0].position, (eng::Vec3{10, 20, 0}));
    EXPECT_EQ(q.corners[0].uv, (eng::Vec2{0, 1}));
    // Corner 3 is the other end of the left edge, at the bottom of the rectangle, so v falls from
    // 1 to 0 as y grows.
    EXPECT_EQ(q.corners[3].uv, (eng::Vec2{0, 0}));
}

TEST_F(NullBackend, CapabilitiesComeFromTheTestAndOverridesWin) {
    eng::RenderCapabilities caps;
    caps.graphicsShaderLevel = 20;
    caps.supportsHalfFloatTargets = false;
    caps.deviceName = "test device";
    // The system info is expected to report what the back end holds, so the values are put there
    // and not into the info itself.
    null().setCapabilities(caps);
    eng::SystemInfo* info = eng::SystemInfo::of(engine());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->graphicsShaderLevel(), 20);
    EXPECT_FALSE(info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGBHalf));
    // Lacking half-float targets rules out that one format and leaves the ordinary one supported.
    EXPECT_TRUE(info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGB32));
    EXPECT_EQ(info->graphicsDeviceName(), "test device");

    // The overrides contradict the device on purpose, 35 against 20 and true against false, so an
    // answer shows which source it came from.
    info->overrideGraphicsShaderLevel(35);
    info->overrideSupportsHalfFloat(true);
    EXPECT_EQ(info->graphicsShaderLevel(), 35);
    EXPECT_TRUE(info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGBHalf));
    // Without render textures no format can be supported, so this must also beat the ordinary
    // format that the device does have.
    info->overrideSupportsRenderTextures(false);
    EXPECT_FALSE(info->supportsRenderTextures());
    EXPECT_FALSE(info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGB32));
    // The device's own values were not overwritten, so its 20 shows again.
    info->clearOverrides();
    EXPECT_EQ(info->graphicsShaderLevel(), 20);
}

TEST_F(NullBackend, ScreenshotsNeedPixels) {
    // Listening starts before the call, because the refusal is reported both by the return value
    // and by a warning.
    eng::LogCapture log;
    EXPECT_FALSE(render().screenshot("/tmp/never.png"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "null renderer"));
}

TEST(Quality, SixNamedLevelsThatChangeTheCost) {
    eng::QualitySettings q;
    ASSERT_EQ(q.names().size(), 6u);
    EXPECT_EQ(q.names().front(), "Fastest");
    EXPECT_EQ(q.names().back(), "Fantastic");
    // Levels out of range are clamped to the nearest end and not refused: 9 gives 5, and -2 gives
    // 0.
    q.setLevel(9);
    EXPECT_EQ(q.level(), 5);
    q.setLevel(-2);
    EXPECT_EQ(q.level(), 0);
    for (int l = 0; l < 6; ++l) {
        const auto& s = q.levelSettings(l);
        EXPECT_EQ(s.shadows, l >= 3) << l;
        // Level 0 has no lower neighbour. Equal values pass, as a step up need not raise each
        // setting, but none may fall.
        if (l > 0) {
            const auto& lower = q.levelSettings(l - 1);
            EXPECT_GE(s.resolutionScale, lower.resolutionScale);
            EXPECT_GE(s.particleMultiplier, lower.particleMultiplier);
            EXPECT_GE(s.drawDistance, lower.drawDistance);
            EXPECT_GE(s.shadowMapSize, lower.shadowMapSize);
        }
    }
    // The comparisons above would also hold if all levels were equal; this makes sure the lowest
    // really renders at less than full size.
    EXPECT_LT(q.levelSettings(0).resolutionScale, 1.0f);
}

struct AnisoCase {
    bool software;
    bool supported;
    int level;
    int expected;
};

class Anisotropy : public RenderFixture, public ::testing::WithParamInterface<AnisoCase> {};

TEST_P(Anisotropy, OnlyAtTheTopLevelAndNeverInSoftware) {
    const AnisoCase& a = GetParam();
    // The device's abilities have to be in the options when rendering is installed, so the test
    // sets up an engine of its own and does not call boot().
    eng::Engine engine;
    eng::RenderOptions o;
    o.backend = eng::RenderBackend::Null;
    o.nullCapabilities.softwareRenderer = a.software;
    o.nullCapabilities.supportsAnisotropicFiltering = a.supported;
    // The device offers 16 but the top level is expected to use 8, so the result is not simply the
    // device's maximum.
    o.nullCapabilities.maxAnisotropy = 16;
    o.quality = a.level;
    eng::RenderSystem* rs = eng::installRender(engine, o);
    EXPECT_EQ(rs->quality().effectiveAnisotropy(), a.expected);
}

// The first row meets all the conditions. Each later row changes one of them, the level, the
// software renderer or the device's support, and falls back to 1, which means no anisotropic
// filtering.
INSTANTIATE_TEST_SUITE_P(Devices, Anisotropy,
                         ::testing::Values(AnisoCase{false, true, 5, 8},
                                           AnisoCase{false, true, 4, 1},
                                           AnisoCase{true, true, 5, 1},
                                           AnisoCase{false, false, 5, 1}));

} // namespace
} // namespace offroad::testing
