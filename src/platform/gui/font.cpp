/*
 * Rasterises TrueType glyphs into one coverage atlas per face and pixel size, and finds the font
 * files to do it with. Asking for a glyph bakes it on first use into the atlas's memory copy;
 * texture() then copies that memory to a texture if anything changed, so ask for a text's glyphs
 * before its texture. When an atlas grows, its old texture is retired and released through the
 * end-of-frame calls. Faces, atlases, glyphs and kerning values are all made on demand and kept.
 */
#include "platform/gui/font.h"

#include "platform/core/log.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

// stb_truetype's functions stay private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

struct FontFace::Info {
    // Points into the face's file bytes once initialised, so FontFace::data_ must stay unchanged
    // and outlive it.
    stbtt_fontinfo font;
};

namespace {

constexpr int kMaxAtlasSide = 2048;
constexpr int kPresetUpTo = 72; // pixel sizes that bake Latin and Cyrillic up front

// Starts at 64 and stops at the largest side: 65 gives 128, 5000 gives 2048.
int nextPowerOfTwo(int v) {
    int p = 64;
    while (p < v && p < kMaxAtlasSide)
        p *= 2;
    return p;
}

// Code points every atlas has from the start: printable ASCII and the Russian alphabet.
std::vector<char32_t> presetCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        cps.push_back(c);
    for (char32_t c = 0x410; c < 0x450; ++c)
        cps.push_back(c);
    // These two letters lie outside the contiguous range 0x410..0x44F, so they are added singly.
    cps.push_back(0x401); // Ё
    cps.push_back(0x451); // ё
    return cps;
}

} // namespace

// ---------------------------------------------------------------- GlyphAtlas

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : face_(face), pixelSize_(pixelSize), lowIndex_(kLowLimit, -1) {
    const stbtt_fontinfo* f = &face.info().font;
    // The size is the em square in pixels, as type sizes usually are.
    scale_ = stbtt_ScaleForMappingEmToPixels(f, static_cast<float>(pixelSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(f, &asc, &desc, &gap);
    ascent_ = asc * scale_;
    // The font's descent is negative below the baseline; the sign is flipped here, and subtracting
    // it in the next line adds it to the height.
    descent_ = -desc * scale_;
    lineHeight_ = (asc - desc + gap) * scale_;

    // Big sizes (countdown digits) bake only what they show: all of Latin and Cyrillic
    // would not fit one texture.
    const std::vector<char32_t> preset =
        pixelSize <= kPresetUpTo ? presetCodepoints() : std::vector<char32_t>{};
    // Guesses the area of a glyph, then takes the side of a square holding all of them with a
    // quarter to spare. At 16 px with a line height of 19, a cell is 14 * 21 = 294; 161 preset
    // glyphs give a side of about 243, so the width becomes 256 and the starting height 64.
    // Without a preset, room for 24 glyphs is assumed.
    float cell = (pixelSize * 0.75f + 2) * (lineHeight_ + 2);
    size_t room = std::max<size_t>(preset.size(), 24);
    width_ = nextPowerOfTwo(static_cast<int>(std::sqrt(cell * room * 1.25f)));
    // The estimate is generous; rows are added below as the shelves fill, so the
    // atlas (kept here and in the driver) ends as tall as its glyphs need.
    height_ = std::max(64, width_ / 4);
    // The coverage must have its size before the preset loop, as glyph() writes into it.
    alpha_.assign(size_t(width_) * height_, 0);
    for (char32_t c : preset)
        glyph(c);
}

GlyphAtlas::~GlyphAtlas() = default;

// The returned reference holds only until another glyph is baked, since glyphs_ may then move its
// elements. Copy the Glyph to keep it longer.
const Glyph& GlyphAtlas::glyph(char32_t cp) {
    int32_t* slot = nullptr;
    if (cp < kLowLimit) {
        slot = &lowIndex_[cp];
    } else {
        auto [it, fresh] = highIndex_.try_emplace(cp, -1);
        slot = &it->second;
    }
    if (*slot < 0) {
        // bake() may grow glyphs_, so the slot is filled after it.
        Glyph g = bake(cp);
        // Empty glyphs and ones that found no room are stored too, so no code point is baked
        // twice.
        glyphs_.push_back(g);
        *slot = static_cast<int32_t>(glyphs_.size() - 1);
    }
    return glyphs_[size_t(*slot)];
}

// Packs boxes left to right in rows, with a one-pixel gap so filtering does not pick up a
// neighbour. In a 64-pixel-wide atlas, boxes 20 wide land at x = 1, 22 and 43; the fourth starts a
// new row, at y = 12 if the first row was 10 high. Returns false when the box is too wide or the
// height limit is reached.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > width_) return false;
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > height_) {
        if (height_ >= kMaxAtlasSide) return false;
        // Rows are added below, so every glyph keeps its place.
        height_ *= 2;
        // The width stays fixed because it is the row stride of alpha_; changing it would displace
        // the coverage already there.
        alpha_.resize(size_t(width_) * height_, 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

Glyph GlyphAtlas::bake(char32_t cp) {
    const stbtt_fontinfo* f = &face_.info().font;
    // A code point the face lacks gives index 0, the face's missing-glyph shape.
    int index = stbtt_FindGlyphIndex(f, static_cast<int>(cp));
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(f, index, &advance, &bearing);
    g.advance = advance * scale_;
    stbtt_GetGlyphBitmapBox(f, index, scale_, scale_, &g.x0, &g.y0, &g.x1, &g.y1);
    // A space has an advance but an empty box, so it takes no atlas room and leaves the texture
    // current.
    if (!g.drawable()) return g;
    int w = g.x1 - g.x0, h = g.y1 - g.y0;
    if (!place(w, h, g.atlasX, g.atlasY)) {
        Log::warning("glyph atlas full at " + std::to_string(pixelSize_) + " px");
        // The advance is kept, so the text around the glyph keeps its spacing.
        g.x1 = g.x0; // drawn as nothing
        return g;
    }
    // The address is taken after place(), which may have reallocated alpha_.
    stbtt_MakeGlyphBitmap(f, &alpha_[size_t(g.atlasY) * width_ + g.atlasX], w, h, width_, scale_,
                          scale_, index);
    dirty_ = true;
    return g;
}

float GlyphAtlas::kerning(char32_t left, char32_t right) const {
    return face_.kerningUnits(left, right) * scale_;
}

const Texture* GlyphAtlas::texture() {
    if (!dirty_ && texture_) return texture_.get();
    // Only growth in height leads here after the first call. At an unchanged size the same texture
    // object is refilled, so pointers to it stay valid.
    if (!texture_ || texture_->width() != width_ || texture_->height() != height_) {
        if (texture_) retired_.push_back(std::move(texture_));
        texture_ = std::make_shared<Texture>(width_, height_, Texture::Format::Alpha8);
        texture_->setName("glyphs " + std::to_string(pixelSize_) + "px");
        // Glyph quads sit on whole pixels; no mipmaps, no wrapping into the neighbour.
        texture_->filter = Texture::Filter::Bilinear;
        texture_->wrap = Texture::Wrap::Clamp;
        texture_->mipmaps = false;
        // Rewritten whole from the coverage below whenever it changes.
        texture_->setUploadOnly(true);
    }
    texture_->editPixels() = alpha_;
    dirty_ = false;
    return texture_.get();
}

// Takes two calls to free a texture: the first moves it to retiredBefore_, the second overwrites
// that list. One retired during frame 5 thus survives the call ending frame 5 and goes at the end
// of frame 6.
void GlyphAtlas::releaseRetired() {
    retiredBefore_ = std::move(retired_);
    retired_.clear();
}

// ---------------------------------------------------------------- FontFace

std::unique_ptr<FontFace> FontFace::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<FontFace> face(new FontFace());
    face->path_ = path;
    face->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face->info_ = std::make_unique<Info>();
    int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
    if (face->data_.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&face->info_->font, face->data_.data(), offset))
        return nullptr;
    return face;
}

FontFace::~FontFace() = default;

GlyphAtlas& FontFace::atlas(int pixelSize) {
    // Clamped before the lookup, so sizes 256 and 300 share one atlas. The map holds pointers, so
    // returned references survive later insertions.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& a = atlases_[pixelSize];
    if (!a) a = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *a;
}

int FontFace::kerningUnits(char32_t left, char32_t right) const {
    // The left code point fills the upper 32 bits, which keeps the pairs "AV" and "VA" apart.
    uint64_t key = (uint64_t(left) << 32) | right;
    auto [it, fresh] = kerning_.try_emplace(key, 0);
    // Tests for a new entry rather than a zero value, so pairs without kerning are cached as well.
    if (fresh)
        it->second = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                                   static_cast<int>(right));
    return it->second;
}

void FontFace::releaseRetired() {
    for (auto& [size, atlas] : atlases_)
        atlas->releaseRetired();
}

bool FontFace::hasGlyph(char32_t cp) const {
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

// ---------------------------------------------------------------- Fonts

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

std::vector<std::string> Fonts::searchFolders() {
    std::vector<std::string> dirs;
    // The folder from the environment comes first and so wins over the system ones.
    if (const char* env = std::getenv("OFFROAD_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    dirs.emplace_back("/usr/local/share/fonts");
    return dirs;
}

FontFace* Fonts::get(int which, const char* file) {
    if (!tried_[which]) {
        // Set before the search, so a failed one is neither repeated nor logged again; a font
        // installed later is not picked up by this object.
        tried_[which] = true;
        for (const std::string& dir : searchFolders())
            if ((faces_[which] = FontFace::load(dir + "/" + file))) break;
        if (!faces_[which])
            Log::warning(std::string("font ") + file +
                         " not found (install fonts-dejavu-core); text is not drawn");
    }
    return faces_[which].get();
}

void Fonts::endFrame() {
    for (auto& f : faces_)
        if (f) f->releaseRetired();
}

FontFace* Fonts::regular() {
    return get(0, "DejaVuSans.ttf");
}
FontFace* Fonts::bold() {
    FontFace* b = get(1, "DejaVuSans-Bold.ttf");
    // Falls back to the regular face, so the result is null only when neither could be loaded.
    return b ? b : regular();
}

} // namespace eng
