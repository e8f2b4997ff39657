// PNG files written a row at a time: what is read back is what was written, byte for
// byte, whichever filter each row took; a file that did not end well is not left behind.
#include "support/temp_file.h"

#include "platform/render/image.h"
#include "platform/render/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace offroad::testing {
namespace {

// Writes small generated pictures out as PNG and checks what is on disk afterwards. picture()
// supplies the pixels; savePng takes a whole image at once, while PngWriter is fed one row at a
// time from the top and closed with finish(), whose result tells whether the file was completed.
// The tests cover complete files, files with too few or too many rows, and paths that cannot be
// opened.
enum class Fill { Noise, Gradient, Flat };

eng::Image picture(int w, int h, Fill fill) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                uint8_t& v = img.rgba[(static_cast<size_t>(y) * w + x) * 4 + c];
                switch (fill) {
                case Fill::Noise:
                    v = static_cast<uint8_t>(random());
                    break;
                case Fill::Gradient:
                    // The cast wraps modulo 256: x = 100, y = 10, c = 3 gives 430, stored as 174.
                    v = static_cast<uint8_t>(x * (c + 1) + y * 3);
                    break;
                case Fill::Flat:
                    v = static_cast<uint8_t>(40 * c);
                    break;
                }
            }
    return img;
}

TEST(PngWriter, WhatIsReadBackIsWhatWasWritten) {
    struct Case {
        int w, h;
        Fill fill;
    } cases[] = {{1, 1, Fill::Noise},        {3, 2, Fill::Gradient}, {64, 33, Fill::Noise},
                 {300, 200, Fill::Gradient}, {320, 240, Fill::Flat}, {1, 70, Fill::Gradient}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TempFile file("-rows.png");
        const eng::Image img = picture(c.w, c.h, c.fill);
        ASSERT_TRUE(eng::savePng(img, file.path()));
        const eng::Image back = eng::loadImageFile(file.path());
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.height, c.h);
        // Compared as one bool, since EXPECT_EQ would print both byte vectors on failure, 307200
        // bytes each for the 320x240 case.
        EXPECT_TRUE(back.rgba == img.rgba);
    }
}

TEST(PngWriter, AFileThatDoesNotEndWellIsNotLeft) {
    const eng::Image img = picture(16, 8, Fill::Noise);
    TempFile file("-short.png");
    {
        // The inner block ends the writer's life before the file is looked for.
        eng::PngWriter png(file.path(), 16, 8);
        for (int y = 0; y < 5; ++y)
            EXPECT_TRUE(png.row(&img.rgba[static_cast<size_t>(y) * 16 * 4]));
        EXPECT_FALSE(png.finish()) << "three rows short";
    }
    EXPECT_FALSE(std::filesystem::exists(file.path()));

    TempFile dropped("-dropped.png");
    { eng::PngWriter png(dropped.path(), 16, 8); } // gone before any row
    EXPECT_FALSE(std::filesystem::exists(dropped.path()));

    TempFile extra("-extra.png");
    // This writer is still alive at the last check, so removal cannot be left to its destructor.
    // One surplus row spoils a picture that was already complete.
    eng::PngWriter png(extra.path(), 16, 1);
    EXPECT_TRUE(png.row(img.rgba.data()));
    EXPECT_FALSE(png.row(img.rgba.data())) << "a second row of a one-row picture";
    EXPECT_FALSE(png.finish());
    EXPECT_FALSE(std::filesystem::exists(extra.path()));
}

TEST(PngWriter, WhatCannotBeOpenedIsLeftAlone) {
    // A folder in the file's place: nothing is written and the folder stays.
    TempFile place("-folder");
    // create_directory returns false when the path already exists, so whatever is there goes
    // first.
    std::filesystem::remove(place.path());
    ASSERT_TRUE(std::filesystem::create_directory(place.path()));
    {
        eng::PngWriter png(place.path(), 4, 4);
        EXPECT_FALSE(png.ok());
        EXPECT_FALSE(png.finish());
    }
    EXPECT_TRUE(std::filesystem::is_directory(place.path()));
    std::filesystem::remove(place.path());

    EXPECT_FALSE(eng::savePng(picture(4, 4, Fill::Flat), "/no/such/folder/x.png"));
    // The image has no pixels, so the refusal comes from the picture and not from the folder.
    EXPECT_FALSE(eng::savePng(eng::Image{}, "/tmp/never-written.png"));
}

} // namespace
} // namespace offroad::testing
