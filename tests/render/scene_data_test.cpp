// Render components and values as scene files give them.
#include "render_fixture.h"
#include "support/temp_file.h"

#include "platform/core/log.h"

#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include <filesystem>

namespace offroad::testing {
namespace {

using eng::Camera;

// Feeds JSON scenes to a host on the null renderer and checks the render components, materials and
// settings that come out, then does the same with bad fields, where a logged error must name the
// JSON path and what was expected. The fixture boots the host before each scene test, and
// loadInline() registers the scene, loads it and runs one frame before anything is checked. The
// plain tests at the end need no host: they exercise texture sources, image decoding and temporary
// files directly.
class RenderSceneData : public RenderFixture {
protected:
    void SetUp() override { boot(false); }
};

TEST_F(RenderSceneData, ReadsCamerasMaterialsMeshesAndSettings) {
    // Two references cross between objects here. Box's second material uses "rt:DataRT", the
    // render texture that Cam's targetTexture field describes, and World names "Sun" before the
    // object of that name appears in the list, so that reference has to hold whatever the order.
    loadInline(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera", "fields": {
        "fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": "#336699",
        "cullingMask": 5, "depth": 3, "rect": [0, 0, 0.5, 1], "allowHDR": true,
        "targetTexture": {"name": "DataRT", "width": 128, "height": 64, "format": "ARGBHalf"}}}]},
      {"name": "Box", "components": [
        {"class": "MeshFilter", "fields": {"mesh": "sphere"}},
        {"class": "MeshRenderer", "fields": {"castShadows": false, "materials": [
          {"shader": "lit", "color": [1, 0, 0], "texture": "solid:#00ff00",
           "_IllumColor": "#ff8000", "_IllumAmount": 0.5, "textureScale": [2, 3]},
          {"shader": "unlit", "transparent": true, "_MainTex": "rt:DataRT"}]}}]},
      {"name": "World", "components": [
        {"class": "RenderSettings", "fields": {"fog": true, "fogMode": "Linear",
          "fogEndDistance": 120, "ambientLight": [0.2, 0.2, 0.2], "sun": "Sun"}}]},
      {"name": "Sun", "components": [{"class": "Light", "fields": {"type": "Directional",
        "intensity": 1.5, "color": "#ffffff", "shadows": false}}]}
    ]})");
    // Stops here on a failed load, because the lines below dereference what find() returns.
    ASSERT_FALSE(engine().lastLoadFailed());
    Camera* cam = Camera::main(engine());
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, eng::Color::rgb8(0x33, 0x66, 0x99));
    // cullingMask 5 is binary 101, so layers 0 and 2 are drawn and layer 1 is not.
    EXPECT_TRUE(cam->rendersLayer(0));
    EXPECT_FALSE(cam->rendersLayer(1));
    EXPECT_TRUE(cam->rendersLayer(2));
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 128);
    EXPECT_EQ(cam->targetTexture->format(), eng::RenderTextureFormat::ARGBHalf);
    // Compares pointers: the camera must hold the very texture registered under the name, not a
    // second one of the same size.
    EXPECT_EQ(cam->targetTexture, eng::RenderTexture::named("DataRT"));

    auto* mr = find("Box")->getComponent<eng::MeshRenderer>();
    ASSERT_EQ(mr->materials.size(), 2u);
    const eng::Material& lit = *mr->materials[0];
    EXPECT_EQ(lit.shader()->name(), "lit");
    EXPECT_EQ(lit.color(), eng::Color::red());
    EXPECT_FLOAT_EQ(lit.getFloat("_IllumAmount"), 0.5f);
    EXPECT_EQ(lit.getColor("_IllumColor"), eng::Color::rgb8(255, 128, 0));
    // mainTexture() can also give a render texture, as the second material shows, so a cast is
    // needed to reach pixel().
    auto tex = std::dynamic_pointer_cast<eng::Texture>(lit.mainTexture());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->pixel(0, 0), eng::Color::green());
    // textureScale fills the first two values; the last two stay 0 because the scene gives nothing
    // for them.
    EXPECT_EQ(lit.getVector("_MainTex_ST"), (std::array<float, 4>{2, 3, 0, 0}));
    const eng::Material& unlit = *mr->materials[1];
    EXPECT_TRUE(unlit.isTransparent());
    // The scene sets only "transparent"; the queue must follow from it.
    EXPECT_EQ(unlit.renderQueue(), eng::kQueueTransparent);
    EXPECT_EQ(unlit.mainTexture(), cam->targetTexture);
    EXPECT_FALSE(mr->castShadows);
    // Pointer equality again: the name "sphere" leads to the one shared primitive mesh.
    EXPECT_EQ(find("Box")->getComponent<eng::MeshFilter>()->mesh, eng::Mesh::primitive("sphere"));

    const eng::Light* sun = nullptr;
    // The second argument receives the light that was chosen as the sun.
    eng::LightingSetup l = eng::RenderSettings::lighting(engine(), &sun);
    EXPECT_EQ(sun, find("Sun")->getComponent<eng::Light>());
    EXPECT_EQ(l.fogMode, 1);
    EXPECT_FLOAT_EQ(l.fogEnd, 120);
    EXPECT_EQ(l.ambient, (eng::Color{0.2f, 0.2f, 0.2f, 1}));
    // White at intensity 1.5 gives 1.0 * 1.5 = 1.5, so the colour is multiplied by the intensity
    // and not clamped to 1.
    EXPECT_FLOAT_EQ(l.sunColor.r, 1.5f);
}

// One faulty component: its class, its fields, and two fragments that must both stand in a single
// error line.
struct BadField {
    const char* component;
    // JSON text of a whole object, pasted unquoted after "fields", so it must be valid JSON
    // itself.
    const char* fields;
    const char* where;    // JSON path in the message
    const char* expected; // part of the message
};

// Inherits SetUp(), so each bad field meets a freshly booted host and errorCount() is not carried
// over from another case.
class BadRenderData : public RenderSceneData, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadRenderData, NamesTheFileThePathAndWhatWasExpected) {
    const BadField& b = GetParam();
    // Must exist before the load, since that is when the errors are logged.
    eng::LogCapture log;
    loadInline(std::string(R"({"objects": [{"name": "X", "components": [{"class": ")") +
               b.component + R"(", "fields": )" + b.fields + "}]}]}");
    // Either outcome counts as a refusal: the whole load fails, or the scenes record an error.
    EXPECT_TRUE(engine().lastLoadFailed() || host_->scenes().errorCount() > 0);
    bool found = false;
    // Both fragments have to be in the same Error line; two lines with one fragment each do not
    // pass.
    for (auto& line : log.lines())
        if (line.level == eng::LogLevel::Error && line.text.find(b.where) != std::string::npos &&
            line.text.find(b.expected) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "no error naming " << b.where << " and " << b.expected;
}

// The path is matched as a substring, so "/fields/materials/0" would also accept a deeper path.
// For the misspelt "colour" the path ends in the unknown key itself and the message lists the
// accepted ones.
INSTANTIATE_TEST_SUITE_P(
    Values, BadRenderData,
    ::testing::Values(
        BadField{"MeshFilter", R"({"mesh": "teapot"})", "/fields/mesh", "\"cube\""},
        BadField{"MeshRenderer", R"({"materials": [{"shader": "chrome"}]})",
                 "/fields/materials/0/shader", "a shader name"},
        BadField{"MeshRenderer", R"({"materials": [{"shader": "lit", "colour": [1, 0, 0]}]})",
                 "/fields/materials/0/colour", "shader, name, color"},
        BadField{"MeshRenderer", R"({"materials": [{"texture": "images/none_such.png"}]})",
                 "/fields/materials/0/texture", "an existing texture"},
        BadField{"MeshRenderer", R"({"materials": ["no_such_material"]})", "/fields/materials/0",
                 "material asset"},
        BadField{"Camera", R"({"clearFlags": "Sometimes"})", "/fields/clearFlags", "\"Skybox\""},
        BadField{"Camera", R"({"targetTexture": {"width": 0, "height": 8}})",
                 "/fields/targetTexture", "1 to 8192"},
        BadField{"RenderSettings", R"({"fogMode": "Thick"})", "/fields/fogMode", "\"Linear\""}));

TEST(TextureSources, PngAssetsLoadOnceAndStayShared) {
    auto a = eng::Texture::load("images/button.png"); // made by tools/imagegen
    ASSERT_TRUE(a);
    EXPECT_GT(a->width(), 8);
    EXPECT_EQ(a->pixels().size(), static_cast<size_t>(a->width() * a->height() * 4));
    // The second load must return the same object while the first is still held in a.
    EXPECT_EQ(a, eng::Texture::load("images/button.png"));
    EXPECT_EQ(a->filter, eng::Texture::Filter::Trilinear);
    EXPECT_TRUE(a->mipmaps);

    // What savePng writes, loadImageFile reads back, rows from the top.
    eng::Image img;
    img.width = 2;
    img.height = 2;
    // Four different pixels, the last with alpha 128, so swapped rows, swapped channels or a lost
    // alpha would each show.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    offroad::testing::TempFile file("-render_roundtrip.png");
    ASSERT_TRUE(eng::savePng(img, file.path()));
    eng::Image back = eng::loadImageFile(file.path());
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(Images, OnlyPngsOfASensibleSizeAreDecoded) {
    // A PNG signature and header (IHDR, RGBA, 8 bits) claiming width x height, no pixels.
    auto pngHeader = [](uint32_t w, uint32_t h) {
        // The length is given because the literal contains NUL bytes, at the first of which the
        // string would otherwise end.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores both numbers with the highest byte first: 9000 is 0x2328 and becomes 00 00 23
        // 28.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8)
                b += static_cast<char>((v >> shift) & 0xff);
        return b + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    };
    // 9000x16 is only 144000 pixels, so a limit on the area alone would not catch it; the side
    // length has to be checked too.
    const std::string cases[] = {
        pngHeader(100000, 100000),
        pngHeader(9000, 16),
        pngHeader(0, 0),
        "P5 2 1 255\n\x10\x20", // a graymap: not a PNG
        "",
    };
    for (const std::string& bytes : cases) {
        eng::Image img =
            eng::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(img.empty());
        // Checked apart from empty(), so that no pixel buffer stays behind after a refusal.
        EXPECT_TRUE(img.rgba.empty());
    }
}

TEST(TextureSources, SolidColoursAndMissingFiles) {
    eng::LogCapture log;
    auto t = eng::Texture::fromSource("solid:#ff000080");
    ASSERT_TRUE(t);
    // The last two of the eight hex digits are alpha: 0x80 is 128.
    EXPECT_EQ(t->pixel(3, 3), eng::Color::rgb8(255, 0, 0, 128));
    EXPECT_EQ(t->source(), "solid:#ff000080");
    // A colour name is not accepted after "solid:"; the result is a null texture.
    EXPECT_FALSE(eng::Texture::fromSource("solid:red"));
    EXPECT_FALSE(eng::Texture::load("images/none_such.png"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "none_such"));
}

} // namespace
} // namespace offroad::testing

TEST(TempFiles, ScreenshotsOfTwoRunsNeverShareAFileAndNoneIsLeft) {
    // Kept outside the block, because the path is needed after the TempFile that made it is gone.
    std::string first;
    {
        offroad::testing::TempFile a("-shot.png"), b("-shot.png");
        EXPECT_NE(a.path(), b.path());
        first = a.path();
        eng::Image img;
        img.width = img.height = 1;
        img.rgba = {1, 2, 3, 255};
        // The file has to exist for the last check to mean anything: a file never written would be
        // absent anyway.
        ASSERT_TRUE(eng::savePng(img, a.path()));
    }
    EXPECT_FALSE(std::filesystem::exists(first));
}
