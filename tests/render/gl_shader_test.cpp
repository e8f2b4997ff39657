// Every built-in shader compiles and links in each variant it is drawn with, and cube
// textures are sampled the way cubeFaceDirection says.
#include "render_fixture.h"

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/cube_texture.h"
#include "platform/render/graphics.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace offroad::testing {
namespace {

using eng::Color;
using eng::Vec3;

// Boots the render system on a real GL back end and judges shaders by what a drawn frame leaves
// behind: error lines in the log, or colours read back from the screen and from render textures. A
// test puts quads with the material in question before a camera two units away, calls step() to
// draw, then averages a small patch or reads a middle pixel. Colours are built so that a wrong
// choice shows plainly, such as red against green for a keyword. Global textures and keywords are
// set through static calls on Shader, so the tests that set them also put them back.
class GlShaders : public RenderFixture {
protected:
    void SetUp() override {
        boot(true, 64, 64);
        // A fatal failure in SetUp keeps the test body from running, so no pixel is judged on a
        // back end that draws none.
        ASSERT_FALSE(render().isNullBackend());
        loadInline(R"({"objects": [
          {"name": "Cam", "position": [0, 0, -2], "components": [{"class": "Camera", "fields": {
            "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]},
          {"name": "Sun", "rotation": [30, 20, 0], "components": [{"class": "Light"}]}
        ]})");
    }
    // The card stays at the origin, straight ahead of the camera at z = -2. The renderer is
    // returned so that a test can go on to change its transform.
    eng::MeshRenderer* card(std::shared_ptr<eng::Material> m) {
        eng::Object* o = engine().createObject("Card");
        o->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("quad");
        auto* r = o->addComponent<eng::MeshRenderer>();
        r->materials = {std::move(m)};
        return r;
    }
};

TEST_F(GlShaders, EveryBuiltInShaderBuildsWithAndWithoutShadowsAndTextures) {
    // The capture must exist before the first step(), as messages from building a shader during a
    // draw are what the test looks for.
    eng::LogCapture log;
    // A vertex-lit capture beside the main camera: the variants of cheap views too.
    eng::Object* capture = engine().createObject("Capture");
    // The same place as the main camera, so both views have the cards ahead of them and draw each
    // with their own variant.
    capture->transform().setPosition({0, 0, -2});
    auto* cam = capture->addComponent<eng::Camera>();
    cam->renderingPath = eng::Camera::RenderingPath::VertexLit;
    cam->targetTexture = std::make_shared<eng::RenderTexture>(16, 16, 24);
    // Two cards for each shader, one with no main texture set and one with a white one. They all
    // overlap at the origin, which does no harm because no colour is read here.
    for (const std::string& name : eng::Shader::names()) {
        auto plain = eng::Material::create(name);
        auto textured = eng::Material::create(name);
        textured->setMainTexture(eng::Texture::solid(Color::white()));
        card(plain);
        card(textured);
    }
    // The cards stay in the scene, so each step draws both materials of each shader again through
    // both cameras at the new level.
    for (int level : {2, 4, 3}) { // no shadows, soft shadows, one tap
        render().quality().setLevel(level);
        step();
    }
    // EXPECT rather than ASSERT, so that one run lists the error lines of all broken shaders and
    // not just the first.
    for (auto& line : log.lines())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

// A shader that shows what a cube texture holds in the direction "_Dir".
std::shared_ptr<eng::Shader> cubeProbeShader() {
    eng::ShaderPass p;
    p.name = "Probe";
    p.vertexSource = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";
    // The direction is a uniform and not taken from the surface, so the whole card has one colour
    // and a patch average equals a single lookup.
    p.fragmentSource = R"(
precision highp float;
uniform samplerCube _Sky;
uniform vec4 _Dir;
out vec4 fragColor;
void main() { fragColor = texture(_Sky, _Dir.xyz); }
)";
    // With culling off the card shows whichever way the quad's front faces.
    p.cull = eng::CullMode::Off;
    return std::make_shared<eng::Shader>("test/cube probe", std::vector<eng::ShaderPass>{p});
}

TEST_F(GlShaders, GlobalCubeTexturesAreSampledByWorldDirection) {
    // Colour by direction: red grows with +x, green with +y, blue with +z.
    auto sky = eng::CubeTexture::generate(16, [](Vec3 d) {
        // Maps each component from [-1, 1] to the [0, 1] a colour can hold: straight down, (0, -1,
        // 0), becomes (0.5, 0, 0.5).
        return Color{0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y, 0.5f + 0.5f * d.z, 1};
    });
    // The material never sets "_Sky" itself, so the colour on the card can come only from this
    // global.
    eng::Shader::setGlobalTexture("_Sky", sky);
    auto m = std::make_shared<eng::Material>(cubeProbeShader());
    // Four times as wide, the card fills the middle patch with room to spare.
    card(m)->transform().setLocalScale({4, 4, 1});
    // The largest component picks the cube face, so these four land on +x, -y, -z and -x. The
    // third normalises to about (0.30, 0.51, -0.81) and should read about (0.65, 0.75, 0.10).
    for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{0.3f, 0.5f, -0.8f}.normalized(),
                   Vec3{-0.6f, 0.1f, 0.2f}.normalized()}) {
        m->setVector("_Dir", {d.x, d.y, d.z, 0});
        step();
        eng::Image img;
        ASSERT_TRUE(render().readScreen(img));
        // Columns and rows 28 to 35, the middle of the 64 by 64 screen.
        Color c = img.average(28, 28, 8, 8);
        // The margin allows for coarse texels: with 16 across a face, neighbours near its middle
        // differ by 2/16 in direction, which is about 0.06 in colour.
        EXPECT_NEAR(c.r, 0.5f + 0.5f * d.x, 0.08f) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(c.g, 0.5f + 0.5f * d.y, 0.08f) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(c.b, 0.5f + 0.5f * d.z, 0.08f) << d.x << "," << d.y << "," << d.z;
    }
    // The global outlives this test's scene, so it is cleared for the tests that follow.
    eng::Shader::setGlobalTexture("_Sky", nullptr);
}

// A pass drawing red where `keyword` is defined, green elsewhere.
std::shared_ptr<eng::Shader> keyedShader(const std::string& keyword) {
    eng::ShaderPass pass;
    pass.name = "Keyed";
    pass.vertexSource =
        "in vec3 aPosition;\nuniform mat4 uModel;\nuniform mat4 uViewProj;\n"
        "void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }\n";
    // The line breaks are part of the code: a preprocessor directive ends with its line, so the
    // keyword needs one right after it.
    pass.fragmentSource = "precision highp float;\nout vec4 fragColor;\n"
                          "void main() {\n#ifdef " +
                          keyword +
                          "\n"
                          "    fragColor = vec4(1.0, 0.0, 0.0, 1.0);\n#else\n"
                          "    fragColor = vec4(0.0, 1.0, 0.0, 1.0);\n#endif\n}\n";
    pass.cull = eng::CullMode::Off;
    // The keyword goes into the name too, so shaders made for different keywords have different
    // names.
    return std::make_shared<eng::Shader>("test/keyed " + keyword,
                                         std::vector<eng::ShaderPass>{pass});
}

// A global keyword is #defined in the passes that name it, from the next draw on, and
// leaves other shaders as they are.
TEST_F(GlShaders, GlobalKeywordsSwitchTheCodeOfThePassesThatNameThem) {
    card(std::make_shared<eng::Material>(keyedShader("TEST_KEYED_RED")));
    eng::Object* other = engine().createObject("Other");
    // Far enough right to cover the patch near the screen's edge, while the card at the origin
    // keeps the middle.
    other->transform().setPosition({0.9f, 0, 0});
    other->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("quad");
    auto blue = eng::Material::create("unlit");
    blue->setColor("_Color", Color::blue());
    other->addComponent<eng::MeshRenderer>()->materials = {blue};
    // Each call draws a new frame before reading, so a keyword changed between two calls shows in
    // the second. It checks with EXPECT because ASSERT returns without a value, which a lambda
    // returning a pair cannot do.
    auto colours = [&] {
        step();
        eng::Image img;
        EXPECT_TRUE(render().readScreen(img));
        return std::pair{img.average(28, 28, 8, 8), img.average(60, 28, 3, 8)};
    };
    EXPECT_GT(colours().first.g, 0.9f);
    eng::Shader::enableKeyword("TEST_KEYED_RED");
    EXPECT_TRUE(eng::Shader::isKeywordEnabled("TEST_KEYED_RED"));
    auto [keyedOn, otherOn] = colours();
    EXPECT_GT(keyedOn.r, 0.9f);
    EXPECT_LT(keyedOn.g, 0.1f);
    EXPECT_GT(otherOn.b, 0.9f) << "a shader that does not name the keyword draws as before";
    // Turning it off restores the shared state and lets the last check show that the switch works
    // both ways.
    eng::Shader::disableKeyword("TEST_KEYED_RED");
    EXPECT_FALSE(eng::Shader::isKeywordEnabled("TEST_KEYED_RED"));
    EXPECT_GT(colours().first.g, 0.9f);
}

// Views of vertex-lit cameras (cheap captures) draw the VERTEX_LIT variant; the others,
// in the same frame, the plain one.
TEST_F(GlShaders, VertexLitCamerasDrawTheVertexLitVariant) {
    // Nothing here enables VERTEX_LIT: the renderer has to define it by itself, view by view.
    card(std::make_shared<eng::Material>(keyedShader("VERTEX_LIT")));
    struct Case {
        eng::Camera::RenderingPath path;
        bool red;
    };
    const Case cases[] = {{eng::Camera::RenderingPath::VertexLit, true},
                          {eng::Camera::RenderingPath::Forward, false},
                          {eng::Camera::RenderingPath::UsePlayerSettings, false}};
    // Kept in the order of the cases, so that index i finds both a camera and what it should show.
    std::vector<eng::Camera*> cams;
    for (const Case& c : cases) {
        eng::Object* o = engine().createObject("Capture");
        o->transform().setPosition({0, 0, -2});
        auto* cam = o->addComponent<eng::Camera>();
        cam->renderingPath = c.path;
        cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
        cam->targetTexture = std::make_shared<eng::RenderTexture>(16, 16, 24);
        cams.push_back(cam);
    }
    // One step draws all three captures and the main camera, so a variant chosen once for the
    // whole frame would fail some of them.
    step();
    for (size_t i = 0; i < cams.size(); ++i) {
        eng::Image img;
        ASSERT_TRUE(eng::Graphics::readPixels(engine(), *cams[i]->targetTexture, img));
        Color c = img.pixel(8, 8);
        // Both channels are checked so that a missed card fails too: a black pixel passes the red
        // check of the Forward case, but not its green one.
        EXPECT_EQ(c.r > 0.9f, cases[i].red) << "camera " << i;
        EXPECT_EQ(c.g > 0.9f, !cases[i].red) << "camera " << i;
    }
    eng::Image screen;
    ASSERT_TRUE(render().readScreen(screen));
    EXPECT_GT(screen.average(28, 28, 8, 8).g, 0.9f) << "the main camera draws the plain variant";
}

// A surface made from hooks is lit, shadowed and fogged by the engine's own stages:
// with the same colour it draws as the built-in "lit" does.
class GlSurfaceHooks : public RenderFixture {};

TEST_F(GlSurfaceHooks, ASurfaceOfItsOwnColourIsLitAndFoggedLikeTheBuiltIns) {
    boot(true, 64, 32);
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -2], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]},
      {"name": "Sun", "rotation": [30, 20, 0], "components": [{"class": "Light"}]},
      {"name": "World", "components": [{"class": "RenderSettings", "fields": {"fog": true,
        "fogMode": "Linear", "fogStartDistance": 0, "fogEndDistance": 5, "fogColor": "#0000ff",
        "ambientLight": [0.3, 0.3, 0.3], "sun": "Sun"}}]}
    ]})");
    // The hooks hold no fog code and the vertex hook is empty, so any fog on this card comes from
    // what surfacePass puts around them. The normal is normalised again because interpolation
    // across a triangle can shorten it.
    eng::SurfaceHooks hooks{"void surfaceVertex(vec3 world, float eyeDistance) {}",
                            "vec4 surfaceColor() {\n"
                            "    return vec4(vColor.rgb * sunLight(normalize(vNormal)), 1.0);\n"
                            "}\n"};
    auto own = std::make_shared<eng::Shader>("test/own surface",
                                             std::vector<eng::ShaderPass>{eng::surfacePass(hooks)});
    own->receivesShadows = true;
    std::shared_ptr<eng::Material> materials[2] = {eng::Material::create("lit"),
                                                   std::make_shared<eng::Material>(own)};
    for (int i = 0; i < 2; ++i) {
        eng::Object* o = engine().createObject("Card");
        // Mirrored about the camera's axis, the two cards lie at equal distances and take equal
        // fog.
        o->transform().setPosition({i == 0 ? -0.6f : 0.6f, 0, 0});
        o->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("quad");
        o->addComponent<eng::MeshRenderer>()->materials = {materials[i]};
    }
    eng::LogCapture log;
    step();
    eng::Image img;
    ASSERT_TRUE(render().readScreen(img));
    // Columns 20 to 23 and 40 to 43 are mirror images on a screen 64 wide, so both patches look at
    // their card from the same angle.
    Color a = img.average(20, 14, 4, 4), b = img.average(40, 14, 4, 4);
    // Without this, two patches of black background would pass as equal. The fog has no red, so
    // red must come from the card.
    EXPECT_GT(a.r, 0.05f) << "the cards are in view";
    // Linear fog from 0 to 5 leaves (5 - 2) / 5 = 0.6 of a card two units ahead and adds 0.4 of
    // blue, well over the 0.2 asked for.
    EXPECT_GT(a.b, a.r + 0.2f) << "fogged: the fog is blue, the cards grey";
    EXPECT_NEAR(a.r, b.r, 0.01f);
    EXPECT_NEAR(a.g, b.g, 0.01f);
    EXPECT_NEAR(a.b, b.b, 0.01f);
    for (auto& line : log.lines())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

} // namespace
} // namespace offroad::testing
