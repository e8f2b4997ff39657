// The reflection controller on the GL ES back end (SDL's offscreen driver): a probe in
// the middle of a room whose six walls have six colours; every face of the three cube
// maps must show its own wall, the right way up.
#include "reflection_scene.h"

#include "platform/render/cube_texture.h"
#include "platform/render/graphics.h"
#include "platform/render/image.h"

#include <cstdio>

namespace offroad::testing {
namespace {

using eng::Color;
using eng::Json;

struct Wall {
    int face;
    eng::Vec3 position, scale;
    Color color;
};
const Wall kWalls[] = {
    {0, {5, 0, 0}, {0.2f, 10, 10}, {1, 0, 0}}, {1, {-5, 0, 0}, {0.2f, 10, 10}, {0, 1, 0}},
    {2, {0, 5, 0}, {10, 0.2f, 10}, {0, 0, 1}}, {3, {0, -5, 0}, {10, 0.2f, 10}, {1, 1, 0}},
    {4, {0, 0, 5}, {10, 10, 0.2f}, {1, 0, 1}}, {5, {0, 0, -5}, {10, 10, 0.2f}, {0, 1, 1}},
};

Json box(const std::string& name, eng::Vec3 p, eng::Vec3 s, Color c) {
    return {
        {"name", name},
        {"position", {p.x, p.y, p.z}},
        {"scale", {s.x, s.y, s.z}},
        {"components",
         {{{"class", "MeshFilter"}, {"fields", {{"mesh", "cube"}}}},
          {{"class", "MeshRenderer"},
           {"fields", {{"materials", {{{"shader", "unlit"}, {"color", {c.r, c.g, c.b, 1}}}}}}}}}}};
}

std::string text(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

float distance2(Color a, Color b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

class ReflectionGl : public ReflectionFixture {
protected:
    void SetUp() override {
        boot(true, 64, 64);
        ASSERT_FALSE(render().isNullBackend());
        Json room = Json::array();
        for (const Wall& w : kWalls)
            room.push_back(box("Wall" + std::to_string(w.face), w.position, w.scale, w.color));
        // The +Z wall is white above the probe's height: which way up the faces are.
        room.push_back(box("Upper", {0, 2.5f, 4.85f}, {10, 5, 0.2f}, Color::white()));
        loadInline(reflectionScene({{"refreshRate", 6}, {"cubemapSize", 32}}, room));
        step(); // every face rendered twice over
    }
    // Mean colour of a face's middle, decoded from RGBM when `rgbm`.
    Color faceColor(eng::CubeRenderTexture& cube, int face, bool rgbm, float t0 = 0.35f,
                    float t1 = 0.65f) {
        eng::Image img;
        EXPECT_TRUE(
            eng::Graphics::readPixels(engine(), cube, static_cast<eng::CubeFace>(face), img));
        int n = img.width;
        // Rows of the image run from the top: texel row t is image row n - 1 - t.
        Color sum{0, 0, 0, 0};
        int count = 0;
        for (int t = static_cast<int>(t0 * n); t < static_cast<int>(t1 * n); ++t)
            for (int s = n * 35 / 100; s < n * 65 / 100; ++s) {
                Color c = img.pixel(s, n - 1 - t);
                float k = rgbm ? c.a * 6.0f : 1.0f;
                sum = sum + Color{c.r * k, c.g * k, c.b * k, 0};
                ++count;
            }
        return sum * (1.0f / static_cast<float>(std::max(count, 1)));
    }
};

TEST_F(ReflectionGl, EveryCubeMapHoldsTheWallOnEachSide) {
    CubemapController* c = controller();
    struct Map {
        const char* name;
        eng::CubeRenderTexture* cube;
        bool rgbm;
        float tolerance; // squared colour distance
    };
    const Map maps[] = {{"_Cube", c->plainCube(), false, 0.01f},
                        {"_CubeHDR", c->hdrCube(), true, 0.02f},
                        {"_CubeBlurHDR", c->blurCube(), true, 0.08f}};
    for (const Map& m : maps) {
        for (const Wall& w : kWalls) {
            if (w.face == 4) continue; // two-coloured, below
            Color got = faceColor(*m.cube, w.face, m.rgbm);
            EXPECT_LT(distance2(got, w.color), m.tolerance)
                << m.name << " face " << w.face << " " << text(got);
        }
        // +Z: texels of low t look up (white), of high t down (magenta).
        Color up = faceColor(*m.cube, 4, m.rgbm, 0.1f, 0.3f);
        Color down = faceColor(*m.cube, 4, m.rgbm, 0.7f, 0.9f);
        EXPECT_GT(up.g, 0.8f) << m.name << " upper +Z " << text(up);
        EXPECT_LT(down.g, 0.2f) << m.name << " lower +Z " << text(down);
    }
}

} // namespace
} // namespace offroad::testing
