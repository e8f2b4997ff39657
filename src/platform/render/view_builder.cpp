#include "platform/render/view_builder.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_scene.h"
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// Objects smaller than this (bounding radius, metres) obey the quality's draw distance;
// larger ones (terrain pieces) draw to the far plane, where fog hides their end.
constexpr float kSmallObjectRadius = 40.0f;
// Metres in front of the shadow box, towards the sun, where casters still count.
constexpr float kShadowCasterReach = 150.0f;
// Shadow casters choose their level of detail as if this many times farther away.
constexpr float kCasterLodScale = 2.0f;
// Pixels per unit of view-plane height at which the levels of detail are tuned: a
// 720-pixel-high screen with a 60-degree field of view.
constexpr float kLodReferencePixels = 720.0f / (2.0f * 0.57735f);

// Metres from which the fog leaves less than half an 8-bit step of a surface's colour
// (the shaders' fogFactor below 1/510); infinite without fog.
float fullFogDistance(const LightingSetup& l) {
    constexpr float kLn510 = 6.2344f;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    switch (l.fogMode) {
    case 1:
        return l.fogEnd > l.fogStart ? l.fogEnd : kNever;
    case 2:
        return l.fogDensity > 0 ? kLn510 / l.fogDensity : kNever;
    case 3:
        return l.fogDensity > 0 ? std::sqrt(kLn510) / l.fogDensity : kNever;
    default:
        return kNever;
    }
}

// The inverse transpose keeps normals at right angles to their surface under uneven scale:
// stretching x by 2 multiplies a normal's x by 0.5.
Mat4 normalMatrixOf(const Mat4& model) {
    return model.inverse().transposed();
}

// The sun's view over the first `distance` metres of the camera's view volume: a box
// around the bounding sphere of that slice, moved in whole texels so that shadows do
// not crawl as the camera moves.
void fitShadow(ShadowSetup& s, const ViewSetup& v, Vec3 camForward, float tanY, float aspect,
               float nearClip, Vec3 sunDir) {
    float d = s.distance;
    float tanX = tanY * aspect;
    float k = tanX * tanX + tanY * tanY;
    // k is the squared distance of the view's corners from its axis at a depth of one metre. This
    // depth is equally far from the camera and from the slice's far corners, capped at d for wide
    // views. With d = 100, tanY = 0.5 and aspect 1, k is 0.5, zc is 75, and both distances below
    // come to about 75 for a small near clip.
    float zc = std::min(d, 0.5f * d * (1 + k));
    float radius = std::max(std::sqrt((d - zc) * (d - zc) + k * d * d),
                            std::sqrt(zc * zc + k * nearClip * nearClip));
    Vec3 center = v.cameraPos + camForward * zc;
    // The look rotation needs an up vector that is not parallel to the sun's direction, so a
    // near-vertical sun uses forward.
    Vec3 up = std::fabs(sunDir.y) > 0.99f ? Vec3::forward() : Vec3::up();
    Mat4 lightRot = Mat4::rotation(Quat::lookRotation(sunDir, up)).transposed(); // world to light
    Vec3 c = lightRot.multiplyPoint3x4(center);
    // The radius does not depend on where the camera stands or looks, so the texel size holds
    // steady as it moves, which the snapping relies on. A 75 m radius over 2048 texels gives about
    // 0.073 m each.
    float texel = 2 * radius / static_cast<float>(s.mapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Light travels towards +z in this space, so the reach extends the near end, letting in
    // casters between the sun and the sphere.
    Mat4 proj = Mat4::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                            c.z - radius - kShadowCasterReach, c.z + radius);
    s.lightViewProj = proj * lightRot;
    s.texelWorld = texel;
}

} // namespace

Mat4 cubeFaceView(CubeFace face, Vec3 position, Mat4* viewRotInverse) {
    // For each face the world axes that the face's s (right) and t (up) follow, and its
    // axis, from the GPU's cube lookup (see cubeFaceDirection).
    Vec3 r, u, f;
    // On all six faces r cross u is minus f, a mirrored basis that turns triangle winding over;
    // buildView sets invertCulling to match.
    switch (face) {
    case CubeFace::PositiveX:
        r = {0, 0, -1}, u = {0, -1, 0}, f = {1, 0, 0};
        break;
    case CubeFace::NegativeX:
        r = {0, 0, 1}, u = {0, -1, 0}, f = {-1, 0, 0};
        break;
    case CubeFace::PositiveY:
        r = {1, 0, 0}, u = {0, 0, 1}, f = {0, 1, 0};
        break;
    case CubeFace::NegativeY:
        r = {1, 0, 0}, u = {0, 0, -1}, f = {0, -1, 0};
        break;
    case CubeFace::PositiveZ:
        r = {1, 0, 0}, u = {0, -1, 0}, f = {0, 0, 1};
        break;
    case CubeFace::NegativeZ:
        r = {-1, 0, 0}, u = {0, -1, 0}, f = {0, 0, -1};
        break;
    }
    Mat4 v;
    Vec3 rows[3] = {r, u, f};
    for (int i = 0; i < 3; ++i) {
        // m is indexed column first, so r, u and f become rows of the rotation, and the last
        // column moves position to the origin. The inverse rotation is the transpose, with the
        // same vectors as columns.
        v.m[0][i] = rows[i].x;
        v.m[1][i] = rows[i].y;
        v.m[2][i] = rows[i].z;
        v.m[3][i] = -rows[i].dot(position);
    }
    if (viewRotInverse) {
        Mat4 inv;
        for (int i = 0; i < 3; ++i) {
            inv.m[i][0] = rows[i].x;
            inv.m[i][1] = rows[i].y;
            inv.m[i][2] = rows[i].z;
        }
        *viewRotInverse = inv;
    }
    return v;
}

ViewSetup buildView(const Engine& engine, const ViewRequest& rq) {
    ViewSetup v;
    buildView(engine, rq, v);
    return v;
}

void buildView(const Engine& engine, const ViewRequest& rq, ViewSetup& v) {
    const Camera& cam = *rq.camera;
    // Back to a fresh view, keeping the lists' and the name's storage.
    v.opaque.clear();
    v.transparent.clear();
    v.shadows.casters.clear();
    {
        ViewSetup fresh;
        std::swap(fresh.opaque, v.opaque);
        std::swap(fresh.transparent, v.transparent);
        std::swap(fresh.shadows.casters, v.shadows.casters);
        std::swap(fresh.cameraName, v.cameraName);
        v = std::move(fresh);
    }
    v.cameraName = cam.object().name();
    v.target = rq.target;
    v.time = rq.time;
    v.cameraPos = cam.transform().position();
    Quat camRot = cam.transform().rotation();
    Vec3 camForward = camRot * Vec3::forward();

    float aspect, fov = cam.fieldOfView;
    if (rq.cubeFace) {
        v.viewportWidth = rq.targetWidth;
        v.viewportHeight = rq.targetHeight;
        aspect = 1;
        fov = 90;
        v.view = cubeFaceView(rq.face, v.cameraPos, &v.viewRotInverse);
        v.proj = Mat4::perspective(fov, 1, cam.nearClipPlane, cam.farClipPlane);
        v.invertCulling = true;
        camForward =
            Vec3{v.viewRotInverse.m[2][0], v.viewRotInverse.m[2][1], v.viewRotInverse.m[2][2]};
    } else {
        float x0 = clamp01(cam.rect.x), y0 = clamp01(cam.rect.y);
        float x1 = clamp01(cam.rect.x + cam.rect.width), y1 = clamp01(cam.rect.y + cam.rect.height);
        v.viewportX = static_cast<int>(std::lround(x0 * rq.targetWidth));
        v.viewportY = static_cast<int>(std::lround(y0 * rq.targetHeight));
        v.viewportWidth = static_cast<int>(std::lround(x1 * rq.targetWidth)) - v.viewportX;
        v.viewportHeight = static_cast<int>(std::lround(y1 * rq.targetHeight)) - v.viewportY;
        aspect = cam.aspect();
        v.view = cam.worldToCameraMatrix();
        v.proj = cam.projectionMatrix();
        v.viewRotInverse = Mat4::rotation(camRot);
    }
    float tanY = std::tan(fov * 0.5f * kDeg2Rad);
    v.tanHalfFov = {tanY * aspect, tanY};
    // A view into a texture (a reflection face, say) that has fewer pixels across than
    // the screen shows each object smaller: it takes the level of detail the screen
    // would show from that many times farther away. Views of the screen keep theirs,
    // whatever its size; what is drawn at all stays the same.
    float detailScale = 1;
    if (!v.target.isScreen() && !cam.orthographic) {
        float pixels = static_cast<float>(v.viewportHeight) / (2.0f * std::max(tanY, 1e-3f));
        detailScale = std::max(1.0f, kLodReferencePixels / std::max(pixels, 1.0f));
    }

    const Light* sun = nullptr;
    v.lighting = RenderSettings::lighting(engine, &sun);
    v.vertexLit = cam.renderingPath == Camera::RenderingPath::VertexLit;
    if (!cam.fog) v.lighting.fogMode = 0;

    switch (cam.clearFlags) {
    case Camera::ClearFlags::Skybox:
        v.drawSky = true;
        v.background = v.lighting.skyHorizon;
        break;
    case Camera::ClearFlags::SolidColor:
        v.background = cam.backgroundColor;
        break;
    case Camera::ClearFlags::Depth:
        v.clearColor = false;
        break;
    case Camera::ClearFlags::Nothing:
        v.clearColor = v.clearDepth = false;
        break;
    }
    if (v.viewportWidth <= 0 || v.viewportHeight <= 0) return;

    auto* scene = RenderScene::of(engine);
    if (!scene) return;
    Frustum frustum = Frustum::fromMatrix(v.proj * v.view);
    float drawDistance = cam.farClipPlane * rq.quality.drawDistance;
    const float fullFog = fullFogDistance(v.lighting);

    ShadowSetup& sh = v.shadows;
    // Vertex-lit cameras (cheap captures, such as reflections) draw without shadow maps.
    sh.enabled = rq.quality.shadows && rq.caps && rq.caps->supportsShadows && sun && sun->shadows &&
                 !rq.cubeFace && !cam.orthographic &&
                 cam.renderingPath != Camera::RenderingPath::VertexLit &&
                 (v.lighting.sunColor.r + v.lighting.sunColor.g + v.lighting.sunColor.b) > 0;
    if (sh.enabled) {
        sh.soft = rq.quality.softShadows;
        sh.mapSize = std::max(rq.quality.shadowMapSize, 64);
        sh.distance = std::min(rq.quality.shadowDistance, cam.farClipPlane);
        sh.strength = clamp01(sun->shadowStrength);
        fitShadow(sh, v, camForward, tanY, aspect, cam.nearClipPlane, v.lighting.sunDirection);
    }
    Frustum lightFrustum = Frustum::fromMatrix(sh.lightViewProj);

    for (MeshRenderer* mr : scene->renderers) {
        if (!mr->isActiveAndEnabled() || !cam.rendersLayer(mr->object().layer())) continue;
        MeshFilter* mf = mr->meshFilter();
        if (!mf || !mf->mesh || mf->mesh->vertexCount() == 0 || mr->materials.empty()) continue;
        const Mesh& mesh = *mf->mesh;
        Mat4 model = mr->transform().localToWorldMatrix();
        Bounds wb = mesh.bounds().transformed(model);
        bool inView = frustum.intersects(wb);
        float radius = wb.extents.magnitude();
        float dist = distance(wb.center, v.cameraPos);
        if (inView && radius < kSmallObjectRadius && dist - radius > drawDistance) inView = false;
        bool casts = sh.enabled && mr->castShadows && lightFrustum.intersects(wb) &&
                     !(radius < kSmallObjectRadius && dist - radius > sh.distance + radius);
        // Levels made on demand are asked for whether or not this view draws them now:
        // turning round shows them at once.
        const bool onDemand = mr->hasLevelsOnDemand(*mf);
        if (!inView && !casts && !onDemand) continue;
        // Metres from the camera to the nearest point of the bounds.
        auto nearestDistance = [p = v.cameraPos](const Bounds& b) {
            Vec3 lo = b.min(), hi = b.max();
            return distance(
                {clamp(p.x, lo.x, hi.x), clamp(p.y, lo.y, hi.y), clamp(p.z, lo.z, hi.z)}, p);
        };
        float nearDist = nearestDistance(wb);
        if (inView && mr->fogHides && nearDist > fullFog) inView = false;
        const Bounds lb = mr->lodBounds ? mr->lodBounds->transformed(model) : wb;
        float lbNear = mr->lodBounds ? nearestDistance(lb) : nearDist;
        // A cheap capture (vertex-lit) picks the level by the distance to the middle of
        // the bounds: the large ground pieces around it take a coarser one.
        float lodDistance = (v.vertexLit ? dist : nearDist) * detailScale;
        float lbDistance = (v.vertexLit ? distance(lb.center, v.cameraPos) : lbNear) * detailScale;
        if (onDemand)
            mr->noteDemand(*mf, std::min(lodDistance, nearDist * kCasterLodScale),
                           rq.quality.lodBias, std::min(lbDistance, lbNear * kCasterLodScale),
                           rq.time);
        if (!inView && !casts) continue;
        const bool fullResident = mf->resident();
        const Mesh& drawn =
            *mr->meshAt(mesh, lodDistance, rq.quality.lodBias, lbDistance, fullResident);
        // A shadow shows the outline alone, softened by the map's texels: casters take
        // the detail of a view from farther away.
        const Mesh& caster = *mr->meshAt(mesh, nearDist * kCasterLodScale, rq.quality.lodBias,
                                         lbNear * kCasterLodScale, fullResident);
        // Shadows end at the shadow distance: what lies wholly beyond skips the lookups.
        bool inShadowRange = sh.enabled && nearDist < sh.distance;
        Mat4 normal = normalMatrixOf(model);
        auto materialOf = [&](int s) -> const Material* {
            const Material* mat =
                mr->materials[std::min<size_t>(s, mr->materials.size() - 1)].get();
            return mat && mat->shader() ? mat : nullptr;
        };
        auto itemOf = [&](const Mesh& m, int s, const Material* mat) {
            DrawItem item;
            item.mesh = &m;
            item.submesh = s;
            item.material = mat;
            item.model = model;
            item.normalMatrix = normal;
            item.object = &mr->object();
            item.distance = dist;
            return item;
        };
        auto isTransparent = [](const Material& mat) {
            return mat.renderQueue() >= kQueueTransparent - 500;
        };
        if (casts)
            for (int s = 0; s < caster.subMeshCount(); ++s) {
                const Material* mat = materialOf(s);
                if (caster.triangleCount(s) == 0 || !mat || isTransparent(*mat) ||
                    !mat->shader()->castsShadows)
                    continue;
                sh.casters.push_back(itemOf(caster, s, mat));
            }
        if (inView)
            for (int s = 0; s < drawn.subMeshCount(); ++s) {
                const Material* mat = materialOf(s);
                if (drawn.triangleCount(s) == 0 || !mat) continue;
                DrawItem item = itemOf(drawn, s, mat);
                item.receiveShadows =
                    inShadowRange && mr->receiveShadows && mat->shader()->receivesShadows;
                std::vector<DrawItem>& list = isTransparent(*mat) ? v.transparent : v.opaque;
                item.order = static_cast<int>(list.size());
                list.push_back(item);
            }
        if (inView) mr->lastRenderedFrame = rq.frame;
    }

    std::sort(v.opaque.begin(), v.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.material->shader() != b.material->shader())
            return a.material->shader() < b.material->shader();
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
    // By queue, then back to front; equal ones keep the scene's order (std::stable_sort
    // would allocate its buffer every view).
    std::sort(v.transparent.begin(), v.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    // By mesh, and an object's submeshes in order, so that the shadow pass can draw
    // neighbouring submeshes of one object (they share the caster program) in one call.
    std::sort(sh.casters.begin(), sh.casters.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.object != b.object) return a.object < b.object;
        return a.submesh < b.submesh;
    });
}

} // namespace eng
