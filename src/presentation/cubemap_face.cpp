/*
 * Builds a cube mesh by hand and, separately, paints one textured quad over a view that has just
 * been rendered. Create hands the renderer the material held in matCube at that moment, so matCube
 * must be set before the call, and it leaves the new transform in `cube`. The quad step depends on
 * the two flags, matQuad and `offset`, which it reads afresh on each call, so they can be changed
 * between renders.
 */
#include "presentation/cubemap_face.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_codecs.h"

#include <string>

namespace offroad {

namespace {

// The unit cube's corners; every triangle shares them, so the normals point out of
// the corners (the cube shader maps directions from positions, not normals).
const eng::Vec3 kCorners[8] = {{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},
                               {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f},
                               {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f}};
// Two triangles a side, in the order bottom, top, +z, +x, -z, -x. The corners of each run the same
// way round seen from outside: for 0, 1, 2 the cross product of the edges points down, out of the
// cube. Swapping two indices would turn that triangle inside out.
const uint32_t kTriangles[36] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 0, 3, 5, 5, 4, 0,
                                 3, 2, 6, 6, 5, 3, 2, 1, 7, 7, 6, 2, 1, 0, 4, 4, 7, 1};
constexpr float kCornerNormal = 0.5774f; // 1 / sqrt(3)

// At 2.207 - 1 = 1.207 m the 45-degree view of the face writer is one unit wide.
constexpr float kCubeDistance = 2.207f;

} // namespace

void CubemapFace::describe(eng::Fields<CubemapFace>& f) {
    f.field("matCube", &CubemapFace::matCube)
        .field("matQuad", &CubemapFace::matQuad)
        .field("renderQuad", &CubemapFace::renderQuad)
        .field("renderBlurQuad", &CubemapFace::renderBlurQuad)
        .field("cube", &CubemapFace::cube)
        .field("offset", &CubemapFace::offset);
}

void CubemapFace::Create() {
    // Created without a name because the final one contains the object's own instance id, which
    // exists only after creation.
    eng::Object* o = engine().createObject("", &transform());
    o->setName("cubemap_" + std::to_string(o->instanceId()));
    o->transform().setLocalPosition({0, 0, kCubeDistance});
    o->transform().setLocalRotation(eng::Quat::identity());
    o->setHideAndDontSave(true);
    o->setLayer(object().layer());
    cube.reset(&o->transform());

    auto mesh = std::make_shared<eng::Mesh>();
    mesh->setName(o->name());
    std::vector<eng::Vec3> normals;
    // The sign of each coordinate gives a diagonal of length sqrt(3), which kCornerNormal scales
    // to unit length: (-0.5, -0.5, 0.5) becomes (-0.5774, -0.5774, 0.5774).
    for (const eng::Vec3& c : kCorners)
        normals.push_back(
            eng::Vec3{c.x > 0 ? 1.0f : -1.0f, c.y > 0 ? 1.0f : -1.0f, c.z > 0 ? 1.0f : -1.0f} *
            kCornerNormal);
    mesh->setVertices(std::vector<eng::Vec3>(std::begin(kCorners), std::end(kCorners)));
    mesh->setTriangles(std::vector<uint32_t>(std::begin(kTriangles), std::end(kTriangles)));
    mesh->setNormals(normals);
    o->addComponent<eng::MeshFilter>()->mesh = mesh;

    auto* renderer = o->addComponent<eng::MeshRenderer>();
    renderer->materials = {matCube};
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

void CubemapFace::onCameraRendered(eng::Camera&) {
    if (!renderQuad) return;
    eng::ImmediateRenderer* gl = eng::ImmediateRenderer::of(engine());
    if (!gl) return;
    gl->pushMatrix();
    // The inset and the pass change together, so the plain copy ignores `offset`. With an offset
    // of 0.1 the blur quad samples 0.1 to 0.9 on both axes, stretching the middle 80 % over the
    // full view.
    float o = renderBlurQuad ? offset : 0;
    gl->setMaterial(matQuad.get(), renderBlurQuad ? 1 : 0);
    gl->color(eng::Color::white());
    gl->loadOrtho();
    // The corners run from 0 to 1 because loadOrtho has just replaced the matrix. The four
    // vertices are a member, reused so that drawing builds no new vector.
    corners_[0] = {{0, 0, 0}, {o, o}};
    corners_[1] = {{0, 1, 0}, {o, 1 - o}};
    corners_[2] = {{1, 1, 0}, {1 - o, 1 - o}};
    corners_[3] = {{1, 0, 0}, {1 - o, o}};
    gl->quads(corners_, nullptr);
    gl->popMatrix();
    gl->setMaterial(nullptr, 0);
}

} // namespace offroad
