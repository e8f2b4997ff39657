#pragma once

#include "platform/gui/font.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/text_layout.h"
#include "platform/math/mat4.h"
#include "platform/math/rect.h"
#include "platform/render/immediate.h"

#include <string_view>
#include <vector>

namespace eng {

// What a piece of text needs to be drawn or measured.
struct TextFormat {
    FontFace* face = nullptr; // null: text is not drawn (no font installed)
    float fontSize = 14;      // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    Color color = Color::white();
};

// Turns GUI rectangles and text into textured quads in screen pixels, batched by
// texture and colour, through the immediate renderer. Rectangles are in canvas
// units and go through the current transform (canvas units to screen pixels);
// text is laid out in screen pixels at the pixel size it has on screen, so it is
// crisp at every screen size.
class GuiPainter {
public:
    // Starts drawing into `renderer` (null: everything is measured, nothing drawn).
    void begin(ImmediateRenderer* renderer, Vec2 screenPixels);
    void end();
    bool drawing() const { return renderer_ != nullptr; }

    // Canvas units to screen pixels (origin top left, y down).
    void setTransform(const Mat4& canvasToScreen);
    const Mat4& transform() const { return m_; }
    // Screen pixels per canvas unit along x and y.
    Vec2 scale() const { return scale_; }

    // A texture stretched over the rectangle; `border` (texture pixels, drawn as
    // canvas units) keeps the edges unstretched. A null texture draws flat colour.
    void drawImage(const Rect& rect, const Texture* texture, const RectOffset& border, Color tint);
    void drawText(const Rect& rect, std::string_view text, const TextFormat& format);
    // The size text takes, in canvas units (with wrapping when wrapWidth > 0, canvas units).
    Vec2 measureText(std::string_view text, const TextFormat& format, float wrapWidth);
    // The atlas text of this format uses under the current transform, and how many
    // screen pixels one atlas pixel covers (1 up to the largest baked size).
    GlyphAtlas* atlasFor(const TextFormat& format, float* glyphScale = nullptr);

    // Quads sent to the renderer since begin(); for benchmarks and tests.
    size_t quadCount() const { return quads_; }

private:
    Vec2 toScreen(float x, float y) const;
    void use(const Texture* texture, Color color);
    void addQuad(const Vec2 corners[4], const Vec2 uvs[4]);
    void flush();

    ImmediateRenderer* renderer_ = nullptr;
    Vec2 screen_;
    Mat4 m_;
    Vec2 scale_{1, 1};
    Vec2 ex_{1, 0}, ey_{0, 1}; // screen directions of the canvas axes
    bool axisAligned_ = true;
    const Texture* batchTexture_ = nullptr;
    Color batchColor_;
    std::vector<ImmediateRenderer::Vertex> batch_;
    std::vector<TextLine> lines_;
    size_t quads_ = 0;
};

} // namespace eng
