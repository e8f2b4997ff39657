/*
 * Checks the picture catalogue and the drawing code beneath it. The catalogue tests compare names
 * with the build list, then paint the pictures to check size, visible content and repeatability.
 * Textures get one parameterised test each, which compares the step across the wrapped edge with
 * steps inside the picture. The remaining tests exercise noise periods, shape coverage and PNG
 * encoding directly, without going through the catalogue.
 */
#include "catalog.h"
#include "draw.h"
#include "noise.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <set>
#include <string>

using namespace imagegen;

namespace {

// Mean absolute difference (0..255 scale) between columns a and b, over all channels.
double columnGap(const Image& img, int a, int b) {
    double sum = 0.0;
    for (int y = 0; y < img.height(); ++y) {
        Col p = img.get(a, y), q = img.get(b, y);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    // Three colour channels are summed per row, so this divides by 3 * height; alpha takes no
    // part.
    return sum * 255.0 / (3.0 * img.height());
}

// The same measure for two rows, averaged along the width.
double rowGap(const Image& img, int a, int b) {
    double sum = 0.0;
    for (int x = 0; x < img.width(); ++x) {
        Col p = img.get(x, a), q = img.get(x, b);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    return sum * 255.0 / (3.0 * img.width());
}

std::vector<std::string> textureNames() {
    std::vector<std::string> names;
    for (const Art& a : catalog())
        if (a.name.rfind("tex_", 0) == 0) names.push_back(a.name);
    // rfind with position 0 can match only at the start, so the loop above is a prefix test.
    return names;
}

} // namespace

// The build lists outputs from images.txt; a picture missing there would never be rebuilt,
// one missing from the catalogue would break the build.
TEST(Catalog, MatchesTheBuildList) {
    std::ifstream in(IMAGEGEN_LIST);
    ASSERT_TRUE(in.good());
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') listed.push_back(line);
    std::vector<std::string> made;
    for (const Art& a : catalog())
        made.push_back(a.name);
    // Comparing vectors makes order count too: the same names listed in another sequence fail.
    EXPECT_EQ(listed, made);
    // A set drops repeats, so a smaller size reveals a name used twice.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size())
        << "duplicate name";
}

TEST(Catalog, EveryImageHasItsSizeAndVisibleContent) {
    for (const Art& a : catalog()) {
        Image img = a.make();
        ASSERT_EQ(img.width(), a.width) << a.name;
        ASSERT_EQ(img.height(), a.height) << a.name;
        double alpha = 0.0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                alpha += img.at(x, y).a;
        // The threshold is mean alpha: a 100 x 100 picture needs a total above 200, whether from a
        // few opaque pixels or many faint ones.
        EXPECT_GT(alpha / (img.width() * img.height()), 0.02) << a.name << " is nearly empty";
    }
}

TEST(Catalog, PaintingIsDeterministic) {
    for (const char* name : {"menu_background", "location_7", "tex_leaves", "particle_smoke"}) {
        const Art* a = findArt(name);
        ASSERT_NE(a, nullptr) << name;
        // Paints twice from scratch and compares the 8-bit pixels, so state carried over from one
        // call to the next would show up here.
        EXPECT_EQ(a->make().toRgba8(), a->make().toRgba8()) << name;
    }
}

// A texture tiles when the jump across its wrapped edge is no larger than the usual change
// between neighbouring pixels inside it.
class SeamlessTexture : public ::testing::TestWithParam<std::string> {};

TEST_P(SeamlessTexture, EdgesMeetLikeInteriorNeighbours) {
    Image img = findArt(GetParam())->make();
    int w = img.width(), h = img.height();
    // The gap helpers ignore alpha, so opacity is sampled separately, at one corner pixel.
    EXPECT_EQ(img.get(0, 0).a, 1.0f);
    double interiorX = 0.0, interiorY = 0.0;
    // Averages eight neighbouring pairs starting a quarter of the way in; for a width of 256 these
    // run from columns 64 and 65 to 71 and 72.
    for (int x = w / 4; x < w / 4 + 8; ++x)
        interiorX += columnGap(img, x, x + 1) / 8.0;
    for (int y = h / 4; y < h / 4 + 8; ++y)
        interiorY += rowGap(img, y, y + 1) / 8.0;
    // The factor allows for natural variation and the constant keeps nearly flat textures from
    // failing on tiny steps: an interior gap of 2.0 permits 4.2 at the seam.
    EXPECT_LE(columnGap(img, w - 1, 0), interiorX * 1.6 + 1.0);
    EXPECT_LE(rowGap(img, h - 1, 0), interiorY * 1.6 + 1.0);
}

// The texture name becomes the test name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Textures, SeamlessTexture, ::testing::ValuesIn(textureNames()),
                         [](const auto& info) { return info.param; });

TEST(Noise, RepeatsOverItsPeriod) {
    for (V2 p : {V2{0.3f, 0.7f}, V2{2.9f, 1.1f}, V2{5.5f, 3.25f}}) {
        // The periods differ per axis, so swapping x and y inside the noise would be noticed.
        EXPECT_NEAR(gradNoise(p, 6, 4, 9), gradNoise(p + V2{6.0f, 4.0f}, 6, 4, 9), 1e-5f);
        // The negative shift checks that wrapping also works below zero.
        EXPECT_NEAR(fbm(p, 3, 4, 9), fbm(p + V2{3.0f, -3.0f}, 3, 4, 9), 1e-4f);
        // Moves one period in x and two in y; the cell id must wrap along with the distance.
        Cell a = worley(p, 5, 9), b = worley(p + V2{5.0f, 10.0f}, 5, 9);
        EXPECT_NEAR(a.f1, b.f1, 1e-4f);
        EXPECT_EQ(a.id, b.id);
    }
    // Different seeds must give different fields.
    EXPECT_NE(gradNoise({0.3f, 0.6f}, 0, 0, 1), gradNoise({0.3f, 0.6f}, 0, 0, 2));
}

// Anti-aliased coverage should add up to the true area of the shape.
TEST(Shapes, CoverageMatchesArea) {
    struct Case {
        const char* what;
        Sdf shape;
        double area;
    };
    // Expected areas are exact formulas. Each rounded corner of radius 4 loses 16 - 4 * pi, about
    // 3.43, from the 40 x 20 box. The ring's 3 extends to both sides of radius 15, giving radii 12
    // and 18. The two triangles differ only in winding, which must not change the fill.
    const Case cases[] = {
        {"circle", circle({32.3f, 31.7f}, 20.0f), kPi * 400.0},
        {"rounded box", roundBox({32, 32}, {20, 10}, 4.0f), 40.0 * 20.0 - (16.0 - kPi * 4.0) * 4.0},
        {"clockwise triangle", polygon({{10, 10}, {50, 10}, {10, 50}}), 800.0},
        {"anticlockwise triangle", polygon({{10, 10}, {10, 50}, {50, 10}}), 800.0},
        {"ring", ring({32, 32}, 15.0f, 3.0f), kPi * (18.0 * 18.0 - 12.0 * 12.0)},
        {"box minus circle", subtract(rect(12, 12, 52, 52), circle({32, 32}, 10.0f)),
         1600.0 - kPi * 100.0},
    };
    for (const Case& c : cases) {
        Image img(64, 64);
        fill(img, c.shape, Col{1, 1, 1, 1});
        double sum = 0.0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sum += img.at(x, y).a;
        EXPECT_NEAR(sum, c.area, c.area * 0.01) << c.what;
    }
}

// Premultiplied painting must come out as straight alpha in the PNG.
TEST(Png, HalfTransparentColourSurvivesTheRoundTrip) {
    Image img(4, 2);
    img.set(1, 0, hex(0xE8831E, 0.5f));
    // Blending onto a still transparent pixel should keep the full colour and take the coverage as
    // alpha: 0.25 * 255 = 63.75, stored as 64.
    img.blend(2, 1, hex(0x3366CC), 0.25f);
    std::vector<uint8_t> png = img.encodePng();
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels forces RGBA output whatever the file holds; n receives the file's own
    // channel count.
    unsigned char* back =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(w * h, 8);
    const unsigned char* a = back + 4 * 1;
    EXPECT_EQ((std::vector<int>{a[0], a[1], a[2], a[3]}),
              (std::vector<int>{0xE8, 0x83, 0x1E, 128}));
    // Pixel (2, 1) lies one row of 4 plus 2 pixels in, at 4 bytes each.
    const unsigned char* b = back + 4 * (4 + 2);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0x33, 0x66, 0xCC, 64}));
    EXPECT_EQ(back[3], 0);
    stbi_image_free(back);
}
