#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;
class FontFace;

// One baked glyph: its box relative to the pen on the baseline (pixels, y down)
// and where it sits in the atlas (pixels from the atlas's top left).
struct Glyph {
    float advance = 0;                  // pixels the pen moves on
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bitmap box relative to the pen
    int atlasX = 0, atlasY = 0;         // top left of the bitmap in the atlas
    bool drawable() const { return x1 > x0 && y1 > y0; }
};

// The glyphs of one face at one pixel size, rasterised into a texture as they are
// first needed (Latin and Cyrillic are baked up front).
class GlyphAtlas {
public:
    GlyphAtlas(const FontFace& face, int pixelSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }         // pixels above the baseline
    float descent() const { return descent_; }       // pixels below it (positive)
    float lineHeight() const { return lineHeight_; } // baseline to baseline
    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right) const;

    // The atlas as a texture (white, coverage in alpha), brought up to date.
    const Texture* texture();
    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage (0..255) of one atlas pixel; for tests.
    uint8_t coverage(int x, int y) const { return alpha_[size_t(y) * width_ + x]; }
    size_t glyphCount() const { return glyphs_.size(); }
    // Lets go of textures the atlas outgrew a frame ago (drawn batches may still
    // point at them until their frame is over).
    void releaseRetired();
    size_t retiredTextures() const { return retired_.size() + retiredBefore_.size(); }

private:
    Glyph bake(char32_t codepoint);
    bool place(int w, int h, int& x, int& y);

    const FontFace& face_;
    int pixelSize_;
    float scale_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    int width_, height_;
    std::vector<uint8_t> alpha_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0; // the row being filled
    std::vector<Glyph> glyphs_;
    std::vector<int32_t> lowIndex_; // code points below kLowLimit -> glyphs_ index, -1 unbaked
    std::unordered_map<char32_t, int32_t> highIndex_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Texture>> retired_, retiredBefore_;
    bool dirty_ = true;
    static constexpr char32_t kLowLimit = 0x500; // Latin, Greek, Cyrillic
};

// A TrueType face read from a file, with an atlas per pixel size.
class FontFace {
public:
    // nullptr when the file is missing or is not a font.
    static std::unique_ptr<FontFace> load(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // The largest size glyphs are baked at; larger text scales these up.
    static constexpr int kMaxPixelSize = 256;
    // The atlas for a size in pixels (clamped to 1..kMaxPixelSize), made when first asked for.
    GlyphAtlas& atlas(int pixelSize);
    bool hasGlyph(char32_t codepoint) const;
    void releaseRetired();
    // Kerning between two code points in font units (cached: the lookup is slow).
    int kerningUnits(char32_t left, char32_t right) const;

    struct Info; // stb_truetype's font info, kept out of this header
    const Info& info() const { return *info_; }

private:
    FontFace() = default;
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    std::unordered_map<int, std::unique_ptr<GlyphAtlas>> atlases_;
    mutable std::unordered_map<uint64_t, int> kerning_;
};

// The game's faces, DejaVu Sans regular and bold, found on the system at run time.
class Fonts {
public:
    Fonts();
    ~Fonts();
    // Null (and a warning, once) when the font is not installed.
    FontFace* regular();
    FontFace* bold();
    // Once a frame, after drawing: frees atlas textures outgrown a frame ago.
    void endFrame();
    // Folders searched for DejaVuSans.ttf, in order.
    static std::vector<std::string> searchFolders();

private:
    FontFace* get(int which, const char* file);
    std::unique_ptr<FontFace> faces_[2];
    bool tried_[2] = {false, false};
};

} // namespace eng
