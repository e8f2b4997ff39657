/*
 * Keeps the projection, model matrix, colour and material of immediate drawing, and passes quads
 * already moved by the model matrix to the back end's emit. Projection and material are not
 * arguments of emit, so projectionChanging runs before they are replaced and pending quads can
 * still use the old ones. reset puts all of this state back to its defaults for a new target.
 */
#include "platform/render/immediate_base.h"

#include "platform/core/engine.h"

#include <cstring>

namespace eng {

ImmediateRenderer* ImmediateRenderer::of(const Engine& engine) {
    return engine.service<ImmediateRenderer>();
}

void ImmediateBase::pushMatrix() {
    // Colour and material are not saved, so a pop leaves them as they are.
    stack_.push_back({proj_, model_, yDown_});
}

void ImmediateBase::popMatrix() {
    if (stack_.empty()) return;
    Saved s = stack_.back();
    stack_.pop_back();
    // A pop that only restores the model matrix need not end the batch, because queued corners
    // already carry theirs. The comparison is by bytes, so 0 and -0 differ, at the cost of one
    // extra call.
    if (!(std::memcmp(&s.proj, &proj_, sizeof(Mat4)) == 0)) projectionChanging();
    proj_ = s.proj;
    model_ = s.model;
    yDown_ = s.yDown;
}

void ImmediateBase::loadOrtho() {
    projectionChanging();
    // A cube face swaps bottom and top, which turns the picture over in the target. yDown_ stays
    // false, since y still runs upwards for the caller.
    proj_ = cubeFace_ ? Mat4::ortho(0, 1, 1, 0, -1, 1) : Mat4::ortho(0, 1, 0, 1, -1, 1);
    model_ = Mat4::identity();
    yDown_ = false;
}

void ImmediateBase::loadPixelMatrix(float width, float height) {
    projectionChanging();
    proj_ = Mat4::ortho(0, width, height, 0, -1, 1);
    model_ = Mat4::identity();
    yDown_ = true;
}

void ImmediateBase::multMatrix(const Mat4& m) {
    // Multiplied on the right, so the newest matrix acts on a point first.
    model_ = model_ * m;
}

void ImmediateBase::setMaterial(const Material* material, int pass) {
    if (material == material_ && pass == pass_) return;
    projectionChanging();
    material_ = material;
    pass_ = pass;
}

void ImmediateBase::reset(int targetWidth, int targetHeight, bool cubeFace) {
    projectionChanging();
    cubeFace_ = cubeFace;
    material_ = nullptr;
    pass_ = 0;
    stack_.clear();
    // A size of zero is raised to 1, as an orthographic projection divides by its extent.
    proj_ = Mat4::ortho(0, static_cast<float>(std::max(targetWidth, 1)),
                        static_cast<float>(std::max(targetHeight, 1)), 0, -1, 1);
    model_ = Mat4::identity();
    yDown_ = true;
    color_ = Color::white();
}

void ImmediateBase::texturedQuad(const Rect& r, const Rect& uv, const Texture* texture) {
    // Images stand upright in either projection: the edge nearer the top of the
    // screen shows the top of the texture (v + height).
    float vLow = yDown_ ? uv.y + uv.height : uv.y;  // at r.y
    float vHigh = yDown_ ? uv.y : uv.y + uv.height; // at r.yMax()
    // With uv covering 0 to 1 and y running down, the corners at r.y get v = 1 and those at
    // r.yMax() get v = 0.
    Vertex c[4] = {{{r.x, r.y, 0}, {uv.x, vLow}},
                   {{r.xMax(), r.y, 0}, {uv.x + uv.width, vLow}},
                   {{r.xMax(), r.yMax(), 0}, {uv.x + uv.width, vHigh}},
                   {{r.x, r.yMax(), 0}, {uv.x, vHigh}}};
    for (auto& v : c)
        v.position = model_.multiplyPoint3x4(v.position);
    ++stats_.immediateQuads;
    emit(c, 4, color_, texture);
}

void ImmediateBase::quads(const std::vector<Vertex>& corners, const Texture* texture) {
    // Drops an incomplete last quad: 10 corners give n = 8, so two quads are drawn.
    size_t n = corners.size() / 4 * 4;
    if (n == 0) return;
    // The corners are moved in a member buffer, which leaves the caller's list unchanged and
    // reuses its storage between calls.
    scratch_.assign(corners.begin(), corners.begin() + static_cast<long>(n));
    for (auto& v : scratch_)
        v.position = model_.multiplyPoint3x4(v.position);
    stats_.immediateQuads += static_cast<int>(n / 4);
    emit(scratch_.data(), n, color_, texture);
}

} // namespace eng
