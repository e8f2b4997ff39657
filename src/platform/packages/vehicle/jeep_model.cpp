/*
 * Builds the jeep's visible body and wheels from simple shapes when the component is created.
 * onCreate reads the wheel colliders first, because the fender flares and the spare wheel depend
 * on them; then buildBody, buildCabin and buildFittings fill one mesh builder in turn, and
 * buildWheel makes a mesh for each side. A part goes into the submesh whose material should draw
 * it, and submeshMaterials returns the materials in that same order. The builder keeps its
 * submesh, colour and transform between calls, so steps put back what later ones rely on.
 */
#include "platform/packages/vehicle/jeep_model.h"

#include "platform/data/fields.h"
#include "platform/data/json.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_codecs.h"

#include <cmath>

namespace eng {

namespace {

const Color kGlass{0.3f, 0.42f, 0.5f, 0.35f};
const Color kHeadlamp{1.0f, 0.96f, 0.82f, 1};
const Color kTailLamp{0.85f, 0.08f, 0.05f, 1};
const Color kSeat{0.16f, 0.13f, 0.11f, 1};
// Submeshes of the body and wheel meshes, each drawn with its own material.
constexpr int kTrimSubmesh = 0;   // vertex colours: trim, tyres, seats, cabin
constexpr int kLampSubmesh = 1;   // lamps (illuminated)
constexpr int kGlassSubmesh = 2;  // see-through
constexpr int kPaintSubmesh = 3;  // the body colour, two-tone paint
constexpr int kChromeSubmesh = 4; // rims, bumper caps, bull bar
constexpr int kAccentSubmesh = 5; // 5, 6, 7: side stripes, floor, bonnet vents (darker paint)
constexpr int kDashSubmesh = 8;   // the dashboard's dials (illuminated)

// Scales red, green and blue and leaves alpha alone. Factors above 1 brighten, and nothing is
// clamped here: 2.2 on a trim of 0.1 gives 0.22.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A round tube from a to c.
void tube(MeshBuilder& b, Vec3 a, Vec3 c, float radius, int segments = 8) {
    Vec3 d = c - a;
    float len = d.magnitude();
    if (len < 1e-4f) return;
    // The cylinder stands on its own up axis, centred, so it is moved to the midpoint and turned
    // along d. Afterwards the transform goes back to identity, not to what it was, so a tube
    // cannot be drawn inside a transform the caller has set.
    b.setTransform(Mat4::trs((a + c) * 0.5f, Quat::fromToRotation(Vec3::up(), d), Vec3::one()));
    b.cylinder({}, radius, len, segments);
    b.setTransform(Mat4::identity());
}

// A disc facing along z (lamps, the spare wheel's hub).
void discZ(MeshBuilder& b, Vec3 center, float radius, float depth, int segments = 14) {
    b.setTransform(
        Mat4::trs(center, Quat::fromToRotation(Vec3::up(), Vec3::forward()), Vec3::one()));
    b.cylinder({}, radius, depth, segments);
    b.setTransform(Mat4::identity());
}

std::shared_ptr<Material> trimMaterial() {
    auto m = Material::create("lit");
    if (m) m->setColor(Color::white()); // vertex colours carry the colours
    return m;
}

std::shared_ptr<Material> glassMaterial() {
    auto m = Material::create("car/glass");
    if (!m) return m;
    m->setColor(Color::white()); // the vertex colour's alpha sets how clear
    m->setFloat("_Cull", 0);     // seen from inside and out
    return m;
}

std::shared_ptr<Material> glowMaterial(Color glow, float amount) {
    auto m = Material::create("lit");
    if (!m) return m;
    m->setColor(Color::white());
    m->setColor("_IllumColor", glow);
    m->setFloat("_IllumAmount", amount);
    return m;
}

std::shared_ptr<Material> colouredMaterial(const char* shader, Color c) {
    auto m = Material::create(shader);
    if (m) m->setColor(c);
    return m;
}

// Materials are matched to the mesh by position, entry i drawing submesh i. The child starts at
// the parent's origin, and callers move it from there.
Object* meshChild(Engine& engine, const std::string& name, Transform& parent,
                  std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    Object* o = engine.createObject(name, &parent);
    o->transform().setLocalPosition({});
    o->transform().setLocalRotation(Quat::identity());
    o->addComponent<MeshFilter>()->mesh = std::move(mesh);
    o->addComponent<MeshRenderer>()->materials = std::move(materials);
    return o;
}

} // namespace

// Takes a style by name or by number, so "Pickup" and 3 mean the same. The names must stay in the
// enum's numeric order, because the position found is cast straight to Top.
void readValue(const Json& j, JeepModel::Top& v, LoadContext& ctx) {
    static const char* names[] = {"HardTop", "RollCage", "SoftTop", "Pickup"};
    if (j.is_string()) {
        for (int i = 0; i < 4; ++i)
            if (j.get<std::string>() == names[i]) {
                v = static_cast<JeepModel::Top>(i);
                return;
            }
        ctx.fail("\"HardTop\", \"RollCage\", \"SoftTop\" or \"Pickup\"", j);
    }
    int i = 0;
    readValue(j, i, ctx);
    if (i < 0 || i > 3) ctx.fail("a top style from 0 to 3", j);
    v = static_cast<JeepModel::Top>(i);
}

// Writes the name, which readValue reads back; the two lists of names must stay alike.
void writeValue(const JeepModel::Top& v, Json& out) {
    static const char* names[] = {"HardTop", "RollCage", "SoftTop", "Pickup"};
    out = names[static_cast<int>(v)];
}

// Wheel places and radii are not among these fields: onCreate takes them from the wheel colliders,
// so the model follows the physics.
void JeepModel::describe(Fields<JeepModel>& f) {
    using C = JeepModel;
    f.field("bodyColor", &C::bodyColor)
        .field("cabinColor", &C::cabinColor)
        .field("trimColor", &C::trimColor)
        .field("rimColor", &C::rimColor)
        .field("tyreColor", &C::tyreColor)
        .field("length", &C::length)
        .field("modelOrigin", &C::modelOrigin)
        .field("width", &C::width)
        .field("tubWidth", &C::tubWidth)
        .field("bodyBottom", &C::bodyBottom)
        .field("fenderHeight", &C::fenderHeight)
        .field("beltHeight", &C::beltHeight)
        .field("bonnetLength", &C::bonnetLength)
        .field("cabinLength", &C::cabinLength)
        .field("cabinHeight", &C::cabinHeight)
        .field("wheelWidth", &C::wheelWidth)
        .field("treadBlocks", &C::treadBlocks)
        .range(0, 64) // each block is two tyre segments
        .field("top", &C::top)
        .field("roofRack", &C::roofRack)
        .field("spareWheel", &C::spareWheel)
        .field("bullBar", &C::bullBar)
        .field("snorkel", &C::snorkel)
        .field("lightBar", &C::lightBar)
        .field("sideSteps", &C::sideSteps)
        .field("paint", &C::paint)
        .field("accents", &C::accents)
        .field("chrome", &C::chrome)
        .field("glass", &C::glass)
        .field("lamps", &C::lamps)
        .field("dashboard", &C::dashboard)
        .field("modelLayer", &C::modelLayer);
}

void JeepModel::onCreate() {
    std::vector<WheelCollider*> wheels;
    object().getComponentsInChildren(wheels, true);
    // Filled before buildBody runs, which places fender flares at each entry.
    wheelPositions_.clear();
    for (WheelCollider* w : wheels) {
        Vec3 mount = transform().inverseTransformPoint(w->transform().transformPoint(w->center));
        // Where the wheel sits at rest: the suspension at its target point.
        float drop = w->suspensionDistance * (1.0f - w->suspensionSpring.targetPosition);
        // A suspension of 0.3 m with its target at 0.5 hangs 0.3 * (1 - 0.5) = 0.15 m below the
        // mount. modelOrigin comes off because the body mesh is built around that point.
        wheelPositions_.push_back(mount - modelOrigin - Vec3{0, drop, 0});
    }
    // The spare takes the first wheel's radius, or 0.4 m when the jeep has no wheels.
    float spareRadius = wheels.empty() ? 0.4f : wheels.front()->radius;

    MeshBuilder b;
    buildBody(b);
    if (spareWheel) {
        // Upright on the tailgate, its axle along the jeep.
        Vec3 c{0, (fenderHeight + beltHeight) * 0.5f + 0.1f, -length * 0.5f - wheelWidth * 0.5f};
        // The wheel is built along x with its lug nuts at +x, so turning right to back makes them
        // face away from the jeep. It needs a builder of its own because buildWheel resets the
        // transform, which would undo this one.
        b.setTransform(
            Mat4::trs(c, Quat::fromToRotation(Vec3::right(), Vec3::back()), Vec3::one()));
        MeshBuilder w;
        buildWheel(w, spareRadius, false);
        b.append(*w.build(), Mat4::identity(), true);
        b.setTransform(Mat4::identity());
        b.setColor(trimColor).box({0, c.y, -length * 0.5f - 0.03f}, {0.16f, 0.3f, 0.06f});
    }
    std::vector<std::shared_ptr<Material>> materials = submeshMaterials();
    // Nine, as many as submeshMaterials returns, so that submesh and material numbers agree.
    for (int i = 0; i < 9; ++i)
        b.setSubmesh(i); // every submesh exists, empty or not
    auto bodyMesh = b.build(object().name() + "_body");
    Object* body = meshChild(engine(), "Body", transform(), bodyMesh, materials);
    // Adds back the offset that was taken off the wheel positions, which lines the flares up with
    // the wheels again.
    body->transform().setLocalPosition(modelOrigin);
    body->setLayer(modelLayer);

    // One mesh per side (lug nuts face out), shared by that side's wheels.
    std::shared_ptr<Mesh> sideMesh[2];
    // The first wheel met on a side sets the radius of that side's mesh, so wheels on one side
    // must share a radius.
    for (WheelCollider* w : wheels) {
        bool left = transform().inverseTransformPoint(w->transform().position()).x < 0;
        std::shared_ptr<Mesh>& mesh = sideMesh[left ? 0 : 1];
        if (!mesh) {
            MeshBuilder wb;
            buildWheel(wb, w->radius, left);
            mesh = wb.build(object().name() + (left ? "_wheel_left" : "_wheel_right"));
        }
        // A "Model" child placed in the prefab (one that carries its own wheel
        // follower) gets the mesh where it stands; otherwise one is made.
        Object* model = nullptr;
        // A child that already has a mesh filter is left as it is and does not count. With several
        // candidates the last one wins.
        for (Transform* c : w->transform().children())
            if (c->object().name() == "Model" && !c->object().getComponent<MeshFilter>())
                model = &c->object();
        if (model) {
            model->addComponent<MeshFilter>()->mesh = mesh;
            model->addComponent<MeshRenderer>()->materials = materials;
            model->setLayer(modelLayer);
            continue;
        }
        model = meshChild(engine(), "Model", w->transform(), mesh, materials);
        model->transform().setLocalPosition(w->center);
        model->setLayer(modelLayer);
    }
}

// Uses a plain grey, leaving the hue to the submesh's material. The builder stays in that submesh,
// so callers that go on with trim must switch back.
MeshBuilder& JeepModel::paintWith(MeshBuilder& b, int submesh, float brightness) {
    return b.setSubmesh(submesh).setColor({brightness, brightness, brightness, 1});
}

// The index in the list is the submesh number. pick runs a maker only when no shared material is
// given, so own materials fill just the gaps; trim has no shared choice and is made here each
// time.
std::vector<std::shared_ptr<Material>> JeepModel::submeshMaterials() const {
    // Shared materials named by the prefab, or this jeep's own from its colours.
    auto pick = [](const std::shared_ptr<Material>& shared, auto makeOwn) {
        return shared ? shared : makeOwn();
    };
    // Dark paint for the stripes, floor and vents: a red of 0.8 becomes 0.24. shade leaves alpha
    // alone, so it is scaled separately by the same 0.3.
    Color accent = shade(bodyColor, 0.3f);
    accent.a = bodyColor.a * 0.3f;
    std::vector<std::shared_ptr<Material>> m(9);
    m[kTrimSubmesh] = trimMaterial();
    m[kLampSubmesh] = pick(lamps, [] { return glowMaterial({1.0f, 0.9f, 0.7f, 1}, 0.6f); });
    m[kGlassSubmesh] = pick(glass, glassMaterial);
    m[kPaintSubmesh] = pick(paint, [&] {
        auto p = colouredMaterial("car/paint", bodyColor);
        if (p) p->setColor("_BackColor", shade(bodyColor, 0.6f));
        return p;
    });
    m[kChromeSubmesh] = pick(chrome, [&] { return colouredMaterial("car/chrome", rimColor); });
    // accents may be shorter than three or hold empty entries; both cases get the dark colour.
    for (int i = 0; i < 3; ++i)
        m[static_cast<size_t>(kAccentSubmesh + i)] =
            pick(i < static_cast<int>(accents.size()) ? accents[static_cast<size_t>(i)] : nullptr,
                 [&] { return colouredMaterial("lit", accent); });
    m[kDashSubmesh] = pick(dashboard, [] { return glowMaterial({0.4f, 0.85f, 1.0f, 1}, 0.8f); });
    return m;
}

// The axle runs along x and the origin is the wheel's centre. leftSide changes only which end gets
// the lug nuts.
void JeepModel::buildWheel(MeshBuilder& b, float radius, bool leftSide) const {
    float out = leftSide ? -1.0f : 1.0f;
    Quat alongX = Quat::fromToRotation(Vec3::up(), Vec3::right());
    // The tyre goes into whatever submesh the builder is in, so callers pass a new builder.
    b.setColor(tyreColor).wheel({}, radius, wheelWidth, 28, treadBlocks, 0.035f);
    b.setTransform(Mat4::trs({}, alongX, Vec3::one()));
    b.setSubmesh(kChromeSubmesh);
    // The rim is 16 mm wider than the tyre and the hub 50 mm, so they stand out by 8 and 25 mm on
    // each side and are not hidden in it.
    b.setColor(Color::white()).cylinder({}, radius * 0.6f, wheelWidth + 0.016f, 18);
    b.setColor(shade(Color::white(), 0.55f)).cylinder({}, radius * 0.22f, wheelWidth + 0.05f, 10);
    // The nuts carry rimColor in their vertex colours, so they go in the trim submesh.
    b.setSubmesh(kTrimSubmesh);
    b.setTransform(Mat4::identity());
    // Five lug nuts on the outer face.
    for (int i = 0; i < 5; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 5;
        Vec3 c{out * (wheelWidth * 0.5f + 0.012f), std::sin(a) * radius * 0.36f,
               std::cos(a) * radius * 0.36f};
        b.setColor(shade(rimColor, 0.4f)).box(c, {0.03f, 0.045f, 0.045f});
    }
}

// z points forward and the origin is halfway along the body, so the nose is at hl and the tail at
// -hl. The upper box fills fenderHeight to beltHeight, so beltHeight must be the greater of the
// two.
void JeepModel::buildBody(MeshBuilder& b) const {
    const float hl = length * 0.5f, hw = width * 0.5f;
    const float midUpper = (fenderHeight + beltHeight) * 0.5f;
    const float upperH = beltHeight - fenderHeight;
    // Lower tub between the wheels, and the wide upper body over them.
    paintWith(b, kPaintSubmesh, 0.8f)
        .box({0, (bodyBottom + fenderHeight) * 0.5f, 0},
             {tubWidth, fenderHeight - bodyBottom, length - 0.2f});
    paintWith(b, kPaintSubmesh, 1.0f)
        .roundedBox({0, midUpper, 0}, {width, upperH, length}, 0.07f, 2);
    // Bonnet bulge and its vents.
    float bonnetZ = hl - bonnetLength * 0.5f;
    // The bulge is centred 0.03 above the belt and is 0.08 high, so its lowest 10 mm sink into the
    // body and no gap shows.
    paintWith(b, kPaintSubmesh, 0.92f)
        .roundedBox({0, beltHeight + 0.03f, bonnetZ + 0.05f},
                    {width * 0.45f, 0.08f, bonnetLength * 0.8f}, 0.03f, 1);
    for (int i = 0; i < 3; ++i)
        paintWith(b, kAccentSubmesh + 2, 1.0f)
            .box({(i - 1) * 0.12f, beltHeight + 0.072f, bonnetZ + 0.1f}, {0.06f, 0.01f, 0.35f});
    b.setSubmesh(kTrimSubmesh);
    // Grille with upright slots, between round headlamps.
    b.setColor(trimColor).box({0, midUpper, hl + 0.012f}, {width * 0.46f, upperH * 0.72f, 0.03f});
    // Seven slots spread evenly about the middle: with a width of 1.8 they run from -0.324 to
    // 0.324, inside the grille's half width of 0.414.
    for (int i = 0; i < 7; ++i)
        b.setColor(shade(trimColor, 2.2f))
            .box({(i - 3) * width * 0.06f, midUpper, hl + 0.03f}, {0.035f, upperH * 0.6f, 0.015f});
    for (int side = -1; side <= 1; side += 2) {
        float x = side * (hw - width * 0.14f);
        b.setColor(trimColor);
        discZ(b, {x, midUpper, hl + 0.01f}, upperH * 0.36f, 0.03f);
        b.setSubmesh(kLampSubmesh).setColor(kHeadlamp);
        discZ(b, {x, midUpper, hl + 0.03f}, upperH * 0.28f, 0.02f);
        // The amber light and the tail lamp stay in the lamp submesh; only their vertex colours
        // set them apart.
        b.setColor(Color{1.0f, 0.6f, 0.1f, 1})
            .box({side * (hw - 0.06f), midUpper - upperH * 0.2f, hl + 0.02f},
                 {0.08f, 0.06f, 0.02f});
        b.setColor(kTailLamp).box({side * (hw - 0.1f), midUpper + 0.05f, -hl - 0.015f},
                                  {0.12f, 0.16f, 0.03f});
        b.setSubmesh(0);
    }
    // Bumpers.
    float bumperY = bodyBottom + 0.14f;
    b.setColor(trimColor)
        .box({0, bumperY, hl + 0.08f}, {width + 0.06f, 0.2f, 0.18f})
        .box({0, bumperY, -hl - 0.06f}, {width + 0.02f, 0.2f, 0.14f});
    for (int side = -1; side <= 1; side += 2)
        paintWith(b, kChromeSubmesh, 1.0f)
            .box({side * width * 0.3f, bumperY + 0.02f, hl + 0.19f}, {0.06f, 0.1f, 0.05f});
    b.setSubmesh(kTrimSubmesh);
    // Fender flares over each wheel, and a rocker strip along the sides.
    for (Vec3 w : wheelPositions_) {
        // Only the wheel's side and z are used. The flares' height and distance out come from the
        // body, so they stay against it wherever the wheel hangs.
        float side = w.x < 0 ? -1.0f : 1.0f;
        b.setColor(trimColor).box({side * (hw + 0.03f), fenderHeight + 0.02f, w.z},
                                  {0.1f, 0.1f, 1.0f});
        b.setColor(trimColor).box({side * (hw + 0.01f), fenderHeight + 0.12f, w.z},
                                  {0.06f, 0.12f, 0.9f});
    }
    // Centred 2 mm outside the body and 10 mm thick, so each stripe stands 7 mm clear of the paint
    // instead of flickering in the same plane.
    paintWith(b, kAccentSubmesh, 1.0f)
        .box({hw + 0.002f, fenderHeight + 0.03f, 0}, {0.01f, 0.04f, length * 0.4f})
        .box({-hw - 0.002f, fenderHeight + 0.03f, 0}, {0.01f, 0.04f, length * 0.4f});
    // buildCabin and buildFittings start drawing without choosing a submesh and count on trim.
    b.setSubmesh(kTrimSubmesh);
    buildCabin(b);
    buildFittings(b);
}

void JeepModel::buildCabin(MeshBuilder& b) const {
    const float hl = length * 0.5f, hw = width * 0.5f;
    const float zFront = hl - bonnetLength;                          // windscreen base
    // Keeps the cabin's back at least 0.05 ahead of the tail. With a length of 4, a bonnet of 1.3
    // and a cabin of 2.9, zFront is 0.7 and the back would be -2.2, so -1.95 is used.
    const float zRear = std::max(zFront - cabinLength, -hl + 0.05f); // back of the cabin
    const float roof = beltHeight + cabinHeight;
    const float cabW = width - 0.14f;
    const float x = cabW * 0.5f - 0.03f;    // pillars' line
    const float rake = cabinHeight * 0.22f; // metres the windscreen's top leans back
    const float zScreenTop = zFront - rake;

    // The windscreen: a frame and its glass, leaning back.
    auto windscreen = [&](Color frame) {
        b.setColor(frame);
        tube(b, {-x, beltHeight, zFront}, {-x, roof - 0.03f, zScreenTop}, 0.035f, 6);
        tube(b, {x, beltHeight, zFront}, {x, roof - 0.03f, zScreenTop}, 0.035f, 6);
        tube(b, {-x, roof - 0.03f, zScreenTop}, {x, roof - 0.03f, zScreenTop}, 0.035f, 6);
        b.setSubmesh(kGlassSubmesh).setColor(kGlass);
        b.quad({-x, roof - 0.05f, zScreenTop + 0.01f}, {x, roof - 0.05f, zScreenTop + 0.01f},
               {x, beltHeight + 0.02f, zFront + 0.01f}, {-x, beltHeight + 0.02f, zFront + 0.01f});
        b.setSubmesh(0);
    };
    // A closed cabin from the windscreen back to zBack: roof, pillars and glass all round.
    auto closedCabin = [&](float zBack, Color paint, bool backGlass) {
        // zBack must lie behind the windscreen's top, since the roof's length is taken between
        // them.
        windscreen(paint);
        b.setColor(paint).roundedBox({0, roof - 0.035f, (zScreenTop + zBack) * 0.5f},
                                     {cabW, 0.07f, zScreenTop - zBack + 0.04f}, 0.03f, 1);
        // The door pillar sits 1.05 m back, or halfway in a cabin shorter than 2.1 m: one of 1.25
        // m has it at 0.625.
        float zB = zFront - std::min(1.05f, (zFront - zBack) * 0.5f); // door pillar
        for (float z : {zB, zBack + 0.05f}) {
            b.setColor(paint).box({-x, (beltHeight + roof) * 0.5f, z}, {0.07f, cabinHeight, 0.1f});
            b.setColor(paint).box({x, (beltHeight + roof) * 0.5f, z}, {0.07f, cabinHeight, 0.1f});
        }
        b.setColor(paint).box({0, (beltHeight + roof) * 0.5f, zBack + 0.03f},
                              {cabW, backGlass ? 0.12f : cabinHeight, 0.06f});
        b.setSubmesh(kGlassSubmesh).setColor(kGlass);
        for (int side = -1; side <= 1; side += 2) {
            // The glass lies within the pillars' half thickness of 0.035, so the pillars stand
            // proud of it.
            float sx = side * (x + 0.01f);
            // Front door glass follows the windscreen's lean; the rear panes are upright.
            b.quad({sx, roof - 0.06f, zScreenTop - 0.03f}, {sx, roof - 0.06f, zB},
                   {sx, beltHeight + 0.02f, zB}, {sx, beltHeight + 0.02f, zFront - 0.03f});
            b.quad({sx, roof - 0.06f, zB}, {sx, roof - 0.06f, zBack + 0.05f},
                   {sx, beltHeight + 0.02f, zBack + 0.05f}, {sx, beltHeight + 0.02f, zB});
        }
        if (backGlass)
            b.quad({-x, roof - 0.06f, zBack}, {x, roof - 0.06f, zBack},
                   {x, beltHeight + 0.12f, zBack}, {-x, beltHeight + 0.12f, zBack});
        b.setSubmesh(0);
    };
    // Dashboard, steering wheel and seats, seen through the glass and from the driver's seat.
    auto interior = [&](float zBack) {
        b.setColor(shade(trimColor, 1.3f))
            .box({0, beltHeight + 0.06f, zFront - 0.16f}, {cabW - 0.08f, 0.14f, 0.3f});
        // The steering wheel is on the left, its axis tipped about 53 degrees back from upright,
        // so that its face looks up at the driver.
        b.setTransform(Mat4::trs({-0.36f, beltHeight + 0.2f, zFront - 0.42f},
                                 Quat::fromToRotation(Vec3::up(), Vec3{0, 0.6f, -0.8f}),
                                 Vec3::one()));
        b.setColor(trimColor).cylinder({}, 0.18f, 0.035f, 14);
        b.setTransform(Mat4::identity());
        for (float z : {zFront - 0.95f, zFront - 1.75f}) {
            // A row needs 0.35 m between its centre and the cabin's back. A cabin of 2.2 m takes
            // both rows, as 1.75 is under 1.85; one of 1.5 m takes only the front. Rows run front
            // to back, so the first that fails ends the loop.
            if (z < zBack + 0.35f) break;
            for (int side = -1; side <= 1; side += 2) {
                b.setColor(kSeat).box({side * 0.36f, beltHeight - 0.02f, z}, {0.46f, 0.16f, 0.46f});
                b.setColor(kSeat).box({side * 0.36f, beltHeight + 0.26f, z - 0.22f},
                                      {0.46f, 0.56f, 0.1f});
            }
        }
        paintWith(b, kAccentSubmesh + 1, 1.0f)
            .box({0, beltHeight - 0.12f, (zFront + zBack) * 0.5f},
                 {cabW - 0.1f, 0.02f, zFront - zBack});
        // Two dials either side of the steering column and a radio panel in the
        // middle of the dashboard, lit from behind.
        paintWith(b, kDashSubmesh, 1.0f)
            .box({-0.47f, beltHeight + 0.135f, zFront - 0.305f}, {0.14f, 0.08f, 0.01f})
            .box({-0.25f, beltHeight + 0.135f, zFront - 0.305f}, {0.14f, 0.08f, 0.01f})
            .box({0.04f, beltHeight + 0.135f, zFront - 0.305f}, {0.26f, 0.09f, 0.01f});
        b.setSubmesh(kTrimSubmesh);
    };

    switch (top) {
    case Top::HardTop:
        interior(zRear);
        closedCabin(zRear, cabinColor, true);
        break;
    case Top::SoftTop: {
        // Canvas over the back, open at the front doors under a canvas roof.
        float zCanvas = zFront - 1.05f;
        // The canvas starts 1.05 m behind the windscreen's foot, so this style needs a cabin
        // longer than that for cl to be positive.
        float cl = zCanvas - zRear;
        interior(zRear);
        windscreen(shade(cabinColor, 0.7f));
        b.setColor(cabinColor)
            .roundedBox({0, beltHeight + cabinHeight * 0.5f, zRear + cl * 0.5f},
                        {cabW, cabinHeight, cl}, 0.12f, 3);
        b.setColor(cabinColor)
            .box({0, roof - 0.03f, (zCanvas + zScreenTop) * 0.5f},
                 {cabW, 0.05f, zScreenTop - zCanvas + 0.02f});
        b.setColor(shade(cabinColor, 0.6f));
        tube(b, {-x, beltHeight, zCanvas + 0.02f}, {-x, roof - 0.03f, zCanvas + 0.02f}, 0.03f, 6);
        tube(b, {x, beltHeight, zCanvas + 0.02f}, {x, roof - 0.03f, zCanvas + 0.02f}, 0.03f, 6);
        b.setSubmesh(kGlassSubmesh).setColor(kGlass);
        for (int side = -1; side <= 1; side += 2)
            b.box({side * (cabW * 0.5f + 0.004f), (beltHeight + roof) * 0.5f + 0.05f,
                   (zRear + zCanvas) * 0.5f},
                  {0.01f, cabinHeight * 0.45f, cl * 0.6f});
        b.setSubmesh(0);
        break;
    }
    case Top::RollCage: {
        // Seats in the open tub, a framed windscreen and a tube cage over it all.
        interior(zRear);
        windscreen(cabinColor);
        b.setColor(cabinColor);
        float zb = zRear + 0.12f, zf = zScreenTop - 0.02f;
        for (int side = -1; side <= 1; side += 2) {
            float sx = side * x;
            tube(b, {sx, beltHeight, zb}, {sx, roof, zb}, 0.04f);
            tube(b, {sx, roof, zb}, {sx, roof - 0.03f, zf}, 0.04f);
            tube(b, {sx, beltHeight, zb + 0.9f}, {sx, roof, zb + 0.9f}, 0.035f);
        }
        tube(b, {-x, roof, zb}, {x, roof, zb}, 0.04f);
        tube(b, {-x, roof, zb + 0.9f}, {x, roof, zb + 0.9f}, 0.035f);
        tube(b, {-x, beltHeight + 0.1f, zb}, {x, roof, zb}, 0.03f); // diagonal brace
        break;
    }
    case Top::Pickup: {
        // A short closed cab and an open bed with sides, a roll bar behind the cab.
        float cabLen = std::min(zFront - zRear, 1.25f);
        // The cab is at most 1.25 m long; buildFittings repeats this sum to find the roof's end,
        // so both must change together.
        float zCab = zFront - cabLen;
        interior(zCab);
        closedCabin(zCab, cabinColor, true);
        float bedTop = beltHeight + 0.28f;
        // Runs from 0.05 behind the cab to the tail. With hl at 2 and zCab at -0.55 the bed is 1.4
        // long and centred at -1.3, ending at -2.
        float bedLen = zCab - 0.05f + hl;
        float bedZ = zCab - 0.05f - bedLen * 0.5f;
        b.setColor(shade(trimColor, 1.4f))
            .box({0, beltHeight + 0.005f, bedZ}, {width - 0.16f, 0.02f, bedLen - 0.1f});
        for (int side = -1; side <= 1; side += 2)
            paintWith(b, kPaintSubmesh, 1.0f)
                .box({side * (hw - 0.04f), (beltHeight + bedTop) * 0.5f, bedZ},
                     {0.08f, bedTop - beltHeight, bedLen});
        paintWith(b, kPaintSubmesh, 1.0f)
            .box({0, (beltHeight + bedTop) * 0.5f, -hl + 0.04f},
                 {width, bedTop - beltHeight, 0.08f});
        b.setSubmesh(kTrimSubmesh);
        b.setColor(trimColor);
        float bx = hw - 0.1f;
        tube(b, {-bx, beltHeight, zCab - 0.15f}, {-bx, roof + 0.05f, zCab - 0.15f}, 0.045f);
        tube(b, {bx, beltHeight, zCab - 0.15f}, {bx, roof + 0.05f, zCab - 0.15f}, 0.045f);
        tube(b, {-bx, roof + 0.05f, zCab - 0.15f}, {bx, roof + 0.05f, zCab - 0.15f}, 0.045f);
        break;
    }
    }
}

void JeepModel::buildFittings(MeshBuilder& b) const {
    const float hl = length * 0.5f, hw = width * 0.5f;
    const float zFront = hl - bonnetLength;
    // The same sums as in buildCabin; if they drift apart the fittings no longer meet the roof.
    const float zRear = std::max(zFront - cabinLength, -hl + 0.05f);
    const float roof = beltHeight + cabinHeight;
    float roofRear = top == Top::Pickup ? zFront - std::min(zFront - zRear, 1.25f) : zRear;

    // Mirrors at the windscreen's foot.
    for (int side = -1; side <= 1; side += 2) {
        b.setColor(trimColor).box({side * (hw + 0.06f), beltHeight + 0.18f, zFront - 0.05f},
                                  {0.1f, 0.14f, 0.04f});
        tube(b, {side * (hw - 0.05f), beltHeight + 0.05f, zFront - 0.05f},
             {side * (hw + 0.04f), beltHeight + 0.14f, zFront - 0.05f}, 0.015f, 6);
    }
    if (sideSteps)
        for (int side = -1; side <= 1; side += 2)
            b.setColor(shade(trimColor, 1.5f))
                .box({side * (tubWidth * 0.5f + 0.1f), bodyBottom + 0.04f, zFront - 0.8f},
                     {0.22f, 0.05f, 1.2f});
    if (roofRack && top != Top::RollCage) {
        float y = roof + 0.08f;
        float z0 = roofRear + 0.15f, z1 = zFront - 0.2f;
        float x = width * 0.5f - 0.16f;
        b.setColor(trimColor);
        tube(b, {-x, y, z0}, {-x, y, z1}, 0.025f, 6);
        tube(b, {x, y, z0}, {x, y, z1}, 0.025f, 6);
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3 puts the four bars at both ends and at each third between.
            float z = z0 + (z1 - z0) * static_cast<float>(i) / 3;
            tube(b, {-x, y, z}, {x, y, z}, 0.02f, 6);
            tube(b, {-x, roof, z}, {-x, y, z}, 0.02f, 6);
            tube(b, {x, roof, z}, {x, y, z}, 0.02f, 6);
        }
        b.setColor(Color{0.25f, 0.35f, 0.16f, 1})
            .box({-0.25f, y + 0.14f, z0 + 0.35f}, {0.18f, 0.26f, 0.36f});
        b.setColor(Color{0.25f, 0.35f, 0.16f, 1})
            .box({0.0f, y + 0.14f, z0 + 0.35f}, {0.18f, 0.26f, 0.36f});
        b.setColor(Color{0.35f, 0.3f, 0.22f, 1})
            .roundedBox({0.2f, y + 0.1f, z1 - 0.45f}, {0.5f, 0.18f, 0.6f}, 0.05f, 1);
    }
    if (lightBar) {
        // The rack's rails are 0.08 above the roof, so with a rack the bar goes up to 0.22 to
        // clear them.
        float y = roof + (roofRack ? 0.22f : 0.08f);
        float z = zFront - 0.12f;
        b.setColor(trimColor).box({0, y, z}, {width * 0.7f, 0.1f, 0.1f});
        tube(b, {-width * 0.33f, roof, z}, {-width * 0.33f, y, z}, 0.02f, 6);
        tube(b, {width * 0.33f, roof, z}, {width * 0.33f, y, z}, 0.02f, 6);
        b.setSubmesh(kLampSubmesh);
        // i - 1.5 centres the four lamps: at a width of 1.8 they sit at -0.432, -0.144, 0.144 and
        // 0.432.
        for (int i = 0; i < 4; ++i)
            b.setColor(kHeadlamp).box({(i - 1.5f) * width * 0.16f, y, z + 0.052f},
                                      {0.12f, 0.07f, 0.01f});
        b.setSubmesh(0);
    }
    if (bullBar) {
        // Stands 0.24 ahead of the body, beyond the bumper, whose front is at hl + 0.17; the last
        // two tubes tie it back to the nose.
        float zb = hl + 0.24f;
        float y0 = bodyBottom + 0.16f, y1 = beltHeight + 0.05f;
        float x = width * 0.3f;
        paintWith(b, kChromeSubmesh, 1.0f);
        tube(b, {-x, y0, zb}, {-x, y1, zb}, 0.04f);
        tube(b, {x, y0, zb}, {x, y1, zb}, 0.04f);
        tube(b, {-x, y1, zb}, {x, y1, zb}, 0.04f);
        tube(b, {-x, (y0 + y1) * 0.5f, zb}, {x, (y0 + y1) * 0.5f, zb}, 0.03f);
        tube(b, {-x, y1, zb}, {-x, y1, hl}, 0.03f);
        tube(b, {x, y1, zb}, {x, y1, hl}, 0.03f);
        b.setSubmesh(kTrimSubmesh);
    }
    if (snorkel) {
        // On the right side, just outside the body. The upper tube begins where the lower one ends
        // and leans back 0.27 on its way above the roof, where the box caps it.
        float x = hw + 0.03f;
        float z = zFront + 0.05f;
        b.setColor(trimColor);
        tube(b, {x, fenderHeight + 0.1f, z + 0.15f}, {x, beltHeight + 0.05f, z + 0.15f}, 0.05f);
        tube(b, {x, beltHeight + 0.05f, z + 0.15f}, {x, roof + 0.08f, z - 0.12f}, 0.05f);
        b.box({x, roof + 0.12f, z - 0.1f}, {0.12f, 0.12f, 0.2f});
    }
}

} // namespace eng
