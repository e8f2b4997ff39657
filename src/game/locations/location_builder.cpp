#include "game/locations/location_builder.h"

#include "decals/runtime_decal_combiner.h"
#include "game/locations/ambient_particles.h"
#include "game/locations/biome_look.h"
#include "game/locations/headlamps.h"
#include "game/locations/location_decals.h"
#include "game/locations/prop_meshes.h"
#include "game/locations/terrain_material.h"
#include "game/locations/terrain_mesh.h"
#include "platform/audio/audio_clip_value.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "vehicles/crash_sounds.h"
#include "vehicles/map_bounds.h"

#include <chrono>
#include <cmath>
#include <map>

namespace offroad {

using namespace eng;

namespace {

// A LocationDesign member as a member of the builder (for the field table).
template <class M>
M LocationBuilder::*designField(M LocationDesign::*m) {
    // A pointer to a member of LocationDesign keeps the base class in its type, and template
    // deduction does not convert it to the derived class, so the cast spells that out.
    return static_cast<M LocationBuilder::*>(m);
}

constexpr float kPropBatch = 128;           // metres: props are drawn in squares this size
constexpr float kPropMidDistance = 60;      // metres to a square's bounds: fewer segments from here
constexpr float kPropFarDistance = 180;     // and fewer still from here
constexpr float kPropDistantDistance = 320; // and from here a few triangles a prop,
constexpr float kPropBlock = 4.0f;          // drawn for blocks of squares this many a side
constexpr float kShellMargin = 0.1f;        // metres a crash shell stands off its obstacle
// Layer of the props' and the ground marks' meshes: the jeeps' reflections leave them
// out (terrain and sky are what a paint's reflection shows at a glance, at a fraction
// of the cost).
constexpr int kPropLayer = 10;

// Adds a MeshFilter and a MeshRenderer; callers that set lods fetch this renderer afterwards, so
// they must call addMesh first.
void addMesh(Object& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
             bool castShadows) {
    o.addComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = o.addComponent<MeshRenderer>();
    r->materials = {std::move(material)};
    r->castShadows = castShadows;
}

// Far away one stand-in draws what several pieces draw up close: once `bounds` (the
// pieces' together, in their shared frame) are `distance` metres off (times the LOD
// bias), the pieces draw nothing and the stand-in its mesh. Both measure that to the
// same bounds, so exactly one of them draws; the pieces' own levels, added before,
// keep measuring to their own.
void handOverFar(MeshRenderer& standIn, const std::vector<MeshRenderer*>& pieces,
                 const Bounds& bounds, float distance) {
    auto nothing = std::make_shared<Mesh>("handed over");
    for (MeshRenderer* piece : pieces) {
        piece->lods.push_back({nothing, distance, true});
        piece->lodBounds = bounds;
    }
    standIn.lods = {{nothing, 0, true}, {standIn.meshFilter()->mesh, distance, true}};
    standIn.lodBounds = bounds;
}

// One level of detail of a square's props.
std::shared_ptr<Mesh> propsMesh(const std::vector<std::pair<const Prop*, uint32_t>>& square,
                                const BiomeLook& look, int detail, const char* name) {
    MeshBuilder b;
    for (auto [prop, v] : square)
        addPropMesh(b, *prop, look, v, detail);
    auto mesh = b.build(name);
    // The material has no texture: nothing reads the coordinates, which would be
    // 8 of the 28 bytes of every vertex the driver keeps.
    mesh->setUv({});
    mesh->setUploadOnly(true);
    return mesh;
}

} // namespace

// Ranges keep a location's memory and build time bounded (a resolution of 1025 is 4 MB of
// heights; 5000 rocks build in well under a second).
void LocationBuilder::describe(Fields<LocationBuilder>& f) {
    f.field("seed", designField(&LocationDesign::seed))
        .field("biome", designField(&LocationDesign::biome))
        .field("resolution", designField(&LocationDesign::resolution))
        .range(33, 1025)
        .field("size", designField(&LocationDesign::size))
        .range(100, 4000)
        .field("hillHeight", designField(&LocationDesign::hillHeight))
        .range(0, 300)
        .field("roughness", designField(&LocationDesign::roughness))
        .range(0, 1)
        .field("ridges", designField(&LocationDesign::ridges))
        .range(0, 1)
        .field("routeLength", designField(&LocationDesign::routeLength))
        .range(100, 5000)
        .field("maxGrade", designField(&LocationDesign::maxGrade))
        .range(1, 45)
        .field("trackWidth", designField(&LocationDesign::trackWidth))
        .range(3, 20)
        .field("winding", designField(&LocationDesign::winding))
        .range(0, 1)
        .field("mudZones", designField(&LocationDesign::mudZones))
        .range(0, 32)
        .field("snowZones", designField(&LocationDesign::snowZones))
        .range(0, 32)
        .field("trees", designField(&LocationDesign::trees))
        .range(0, 10000)
        .field("rocks", designField(&LocationDesign::rocks))
        .range(0, 5000)
        .field("sideTracks", designField(&LocationDesign::sideTracks))
        .range(0, 32)
        .field("spawnPoint", &LocationBuilder::spawnPoint)
        .field("headlamps", &LocationBuilder::headlamps)
        .field("crashClips", &LocationBuilder::crashClips)
        .field("rivals", &LocationBuilder::rivals)
        .range(0, 16)
        .field("decals", &LocationBuilder::decals)
        .field("combineDecals", &LocationBuilder::combineDecals);
    f.operation("ShowPictureView", &LocationBuilder::ShowPictureView)
        .operation("SavePicture", &LocationBuilder::SavePicture);
}

void LocationBuilder::onCreate() {
    auto t0 = std::chrono::steady_clock::now();
    location_ = generateLocation(design());
    const BiomeLook& look = biomeLook(engine(), biome);
    // Everything below is created first and started together, with its data in place.
    engine().beginDeferredCreation();
    buildTerrain(look);
    buildZones();
    buildProps(look);
    buildDecals();
    placeSpawn();
    setBounds();
    addParticles(look);
    placeRivals();
    engine().endDeferredCreation();
    buildMs_ =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Log::info("location: " + std::string(biomeName(biome)) + ", " +
              std::to_string(static_cast<int>(location_.routeLength)) + " m of track, built in " +
              std::to_string(static_cast<int>(buildMs_)) + " ms (decals " +
              std::to_string(static_cast<int>(decalMs_)) + " ms)");
}

// The race controller made the jeep during its creation step; now it is there.
void LocationBuilder::onStart() {
    if (!headlamps) return;
    // A jeep that already has Headlamps keeps them with their own settings. Without a jeep nothing
    // is added.
    auto* jeep = engine().findComponent<VehicleController>();
    if (jeep && !jeep->object().getComponent<Headlamps>()) jeep->object().addComponent<Headlamps>();
}

// The map a jeep may drive on: the terrain's square, the ground under it, the tracks to be
// put back on.
void LocationBuilder::setBounds() {
    const GeneratedLocation& g = location_;
    const Vec3 at = transform().position();
    // n samples in a row have n - 1 cells between them: 513 samples at 1 m make a side of 512 m,
    // not 513.
    const float side = g.cellSize * static_cast<float>(g.resolution - 1);
    auto* bounds = object().addComponent<MapBounds>();
    bounds->center = at + g.origin + Vec3{side * 0.5f, 0, side * 0.5f};
    bounds->size = {side, 4000, side}; // no ceiling worth the name: jumps are fine
    // The function works in world coordinates but location_ does not, so the builder's position is
    // taken off before the lookup and its height added after. With the builder at x 100 and height
    // 5, a query at x 130 reads x 30 and adds 5. It captures this and reads location_ on each
    // call, so the builder must live as long as the function is used.
    bounds->groundHeight = [this](float x, float z) {
        const Vec3 p = transform().position();
        return p.y + location_.heightAt(x - p.x, z - p.z);
    };
    for (const Vec3& p : g.route)
        bounds->track.push_back(at + p);
}

// Without a parent the object goes directly under the builder, which is where buildDecals searches
// for the terrain.
Object* LocationBuilder::child(const std::string& name, Transform* parent) {
    Object* o = engine().createObject(name, parent ? parent : &transform());
    return o;
}

void LocationBuilder::buildTerrain(const BiomeLook& look) {
    const GeneratedLocation& g = location_;
    Object* terrain = child("Terrain");
    terrain->transform().setLocalPosition(g.origin);
    auto* collider = terrain->addComponent<TerrainCollider>();
    HeightGrid grid;
    grid.width = grid.depth = g.resolution;
    grid.cellSize = g.cellSize;
    grid.heights = g.heights;
    // A cell takes its lower-left sample's material, except that the special grounds
    // (mud, snow zones and ice) win when any corner has them.
    const int n = g.resolution;
    grid.material.resize(static_cast<size_t>(n - 1) * (n - 1));
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            uint8_t m = g.materials[z * n + x];
            for (int k : {z * n + x + 1, (z + 1) * n + x, (z + 1) * n + x + 1}) {
                uint8_t c = g.materials[k];
                if (c == kMud || c == kIce || (c == kSnow && m != kMud)) m = c;
            }
            grid.material[z * (n - 1) + x] = m;
        }
    collider->setGrid(std::move(grid));
    collider->materialSurfaces.assign(look.surfaces.begin(), look.surfaces.end());

    const GrainLayout grains = grainLayoutOf(g, look);
    std::shared_ptr<Material> material = makeTerrainMaterial(grains);
    // Most chunks of a location that uses all five slots have no fifth: they skip
    // its lookup.
    std::shared_ptr<Material> fourGrains =
        grains.fifth >= 0 ? withoutFifthGrain(*material) : material;
    // A chunk's full mesh and its finest coarser one are drawn only within a few dozen
    // metres: they are made when the camera comes near.
    TerrainMeshes ground =
        buildTerrainMeshes(g, look, static_cast<uint32_t>(seed), grains, 32, 4, true);
    std::vector<std::vector<MeshRenderer*>> groupChunks(ground.farGroups.size());
    int k = 0;
    for (auto& meshes : ground.chunks) {
        Object* chunk = child("TerrainChunk" + std::to_string(k++), &terrain->transform());
        // Drawn only: the collider has its own grid.
        for (auto& lod : meshes.lods)
            if (lod.mesh) lod.mesh->setUploadOnly(true);
        addMesh(*chunk, nullptr, meshes.usesFifthGrain ? material : fourGrains, false);
        chunk->getComponent<MeshFilter>()->makeOnDemand(std::move(meshes.makeFull),
                                                        meshes.fullBounds);
        auto* r = chunk->getComponent<MeshRenderer>();
        r->lods = std::move(meshes.lods);
        if (meshes.farGroup >= 0) groupChunks[static_cast<size_t>(meshes.farGroup)].push_back(r);
    }
    // Beside the chunks, in the same frame: the far groups that stand in for them.
    Object* far = child("TerrainFar");
    far->transform().setLocalPosition(g.origin);
    for (size_t i = 0; i < ground.farGroups.size(); ++i) {
        const TerrainFarGroup& group = ground.farGroups[i];
        Object* o = child("TerrainFarGroup" + std::to_string(i), &far->transform());
        group.mesh->setUploadOnly(true);
        addMesh(*o, group.mesh, group.usesFifthGrain ? material : fourGrains, false);
        handOverFar(*o->getComponent<MeshRenderer>(), groupChunks[i], group.bounds,
                    ground.farDistance);
    }
}

void LocationBuilder::buildZones() {
    // Mud and snow zones are counted separately, each from 1. A tag other than Start, Finish or
    // mud gets a snow name.
    int muds = 0, snows = 0;
    for (const Zone& z : location_.zones) {
        std::string name;
        if (z.tag == "Start")
            name = "RaceStart";
        else if (z.tag == "Finish")
            name = "RaceFinish";
        else if (z.tag == "mud")
            name = "MudZone" + std::to_string(++muds);
        else
            name = "SnowZone" + std::to_string(++snows);
        Object* o = child(name);
        o->setTag(z.tag);
        o->transform().setLocalPosition(z.center);
        o->transform().setLocalEulerAngles({0, z.yaw, 0});
        auto* box = o->addComponent<BoxCollider>();
        // A trigger reports what enters it but does not stop it, so jeeps drive through the zone.
        box->isTrigger = true;
        box->size = z.size;
        if (z.tag != "Start" && z.tag != "Finish") continue;
        // The arch stands on the ground across the track, its posts solid.
        const float span = trackWidth + 3.0f;
        Object* arch = child(z.tag == "Start" ? "StartArch" : "FinishArch", &o->transform());
        // The arch's foot goes half a metre above the bottom of the zone's box: in a box 6 m high
        // that is 2.5 m below its centre.
        arch->transform().setLocalPosition({0, -(z.size.y * 0.5f - 0.5f), 0});
        auto material = Material::create("lit");
        addMesh(*arch, archMesh(span, z.tag == "Finish"), material, true);
        for (float s : {-1.0f, 1.0f}) {
            auto* post = arch->addComponent<BoxCollider>();
            // Half of the post's 5 m height, so the post begins at the arch's foot.
            post->center = {s * span * 0.5f, 2.5f, 0};
            post->size = {0.4f, 5.0f, 0.4f};
            // Comes after the post's centre and size are set, because the shell takes its own from
            // them.
            addCrashShell(*arch, *post);
        }
    }
}

void LocationBuilder::buildProps(const BiomeLook& look) {
    Object* props = child("Props");
    Object* obstacles = child("Obstacles", &props->transform());
    // The props of each square, with their variety numbers.
    std::map<std::pair<int, int>, std::vector<std::pair<const Prop*, uint32_t>>> batches;
    uint32_t variety = static_cast<uint32_t>(seed) * 977u;
    for (const Prop& p : location_.props) {
        ++variety;
        auto key = std::make_pair(static_cast<int>(std::floor(p.position.x / kPropBatch)),
                                  static_cast<int>(std::floor(p.position.z / kPropBatch)));
        batches[key].push_back({&p, variety});
        PropCollider c = propCollider(p);
        if (c.shape == PropCollider::Shape::None) continue;
        Object* o = child(p.kind == Prop::Kind::Rock ? "Rock" : "Trunk", &obstacles->transform());
        o->transform().setLocalPosition(p.position);
        if (c.shape == PropCollider::Shape::Capsule) {
            auto* cap = o->addComponent<CapsuleCollider>();
            cap->center = c.center;
            cap->radius = c.radius;
            cap->height = c.height;
            addCrashShell(*o, *cap);
        } else {
            auto* sphere = o->addComponent<SphereCollider>();
            sphere->center = c.center;
            sphere->radius = c.radius;
            addCrashShell(*o, *sphere);
        }
    }
    auto material = Material::create("lit");
    int k = 0;
    // One square and one level of detail at a time: a builder holds several times
    // the mesh it makes, so building them all at once would double the peak memory.
    auto build = [&](const std::vector<std::pair<const Prop*, uint32_t>>& square, int detail,
                     const char* name) { return propsMesh(square, look, detail, name); };
    // The full, mid and far levels are drawn only near their square: they are made when
    // the camera comes near, from a copy of the square's props (the location may go first).
    auto sharedLook = std::make_shared<const BiomeLook>(look);
    auto onDemand = [&](const std::vector<std::pair<const Prop*, uint32_t>>& square) {
        std::vector<std::pair<Prop, uint32_t>> copy;
        for (auto [prop, v] : square)
            copy.push_back({*prop, v});
        auto props =
            std::make_shared<const std::vector<std::pair<Prop, uint32_t>>>(std::move(copy));
        return [props, sharedLook](int detail, const char* name) -> MeshMaker {
            return [props, sharedLook, detail, name] {
                std::vector<std::pair<const Prop*, uint32_t>> square;
                for (const auto& [prop, v] : *props)
                    square.push_back({&prop, v});
                return propsMesh(square, *sharedLook, detail, name);
            };
        };
    };
    // Once a whole block of squares is at the distant outlines, it draws as one mesh:
    // one call instead of up to sixteen.
    struct FarBlock {
        std::vector<std::pair<const Prop*, uint32_t>> props;
        std::vector<MeshRenderer*> squares;
        Bounds bounds;
    };
    std::map<std::pair<int, int>, FarBlock> blocks;
    for (auto& [key, square] : batches) {
        Object* o = child("PropBatch" + std::to_string(k++), &props->transform());
        o->setLayer(kPropLayer);
        auto levelOf = onDemand(square);
        // Built once here for its bounds alone, which culling and the levels measure to.
        const Bounds bounds = build(square, 0, "props")->bounds();
        addMesh(*o, nullptr, material, true);
        o->getComponent<MeshFilter>()->makeOnDemand(levelOf(0, "props"), bounds);
        auto* r = o->getComponent<MeshRenderer>();
        r->fogHides = true;
        r->lods = {{nullptr, kPropMidDistance, false, levelOf(1, "props_mid")},
                   {nullptr, kPropFarDistance, false, levelOf(2, "props_far")},
                   {build(square, kDistantDetail, "props_distant"), kPropDistantDistance}};
        FarBlock& block = blocks[{static_cast<int>(std::floor(key.first / kPropBlock)),
                                  static_cast<int>(std::floor(key.second / kPropBlock))}];
        if (block.squares.empty()) block.bounds = bounds;
        block.bounds.encapsulate(bounds);
        block.squares.push_back(r);
        block.props.insert(block.props.end(), square.begin(), square.end());
    }
    Object* far = child("PropsFar", &props->transform());
    k = 0;
    for (auto& [key, block] : blocks) {
        Object* o = child("PropBlock" + std::to_string(k++), &far->transform());
        o->setLayer(kPropLayer);
        addMesh(*o, build(block.props, kDistantDetail, "props_distant"), material, true);
        o->getComponent<MeshRenderer>()->fogHides = true;
        handOverFar(*o->getComponent<MeshRenderer>(), block.squares, block.bounds,
                    kPropDistantDistance);
    }
}

// Surrounds a solid shape with a slightly larger trigger of the same kind, which a jeep enters
// just before it hits the solid. The solid's centre becomes the shell's position, so the shell's
// own collider needs no centre.
void LocationBuilder::addCrashShell(Object& obstacle, const Collider& solid) {
    // Without clips there is nothing to play, so the obstacle gets no extra object.
    if (crashClips.empty()) return;
    // Centred on the solid shape, so the crash sounds where it stands.
    Object* shell = child("CrashShell", &obstacle.transform());
    if (auto* box = dynamic_cast<const BoxCollider*>(&solid)) {
        shell->transform().setLocalPosition(box->center);
        auto* b = shell->addComponent<BoxCollider>();
        // A size spans both sides, so the margin counts twice: a post 0.4 m wide gets a shell of
        // 0.6 m. A radius takes it once.
        b->size = box->size + Vec3::one() * (2 * kShellMargin);
        b->isTrigger = true;
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&solid)) {
        shell->transform().setLocalPosition(cap->center);
        auto* c = shell->addComponent<CapsuleCollider>();
        c->radius = cap->radius + kShellMargin;
        c->height = cap->height + 2 * kShellMargin;
        c->isTrigger = true;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&solid)) {
        shell->transform().setLocalPosition(sphere->center);
        auto* c = shell->addComponent<SphereCollider>();
        c->radius = sphere->radius + kShellMargin;
        c->isTrigger = true;
    }
    shell->addComponent<crashSounds>()->sounds = crashClips;
}

void LocationBuilder::buildDecals() {
    if (!decals) return;
    auto t0 = std::chrono::steady_clock::now();
    Object* terrain = nullptr;
    for (Transform* c : transform().children())
        if (c->object().name() == "Terrain") terrain = &c->object();
    if (!terrain) return;
    Object* root = child("Decals");
    std::vector<Decal*> projected = projectLocationDecals(*root, *terrain, location_, biome,
                                                          trackWidth, static_cast<uint32_t>(seed));
    if (combineDecals) combinedDecals_ = RuntimeDecalCombiner::Combine(projected);
    // Ground marks stay out of the jeeps' reflections, as the props do: a mesh along
    // the whole track in every capture, for marks a paint's reflection never shows.
    std::vector<Transform*> marks;
    for (Object* o : combinedDecals_)
        marks.push_back(&o->transform());
    while (!marks.empty()) {
        Transform* t = marks.back();
        marks.pop_back();
        t->object().setLayer(kPropLayer);
        for (Transform* c : t->children())
            marks.push_back(c);
    }
    decalMs_ =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A spawn object set in the scene is moved into place; otherwise one is created and kept in
// spawnPoint, so that readers of that field find it either way.
void LocationBuilder::placeSpawn() {
    Object* spawn = spawnPoint.get();
    if (!spawn) {
        spawn = child("PlayerSpawn");
        spawnPoint.reset(spawn);
    }
    // Set as a world position and rotation, because a spawn object from the scene need not be a
    // child of the builder.
    spawn->transform().setPosition(transform().transformPoint(location_.spawnPosition));
    spawn->transform().setRotation(transform().rotation() * Quat::euler(0, location_.spawnYaw, 0));
}

void LocationBuilder::addParticles(const BiomeLook& look) {
    Object* o = child(look.particles);
    auto* p = o->addComponent<AmbientParticles>();
    // The first match decides: the look's string settles snow, then the biome is asked. Forest,
    // swamp, meadow and highland fall through to pollen. The style has to be set before the
    // component starts, since its onStart takes the count and image from it.
    p->style = look.particles == "SnowParticles" ? AmbientParticles::Style::Snow
               : biome == Biome::Night           ? AmbientParticles::Style::Fireflies
               : biome == Biome::Autumn          ? AmbientParticles::Style::Leaves
               : biome == Biome::Desert || biome == Biome::Canyon ? AmbientParticles::Style::Dust
                                                                  : AmbientParticles::Style::Pollen;
}

void LocationBuilder::ShowPictureView() {
    Camera* cam = Camera::main(engine());
    if (!cam) {
        Log::warning("location: no main camera for the picture view");
        return;
    }
    // Another component on the camera, such as one that follows the jeep, could move it away from
    // the view set below. What is switched off here stays off; this method does not restore it.
    for (auto& c : cam->object().components())
        if (c.get() != cam && c->enabled() && !dynamic_cast<Camera*>(c.get())) c->setEnabled(false);
    // The picture shows the place alone: no HUD, no jeep.
    if (Object* hud = engine().find("HUD")) hud->setActive(false);
    if (auto* jeep = engine().findComponent<VehicleController>()) jeep->object().setActive(false);
    const auto& route = location_.route;
    // A shorter route leaves the camera where it was. The test also guarantees that route[0]
    // exists.
    if (route.size() < 40) return;
    // From behind and high above the start, looking down the first stretch of track.
    Vec3 start = route[0], ahead = route[std::min<size_t>(route.size() - 1, 70)];
    Vec3 back = (start - ahead).normalized();
    Vec3 eye = start + back * 30.0f;
    // The higher of the ground below the camera and the start counts, so a hill behind the start
    // cannot swallow the camera. With the start at 10 m and the ground behind it at 18 m, the eye
    // is at 46 m.
    eye.y = std::max(location_.heightAt(eye.x, eye.z), start.y) + 28.0f;
    cam->transform().setPosition(transform().transformPoint(eye));
    cam->transform().lookAt(transform().transformPoint(ahead));
}

void LocationBuilder::SavePicture(std::string path, int size) {
    Camera* cam = Camera::main(engine());
    if (!cam || size <= 0) {
        Log::warning("location: no main camera for the picture");
        return;
    }
    constexpr int kSuper = 4; // samples a side per picture pixel
    // Rendered at four times the size and averaged down, which smooths the edges: a picture of 256
    // needs a target of 1024 by 1024.
    auto target = std::make_shared<RenderTexture>(size * kSuper, size * kSuper);
    // The camera's own target is put back right after the one render, so its later frames go where
    // they went before.
    auto keep = cam->targetTexture;
    cam->targetTexture = target;
    cam->render();
    cam->targetTexture = keep;
    Image big;
    if (!Graphics::readPixels(engine(), *target, big) || big.empty()) {
        Log::warning("location: the renderer gave no pixels for " + path);
        return;
    }
    Image small;
    small.width = small.height = size;
    small.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) {
                // Averages one channel over a block of 4 by 4 samples: pixel x 1, y 0 reads
                // columns 4 to 7 of rows 0 to 3. The sum is at most 16 * 255 = 4080, too much for
                // a byte, hence the int; the division rounds down.
                int sum = 0;
                for (int dy = 0; dy < kSuper; ++dy)
                    for (int dx = 0; dx < kSuper; ++dx)
                        sum += big.rgba[((static_cast<size_t>(y) * kSuper + dy) * big.width +
                                         x * kSuper + dx) *
                                            4 +
                                        c];
                small.rgba[(static_cast<size_t>(y) * size + x) * 4 + c] =
                    static_cast<uint8_t>(sum / (kSuper * kSuper));
            }
    if (savePng(small, path)) Log::info("location: picture " + path);
}

} // namespace offroad
