/*
 * Records draw calls as data instead of drawing them. The colour set last is copied into each
 * batch together with the texture and corners, and textured rectangles take the same path as free
 * quads. Every call adds its own batch, in call order, with nothing merged. Matrices are not
 * applied, so corners stay exactly as the caller gave them.
 */
#pragma once

#include "platform/render/immediate.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <vector>

namespace offroad::testing {

// An immediate renderer that keeps what it was asked to draw: each batch of
// quads with its texture and colour, in screen pixels.
class RecordingRenderer : public eng::ImmediateRenderer {
public:
    struct Batch {
        const eng::Texture* texture;
        eng::Color color;
        std::vector<Vertex> corners;
        size_t quadCount() const { return corners.size() / 4; }
        // The smallest rectangle holding every corner.
        eng::Rect bounds() const {
            // Starts inside out so the first corner replaces all four limits; with no corners the
            // width and height come out as -2e9.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto& v : corners) {
                x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
                x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
            }
            return {x0, y0, x1 - x0, y1 - y0};
        }
    };
    std::vector<Batch> batches;
    int pushes = 0, pops = 0, flushes = 0;
    eng::Vec2 pixelMatrix;

    // Counters, pixel matrix and current colour carry on across a clear.
    void clear() { batches.clear(); }
    // Gives the first match; the pointer goes stale once batches are cleared or added.
    const Batch* withTexture(const eng::Texture* t) const {
        for (auto& b : batches)
            if (b.texture == t) return &b;
        return nullptr;
    }

    void pushMatrix() override { ++pushes; }
    void popMatrix() override { ++pops; }
    void loadOrtho() override {}
    void loadPixelMatrix(float w, float h) override { pixelMatrix = {w, h}; }
    void multMatrix(const eng::Mat4&) override {}
    void color(eng::Color c) override { color_ = c; }
    void texturedQuad(const eng::Rect& r, const eng::Rect& uv, const eng::Texture* t) override {
        // Corners run from (x, y) along the top edge and round; the smaller y takes the larger v,
        // turning the texture's v axis over.
        quads({{{r.x, r.y, 0}, {uv.x, uv.y + uv.height}},
               {{r.xMax(), r.y, 0}, {uv.x + uv.width, uv.y + uv.height}},
               {{r.xMax(), r.yMax(), 0}, {uv.x + uv.width, uv.y}},
               {{r.x, r.yMax(), 0}, {uv.x, uv.y}}},
              t);
    }
    void quads(const std::vector<Vertex>& corners, const eng::Texture* t) override {
        batches.push_back({t, color_, corners});
    }
    void flush() override { ++flushes; }

private:
    eng::Color color_ = eng::Color::white();
};

} // namespace offroad::testing
