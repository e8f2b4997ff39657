/*
 * Builds the trailer's meshes once, at creation, and afterwards only moves the wheel models.
 * onCreate gathers the wheel colliders first, because the radius it takes from them shapes the
 * mudguards in buildBody; then it hangs a mesh child under the trailer, the wheels, the support
 * leg and the cargo. The build methods only fill a MeshBuilder with coloured parts, in the local
 * frame of the object that will carry the mesh. onLateFrame pairs wheels_ with models_ by index,
 * so both lists must keep the order onCreate gave them.
 */
#include "vehicles/trailer_model.h"

#include "platform/data/fields.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace offroad {

using eng::Color;
using eng::MeshBuilder;
using eng::Vec3;

namespace {

const Color kTailLamp{0.85f, 0.08f, 0.05f, 1};
const Color kReflector{1.0f, 0.55f, 0.1f, 1};

// Alpha is left alone and nothing clamps the result, so k above 1 brightens: the default trim's
// 0.13 times 1.8 gives 0.234.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A round bar from a to c.
void tube(MeshBuilder& b, Vec3 a, Vec3 c, float radius, int segments = 8) {
    Vec3 d = c - a;
    float len = d.magnitude();
    // A bar this short has no usable direction for the rotation below, so it is left out.
    if (len < 1e-4f) return;
    // The cylinder is made round the origin along y; the transform puts its centre halfway between
    // the ends and turns y towards d.
    b.setTransform(
        eng::Mat4::trs((a + c) * 0.5f, eng::Quat::fromToRotation(Vec3::up(), d), Vec3::one()));
    b.cylinder({}, radius, len, segments);
    // The builder keeps its transform between calls, so later parts would land in the bar's frame
    // without this. A transform set by the caller is not restored.
    b.setTransform(eng::Mat4::identity());
}

// The child sits at its parent's origin without rotation, so mesh coordinates can be read as the
// parent's own.
eng::Transform* meshChild(eng::Engine& engine, const std::string& name, eng::Transform& parent,
                          std::shared_ptr<eng::Mesh> mesh) {
    eng::Object* o = engine.createObject(name, &parent);
    o->transform().setLocalPosition({});
    o->transform().setLocalRotation(eng::Quat::identity());
    o->addComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    auto paint = eng::Material::create("lit");
    if (paint) paint->setColor(Color::white()); // vertex colours carry the paint
    o->addComponent<eng::MeshRenderer>()->materials = {paint};
    return &o->transform();
}

} // namespace

// Scene data sets these by their quoted names. The private members are left out because onCreate
// fills them.
void TrailerModel::describe(eng::Fields<TrailerModel>& f) {
    using C = TrailerModel;
    f.field("bodyColor", &C::bodyColor)
        .field("trimColor", &C::trimColor)
        .field("rimColor", &C::rimColor)
        .field("tyreColor", &C::tyreColor)
        .field("cargoColor", &C::cargoColor)
        .field("tarpColor", &C::tarpColor)
        .field("bedFront", &C::bedFront)
        .field("bedBack", &C::bedBack)
        .field("bedWidth", &C::bedWidth)
        .field("floorY", &C::floorY)
        .field("sideHeight", &C::sideHeight)
        .field("coupling", &C::coupling)
        .field("wheelWidth", &C::wheelWidth)
        .field("support", &C::support)
        .field("footDepth", &C::footDepth)
        .field("cargo", &C::cargo);
}

void TrailerModel::onCreate() {
    object().getComponentsInChildren(wheels_, true);
    // Without wheels the default of 0.33 stays and still sizes the mudguards.
    if (!wheels_.empty()) wheelRadius_ = wheels_.front()->radius;

    MeshBuilder body;
    buildBody(body);
    meshChild(engine(), "Body", transform(), body.build(object().name() + "_body"));

    // Wheels on one side share a mesh, made with the radius of the first wheel met there, so they
    // need equal radii to look right.
    std::shared_ptr<eng::Mesh> sideMesh[2];
    models_.clear();
    for (eng::WheelCollider* w : wheels_) {
        // The side is judged in the trailer's frame, whatever way it faces in the world; x = 0
        // counts as right.
        bool left = transform().inverseTransformPoint(w->transform().position()).x < 0;
        std::shared_ptr<eng::Mesh>& mesh = sideMesh[left ? 0 : 1];
        if (!mesh) {
            MeshBuilder wb;
            buildWheel(wb, w->radius, left);
            mesh = wb.build(object().name() + (left ? "_wheel_left" : "_wheel_right"));
        }
        models_.push_back(meshChild(engine(), "Model", w->transform(), mesh));
    }
    if (support) {
        MeshBuilder leg;
        buildLeg(leg);
        meshChild(engine(), "Model", support->transform(), leg.build(object().name() + "_leg"));
    }
    if (cargo) {
        MeshBuilder load;
        buildCargo(load);
        meshChild(engine(), "Model", cargo->transform(), load.build(object().name() + "_cargo"));
    }
}

void TrailerModel::onLateFrame() {
    // The lists hold plain pointers, so a wheel or model must not be destroyed while this
    // component still gets frames.
    for (size_t i = 0; i < wheels_.size() && i < models_.size(); ++i) {
        Vec3 p;
        eng::Quat q;
        wheels_[i]->getWorldPose(p, q);
        models_[i]->setPosition(p);
        models_[i]->setRotation(q);
    }
}

// Boxes take a centre and a full size. With the default sizes len is 2.6, midZ -0.1, hw 0.67 and
// railY -0.13, which puts the rails' top at -0.08, just under the floor.
void TrailerModel::buildBody(MeshBuilder& b) const {
    const float len = bedFront - bedBack, midZ = (bedFront + bedBack) * 0.5f;
    const float hw = bedWidth * 0.5f, railY = floorY - 0.13f;
    // Floor on two rails, and the axle between the wheels.
    b.setColor(shade(bodyColor, 0.75f)).box({0, floorY - 0.04f, midZ}, {bedWidth, 0.08f, len});
    b.setColor(trimColor);
    for (int side = -1; side <= 1; side += 2)
        b.box({side * 0.45f, railY, midZ}, {0.08f, 0.1f, len + 0.1f});
    // Centre of the wheels, 5 cm clear of the bed: 0.67 + 0.11 + 0.05 = 0.83 by default. It comes
    // from the bed's width, not from the colliders, so the two must agree for the mudguards to
    // cover the wheels.
    float wheelX = hw + wheelWidth * 0.5f + 0.05f;
    tube(b, {-wheelX, 0, 0}, {wheelX, 0, 0}, 0.04f);
    // Side boards, the front wall and the tailboard, with a dark top rail.
    b.setColor(bodyColor);
    for (int side = -1; side <= 1; side += 2)
        b.box({side * (hw - 0.02f), floorY + sideHeight * 0.5f, midZ}, {0.04f, sideHeight, len});
    b.box({0, floorY + sideHeight * 0.5f, bedFront - 0.02f}, {bedWidth, sideHeight, 0.04f});
    b.box({0, floorY + sideHeight * 0.5f, bedBack + 0.02f}, {bedWidth, sideHeight, 0.04f});
    b.setColor(shade(bodyColor, 0.6f));
    for (int side = -1; side <= 1; side += 2) {
        b.box({side * (hw - 0.02f), floorY + sideHeight, midZ}, {0.06f, 0.04f, len + 0.02f});
        // The ribs stand at the inner quarter points, z = -0.75, -0.1 and 0.55 by default; the end
        // walls close the rest.
        for (int k = 1; k < 4; ++k) // upright ribs
            b.box({side * (hw + 0.005f), floorY + sideHeight * 0.5f, bedBack + len * k / 4},
                  {0.02f, sideHeight, 0.05f});
    }
    b.box({0, floorY + sideHeight, bedFront - 0.02f}, {bedWidth + 0.02f, 0.04f, 0.06f});
    b.box({0, floorY + sideHeight, bedBack + 0.02f}, {bedWidth + 0.02f, 0.04f, 0.06f});
    // Mudguards over the wheels, and their stays.
    b.setColor(trimColor);
    // For a radius of 0.33 the guard is 0.86 long at height 0.40. Its flat top reaches 0.301 each
    // way and the lower flaps start at 0.261, so no gap shows between them from above.
    float guardLen = 2 * wheelRadius_ + 0.2f, guardY = wheelRadius_ + 0.07f;
    for (int side = -1; side <= 1; side += 2) {
        b.box({side * wheelX, guardY, 0}, {wheelWidth + 0.1f, 0.03f, guardLen * 0.7f});
        b.box({side * wheelX, guardY - 0.08f, guardLen * 0.42f}, {wheelWidth + 0.1f, 0.03f, 0.2f});
        b.box({side * wheelX, guardY - 0.08f, -guardLen * 0.42f}, {wheelWidth + 0.1f, 0.03f, 0.2f});
        b.box({side * (hw + 0.03f), guardY - 0.05f, 0}, {0.06f, 0.1f, 0.3f});
    }
    // The A-frame drawbar from the bed's front corners to the coupling head.
    Vec3 tip{coupling.x, coupling.y, coupling.z - 0.16f};
    for (int side = -1; side <= 1; side += 2)
        tube(b, {side * 0.45f, railY, bedFront}, tip, 0.045f, 6);
    // The head reaches from 0.22 behind the coupling point to 0.02 ahead of it and so hides the
    // joint of the two bars, 0.16 behind.
    b.box({0, coupling.y, coupling.z - 0.1f}, {0.12f, 0.1f, 0.24f});
    b.setColor(shade(trimColor, 1.8f)).sphere(coupling, 0.07f, 10, 6);
    // The support leg's sleeve, where the leg crosses the drawbar.
    if (support) {
        // The local position is used as a place in the trailer's frame, so the leg must be a
        // direct child of the trailer. Only x and z count: the sleeve stays put while the leg
        // moves up and down.
        Vec3 at = support->transform().localPosition();
        // Share of the way from bed to coupling, whose z must differ. A leg at z = 1.75 gives 0.55
        // / 1.1 = 0.5 and a bar height of 0; the clamp keeps a leg beyond either end at that end's
        // height.
        float t = (at.z - bedFront) / (coupling.z - bedFront);
        float barY = railY + (coupling.y - railY) * std::clamp(t, 0.0f, 1.0f);
        b.setColor(trimColor).cylinder({at.x, barY + 0.05f, at.z}, 0.055f, 0.3f, 10);
    }
    // Tail lamps and side reflectors.
    for (int side = -1; side <= 1; side += 2) {
        b.setColor(kTailLamp).box({side * (hw - 0.14f), floorY - 0.02f, bedBack - 0.02f},
                                  {0.16f, 0.08f, 0.03f});
        b.setColor(kReflector)
            .box({side * (hw + 0.005f), floorY + 0.08f, bedFront - 0.15f}, {0.015f, 0.06f, 0.1f});
    }
}

void TrailerModel::buildWheel(MeshBuilder& b, float radius, bool leftSide) const {
    float out = leftSide ? -1.0f : 1.0f;
    // Cylinders stand along y and the axle runs along x, so rim and hub need this turn; the tyre
    // is built without it.
    eng::Quat alongX = eng::Quat::fromToRotation(Vec3::up(), Vec3::right());
    b.setColor(tyreColor).wheel({}, radius, wheelWidth, 24, 12, 0.025f);
    b.setTransform(eng::Mat4::trs({}, alongX, Vec3::one()));
    // Rim and hub are wider than the tyre, by 7 and 20 mm a side, so that their faces show.
    b.setColor(rimColor).cylinder({}, radius * 0.58f, wheelWidth + 0.014f, 16);
    b.setColor(shade(rimColor, 0.55f)).cylinder({}, radius * 0.2f, wheelWidth + 0.04f, 10);
    b.setTransform(eng::Mat4::identity());
    // Four studs a quarter turn apart, between the hub (0.2 of the radius) and the rim's edge
    // (0.58). They are on the outer face only, which is why left and right need separate meshes.
    for (int i = 0; i < 4; ++i) {
        float a = 2 * eng::kPi * static_cast<float>(i) / 4;
        b.setColor(shade(rimColor, 0.4f))
            .box({out * (wheelWidth * 0.5f + 0.01f), std::sin(a) * radius * 0.34f,
                  std::cos(a) * radius * 0.34f},
                 {0.025f, 0.04f, 0.04f});
    }
}

void TrailerModel::buildLeg(MeshBuilder& b) const {
    b.setColor(shade(trimColor, 1.6f));
    // The bar ends where the foot plate's top is: for a depth of 0.5 the plate fills -0.5 to
    // -0.46, its underside exactly at -footDepth.
    tube(b, {0, 0.3f, 0}, {0, -footDepth + 0.04f, 0}, 0.035f);
    b.setColor(trimColor).box({0, -footDepth + 0.02f, 0}, {0.2f, 0.04f, 0.2f});
    // The crank on top.
    b.box({0, 0.32f, 0}, {0.08f, 0.04f, 0.08f});
    b.box({0.1f, 0.32f, 0}, {0.2f, 0.02f, 0.02f});
}

// Sizes are fixed and do not follow the bed's fields. The load stands on y = 0, so the cargo
// object's origin belongs on the floor; the third crate starts at 0.72 - 0.22 = 0.5, on top of the
// other two.
void TrailerModel::buildCargo(MeshBuilder& b) const {
    // Three crates at the front, sacks under a tarpaulin behind them, lashed down.
    struct Crate {
        Vec3 at, size;
    } crates[] = {{{-0.31f, 0.25f, 0.62f}, {0.58f, 0.5f, 0.6f}},
                  {{0.31f, 0.25f, 0.62f}, {0.58f, 0.5f, 0.6f}},
                  {{-0.04f, 0.72f, 0.6f}, {0.54f, 0.44f, 0.54f}}};
    for (const Crate& c : crates) {
        b.setColor(cargoColor).box(c.at, c.size);
        b.setColor(shade(cargoColor, 0.7f));
        for (int side = -1; side <= 1; side += 2) {
            // The bands stand 5 mm proud of the crate, or they would lie in its faces.
            b.box({c.at.x, c.at.y + side * c.size.y * 0.35f, c.at.z},
                  {c.size.x + 0.01f, 0.05f, c.size.z + 0.01f});
        }
    }
    b.setColor(tarpColor).roundedBox({0, 0.3f, -0.55f}, {1.2f, 0.6f, 1.05f}, 0.16f, 2);
    b.setColor(shade(tarpColor, 0.6f));
    for (int k = -1; k <= 1; ++k)
        b.box({0, 0.3f, -0.55f + k * 0.35f}, {1.24f, 0.64f, 0.03f});
}

} // namespace offroad
