// The GL ES back end through SDL's offscreen driver (Mesa, software): a small world
// rendered, read back and checked region by region.
#include "render_fixture.h"
#include "support/temp_file.h"

#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics.h"
#include "platform/render/image.h"
#include "platform/render/immediate.h"
#include "platform/render/install_render.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/system_info.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

#include <algorithm>
#include <cstdio>

namespace offroad::testing {
namespace {

using eng::Color;
using eng::Image;
using eng::Vec3;

// The share of a colour's channels, so a region can be called "mostly red".
bool dominated(Color c, char channel, float margin = 0.1f) {
    // Strict on both sides: the channel must beat each of the other two by more than the margin.
    // (0.9, 0.1, 0.1) is red even at a margin of 0.2, while white, grey and yellow (1, 1, 0) are
    // dominated by no channel.
    float r = c.r, g = c.g, b = c.b;
    switch (channel) {
    case 'r':
        return r > g + margin && r > b + margin;
    case 'g':
        return g > r + margin && g > b + margin;
    case 'b':
        return b > r + margin && b > g + margin;
    }
    // A letter other than r, g or b ends here, so a mistyped channel fails the expectation that
    // uses it.
    return false;
}

// Alpha is left out of the text. snprintf cuts off what would not fit in the 64 bytes, so an
// absurd colour cannot overrun the buffer.
std::string describe(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

// The weights add up to 1, so a grey keeps its value: (0.8, 0.8, 0.8) gives 0.8. The shadow tests
// compare such numbers as ratios and differences.
float luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Fixture for the tests below. The pixel rectangles written out in them are for a 320x240 screen:
// average(150, 110, 20, 20), for one, is the 20x20 square around the centre (160, 120). Another
// boot size would move what they look at.
class GlRender : public RenderFixture {
protected:
    void SetUp() override {
        boot(true, 320, 240);
        // A fatal failure in SetUp keeps googletest from running the test body, so a machine
        // without the GL back end reports this message and not a string of wrong colours.
        ASSERT_FALSE(render().isNullBackend()) << "no OpenGL ES 3.0 through SDL's offscreen driver";
    }

    // The picture goes through a file: written, loaded again and measured. So each test that calls
    // this also exercises the image writer and reader. It does not step; it captures what the last
    // step drew.
    Image shot(const std::string& name) {
        offroad::testing::TempFile file("-" + name);
        EXPECT_TRUE(eng::saveScreenshot(engine(), file.path()));
        Image img = eng::loadImageFile(file.path());
        EXPECT_EQ(img.width, 320);
        EXPECT_EQ(img.height, 240);
        return img;
    }
    // A 12x12-pixel patch around a point given in screen pixels (origin bottom left).
    Color patch(const Image& img, Vec3 screen, int half = 6) {
        // Screen points count rows from the bottom and images from the top, hence the flip. With
        // half = 3, the point (160, 120) becomes row 239 - 120 = 119, and the patch covers columns
        // 157 to 162 and rows 116 to 121.
        int x = static_cast<int>(screen.x), y = img.height - 1 - static_cast<int>(screen.y);
        return img.average(x - half, y - half, 2 * half, 2 * half);
    }
};

// Two small scenes in one. The ball and MirrorCam stand 60 units off to the side; MirrorCam draws
// into the target named TestMirror, and the Monitor quad in the main view takes that target as its
// texture through rt:TestMirror. The two names must stay equal. Positions and colours here are
// repeated as numbers in the first test, so change them together.
const char* kTestWorld = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 4, -14], "rotation": [10, 0, 0],
   "components": [{"class": "Camera", "fields": {"farClipPlane": 400}}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"class": "Light"}]},
  {"name": "World", "components": [{"class": "RenderSettings", "fields": {
     "skyTopColor": "#2255cc", "skyHorizonColor": "#99bbdd", "ambientLight": [0.35, 0.35, 0.4]}}]},
  {"name": "Terrain", "scale": [30, 1, 30], "components": [
     {"class": "MeshFilter", "fields": {"mesh": "plane"}},
     {"class": "MeshRenderer", "fields": {"materials": [{"shader": "terrain", "color": [0.25, 0.6, 0.15]}]}}]},
  {"name": "Box", "position": [0, 1.5, 0], "scale": [3, 3, 3], "components": [
     {"class": "MeshFilter", "fields": {"mesh": "cube"}},
     {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit", "color": [0.9, 0.1, 0.1]}]}}]},
  {"name": "MirrorCam", "position": [60, 1, -4], "components": [{"class": "Camera", "fields": {
     "clearFlags": "SolidColor", "backgroundColor": "#ffee00", "fieldOfView": 40,
     "targetTexture": {"name": "TestMirror", "width": 128, "height": 128}}}]},
  {"name": "Ball", "position": [60, 1, 0], "components": [
     {"class": "MeshFilter", "fields": {"mesh": "sphere"}},
     {"class": "MeshRenderer", "fields": {"materials": [{"shader": "unlit", "color": [0.1, 0.2, 1.0]}]}}]},
  {"name": "Monitor", "position": [-6, 4.5, -3], "scale": [3, 3, 1], "components": [
     {"class": "MeshFilter", "fields": {"mesh": "quad"}},
     {"class": "MeshRenderer", "fields": {"materials": [{"shader": "unlit", "texture": "rt:TestMirror"}]}}]}
]})";

TEST_F(GlRender, TestWorldShowsSkyGroundLitBoxAndTheSecondCamerasPicture) {
    loadInline(kTestWorld);
    step(2);
    Image img = shot("render_test_world.png");
    auto* cam = eng::Camera::main(engine());
    ASSERT_NE(cam, nullptr);

    // Image rows run from the top: rows 4 to 19 are sky above the horizon, and the ground sample
    // below takes rows 222 to 235, close to the bottom edge.
    Color sky = img.average(140, 4, 40, 16);
    EXPECT_TRUE(dominated(sky, 'b')) << "sky " << describe(sky);
    Color ground = img.average(140, 222, 40, 14);
    EXPECT_TRUE(dominated(ground, 'g')) << "ground " << describe(ground);
    // The box is 3 wide and centred on z = 0, so z = -1.5 is its front face, the one turned to the
    // camera. The wider margin of 0.2 asks for a clear red, not a faint tint.
    Color box = patch(img, cam->worldToScreenPoint({0.3f, 1.5f, -1.5f}));
    EXPECT_TRUE(dominated(box, 'r', 0.2f)) << "box " << describe(box);
    // The monitor shows the blue ball on the second camera's yellow.
    Color ball = patch(img, cam->worldToScreenPoint({-6, 4.5f, -3}), 3);
    EXPECT_TRUE(dominated(ball, 'b', 0.3f)) << "ball on the monitor " << describe(ball);
    // The monitor spans x from -7.5 to -4.5 and y from 3 to 6, so this point lies 0.3 inside its
    // top left corner, away from the ball. The background #ffee00 is about (1, 0.93, 0), which the
    // three limits below bracket.
    Color around = patch(img, cam->worldToScreenPoint({-7.2f, 5.7f, -3}), 2);
    EXPECT_GT(around.r, 0.7f) << describe(around);
    EXPECT_GT(around.g, 0.7f) << describe(around);
    EXPECT_LT(around.b, 0.3f) << describe(around);

    const eng::FrameStats& s = render().frameStats();
    // The main camera and MirrorCam. A count of 1 would mean that the monitor was showing an old
    // or empty target.
    EXPECT_EQ(s.camerasRendered, 2);
    EXPECT_GT(s.shadowDraws, 0); // quality 3: the sun casts shadows
}

// The same view is drawn at quality 2 and at quality 3 and compared at two points on the ground,
// one below the box and one beside it. Comparing pictures rather than fixed brightnesses keeps the
// test independent of the exact lighting formula.
TEST_F(GlRender, TheSunCastsAShadowFromQualityThreeUp) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 10, -10], "rotation": [45, 0, 0], "components": [{"class": "Camera"}]},
      {"name": "Sun", "rotation": [89, 0, 0], "components": [{"class": "Light", "fields": {"shadowStrength": 1}}]},
      {"name": "Ground", "scale": [4, 1, 4], "components": [
        {"class": "MeshFilter", "fields": {"mesh": "plane"}},
        {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit", "color": [0.8, 0.8, 0.8]}]}}]},
      {"name": "Box", "position": [0, 2, 0], "components": [
        {"class": "MeshFilter", "fields": {"mesh": "cube"}},
        {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit"}]}}]}
    ]})");
    auto* cam = find("Cam")->getComponent<eng::Camera>();
    // The ground below the box can be seen past it: the line from the camera at (0, 10, -10) to
    // the origin is at z = -2 when it is at the box's height of 2, well in front of the box. The
    // camera does not move, so both screen points serve for both pictures.
    Vec3 under = cam->worldToScreenPoint({0, 0, 0});
    Vec3 aside = cam->worldToScreenPoint({3, 0, 0});
    render().quality().setLevel(2);
    step();
    Image flat = shot("render_test_no_shadow.png");
    render().quality().setLevel(3);
    step();
    Image shadowed = shot("render_test_shadow.png");
    float lit = luminance(patch(flat, under, 3));
    float dark = luminance(patch(shadowed, under, 3));
    // The shadowed ground must lose at least 30 percent of its own unshadowed brightness: if it
    // was 0.8, it now has to be below 0.56.
    EXPECT_LT(dark, 0.7f * lit) << "no shadow under the box";
    // The control point, 3 units to the side. If it darkened too, the change of level would have
    // dimmed the whole picture and the check above would prove nothing about a shadow.
    EXPECT_NEAR(luminance(patch(shadowed, aside, 3)), luminance(patch(flat, aside, 3)), 0.05f)
        << "shadow where the box is not";
}

// The software rasteriser is handed the frame in batches whose size follows its
// threads: every size, down to a flush after each draw, gives the same picture.
TEST_F(GlRender, ThePictureIsTheSameHoweverTheWorkIsBatched) {
    using Batch = eng::GlRenderer::SoftwareBatch;
    // The fixture hands out the renderer by its base type, while the batch size is set on the GL
    // one. The cast gives null for another back end, which the assertion catches.
    auto* gl = dynamic_cast<eng::GlRenderer*>(&render().renderer());
    ASSERT_NE(gl, nullptr);
    // Includes 0, for a thread count that is not known or not given: the batch must still have its
    // lower limits of 6000 triangles and 16 draws.
    for (int threads : {0, 1, 2, 15, 64}) {
        Batch b = eng::GlRenderer::softwareBatchFor(threads);
        EXPECT_GE(b.triangles, 6000) << threads << " threads";
        EXPECT_GE(b.draws, 16) << threads << " threads";
    }
    // Beyond those limits the batch has to grow with the threads. Without this check a function
    // returning the same batch for all thread counts would pass the loop.
    EXPECT_GT(eng::GlRenderer::softwareBatchFor(15).triangles,
              eng::GlRenderer::softwareBatchFor(2).triangles);

    loadInline(kTestWorld);
    std::vector<std::vector<uint8_t>> pictures;
    // The two extremes and a middle size. {1, 1} reaches its limit at the first draw, and 1 << 30
    // is far more than this scene can fill. The world is loaded once and nothing in it moves, so
    // the batch size is what differs between the pictures.
    for (Batch b : {Batch{1, 1}, Batch{6000, 16}, Batch{1 << 30, 1 << 30}}) {
        gl->setSoftwareBatch(b);
        step(2);
        pictures.push_back(shot("render_test_batch.png").rgba);
    }
    // Compared byte for byte, without a tolerance. The middle picture is the reference for both
    // extremes, so the message tells which end went wrong.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "a flush after every draw changed the picture";
    EXPECT_TRUE(pictures[2] == pictures[1]) << "one batch for the frame changed the picture";
}

// Paints a texture over the top left 40x40 pixels after the camera rendered.
class Corner : public eng::Component {
public:
    std::shared_ptr<eng::Texture> texture;
    // Runs as part of the camera's rendering, so what it draws is in the frame that the tests read
    // back after a single step.
    void onCameraRendered(eng::Camera& c) override {
        auto* im = eng::ImmediateRenderer::of(engine());
        // The pixel matrix replaces the current one, so it is saved first and restored below.
        // Without the pair, whatever is drawn next in immediate mode would inherit pixel
        // coordinates.
        im->pushMatrix();
        // Scaled by the camera's own pixel size, so one unit is one pixel and the 40x40 quad keeps
        // its place whatever the camera's size.
        im->loadPixelMatrix(static_cast<float>(c.pixelWidth()),
                            static_cast<float>(c.pixelHeight()));
        im->texturedQuad({0, 0, 40, 40}, {0, 0, 1, 1}, texture.get());
        im->popMatrix();
    }
};

// The shadow pass draws an object's neighbouring submeshes in one call: every one of
// them still casts, and a submesh in between that casts nothing (transparent) is
// left out.
TEST_F(GlRender, EverySubmeshOfACasterCastsItsOwnShadow) {
    // The casting submeshes are 0, 1 and 3. Joining a run across the glass one would darken the
    // ground under the third box, and ending the work at the gap would lose the shadow of the
    // fourth; the loop at the end tells these two mistakes apart.
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 14, -8], "rotation": [60, 0, 0], "components": [{"class": "Camera"}]},
      {"name": "Sun", "rotation": [89, 0, 0], "components": [{"class": "Light", "fields": {"shadowStrength": 1}}]},
      {"name": "Ground", "scale": [4, 1, 4], "components": [
        {"class": "MeshFilter", "fields": {"mesh": "plane"}},
        {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit", "color": [0.8, 0.8, 0.8]}]}}]}
    ]})");
    // Four boxes in a row at x = -6, -2, 2, 6, each its own submesh; the third is glass.
    eng::MeshBuilder b;
    const float xs[] = {-6, -2, 2, 6};
    for (int i = 0; i < 4; ++i) {
        // The builder adds to the submesh chosen last, so this has to come before the box.
        // Skipping it would put the four boxes into one submesh, which the count check below would
        // catch.
        b.setSubmesh(i);
        b.box({xs[i], 2, 0}, {1.5f, 1.5f, 1.5f});
    }
    auto mesh = b.build("row");
    eng::Object* row = engine().createObject("Row");
    row->addComponent<eng::MeshFilter>()->mesh = mesh;
    auto solid = eng::Material::create("lit");
    // Materials are matched to submeshes by position, so the transparent one in third place
    // belongs to the box at x = 2.
    row->addComponent<eng::MeshRenderer>()->materials = {
        solid, solid, eng::Material::create("lit/transparent"), solid};
    ASSERT_EQ(mesh->subMeshCount(), 4);
    render().quality().setLevel(3);
    step();
    Image img = shot("render_test_submesh_shadows.png");
    auto* cam = find("Cam")->getComponent<eng::Camera>();
    // The ground under each box, seen below its front (the sun is almost overhead).
    float open = luminance(patch(img, cam->worldToScreenPoint({0, 0, 6}), 3));
    for (int i = 0; i < 4; ++i) {
        // A little in front of the box, where the camera can see the ground: the line of sight
        // from (0, 14, -8) to z = -0.4 is at about z = -1.5 when it is at the boxes' height of 2.
        float under = luminance(patch(img, cam->worldToScreenPoint({xs[i], 0, -0.4f}), 2));
        // Glass must leave its ground as bright as the open ground at z = 6, within 0.05. The
        // solid boxes must take away at least 30 percent.
        if (i == 2)
            EXPECT_NEAR(under, open, 0.05f) << "the glass box casts";
        else
            EXPECT_LT(under, 0.7f * open) << "box " << i << " casts no shadow";
    }
}

// One texture goes through two paths, the mesh with its uv and the immediate quad in pixels. Each
// path could turn the picture over independently, so both are checked, top and bottom.
TEST_F(GlRender, TexturesStandUprightOnMeshesAndInImmediateQuads) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]},
      {"name": "Card", "scale": [2, 2, 1], "components": [
        {"class": "MeshFilter", "fields": {"mesh": "quad"}},
        {"class": "MeshRenderer", "fields": {"materials": [{"shader": "unlit"}]}}]}
    ]})");
    // Top half red, bottom half blue.
    auto tex = std::make_shared<eng::Texture>(4, 4);
    // Texture row 0 is the top one, so rows 0 and 1 are red and rows 2 and 3 blue.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->setPixel(x, y, y < 2 ? Color::red() : Color::blue());
    // Point sampling keeps the border between the halves sharp; filtered, red and blue would mix
    // around it.
    tex->filter = eng::Texture::Filter::Point;
    find("Card")->getComponent<eng::MeshRenderer>()->material()->setMainTexture(tex);
    find("Cam")->addComponent<Corner>()->texture = tex;
    step();
    Image img = shot("render_test_upright.png");
    auto* cam = find("Cam")->getComponent<eng::Camera>();
    // The card is 2 units high and centred on the origin, so y = 0.5 and y = -0.5 are the middles
    // of its upper and lower halves.
    EXPECT_TRUE(dominated(patch(img, cam->worldToScreenPoint({0, 0.5f, 0}), 3), 'r'));
    EXPECT_TRUE(dominated(patch(img, cam->worldToScreenPoint({0, -0.5f, 0}), 3), 'b'));
    // The corner quad covers image rows 0 to 39: red in 0 to 19, blue in 20 to 39. The samples
    // take rows 5 to 14 and 25 to 34, clear of the border.
    EXPECT_TRUE(dominated(img.average(10, 5, 20, 10), 'r')) << describe(img.average(10, 5, 20, 10));
    EXPECT_TRUE(dominated(img.average(10, 25, 20, 10), 'b'));
}

TEST_F(GlRender, ChangedMeshesAndTexturesAreUploadedAgain) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]}
    ]})");
    // A copy of the primitive. Mesh::primitive hands out a shared pointer, and colouring or moving
    // that mesh itself could change other users of the quad.
    auto mesh = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("quad"));
    mesh->setColors(std::vector<Color>(4, Color::red()));
    auto tex = std::make_shared<eng::Texture>(2, 2);
    eng::Object* card = engine().createObject("Card");
    card->transform().setLocalScale({2, 2, 1});
    card->addComponent<eng::MeshFilter>()->mesh = mesh;
    auto m = eng::Material::create("unlit");
    m->setMainTexture(tex);
    card->addComponent<eng::MeshRenderer>()->materials = {m};
    // Steps before it reads, so each call shows the state of the mesh and texture after the edits
    // made just before it.
    auto centre = [&] {
        step();
        Image img;
        EXPECT_TRUE(render().readScreen(img));
        return img.average(150, 110, 20, 20);
    };
    EXPECT_TRUE(dominated(centre(), 'r'));
    // Both are changed before the next frame, and green needs both uploads: with the old red
    // vertex colours, or with the old texels under white ones, the centre would not come out
    // green.
    mesh->setColors(std::vector<Color>(4, Color::white()));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            tex->setPixel(x, y, Color::green());
    EXPECT_TRUE(dominated(centre(), 'g'));
    // Moved away: the vertices change, the bounds follow, nothing shows.
    for (auto& v : mesh->editVertices())
        v.x += 50;
    // The 50 units are in the mesh's own space; at the card's scale of 2 they are 100 in the
    // world, far outside the view, and the black background is left.
    EXPECT_LT(centre().g, 0.01f);
}

TEST_F(GlRender, UploadOnlyTexturesLetTheirPixelsGoAndGetThemBack) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]}
    ]})");
    // The texture is moved into the material, which shares it with the caller's pointer. The test
    // can therefore go on asking the same texture whether its pixels were released.
    auto card = [&](const char* name, float x, std::shared_ptr<eng::Texture> tex) {
        eng::Object* o = engine().createObject(name);
        o->transform().setLocalPosition({x, 0, 0});
        o->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("quad");
        auto m = eng::Material::create("unlit");
        m->setMainTexture(std::move(tex));
        o->addComponent<eng::MeshRenderer>()->materials = {m};
    };
    // A loaded image: its file has the pixels.
    auto loaded = eng::Texture::load("images/location_picture_1.png");
    ASSERT_TRUE(loaded);
    // Taken before the first frame, while the pixels are in memory, to compare with what is read
    // back after the release.
    const Color corner = loaded->pixel(3, 3);
    const int width = loaded->width();
    // One made in code (like a glyph atlas), rewritten whole when it changes.
    auto made = std::make_shared<eng::Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            made->setPixel(x, y, Color::red());
    made->setUploadOnly(true);
    card("Loaded", -1, loaded);
    card("Made", 1, made);
    step();
    // The release belongs to the frame that uploads the texture, so these hold after a single
    // step.
    EXPECT_TRUE(loaded->released());
    EXPECT_TRUE(made->released());
    // Order matters: the size is asked for while the pixels are gone, since the pixel() call on
    // the next line brings them back and ends the released state.
    EXPECT_EQ(loaded->width(), width);
    EXPECT_EQ(loaded->pixel(3, 3), corner); // read back from the file
    EXPECT_FALSE(loaded->released());
    // Edited after its release: blank pixels to fill, uploaded again.
    std::vector<uint8_t>& px = made->editPixels();
    ASSERT_EQ(px.size(), 2u * 2u * 4u);
    // The buffer comes back blank, so all four bytes of each pixel are written, alpha included.
    // Changing a part of it would lose the rest of the former picture.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = px[i + 2] = 0;
        px[i + 1] = px[i + 3] = 255;
    }
    step();
    Image img;
    ASSERT_TRUE(render().readScreen(img));
    auto* cam = find("Cam")->getComponent<eng::Camera>();
    Vec3 at = cam->worldToScreenPoint({1, 0, 0});
    Color c = img.average(static_cast<int>(at.x) - 5, img.height - 1 - static_cast<int>(at.y) - 5,
                          10, 10);
    EXPECT_TRUE(dominated(c, 'g')) << describe(c);
    // An edit starts the cycle again: the new pixels were uploaded in the last step and then let
    // go, like the first ones.
    EXPECT_TRUE(made->released());
}

// Glyph atlases keep one coverage byte a pixel: drawn, that is white with the byte as
// alpha, before and after the pixels are let go and rewritten.
TEST_F(GlRender, CoverageTexturesDrawWhiteWithTheirAlpha) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#ff0000"}}]}
    ]})");
    // Top half covered, bottom half clear.
    auto tex = std::make_shared<eng::Texture>(4, 4, eng::Texture::Format::Alpha8);
    // The colour given here is deliberately not white. This format keeps the alpha and drops the
    // rest, so reading the pixels back has to give white with alpha 255 or 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->setPixel(x, y, Color(0.2f, 0.4f, 0.6f, y < 2 ? 1.0f : 0.0f));
    ASSERT_EQ(tex->pixels().size(), 16u);
    EXPECT_EQ(tex->pixel(0, 0), Color::rgb8(255, 255, 255, 255));
    EXPECT_EQ(tex->pixel(0, 3), Color::rgb8(255, 255, 255, 0));
    // With point sampling and no mipmaps the edge at image row 20 stays hard, which the tight
    // limits of 0.95 and 0.05 rely on.
    tex->filter = eng::Texture::Filter::Point;
    tex->mipmaps = false;
    tex->setUploadOnly(true);
    find("Cam")->addComponent<Corner>()->texture = tex;
    // The camera clears to red, so a texel with alpha 0 has to let red through and a covered one
    // has to hide it. Either result would be wrong if the quad were drawn without blending.
    auto white = [](Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
    auto red = [](Color c) { return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f; };
    step();
    Image img = shot("render_test_coverage.png");
    EXPECT_TRUE(white(img.average(10, 5, 20, 10))) << describe(img.average(10, 5, 20, 10));
    EXPECT_TRUE(red(img.average(10, 25, 20, 10))) << describe(img.average(10, 25, 20, 10));
    EXPECT_TRUE(tex->released());
    // Rewritten whole after the release, as an atlas does when it gains a glyph.
    std::vector<uint8_t>& px = tex->editPixels();
    ASSERT_EQ(px.size(), 16u);
    // One byte per pixel: 16 bytes of 255 cover the whole 4x4 texture, including the half that was
    // clear before. That half is the one sampled next.
    std::fill(px.begin(), px.end(), uint8_t{255});
    step();
    img = shot("render_test_coverage_rewritten.png");
    EXPECT_TRUE(white(img.average(10, 25, 20, 10))) << describe(img.average(10, 25, 20, 10));
    // Outside the 40x40 quad the background is still red, so the white above comes from the quad
    // and not from a screen that went white.
    EXPECT_TRUE(red(img.average(60, 60, 20, 20)));
}

// Texture coordinates that are all half floats exactly go to the device as half
// floats; others stay floats. Either way a card samples the texel its uv names.
TEST_F(GlRender, TextureCoordinatesSampleTheSameTexelAsHalfFloatsOrFloats) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]}
    ]})");
    // Four texels in a row: red, green, blue, white.
    auto tex = std::make_shared<eng::Texture>(4, 1);
    const Color texels[] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    for (int x = 0; x < 4; ++x)
        tex->setPixel(x, 0, texels[x]);
    tex->filter = eng::Texture::Filter::Point;
    tex->mipmaps = false;
    auto material = eng::Material::create("unlit");
    material->setMainTexture(tex);
    // A half float has 11 significant bits. 0.125 and 0.375 are one and three eighths and fit
    // exactly; 0.6 and 0.9 do not. The texel is u times 4, rounded down: 0.6 gives 2.4, so texel
    // 2, and 0.9 gives 3.6, so texel 3.
    struct Case {
        float u;
        int texel;
    } cases[] = {{0.125f, 0}, {0.375f, 1}, {0.6f, 2}, {0.9f, 3}}; // exact, exact, not, not
    eng::Object* card = engine().createObject("Card");
    card->transform().setLocalScale({2, 2, 1});
    card->addComponent<eng::MeshRenderer>()->materials = {material};
    auto* filter = card->addComponent<eng::MeshFilter>();
    // The second set mixes the kinds within a vertex. It is 0.1, not exact, beside 0.125 and
    // 0.375, and 0.5, exact, beside 0.6; at 0.9 neither set is exact. A wrong offset or stride for
    // one of these layouts would make the card sample another place.
    for (const Case& c : cases) {
        auto mesh = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("quad"));
        // The same uv at each vertex spreads one texel over the whole card, so the sample at the
        // centre does not depend on interpolation.
        mesh->setUv(std::vector<eng::Vec2>(mesh->vertexCount(), {c.u, 0.5f}));
        // A second set of a different kind, after the first in each vertex.
        mesh->setUv2(std::vector<eng::Vec2>(mesh->vertexCount(), {c.u == 0.6f ? 0.5f : 0.1f, 0}));
        filter->mesh = mesh;
        step();
        Image img;
        ASSERT_TRUE(render().readScreen(img));
        const Color seen = img.average(150, 110, 20, 20);
        const Color want = texels[c.texel];
        EXPECT_NEAR(seen.r, want.r, 0.05f) << "u " << c.u << ": " << describe(seen);
        EXPECT_NEAR(seen.g, want.g, 0.05f) << "u " << c.u << ": " << describe(seen);
        EXPECT_NEAR(seen.b, want.b, 0.05f) << "u " << c.u << ": " << describe(seen);
    }
}

// Upload-only meshes with the same indices share one index buffer on the device; a
// mesh that can change keeps its own, so changing it leaves the others whole.
TEST_F(GlRender, MeshesWithTheSameIndicesDrawWholeAfterOneOfThemChanges) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -4], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]}
    ]})");
    // Each card has a colour of its own, so a card drawn with another one's vertices is noticed as
    // well as one that lost a triangle.
    struct Card {
        const char* name;
        float x;
        char channel;
        bool uploadOnly;
        std::shared_ptr<eng::Mesh> mesh;
    } cards[] = {{"A", -1.2f, 'r', true, nullptr},
                 {"B", 0, 'g', true, nullptr},
                 {"C", 1.2f, 'b', false, nullptr}};
    for (Card& c : cards) {
        // Three copies of one quad, so their indices are equal and A and B qualify for a shared
        // index buffer. C may change later and has to stay out of it.
        c.mesh = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("quad"));
        const Color colour = c.channel == 'r'   ? Color::red()
                             : c.channel == 'g' ? Color::green()
                                                : Color::blue();
        c.mesh->setColors(std::vector<Color>(c.mesh->vertexCount(), colour));
        c.mesh->setUploadOnly(c.uploadOnly);
        eng::Object* o = engine().createObject(c.name);
        o->transform().setLocalPosition({c.x, 0, 0});
        o->addComponent<eng::MeshFilter>()->mesh = c.mesh;
        o->addComponent<eng::MeshRenderer>()->materials = {eng::Material::create("unlit")};
    }
    auto* cam = find("Cam")->getComponent<eng::Camera>();
    // How many of a card's two opposite corners (one in each triangle) show its colour.
    auto cornersShown = [&](const Card& c) {
        Image img;
        EXPECT_TRUE(render().readScreen(img));
        int shown = 0;
        // The points (-0.3, -0.3) and (0.3, 0.3) from the card's centre lie on either side of the
        // diagonal that divides the quad. A whole card counts 2, and one with a single triangle
        // counts 1.
        for (float d : {-0.3f, 0.3f}) {
            Vec3 at = cam->worldToScreenPoint({c.x + d, d, 0});
            // The bool adds as 0 or 1.
            shown += dominated(img.average(static_cast<int>(at.x) - 2,
                                           img.height - 1 - static_cast<int>(at.y) - 2, 4, 4),
                               c.channel);
        }
        return shown;
    };
    step();
    for (const Card& c : cards)
        EXPECT_EQ(cornersShown(c), 2) << c.name;
    // C keeps one of its two triangles.
    std::vector<uint32_t> first = cards[2].mesh->triangles(0);
    // A quad has six indices; the first three are one triangle.
    first.resize(3);
    cards[2].mesh->setTriangles(first);
    step();
    // A and B still count 2. Had C's shorter list been written into a buffer they use, they would
    // lose a triangle too.
    EXPECT_EQ(cornersShown(cards[0]), 2) << "A";
    EXPECT_EQ(cornersShown(cards[1]), 2) << "B";
    EXPECT_EQ(cornersShown(cards[2]), 1) << "C";
}

TEST_F(GlRender, UploadOnlyMeshesDropTheirArraysAndStillDraw) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000"}}]}
    ]})");
    auto mesh = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("quad"));
    mesh->setColors(std::vector<Color>(4, Color::red()));
    // Set before the first frame, so the arrays go as soon as they are uploaded. From then on the
    // mesh can be drawn but its vertices can no longer be read.
    mesh->setUploadOnly(true);
    eng::Object* card = engine().createObject("Card");
    card->transform().setLocalScale({2, 2, 1});
    card->addComponent<eng::MeshFilter>()->mesh = mesh;
    card->addComponent<eng::MeshRenderer>()->materials = {eng::Material::create("unlit")};
    auto centre = [&] {
        step();
        Image img;
        EXPECT_TRUE(render().readScreen(img));
        return img.average(150, 110, 20, 20);
    };
    EXPECT_TRUE(dominated(centre(), 'r'));
    // Released and empty after one frame; the next picture has to come from the device's copy
    // alone.
    EXPECT_TRUE(mesh->released());
    EXPECT_TRUE(mesh->vertices().empty());
    // Culling and drawing go on from the kept bounds and counts.
    EXPECT_TRUE(dominated(centre(), 'r'));
    // New data is uploaded (and dropped) again.
    mesh->setVertices(eng::Mesh::primitive("quad")->vertices());
    // The release emptied the arrays, so positions, colours and triangles are all given again. The
    // colour changes to green to tell the new upload from the old one.
    mesh->setColors(std::vector<Color>(4, Color::green()));
    mesh->setTriangles(eng::Mesh::primitive("quad")->triangles());
    EXPECT_TRUE(dominated(centre(), 'g'));
    EXPECT_TRUE(mesh->released());
}

TEST_F(GlRender, StaticLevelsOfDetailGoToTheDeviceBeforeTheyAreFirstDrawn) {
    loadInline(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"class": "Camera", "fields": {
        "clearFlags": "SolidColor", "backgroundColor": "#000000", "farClipPlane": 400}}]}
    ]})");
    // Near: a red quad with texture coordinates; far: a green one with positions and
    // colours alone (a vertex layout without uv).
    auto nearMesh = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("quad"));
    nearMesh->setColors(std::vector<Color>(4, Color::red()));
    nearMesh->setUploadOnly(true);
    // Built from an empty mesh instead of a copy of the quad, because a copy would bring the uv
    // along and give both levels the same vertex layout.
    auto farMesh = std::make_shared<eng::Mesh>("far");
    farMesh->setVertices(eng::Mesh::primitive("quad")->vertices());
    farMesh->setTriangles(eng::Mesh::primitive("quad")->triangles());
    farMesh->setColors(std::vector<Color>(4, Color::green()));
    farMesh->setUploadOnly(true);
    ASSERT_TRUE(farMesh->uv().empty());
    eng::Object* card = engine().createObject("Card");
    card->transform().setLocalScale({2, 2, 1});
    card->addComponent<eng::MeshFilter>()->mesh = nearMesh;
    auto* r = card->addComponent<eng::MeshRenderer>();
    r->materials = {eng::Material::create("unlit")};
    // The card is first 3 units from the camera and later 63, on either side of this 40.
    r->lods = {{farMesh, 40}};
    auto centre = [&] {
        step();
        Image img;
        EXPECT_TRUE(render().readScreen(img));
        return img.average(150, 110, 20, 20);
    };
    EXPECT_TRUE(dominated(centre(), 'r'));
    // The far level was never drawn, yet only the driver holds it.
    EXPECT_TRUE(farMesh->released());
    // Checked after one frame that showed the near level alone. Uploading the far one at its first
    // use would instead put that work into the frame in which the card moves away.
    EXPECT_TRUE(nearMesh->released());
    // Far enough for the far level (scaled up to keep the same size on screen).
    card->transform().setLocalPosition({0, 0, 60});
    // The size follows the distance: 2 at 3 units and 42 at 63 are the same ratio, so the centre
    // square is still filled by the card.
    card->transform().setLocalScale({42, 42, 1});
    EXPECT_TRUE(dominated(centre(), 'g'));
}

// Cards in a row away from the camera, each with three levels in colours of their
// own, casting shadows on the ground: made on demand or at once, once the asked-for
// levels were made the picture is the same.
TEST_F(GlRender, LevelsMadeOnDemandDrawTheSamePictureOnceMade) {
    // Loads the scene afresh on each call and returns the picture's bytes. The two modes differ in
    // when the red and green levels are made; positions, colours and level numbers are the same.
    auto picture = [&](bool onDemand, int frames) {
        loadInline(R"({"objects": [
          {"name": "Cam", "position": [0, 3, -4], "rotation": [8, 0, 0],
           "components": [{"class": "Camera", "fields": {"farClipPlane": 400}}]},
          {"name": "Sun", "rotation": [50, -30, 0], "components": [{"class": "Light"}]},
          {"name": "Ground", "scale": [30, 1, 40], "components": [
             {"class": "MeshFilter", "fields": {"mesh": "plane"}},
             {"class": "MeshRenderer", "fields": {"materials": [{"shader": "lit"}]}}]}
        ]})");
        render().quality().setLevel(3); // the sun casts shadows
        // Copies the cube, since the colours differ for each level, and gives one colour to each
        // vertex. Being upload-only, these meshes also cover levels whose arrays are gone after
        // their first upload.
        auto coloured = [](Color c) {
            auto m = std::make_shared<eng::Mesh>(*eng::Mesh::primitive("cube"));
            m->setColors(std::vector<Color>(m->vertices().size(), c));
            m->setUploadOnly(true);
            return m;
        };
        for (int i = 0; i < 6; ++i) {
            eng::Object* o = engine().createObject("Card");
            // Along z the cards are 6, 15, 24, 33, 42 and 51 units from the camera, on both sides
            // of the level numbers 12 and 30. The step of 1.6 in x keeps them from hiding behind
            // one another.
            o->transform().setPosition({-4.0f + 1.6f * i, 1, 2.0f + 9.0f * i});
            auto* f = o->addComponent<eng::MeshFilter>();
            auto* r = o->addComponent<eng::MeshRenderer>();
            r->materials = {eng::Material::create("unlit")};
            // The makers hold a reference to the local function above, so they may run only until
            // this call returns. That is why the step is taken in here and not by the caller.
            eng::MeshMaker full = [&] { return coloured(Color::red()); };
            eng::MeshMaker mid = [&] { return coloured(Color::green()); };
            if (onDemand) {
                // The bounds are given beforehand because there is no mesh yet to take them from,
                // and the object has to be culled before it can ask for one.
                f->makeOnDemand(full, eng::Mesh::primitive("cube")->bounds());
                r->lods = {{nullptr, 12, false, mid}};
            } else {
                f->mesh = full();
                r->lods = {{mid(), 12}};
            }
            // The coarsest level is made at once in both modes, so there is something to draw
            // while the finer ones are waiting.
            r->lods.push_back({coloured(Color::blue()), 30});
        }
        step(frames);
        return shot("render_test_on_demand.png").rgba;
    };
    const std::vector<uint8_t> atOnce = picture(false, 2);
    // One frame is too early for the finer levels, so the picture must differ. If it did not, the
    // meshes would have been made at once and the last check would say nothing about making them
    // on demand.
    EXPECT_FALSE(picture(true, 1) == atOnce) << "the finer levels drew before they were made";
    // Six frames leave time for the requests to be met; after that the bytes must be equal,
    // shadows included.
    EXPECT_TRUE(picture(true, 6) == atOnce) << "once made, the levels drew another picture";
}

struct Wall {
    eng::CubeFace face;
    Vec3 position, scale;
    Color color;
};

// A closed room around the origin. The walls are centred 5 units out and 0.2 thick, so their inner
// sides are at 4.9. The six colours differ, so a swapped pair of faces is caught.
const Wall kWalls[] = {
    {eng::CubeFace::PositiveX, {5, 0, 0}, {0.2f, 10, 10}, {1, 0, 0}},
    {eng::CubeFace::NegativeX, {-5, 0, 0}, {0.2f, 10, 10}, {0, 1, 0}},
    {eng::CubeFace::PositiveY, {0, 5, 0}, {10, 0.2f, 10}, {0, 0, 1}},
    {eng::CubeFace::NegativeY, {0, -5, 0}, {10, 0.2f, 10}, {1, 1, 0}},
    {eng::CubeFace::PositiveZ, {0, 0, 5}, {10, 10, 0.2f}, {1, 0, 1}},
    {eng::CubeFace::NegativeZ, {0, 0, -5}, {10, 10, 0.2f}, {0, 1, 1}},
};

TEST_F(GlRender, CubeTargetFacesSeeTheWallsOfAColouredRoom) {
    loadInline(R"({"objects": []})");
    for (const Wall& w : kWalls) {
        eng::Object* o = engine().createObject("Wall");
        o->transform().setPosition(w.position);
        o->transform().setLocalScale(w.scale);
        o->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("cube");
        auto m = eng::Material::create("unlit");
        m->setColor(w.color);
        o->addComponent<eng::MeshRenderer>()->materials = {m};
    }
    // A white mark high on the +Z wall, to check which way up the faces are.
    eng::Object* mark = engine().createObject("Mark");
    // The mark reaches from z = 4.3 to 5.3 and so stands out in front of the wall. It is high
    // enough to stay clear of the centre square that is sampled for the wall's colour.
    mark->transform().setPosition({0, 3, 4.8f});
    mark->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("cube");
    mark->addComponent<eng::MeshRenderer>()->materials = {eng::Material::create("unlit")};

    eng::Object* probe = engine().createObject("Probe");
    auto* cam = probe->addComponent<eng::Camera>();
    cam->setEnabled(false); // renders only when asked
    cam->clearFlags = eng::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->nearClipPlane = 0.1f;
    eng::CubeRenderTexture cube(32);
    cube.setName("Room");
    step();
    // The camera is disabled, so the step does not draw with it. renderToCubemap adds to the same
    // counter without starting a new frame, hence the difference.
    int before = render().frameStats().camerasRendered;
    ASSERT_TRUE(cam->renderToCubemap(cube, eng::kAllCubeFaces));
    EXPECT_EQ(render().frameStats().camerasRendered - before, 6);
    for (const Wall& w : kWalls) {
        Image face;
        ASSERT_TRUE(eng::Graphics::readPixels(engine(), cube, w.face, face));
        // The middle 8x8 of a 32x32 face, which sees one wall and no corner of the room.
        Color c = face.average(12, 12, 8, 8);
        // The squared distance of the colours: 0.01 allows them to be 0.1 apart.
        EXPECT_LT((c - w.color).r * (c - w.color).r + (c - w.color).g * (c - w.color).g +
                      (c - w.color).b * (c - w.color).b,
                  0.01f)
            << "face " << static_cast<int>(w.face) << " " << describe(c);
        if (w.face == eng::CubeFace::PositiveZ) {
            // Where a shader sampling the cube towards the mark would read.
            Vec3 d = Vec3{0, 3, 4.8f}.normalized();
            // For the mark, s = 0.5 and t = (1 - 3 / 4.8) / 2 = 0.1875. That is texel (16, 6), and
            // as image rows run the other way, row 31 - 6 = 25. Normalizing does not affect the
            // ratios.
            float s = (d.x / d.z + 1) * 0.5f, t = (-d.y / d.z + 1) * 0.5f;
            Color m = face.pixel(static_cast<int>(s * 32), 31 - static_cast<int>(t * 32));
            EXPECT_GT(m.r + m.g + m.b, 2.7f) << "mark " << describe(m);
        }
    }
    // One face alone.
    before = render().frameStats().camerasRendered;
    // The mask has one bit for each face, at the face's own number, so this asks for a single
    // render.
    cam->renderToCubemap(cube, 1 << static_cast<int>(eng::CubeFace::PositiveY));
    EXPECT_EQ(render().frameStats().camerasRendered - before, 1);
}

TEST_F(GlRender, HalfFloatTargetsBlitsAndTheLowestQualityStillFillTheScreen) {
    eng::SystemInfo* info = eng::SystemInfo::of(engine());
    EXPECT_GE(info->graphicsShaderLevel(), 30);
    EXPECT_TRUE(info->isSoftwareRenderer()); // this machine renders with llvmpipe

    loadInline(R"({"objects": [
      {"name": "Cam", "components": [{"class": "Camera", "fields": {"clearFlags": "SolidColor",
        "backgroundColor": [0.25, 0.5, 0.75, 1]}}]},
      {"name": "Hdr", "components": [{"class": "Camera", "fields": {"clearFlags": "SolidColor",
        "backgroundColor": [0.25, 0.5, 0.75, 1], "allowHDR": true,
        "targetTexture": {"width": 16, "height": 16, "format": "ARGBHalf"}}}]}
    ]})");
    step();
    auto* hdr = find("Hdr")->getComponent<eng::Camera>();
    // Half-float targets depend on the device, so the exact value is checked where they are
    // supported.
    if (info->supportsRenderTextureFormat(eng::RenderTextureFormat::ARGBHalf)) {
        Image px;
        ASSERT_TRUE(eng::Graphics::readPixels(engine(), *hdr->targetTexture, px));
        EXPECT_NEAR(px.pixel(8, 8).b, 0.75f, 0.01f);
    }
    // A blit through a tinting material.
    auto target = std::make_shared<eng::RenderTexture>(8, 8, 0, eng::RenderTextureFormat::ARGB32);
    auto tint = eng::Material::create("blit");
    // White times the tint gives (0.5, 1, 1). This is also the colour that has to survive outside
    // the rectangle of the next blit.
    tint->setColor({0.5f, 1, 1, 1});
    auto white = eng::Texture::solid(Color::white());
    eng::Graphics::blit(engine(), white.get(), target.get(), tint.get());
    Image px;
    ASSERT_TRUE(eng::Graphics::readPixels(engine(), *target, px));
    EXPECT_NEAR(px.pixel(4, 4).r, 0.5f, 0.01f);
    EXPECT_NEAR(px.pixel(4, 4).g, 1.0f, 0.01f);

    // Over part of the target: only its pixels change (rounded outwards, from the
    // bottom left), and the next whole blit covers everything again.
    tint->setColor({0, 0, 1, 1});
    // On 8 pixels the rectangle runs from x = 2 to 5.2, rounded out to 6, so columns 2 to 5. From
    // the bottom it covers the upper half, which is image rows 0 to 3.
    eng::Graphics::blit(engine(), white.get(), target.get(), tint.get(), -1,
                        eng::Rect{0.25f, 0.5f, 0.4f, 0.5f});
    ASSERT_TRUE(eng::Graphics::readPixels(engine(), *target, px));
    struct Probe {
        int x, row; // image rows run from the top
        bool inside;
    };
    // The first two are opposite corners of the covered area; the next three lie one pixel outside
    // its left, right and lower edges, and the last is far below it.
    for (Probe p : {Probe{2, 0, true}, Probe{5, 3, true}, Probe{1, 0, false}, Probe{6, 0, false},
                    Probe{2, 4, false}, Probe{4, 7, false}}) {
        Color c = px.pixel(p.x, p.row);
        // Blue is 1 under both tints and shows that the pixel was kept or painted, not cleared.
        // Green tells the two apart: 0 where the new tint was drawn, 1 where the old one remains.
        EXPECT_NEAR(c.b, 1.0f, 0.01f) << p.x << "," << p.row;
        EXPECT_NEAR(c.g, p.inside ? 0.0f : 1.0f, 0.01f) << p.x << "," << p.row;
    }
    tint->setColor({1, 0, 0, 1});
    eng::Graphics::blit(engine(), white.get(), target.get(), tint.get());
    ASSERT_TRUE(eng::Graphics::readPixels(engine(), *target, px));
    // Red everywhere, so blue must be 0 inside and outside the former rectangle. A scissor or
    // viewport left over from the partial blit would leave blue at the corners.
    for (Probe p : {Probe{0, 0, false}, Probe{7, 7, false}, Probe{3, 1, true}})
        EXPECT_NEAR(px.pixel(p.x, p.row).b, 0.0f, 0.01f) << p.x << "," << p.row;

    // Plain copies from the half-float target: into 8 bits (through a shader), and into
    // another half-float target (framebuffer to framebuffer).
    auto eight = std::make_shared<eng::RenderTexture>(16, 16, 0, eng::RenderTextureFormat::ARGB32);
    auto half = std::make_shared<eng::RenderTexture>(16, 16, 0, eng::RenderTextureFormat::ARGBHalf);
    for (auto& dest : {eight, half}) {
        eng::Graphics::blit(engine(), hdr->targetTexture.get(), dest.get());
        ASSERT_TRUE(eng::Graphics::readPixels(engine(), *dest, px));
        // 0.5 is the green of the Hdr camera's background. In 8 bits it becomes 127 or 128 of 255,
        // which is within the tolerance of 0.01.
        EXPECT_NEAR(px.pixel(8, 8).g, 0.5f, 0.01f) << eng::formatName(dest->format());
    }

    render().quality().setLevel(0); // half resolution, scaled up
    step();
    Image img = shot("render_test_quality0.png");
    // The mean over the whole screen. If the half-size picture were not scaled up it would cover a
    // quarter of it, and over black the mean would drop to about 0.125.
    Color c = img.average(0, 0, 320, 240);
    EXPECT_NEAR(c.g, 0.5f, 0.02f) << describe(c);
}

TEST_F(GlRender, AScreenshotHoldsTheScreenPixelForPixel) {
    // 240 rows: the screenshot reads bands of 64, the last one shorter.
    loadInline(kTestWorld);
    step();
    Image screen;
    ASSERT_TRUE(render().readScreen(screen));
    // There is no step between the two reads, so both show the same frame. 240 rows are three
    // bands of 64 and one of 48; a band in the wrong place or a short last one would show up as
    // different bytes.
    Image file = shot("render_test_bands.png");
    ASSERT_EQ(file.rgba.size(), screen.rgba.size());
    EXPECT_TRUE(file.rgba == screen.rgba);
}

TEST_F(GlRender, TheWindowIsOffscreenAndGivesItsDrawableSize) {
    eng::Window* w = render().window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isOffscreen());
    EXPECT_EQ(w->drawableWidth(), 320);
    EXPECT_EQ(w->drawableHeight(), 240);
    // The screen must report the same size as the window's drawable area, since the cameras' pixel
    // coordinates and the images read back are compared with each other throughout these tests.
    EXPECT_EQ(render().screen().width(), 320);
    EXPECT_EQ(render().screen().height(), 240);
    EXPECT_GT(render().screen().dpi(), 0);
    EXPECT_EQ(w->title(), "Offroad");
    EXPECT_TRUE(w->hasIcon());
    // A missing file is reported by the return value.
    EXPECT_FALSE(w->setIcon("no/such/icon.png"));
}

} // namespace
} // namespace offroad::testing
