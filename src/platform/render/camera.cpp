/*
 * Turns a camera's fields and its object's transform into a viewport, matrices and picking rays,
 * and hands drawing itself to RenderSystem. The conversions rest on pixelRect, which follows the
 * target texture or the screen, so results change when either is resized. Enabled cameras enter
 * themselves in the RenderScene list, from which allCameras makes the render order.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_scene.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

#include <algorithm>

namespace eng {

// The name "aspect" is bound to the private aspect_, where 0 means worked out from the viewport.
void Camera::describe(Fields<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("targetTexture", &Camera::targetTexture)
        .field("renderingPath", &Camera::renderingPath)
        .field("allowHDR", &Camera::allowHDR)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fog", &Camera::fog)
        .field("aspect", &Camera::aspect_);
    f.operation("Render", &Camera::render);
}

// Without a RenderScene nothing is listed, and allCameras searches the engine's components
// instead.
void Camera::onEnable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::add(s->cameras, this);
}

void Camera::onDisable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::remove(s->cameras, this);
}

// An empty viewport gives 1, which avoids a division by zero.
float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// With neither a target texture nor a screen, a 1280 by 720 target is assumed.
Rect Camera::pixelRect() const {
    float w = 1280, h = 720;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width());
        h = static_cast<float>(targetTexture->height());
    } else if (auto* s = Screen::of(engine())) {
        w = static_cast<float>(s->width());
        h = static_cast<float>(s->height());
    }
    // The normalised rect clipped to the target.
    float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    // Clamping the edges, not the width, trims what hangs outside: x = -0.25 with width 1 gives
    // edges 0 and 0.75, or 960 of 1280 pixels.
    float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

// Stores the rect unclipped; pixelRect clips it when read, so a rect reaching past the target does
// not come back the same.
void Camera::setPixelRect(const Rect& r) {
    float w = 1280, h = 720;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width());
        h = static_cast<float>(targetTexture->height());
    } else if (auto* s = Screen::of(engine())) {
        w = static_cast<float>(s->width());
        h = static_cast<float>(s->height());
    }
    rect = {r.x / w, r.y / h, r.width / w, r.height / h};
}

Mat4 Camera::worldToCameraMatrix() const {
    // Scale plays no part in a view.
    return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize;
        return Mat4::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// Maps the pixel to -1..1 across the viewport, with an empty viewport treated as its centre.
// Orthographic rays are parallel and differ in origin; perspective rays fan out from the camera's
// position.
Ray Camera::screenPointToRay(Vec3 sp) const {
    Rect r = pixelRect();
    float nx = r.width > 0 ? (sp.x - r.x) / r.width * 2 - 1 : 0;
    float ny = r.height > 0 ? (sp.y - r.y) / r.height * 2 - 1 : 0;
    Quat rot = transform().rotation();
    Vec3 pos = transform().position();
    if (orthographic) {
        float h = orthographicSize, a = aspect();
        Vec3 origin = pos + rot * Vec3{nx * h * a, ny * h, nearClipPlane};
        return {origin, rot * Vec3::forward()};
    }
    // Half the view's height one metre ahead.
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vec3 dir = (rot * Vec3{nx * t * aspect(), ny * t, 1}).normalized();
    // Starts on the near plane, as a click lands there.
    float alongForward = dir.dot(rot * Vec3::forward());
    // A slanted ray travels further to reach the near plane: with the plane at 0.3 and a cosine of
    // 0.5 it goes 0.6. The floor keeps the divisor above zero.
    return {pos + dir * (nearClipPlane / std::max(alongForward, 1e-4f)), dir};
}

// z is taken before projection, so it stays in metres. A negative z means the point is behind the
// camera, and callers should check that before using x and y.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 v = worldToCameraMatrix().multiplyPoint3x4(world);
    Vec3 ndc = projectionMatrix().multiplyPoint(v);
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 vp = worldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 sp) const {
    Ray ray = screenPointToRay(sp);
    Vec3 fwd = transform().rotation() * Vec3::forward();
    Vec3 pos = transform().position();
    // The point on the ray that lies z metres in front of the camera.
    float along = ray.direction.dot(fwd);
    // The ray starts on the near plane, so that depth is already covered: for z = 10, near 0.3 and
    // along 0.5, it goes (10 - 0.3) / 0.5 = 19.4.
    float start = (ray.origin - pos).dot(fwd);
    // A ray at right angles to forward never reaches another depth.
    if (std::fabs(along) < 1e-6f) return ray.origin;
    return ray.point((sp.z - start) / along);
}

// Does nothing when no renderer runs.
void Camera::render() {
    if (auto* rs = RenderSystem::of(engine())) rs->renderCamera(*this);
}

bool Camera::renderToCubemap(CubeRenderTexture& cube, int faceMask) {
    auto* rs = RenderSystem::of(engine());
    return rs && rs->renderCameraToCube(*this, cube, faceMask);
}

// Searches in render order, so a tagged camera with a target texture wins over one drawing to the
// screen.
Camera* Camera::main(const Engine& engine) {
    for (Camera* c : allCameras(engine))
        if (c->object().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(const Engine& engine) {
    std::vector<Camera*> out;
    if (auto* s = RenderScene::of(engine)) {
        for (Camera* c : s->cameras)
            if (c->isActiveAndEnabled()) out.push_back(c);
    } else {
        for (Camera* c : engine.findComponents<Camera>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Cameras into textures first (their pictures may show in the others), then by depth.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // Equal depths keep their list order, because the sort is stable.
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return out;
}

} // namespace eng
