/*
 * Turns each frame's render calls into plain records and running counts instead of pixels.
 * beginFrame empties them, so a frame's records stay readable after it ends, until the next one
 * begins. renderView and bindScreen set the target name that quads emitted afterwards carry, so
 * call order decides where a quad is recorded.
 */
#include "platform/render/null_renderer.h"

#include "platform/core/object.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"

namespace eng {

std::string describeTarget(const RenderTarget& t) {
    // A texture wins over a cube when both are set.
    if (t.texture) return t.texture->name().empty() ? "(render texture)" : t.texture->name();
    if (t.cube) return "cube:" + t.cube->name() + "/" + std::to_string(t.face);
    return "screen";
}

NullRenderer::NullRenderer(RenderCapabilities caps) : caps_(std::move(caps)) {}

void NullRenderer::beginFrame(int screenWidth, int screenHeight) {
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    stats_ = {};
    views_.clear();
    quads_.clear();
    blitRecords_.clear();
    screenCleared_ = false;
    ++frames_;
    immediate_.reset(screenW_, screenH_);
}

void NullRenderer::renderView(const ViewSetup& v) {
    ViewRecord r;
    r.camera = v.cameraName;
    r.target = describeTarget(v.target);
    r.viewportX = v.viewportX;
    r.viewportY = v.viewportY;
    r.viewportWidth = v.viewportWidth;
    r.viewportHeight = v.viewportHeight;
    r.clearColor = v.clearColor;
    r.clearDepth = v.clearDepth;
    r.sky = v.drawSky;
    r.shadows = v.shadows.enabled;
    r.shadowCasters = static_cast<int>(v.shadows.casters.size());
    ++stats_.camerasRendered;
    // Counted as the GL back end counts them: one call per submesh, shadow casters, sky.
    for (const auto* list : {&v.opaque, &v.transparent})
        for (const DrawItem& d : *list) {
            // An item without an object adds an empty name, so the list keeps one entry for each
            // item.
            r.drawn.push_back(d.object ? d.object->name() : "");
            ++stats_.drawCalls;
            stats_.triangles += d.mesh->triangleCount(d.submesh);
        }
    if (v.shadows.enabled)
        for (const DrawItem& d : v.shadows.casters) {
            ++stats_.drawCalls;
            ++stats_.shadowDraws;
            stats_.triangles += d.mesh->triangleCount(d.submesh);
        }
    if (v.drawSky) {
        ++stats_.drawCalls;
        ++stats_.triangles;
    }
    // The name is copied before r is moved into the list, which may leave r.target empty.
    immediateTarget_ = r.target;
    views_.push_back(std::move(r));
    immediate_.reset(v.viewportWidth, v.viewportHeight, v.target.cube != nullptr);
}

void NullRenderer::bindScreen() {
    immediateTarget_ = "screen";
    immediate_.reset(screenW_, screenH_);
}

void NullRenderer::blit(const TextureBase* source, const RenderTarget& dest,
                        const Material* material, int pass, const Rect& area) {
    blitRecords_.push_back({source, describeTarget(dest), material, pass, area});
    ++stats_.drawCalls;
    ++stats_.triangles;
}

bool NullRenderer::readRows(const RenderTarget&, int, int, Image&) {
    return false;
}

void NullRenderer::Immediate::emit(const Vertex* corners, size_t n, Color c,
                                   const Texture* texture) {
    // Four vertices make a quad and leftovers are dropped: 10 vertices give two quads. Adding to i
    // rather than subtracting from n keeps an n below 3 from wrapping round.
    for (size_t i = 0; i + 3 < n; i += 4) {
        QuadRecord q;
        for (int k = 0; k < 4; ++k)
            q.corners[k] = corners[i + k];
        q.color = c;
        q.texture = texture;
        q.material = material();
        q.pass = materialPass();
        q.target = r_.immediateTarget_;
        // The texture and material are stored as bare pointers, so a record keeps neither alive.
        r_.quads_.push_back(q);
    }
}

} // namespace eng
