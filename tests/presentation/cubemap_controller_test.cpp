// The reflection controller on the null back end: which faces render when, which
// passes and filters run, what enabling builds and refuses, and what disabling leaves.
#include "reflection_scene.h"

#include "platform/core/log.h"
#include "platform/render/cube_texture.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/system_info.h"
#include "presentation/cubemap_face.h"

namespace offroad::testing {
namespace {

using eng::Json;
using Faces = std::vector<int>;

// Face numbers run 0 to 5 and the walk begins at 1, so face 0 comes last in a round. The position
// carries over between frames and is read back through nextFace at the end of a case.
TEST_F(ReflectionFixture, FacesCycleByTheRefreshRateStartingAtOne) {
    struct Case {
        int rate;
        std::vector<Faces> frames; // faces of the first frames, in order
        int nextAfter;
    };
    // After n faces the next one is (1 + n) % 6. Rate 8 over two frames gives 16 faces and 17 % 6
    // = 5; rate 2 over four frames gives 8 and 9 % 6 = 3. A rate above 6 renders some faces twice
    // in one frame, while zero or a negative rate renders none and leaves the walk at 1.
    const Case cases[] = {
        {2, {{1, 2}, {3, 4}, {5, 0}, {1, 2}}, 3},
        {6, {{1, 2, 3, 4, 5, 0}, {1, 2, 3, 4, 5, 0}}, 1},
        {0, {{}, {}}, 1},
        {-3, {{}}, 1},
        {8, {{1, 2, 3, 4, 5, 0, 1, 2}, {3, 4, 5, 0, 1, 2, 3, 4}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("refreshRate " + std::to_string(c.rate));
        boot(false);
        loadInline(reflectionScene({{"refreshRate", c.rate}})); // runs the first frame
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Loading has already played frame 0, so a step there would compare the second frame
            // with the first row. The expected lists are per frame, not accumulated.
            if (f > 0) step();
            EXPECT_EQ(facesRendered(), c.frames[f]) << "frame " << f;
        }
        EXPECT_EQ(controller()->nextFace(), c.nextAfter);
    }
}

TEST_F(ReflectionFixture, EachFaceCapturesCopiesEncodesUnwrapsAndBlurs) {
    // With one face per frame the recorded views, quads and blits belong to face 1 alone, so whole
    // lists can be compared in order.
    boot(false);
    loadInline(reflectionScene({{"refreshRate", 1}}));
    CubemapController* c = controller();
    std::vector<std::string> targets;
    for (auto& v : null().views())
        targets.push_back(v.target);
    // Then the main camera draws the frame.
    EXPECT_EQ(targets, (std::vector<std::string>{"rtHdr", "cube:cubemapLdr/1", "cube:cubemap/1",
                                                 "rtBlurHdr", "cube:cubemapBlur/1", "screen"}));
    // Quads go into the three cube faces only, the last through the blur pass with its inset.
    std::vector<std::string> quadTargets;
    // The three quads share one material, so what tells the blurred one from the sharp ones is the
    // pass and the texture coordinates checked below.
    for (auto& q : null().quads()) {
        quadTargets.push_back(q.target);
        EXPECT_EQ(q.material, c->faceWriter()->object().getComponent<CubemapFace>()->matQuad.get());
    }
    // This has to be an assertion that stops the test: back() and front() below are undefined on
    // an empty list.
    ASSERT_EQ(quadTargets, (std::vector<std::string>{"cube:cubemapLdr/1", "cube:cubemap/1",
                                                     "cube:cubemapBlur/1"}));
    // The blurred quad reads 0.19 of the image around the middle: 0.5 - 0.095 = 0.405 at the low
    // corner and 0.5 + 0.095 = 0.595 at the high one. The first, sharp quad reaches the full 1.0
    // instead.
    auto& blurQuad = null().quads().back();
    EXPECT_EQ(blurQuad.pass, 1);
    EXPECT_NEAR(blurQuad.corners[0].uv.x, 0.405f, 1e-6f);
    EXPECT_NEAR(blurQuad.corners[2].uv.y, 0.595f, 1e-6f);
    EXPECT_EQ(null().quads().front().pass, 0);
    EXPECT_EQ(null().quads().front().corners[2].uv.x, 1.0f);
    // Blits: encode, four blur passes in place, encode the blur.
    std::vector<std::string> blits;
    // Target and pass are joined into one string, so a wrong target, a wrong pass and a wrong
    // order all show up in the single comparison below.
    for (auto& b : null().blitRecords())
        blits.push_back(b.target + "/" + std::to_string(b.pass));
    EXPECT_EQ(blits, (std::vector<std::string>{"rtEncode/0", "rtBlurHdr/0", "rtBlurHdr/1",
                                               "rtBlurHdr/0", "rtBlurHdr/1", "rtBlurEncode/0"}));
    // Read after the whole frame: the flag must not stay raised once the three quads have been
    // drawn.
    EXPECT_FALSE(c->faceWriter()->object().getComponent<CubemapFace>()->renderQuad);
}

// The blurred face reads the middle 0.19 of the blurred image (with a texel around it
// for its bilinear reads): the encoding of the blur covers at least that, and the blur
// passes, each reaching two texels further than it draws, keep the undefined pixels
// beyond their area out of it after four passes. The sharp encoding is copied whole.
TEST_F(ReflectionFixture, BlurAndEncodingsCoverWhatTheFacesRead) {
    boot(false);
    loadInline(reflectionScene({{"refreshRate", 1}}));
    // One texel of the blur target, which is 256 wide whatever the cubemap size;
    // SizeSetsTheSharpTargetsWhileTheBlurStays pins that width. If it changes, this constant has
    // to follow.
    constexpr float kTexel = 1.0f / 256;
    struct Need {
        const char* target;
        float halfWidth; // each way from the middle, at least
    };
    // Worked out, rtBlurEncode needs about 0.099 each way. rtBlurHdr needs a further 4 passes × 2
    // texels = 8/256, about 0.130 in total, so its area must span at least 0.370 to 0.630. These
    // are lower bounds: a larger drawn area passes too.
    const Need needs[] = {{"rtEncode", 0.5f},
                          {"rtBlurEncode", 0.095f + kTexel},
                          {"rtBlurHdr", 0.095f + kTexel + 4 * 2 * kTexel}};
    int checked = 0;
    for (auto& b : null().blitRecords())
        for (const Need& n : needs) {
            if (b.target != n.target) continue;
            ++checked;
            EXPECT_LE(b.area.x, 0.5f - n.halfWidth) << n.target;
            EXPECT_LE(b.area.y, 0.5f - n.halfWidth) << n.target;
            EXPECT_GE(b.area.xMax(), 0.5f + n.halfWidth) << n.target;
            EXPECT_GE(b.area.yMax(), 0.5f + n.halfWidth) << n.target;
        }
    // One sharp encoding, four blur passes and one blur encoding. Without this count a renamed
    // target would match no row and the test would pass having compared nothing.
    EXPECT_EQ(checked, 6);
}

TEST_F(ReflectionFixture, EncodingPassFollowsTheColourSpaceEveryFrame) {
    boot(false);
    loadInline(reflectionScene({{"colorSpace", 1}}));
    CubemapController* c = controller();
    // Filtering by material matters because the blur passes are numbered 0 and 1 as well and would
    // otherwise mix with the encoding passes.
    auto encodePasses = [&] {
        std::vector<int> passes;
        for (auto& b : null().blitRecords())
            if (b.material == c->encodeMaterial()) passes.push_back(b.pass);
        return passes;
    };
    EXPECT_EQ(encodePasses(), (std::vector<int>{1, 1, 1, 1})); // two faces, two encodings each
    // The order of the steps carries meaning. Linear comes before the unset value so that falling
    // back to pass 0 is a visible change, and again before 7 so that keeping pass 1 differs from
    // falling back to gamma.
    struct Step {
        int colorSpace;
        int pass;
    };
    // Gamma, linear, unset (gamma), and a value that leaves the pass as it was.
    for (Step s : {Step{0, 0}, Step{1, 1}, Step{-1, 0}, Step{1, 1}, Step{7, 1}}) {
        // The field is changed on a running controller, without disabling it, so the pass has to
        // be chosen anew in the next frame.
        c->colorSpace = s.colorSpace;
        step();
        EXPECT_EQ(c->encodingPass(), s.pass) << "colorSpace " << s.colorSpace;
        EXPECT_EQ(encodePasses(), std::vector<int>(4, s.pass));
    }
}

TEST_F(ReflectionFixture, ShadowFilterDarkensOnlyTheDownwardFaceWhenShadowed) {
    struct Case {
        bool shadowed;
        int rate;
        std::vector<int> perFrame; // shadow blits in each of the first frames
    };
    // The downward face is number 3. At rate 2 it comes up in the second frame and again in the
    // fifth, after a full round of three frames; at rate 6 it is in each frame. The last row
    // renders the same faces with the shadow off and expects no blit.
    const Case cases[] = {
        {true, 2, {0, 1, 0, 0, 1}}, // faces 1 2, 3 4, 5 0, 1 2, 3 4
        {true, 6, {1, 1}},
        {false, 6, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shadowed ? "shadowed" : "plain") + " rate " +
                     std::to_string(c.rate));
        boot(false);
        loadInline(reflectionScene({{"shadowed", c.shadowed}, {"refreshRate", c.rate}}));
        for (size_t f = 0; f < c.perFrame.size(); ++f) {
            if (f > 0) step();
            int n = 0;
            for (auto& b : null().blitRecords())
                if (b.material == controller()->shadowMaterial()) {
                    ++n;
                    EXPECT_EQ(b.target, "rtHdr"); // in place, on the capture
                    // Source and target are the same texture, so the later copies of this face
                    // take the darkened capture.
                    EXPECT_EQ(b.source, controller()->sceneTarget());
                }
            EXPECT_EQ(n, c.perFrame[f]) << "frame " << f;
        }
    }
}

// A refusal must leave the controller disabled, the blank map in the shader globals, no hidden
// camera under the probe and no rendered face.
TEST_F(ReflectionFixture, EnableChecksRefuseWithTheirMessageAndLeaveTheBlankMap) {
    struct Case {
        const char* what;
        Json fields;
        int shaderLevel;
        bool renderTextures, halfFloat;
        const char* message; // nullptr: enables
    };
    // Each refusing row breaks one requirement and meets the others, so the message can be put
    // down to that requirement. Levels 30, 32 and 45 are accepted and 25 is not. The blur and
    // shadow shaders are optional: without them the controller still enables and renders.
    const Case cases[] = {
        {"no quad shader", {{"quadShader", nullptr}}, 30, true, true, "Not all shaders"},
        {"no cube shader", {{"cubeShader", nullptr}}, 30, true, true, "Not all shaders"},
        {"shader level 25", {}, 25, true, true, "Not supported Shader Model 3.0"},
        {"no render textures", {}, 30, false, true, "Not supported Render Textures"},
        {"no half float",
         {},
         32,
         true,
         false,
         "Not supported ARGBHalf(Floating-point) Render Textures"},
        {"shader level 45", {}, 45, true, true, nullptr},
        {"no blur or shadow shader",
         {{"blurShader", nullptr}, {"shadowShader", nullptr}},
         30,
         true,
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot(false);
        // The capabilities are set between boot and load because the controller makes its checks
        // while the scene loads. The log capture has to be open by then too, or the message would
        // be missed.
        eng::SystemInfo* info = eng::SystemInfo::of(engine());
        info->overrideGraphicsShaderLevel(c.shaderLevel);
        info->overrideSupportsRenderTextures(c.renderTextures);
        info->overrideSupportsHalfFloat(c.halfFloat);
        eng::LogCapture log;
        loadInline(reflectionScene(c.fields));
        CubemapController* ctl = controller();
        // Counts direct children of the probe that carry the hidden flag. An enabled controller
        // has two, the capture camera and the face writer; the proxy cube is not among them.
        int hidden = 0;
        for (eng::Transform* t : find("Probe")->transform().children())
            hidden += t->object().hideAndDontSave();
        if (c.message) {
            EXPECT_EQ(log.count(eng::LogLevel::Info, c.message), 1);
            EXPECT_FALSE(ctl->enabled());
            EXPECT_TRUE(globalsShow(ctl->blankCubemap.get()));
            EXPECT_EQ(hidden, 0);
            EXPECT_TRUE(facesRendered().empty());
        } else {
            EXPECT_TRUE(ctl->enabled());
            EXPECT_EQ(eng::Shader::globalTexture("_CubeHDR").get(), ctl->hdrCube());
            EXPECT_EQ(hidden, 2);
            EXPECT_EQ(facesRendered(), (Faces{1, 2}));
        }
    }
}

TEST_F(ReflectionFixture, SizeSetsTheSharpTargetsWhileTheBlurStays) {
    boot(false);
    loadInline(reflectionScene({{"cubemapSize", 512}}));
    CubemapController* c = controller();
    EXPECT_EQ(c->sceneTarget()->width(), 512);
    EXPECT_EQ(c->sceneTarget()->format(), eng::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(c->plainCube()->size(), 512);
    EXPECT_EQ(c->hdrCube()->size(), 512);
    // The blur target and its cube keep 256 and 128 although the sharp textures have grown to 512.
    EXPECT_EQ(c->blurTarget()->width(), 256);
    EXPECT_EQ(c->blurCube()->size(), 128);
    EXPECT_EQ(eng::Shader::globalTexture("_Cube").get(), c->plainCube());
    EXPECT_EQ(eng::Shader::globalTexture("_CubeBlurHDR").get(), c->blurCube());
}

TEST_F(ReflectionFixture, HiddenCamerasAndProxyCubeComeAndGoWithEnabling) {
    boot(false);
    loadInline(reflectionScene());
    CubemapController* c = controller();
    // These references are good until the controller is disabled, which destroys both objects;
    // what is needed later is copied out first.
    eng::Object& capture = c->sceneCamera()->object();
    eng::Object& writer = c->faceWriter()->object();
    EXPECT_EQ(capture.name(), "cubemapCamera_" + std::to_string(capture.instanceId()));
    EXPECT_EQ(writer.name(), "cubemapCameraRgbm_" + std::to_string(writer.instanceId()));
    EXPECT_TRUE(capture.hideAndDontSave() && writer.hideAndDontSave());
    EXPECT_EQ(&capture.transform().parent()->object(), find("Probe"));
    EXPECT_EQ(c->sceneCamera()->fieldOfView, 90);
    EXPECT_TRUE(c->sceneCamera()->allowHDR);
    EXPECT_EQ(writer.layer(), kReflectionLayer);
    // The mask holds the bit of the writer's own layer and no other. The proxy cube is on that
    // layer too, so the writer can see it while the rest of the scene stays out of its view.
    EXPECT_EQ(c->faceWriter()->cullingMask, 1 << kReflectionLayer);
    EXPECT_EQ(c->faceWriter()->clearFlags, eng::Camera::ClearFlags::Nothing);
    EXPECT_EQ(c->faceWriter()->fieldOfView, 45);
    CubemapFace* face = writer.getComponent<CubemapFace>();
    ASSERT_TRUE(face->cube);
    eng::Object& cube = face->cube->object();
    EXPECT_EQ(cube.name(), "cubemap_" + std::to_string(cube.instanceId()));
    EXPECT_EQ(cube.layer(), kReflectionLayer);
    EXPECT_NEAR(cube.transform().localPosition().z, 2.207f, 1e-5f);

    step(); // faces 3 and 4
    // The id is kept as a plain number because the capture object is gone by the time it is
    // compared with its successor.
    int captureId = capture.instanceId();
    eng::Ref<eng::Object> cubeRef(&cube); // the cube's memory goes with it
    c->setEnabled(false);
    EXPECT_TRUE(globalsShow(c->blankCubemap.get()));
    EXPECT_FALSE(cubeRef); // destroyed at once; the cameras at the end of the frame
    // The cameras outlive the disabling until the frame ends, so the child list is checked after
    // this step and not before it.
    step();
    EXPECT_TRUE(find("Probe")->transform().children().empty());
    EXPECT_TRUE(facesRendered().empty());

    c->setEnabled(true); // goes on with the next face, with new objects
    step();
    // Loading rendered faces 1 and 2 and the step before disabling 3 and 4, so the walk resumes at
    // 5. The frame spent disabled neither advanced nor reset it.
    EXPECT_EQ(facesRendered(), (Faces{5, 0}));
    // A higher instance id proves a newly created camera and not the old one brought back.
    EXPECT_GT(c->sceneCamera()->object().instanceId(), captureId);
    EXPECT_EQ(find("Probe")->transform().children().size(), 2u);
}

TEST_F(ReflectionFixture, StopUpdateRendersNothingAndKeepsTheFace) {
    boot(false);
    loadInline(reflectionScene({{"stopUpdate", true}}));
    // With the frame run by the load this makes four frames, and the next face is still the
    // starting one.
    step(3);
    EXPECT_TRUE(facesRendered().empty());
    EXPECT_EQ(controller()->nextFace(), 1);
}

} // namespace
} // namespace offroad::testing
