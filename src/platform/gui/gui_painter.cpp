/*
 * Gathers textured quads into one pending batch and hands it to the immediate renderer when the
 * texture or colour changes, and once more at the end. Drawing happens between begin and end,
 * under the transform set in between; the scale and axis directions derived from that transform
 * drive atlas choice, text layout and measuring. Image corners go through the matrix itself, while
 * text is laid out in atlas pixels and then placed along the derived directions. Measuring and
 * drawing text share one line buffer, so each call overwrites the lines of the one before.
 */
#include "platform/gui/gui_painter.h"

#include "platform/gui/utf8.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GuiPainter::begin(ImmediateRenderer* renderer, Vec2 screenPixels) {
    renderer_ = renderer;
    screen_ = screenPixels;
    quads_ = 0;
    batch_.clear();
    batchTexture_ = nullptr;
    setTransform(Mat4::identity());
    // The state above is reset even without a renderer, because measuring still needs a valid
    // scale.
    if (!renderer_) return;
    renderer_->pushMatrix();
    renderer_->loadPixelMatrix(screen_.x, screen_.y);
}

void GuiPainter::end() {
    if (!renderer_) return;
    // The last batch must go out while the pixel matrix is still loaded, so both flushes come
    // before the pop.
    flush();
    renderer_->flush();
    renderer_->popMatrix();
    renderer_ = nullptr;
}

void GuiPainter::setTransform(const Mat4& m) {
    m_ = m;
    // The matrix is indexed column first, so cx is the screen step for one canvas unit along x and
    // its length is the pixels per unit. A plain scale of 2 by 3 gives scale_ {2, 3}.
    Vec2 cx{m.m[0][0], m.m[0][1]}, cy{m.m[1][0], m.m[1][1]};
    scale_ = {cx.length(), cy.length()};
    // A collapsed axis has no direction to normalise, so it keeps the default one instead of
    // dividing by zero.
    ex_ = scale_.x > 0 ? cx / scale_.x : Vec2{1, 0};
    ey_ = scale_.y > 0 ? cy / scale_.y : Vec2{0, 1};
    axisAligned_ = m.m[0][1] == 0 && m.m[1][0] == 0 && m.m[0][0] > 0 && m.m[1][1] > 0;
}

Vec2 GuiPainter::toScreen(float x, float y) const {
    Vec3 p = m_.multiplyPoint3x4({x, y, 0});
    return {p.x, p.y};
}

void GuiPainter::use(const Texture* texture, Color color) {
    // A batch carries a single texture and colour, so quads already waiting must leave before
    // either changes.
    if (!batch_.empty() && (texture != batchTexture_ || color != batchColor_)) flush();
    batchTexture_ = texture;
    batchColor_ = color;
}

void GuiPainter::addQuad(const Vec2 corners[4], const Vec2 uvs[4]) {
    for (int i = 0; i < 4; ++i)
        batch_.push_back({{corners[i].x, corners[i].y, 0}, uvs[i]});
    ++quads_;
}

void GuiPainter::flush() {
    if (batch_.empty()) return;
    renderer_->color(batchColor_);
    renderer_->quads(batch_, batchTexture_);
    batch_.clear();
}

void GuiPainter::drawImage(const Rect& r, const Texture* texture, const RectOffset& border,
                           Color tint) {
    if (!renderer_ || tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
    use(texture, tint);
    // Grid lines across the rectangle (canvas units) and the texture (0..1, v up).
    float l = border.left, rt = border.right, t = border.top, b = border.bottom;
    // A flat colour has no edges to preserve. With zero borders the outer rows and columns are
    // empty and one quad is drawn instead of nine.
    if (!texture) l = rt = t = b = 0;
    // Borders wider than the rectangle shrink in proportion.
    if (l + rt > r.width) {
        // Borders of 10 and 10 on a width of 15 give k = 0.75 and 7.5 each, which leaves the
        // middle column no width.
        float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (t + b > r.height) {
        float k = r.height / (t + b);
        t *= k, b *= k;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
    float us[4] = {0, 0, 1, 1}, vs[4] = {1, 1, 0, 0};
    if (texture) {
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // These use the unshrunk borders, so a shrunk edge still shows its whole strip of texture.
        // A border of 10 on a 32-pixel texture puts the cuts at 0.3125 and 0.6875.
        us[1] = border.left / tw, us[2] = 1 - border.right / tw;
        vs[1] = 1 - border.top / th, vs[2] = border.bottom / th;
    }
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] <= ys[row]) continue;
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col]) continue;
            Vec2 p[4] = {toScreen(xs[col], ys[row]), toScreen(xs[col + 1], ys[row]),
                         toScreen(xs[col + 1], ys[row + 1]), toScreen(xs[col], ys[row + 1])};
            Vec2 uv[4] = {{us[col], vs[row]},
                          {us[col + 1], vs[row]},
                          {us[col + 1], vs[row + 1]},
                          {us[col], vs[row + 1]}};
            addQuad(p, uv);
        }
    }
}

GlyphAtlas* GuiPainter::atlasFor(const TextFormat& f, float* glyphScale) {
    if (glyphScale) *glyphScale = 1;
    if (!f.face) return nullptr;
    // The vertical scale alone picks the baked size: font size 14 at a scale of 1.5 asks for 21
    // pixels.
    int px = static_cast<int>(std::lround(f.fontSize * scale_.y));
    if (px < 1) return nullptr;
    // Beyond the largest baked size the glyphs are drawn larger than baked.
    if (px > FontFace::kMaxPixelSize) {
        if (glyphScale) *glyphScale = float(px) / FontFace::kMaxPixelSize;
        px = FontFace::kMaxPixelSize;
    }
    return &f.face->atlas(px);
}

Vec2 GuiPainter::measureText(std::string_view text, const TextFormat& f, float wrapWidth) {
    float gs = 1;
    GlyphAtlas* atlas = atlasFor(f, &gs);
    // Both scales are divisors below, so a collapsed transform measures as zero size.
    if (!atlas || scale_.x <= 0 || scale_.y <= 0) return {};
    breakLines(*atlas, text, wrapWidth > 0 ? wrapWidth * scale_.x / gs : 0, lines_);
    float w = 0;
    for (const TextLine& l : lines_)
        w = std::max(w, l.width);
    return {w * gs / scale_.x, blockHeight(*atlas, lines_.size()) * gs / scale_.y};
}

void GuiPainter::drawText(const Rect& r, std::string_view text, const TextFormat& f) {
    if (!renderer_ || text.empty() || f.color.a <= 0) return;
    float gs = 1; // screen pixels per atlas pixel
    GlyphAtlas* atlas = atlasFor(f, &gs);
    if (!atlas) return;
    // Layout happens in atlas pixels.
    const float boxW = r.width * scale_.x / gs, boxH = r.height * scale_.y / gs;
    // Laying out bakes every glyph of the text, so the atlas is final from here on.
    breakLines(*atlas, text, f.wordWrap ? boxW : 0, lines_);
    const Texture* tex = atlas->texture();
    const float invW = 1.0f / atlas->width(), invH = 1.0f / atlas->height();
    use(tex, f.color);
    const Vec2 origin = toScreen(r.x, r.y);
    const Vec2 ex = ex_ * gs, ey = ey_ * gs;
    // Whole screen pixels, so each glyph texel lands on one pixel.
    const bool snap = axisAligned_ && gs == 1;
    float baseline = firstBaselineY(f.alignment, boxH, *atlas, lines_.size());
    for (const TextLine& line : lines_) {
        Vec2 pen{lineStartX(f.alignment, boxW, line.width), baseline};
        if (snap) {
            // The rounding applies to the absolute screen position, and the origin is taken off
            // again because the corners add it back. Origin 10.3 and pen 4.5 round to 15, so the
            // pen becomes 4.7.
            pen.x = std::round(origin.x + pen.x) - origin.x;
            pen.y = std::round(origin.y + pen.y) - origin.y;
        }
        char32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            char32_t cp = decodeUtf8(text, i);
            // Skipped before prev is updated, so a carriage return neither moves the pen nor
            // splits a kerning pair.
            if (cp == '\r') continue;
            const Glyph& g = atlas->glyph(cp);
            if (prev) pen.x += atlas->kerning(prev, cp);
            prev = cp;
            if (g.drawable()) {
                float x0 = pen.x + g.x0, x1 = pen.x + g.x1, y0 = pen.y + g.y0, y1 = pen.y + g.y1;
                if (snap) {
                    // Both edges shift by the same amount, which keeps the glyph's width. The pen
                    // itself keeps its fraction, so rounding errors do not add up along the line.
                    float sx = std::round(origin.x + x0) - (origin.x + x0);
                    x0 += sx, x1 += sx;
                }
                Vec2 c[4] = {origin + ex * x0 + ey * y0, origin + ex * x1 + ey * y0,
                             origin + ex * x1 + ey * y1, origin + ex * x0 + ey * y1};
                // The extent comes from the glyph's own offsets, not the snapped corners. Rows
                // count down from the atlas top while v runs up, hence the 1 minus.
                float u0 = g.atlasX * invW, u1 = (g.atlasX + (g.x1 - g.x0)) * invW;
                float v0 = 1 - g.atlasY * invH, v1 = 1 - (g.atlasY + (g.y1 - g.y0)) * invH;
                Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
                addQuad(c, uv);
            }
            pen.x += g.advance;
        }
        baseline += atlas->lineHeight();
    }
}

} // namespace eng
