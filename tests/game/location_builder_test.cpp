// The location builder in a headless scene: what it creates, that the collision
// ground lies where the generator put the track, and bad scene data.
#include "game/locations/biome_look.h"
#include "game/locations/location_builder.h"
#include "game/locations/terrain_mesh.h"
#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/packages/decals/decal.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/view_builder.h"
#include "support/scene_fixture.h"
#include "vehicles/map_bounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace offroad;
using offroad::testing::SceneFixture;

namespace {

// A small location: quick to build, with every kind of zone and prop.
const char* kScene = R"({"objects": [
  {"name": "Location", "position": [30, 5, -20], "components": [{"class": "LocationBuilder", "fields": {
    "seed": 4, "biome": "Forest", "resolution": 97, "size": 240, "hillHeight": 18,
    "routeLength": 320, "maxGrade": 12, "trackWidth": 7, "mudZones": 1, "snowZones": 1,
    "trees": 40, "rocks": 12, "spawnPoint": "PlayerSpawn"}}]},
  {"name": "PlayerSpawn"}
]})";

// A renderer's mesh, or a level's, as drawn: made now when it is made on demand.
std::shared_ptr<eng::Mesh> meshOf(const eng::Object& o) {
    auto* f = o.getComponent<eng::MeshFilter>();
    return f->madeOnDemand() ? f->maker()() : f->mesh;
}
std::shared_ptr<eng::Mesh> meshOf(const eng::MeshLod& lod) {
    return lod.make ? lod.make() : lod.mesh;
}

// Builds one small location from inline scene data for each test and compares what stands in the
// scene with the data the generator returned. SetUp loads the scene, which runs the builder, so
// its results are ready when a test begins. Generated positions are relative to the Location
// object, which is placed away from the origin on purpose useful to these checks: mixing up local
// and world coordinates moves every result. Tests convert with world() or with the inverse
// transform, and those that cast rays step the engine first.
class LocationBuilderTest : public SceneFixture {
protected:
    void SetUp() override {
        loadInline(kScene);
        builder = find("Location")->getComponent<LocationBuilder>();
        ASSERT_NE(builder, nullptr);
    }
    eng::Vec3 world(eng::Vec3 local) { return find("Location")->transform().transformPoint(local); }
    LocationBuilder* builder = nullptr;
};

} // namespace

TEST_F(LocationBuilderTest, ZonesAreTaggedTriggersOnTheTrack) {
    const GeneratedLocation& g = builder->location();
    struct Case {
        const char* object;
        const char* tag;
    } cases[] = {{"Location/RaceStart", "Start"},
                 {"Location/RaceFinish", "Finish"},
                 {"Location/MudZone1", "mud"},
                 {"Location/SnowZone1", "snow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        eng::Object* o = find(c.object);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), c.tag);
        auto* box = o->getComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // The box stands on the track: its centre is within a few metres of the centre line.
        eng::Vec3 p =
            find("Location")->transform().inverseTransformPoint(o->transform().position());
        // Distance to the closest route point, measured across the ground only; height plays no
        // part.
        float nearest = 1e9f;
        for (auto& r : g.route)
            nearest = std::min(nearest, std::hypot(p.x - r.x, p.z - r.z));
        EXPECT_LT(nearest, 1.0f);
    }
    // The arches' posts are solid.
    auto* arch = find("Location/RaceFinish/FinishArch");
    ASSERT_NE(arch, nullptr);
    auto* post = arch->getComponent<eng::BoxCollider>();
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->isTrigger);
}

TEST_F(LocationBuilderTest, CollisionGroundFollowsTheGeneratedTrack) {
    const GeneratedLocation& g = builder->location();
    auto* physics = engine().service<eng::PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    step(2); // the world builds the heightfield at its next step
    // Down onto the track at points along it: the hit lies at the generated height,
    // which a grid laid the wrong way round or shifted by a cell would miss.
    for (size_t i = 5; i < g.route.size(); i += 17) {
        eng::Vec3 r = g.route[i];
        eng::RaycastHit hit;
        // Starts 30 above the track and reaches 80 down, so ground up to 50 too low is still hit
        // and then reported as a height difference.
        eng::Vec3 top = world({r.x, r.y + 30, r.z});
        ASSERT_TRUE(physics->raycast(top, eng::Vec3::down(), 80, hit)) << i;
        EXPECT_NEAR(hit.point.y, world({r.x, g.heightAt(r.x, r.z), r.z}).y, 0.05f) << i;
        // Makes sure that the ray met the ground itself and not an object standing on the track.
        EXPECT_NE(dynamic_cast<eng::TerrainCollider*>(hit.collider), nullptr);
    }
    // Mud zones are mud underfoot too.
    auto* terrain = find("Location/Terrain")->getComponent<eng::TerrainCollider>();
    // The material grid is looked up in the terrain's own coordinates, so the zone's world
    // position is converted first.
    eng::Vec3 mud = find("Location/Terrain")
                        ->transform()
                        .inverseTransformPoint(find("Location/MudZone1")->transform().position());
    int m = terrain->grid.materialAt(mud.x, mud.z);
    // Guards the lookup in the next line: a material number without a surface stops the test
    // before it reads past the end.
    ASSERT_LT(m, static_cast<int>(terrain->materialSurfaces.size()));
    EXPECT_EQ(terrain->materialSurfaces[m], "mud");
}

TEST_F(LocationBuilderTest, TreesAndRocksAreObstaclesAndTheSpawnFacesTheTrack) {
    const GeneratedLocation& g = builder->location();
    // Counts the kinds of prop that must stop a vehicle; any other kind is expected to have no
    // entry under Obstacles.
    int solid = 0;
    for (auto& p : g.props)
        if (p.kind == Prop::Kind::Rock || p.kind == Prop::Kind::Pine ||
            p.kind == Prop::Kind::Broadleaf || p.kind == Prop::Kind::DeadTree ||
            p.kind == Prop::Kind::Cactus)
            ++solid;
    // The scene asks for 40 trees and 12 rocks. Without this minimum, the equality below would
    // also hold for a location with no props at all.
    ASSERT_GT(solid, 20);
    EXPECT_EQ(static_cast<int>(find("Location/Props/Obstacles")->transform().childCount()), solid);

    // A ray at knee height runs into the first tree trunk.
    step(2);
    auto* physics = engine().service<eng::PhysicsWorld>();
    for (auto& p : g.props) {
        if (p.kind != Prop::Kind::Pine && p.kind != Prop::Kind::Broadleaf) continue;
        eng::Vec3 trunk = world(p.position + eng::Vec3{0, 0.8f, 0});
        eng::RaycastHit hit;
        // The ray starts 3 to the side of the trunk's centre and points at it. A hit closer than 3
        // therefore means its near face was struck, 0.8 above the foot.
        ASSERT_TRUE(physics->raycast(trunk + eng::Vec3{-3, 0, 0}, eng::Vec3::right(), 6, hit));
        EXPECT_LT(hit.distance, 3.0f);
        break;
    }

    eng::Transform& spawn = find("PlayerSpawn")->transform();
    EXPECT_LT(eng::distance(spawn.position(), world(g.spawnPosition)), 0.01f);
    // Direction of the track over its first ten points. A dot product above 0.9 means the spawn
    // faces within about 26 degrees of it.
    eng::Vec3 along = (world(g.route[10]) - world(g.route[0])).normalized();
    EXPECT_GT(spawn.forward().dot(along), 0.9f);
}

TEST_F(LocationBuilderTest, TerrainChunksCoverTheMapWithBlendWeights) {
    eng::Transform* terrain = find("Location/Terrain")->transform().find("TerrainChunk0");
    ASSERT_NE(terrain, nullptr);
    const GeneratedLocation& g = builder->location();
    float covered = 0;
    for (eng::Transform* t : find("Location/Terrain")->transform().children()) {
        ASSERT_NE(t->object().getComponent<eng::MeshFilter>(), nullptr);
        const auto made = meshOf(t->object());
        const eng::Mesh& m = *made;
        ASSERT_EQ(m.uv().size(), m.vertices().size());
        ASSERT_EQ(m.uv2().size(), m.vertices().size());
        for (size_t i = 0; i < m.uv().size(); ++i) {
            float sum = m.uv()[i].x + m.uv()[i].y + m.uv2()[i].x + m.uv2()[i].y;
            ASSERT_LE(sum, 1.0001f);
            ASSERT_GE(std::min({m.uv()[i].x, m.uv()[i].y, m.uv2()[i].x, m.uv2()[i].y}), 0.0f);
        }
        covered += m.bounds().size().x * m.bounds().size().z;
    }
    float side = g.cellSize * (g.resolution - 1);
    EXPECT_NEAR(covered, side * side, side * side * 0.01f);
}

TEST_F(LocationBuilderTest, FarTerrainAndPropsDrawCoarserVersionsOfTheSameGround) {
    int chunks = 0, batches = 0;
    for (eng::Transform* t : find("Location/Terrain")->transform().children()) {
        const auto made = meshOf(t->object());
        const eng::Mesh& full = *made;
        // Culling and the levels measure to the bounds it has before it is made.
        const eng::Bounds standIn = t->object().getComponent<eng::MeshFilter>()->mesh->bounds();
        EXPECT_NEAR(distance(standIn.min(), full.bounds().min()), 0, 1e-4f);
        EXPECT_NEAR(distance(standIn.max(), full.bounds().max()), 0, 1e-4f);
        auto* r = t->object().getComponent<eng::MeshRenderer>();
        ASSERT_FALSE(r->lods.empty());
        int last = full.triangleCount();
        float lastDistance = 0;
        for (const eng::MeshLod& lod : r->lods) {
            // Fewer triangles farther away, over the same square (skirts hang below);
            // at the coarsest step a far group draws it (see below).
            const auto made = meshOf(lod);
            const eng::Mesh& level = *made;
            EXPECT_LT(level.triangleCount(), last);
            if (lod.byLodBounds) { // the far group's hand-over, last, at the coarsest's distance
                EXPECT_EQ(&lod, &r->lods.back()) << t->object().name();
                EXPECT_EQ(level.triangleCount(), 0) << t->object().name();
                EXPECT_EQ(lod.distance, lastDistance) << t->object().name();
                EXPECT_TRUE(r->lodBounds.has_value()) << t->object().name();
                continue;
            }
            EXPECT_GT(lod.distance, lastDistance);
            EXPECT_NEAR(level.bounds().min().x, full.bounds().min().x, 1e-3f);
            EXPECT_NEAR(level.bounds().max().z, full.bounds().max().z, 1e-3f);
            EXPECT_NEAR(level.bounds().max().y, full.bounds().max().y, 2.0f);
            last = level.triangleCount();
            lastDistance = lod.distance;
        }
        ++chunks;
    }
    for (eng::Transform* t : find("Location/Props")->transform().children()) {
        auto* r = t->object().getComponent<eng::MeshRenderer>();
        if (!r) continue; // the obstacles' folder
        const auto made = meshOf(t->object());
        const eng::Mesh& full = *made;
        const eng::Bounds standIn = t->object().getComponent<eng::MeshFilter>()->mesh->bounds();
        EXPECT_NEAR(distance(standIn.min(), full.bounds().min()), 0, 1e-4f);
        EXPECT_NEAR(distance(standIn.max(), full.bounds().max()), 0, 1e-4f);
        ASSERT_EQ(r->lods.size(), 4u);
        EXPECT_TRUE(r->lods.back().byLodBounds); // the far block's hand-over
        int last = full.triangleCount();
        float lastDistance = 0;
        for (const eng::MeshLod& lod : r->lods) {
            if (lod.byLodBounds) continue;
            const auto level = meshOf(lod);
            EXPECT_LT(level->triangleCount(), last);
            EXPECT_GT(lod.distance, lastDistance);
            // A square of track markers alone has nothing left to draw far away.
            if (level->triangleCount() > 0) {
                EXPECT_NEAR(level->bounds().center.x, full.bounds().center.x,
                            1.0f + 0.05f * full.bounds().size().x);
            }
            last = level->triangleCount();
            lastDistance = lod.distance;
        }
        ++batches;
    }
    EXPECT_GT(chunks, 1);
    EXPECT_GT(batches, 0);
}

// Far away a square of ground chunks, and a block of prop squares, draws as one mesh:
// at every distance either the pieces in view draw themselves or their stand-in draws,
// never both and never neither.
TEST_F(LocationBuilderTest, FarGroupsStandInForTheirPiecesAtEveryDistance) {
    struct Case {
        const char* group;  // the folder of the stand-ins
        const char* pieces; // the folder of what they stand in for
        bool everyPiece;    // every piece in view draws while the stand-in does not
    } cases[] = {{"Location/TerrainFar", "Location/Terrain", true},
                 // A square of track markers alone has nothing left to draw far away.
                 {"Location/Props/PropsFar", "Location/Props", false}};
    auto* camObj = engine().createObject("Cam");
    auto* cam = camObj->addComponent<eng::Camera>();
    cam->farClipPlane = 2000;
    long frame = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        eng::Transform& far = find(c.group)->transform();
        ASSERT_FALSE(far.children().empty());
        auto* group = far.children()[0]->object().getComponent<eng::MeshRenderer>();
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(group->lodBounds.has_value());
        EXPECT_GT(group->object().getComponent<eng::MeshFilter>()->mesh->triangleCount(), 0);
        // Its pieces: those that measure the hand-over to the same bounds.
        std::vector<eng::MeshRenderer*> pieces;
        for (eng::Transform* t : find(c.pieces)->transform().children())
            if (auto* r = t->object().getComponent<eng::MeshRenderer>())
                if (r->lodBounds &&
                    eng::distance(r->lodBounds->center, group->lodBounds->center) < 1e-3f)
                    pieces.push_back(r);
        ASSERT_FALSE(pieces.empty());
        const eng::Bounds ground = group->worldBounds();
        int groupDrawn = 0, piecesDrawn = 0;
        for (float back : {0.0f, 150.0f, 300.0f, 330.0f, 345.0f, 360.0f, 420.0f, 700.0f}) {
            // Looking at the middle of the group from `back` metres beyond its edge.
            eng::Vec3 at = ground.center + eng::Vec3{0, 40, -(ground.extents.z + back)};
            camObj->transform().setPosition(at);
            camObj->transform().lookAt(ground.center);
            eng::ViewRequest rq;
            rq.camera = cam;
            rq.targetWidth = 640;
            rq.targetHeight = 360;
            rq.frame = ++frame;
            eng::ViewSetup v = eng::buildView(engine(), rq);
            auto drawn = [&](const eng::MeshRenderer* r) {
                return std::any_of(v.opaque.begin(), v.opaque.end(), [&](const eng::DrawItem& d) {
                    return d.object == &r->object();
                });
            };
            const bool groupDraws = drawn(group);
            int inView = 0, drawing = 0;
            for (eng::MeshRenderer* r : pieces) {
                if (r->lastRenderedFrame != rq.frame) continue; // outside the view
                ++inView;
                drawing += drawn(r);
            }
            SCOPED_TRACE("metres back " + std::to_string(back));
            ASSERT_GT(inView, 0);
            if (groupDraws)
                EXPECT_EQ(drawing, 0) << "the pieces and their stand-in both draw";
            else if (c.everyPiece)
                EXPECT_EQ(drawing, inView) << "pieces in view draw nothing without their group";
            else
                EXPECT_GT(drawing, 0) << "nothing draws without the stand-in";
            groupDrawn += groupDraws;
            piecesDrawn += !groupDraws;
        }
        EXPECT_GT(groupDrawn, 0);
        EXPECT_GT(piecesDrawn, 0);
    }
}

class GroundGrains : public SceneFixture {};

TEST_F(GroundGrains, ChunksLookUpTheFifthGrainOnlyWhereItLies) {
    // A meadow's track (sand), a snow zone, a mud zone, rock on the slopes and grass:
    // five detail slots in one location. Its four commonest share one texture; the
    // chunks without the fifth draw with the shader that skips its lookup.
    loadInline(R"({"objects": [
      {"name": "Location", "components": [{"class": "LocationBuilder", "fields": {
        "seed": 9, "biome": "Meadow", "resolution": 129, "size": 320, "hillHeight": 30,
        "routeLength": 360, "maxGrade": 14, "trackWidth": 7, "mudZones": 1, "snowZones": 1,
        "trees": 10, "rocks": 4}}]}]})");
    int four = 0, five = 0;
    for (eng::Transform* t : find("Location/Terrain")->transform().children()) {
        const auto made = meshOf(t->object());
        const eng::Mesh& m = *made;
        const std::string& shader =
            t->object().getComponent<eng::MeshRenderer>()->materials[0]->shader()->name();
        bool fifth =
            std::any_of(m.uv2().begin(), m.uv2().end(), [](const eng::Vec2& w) { return w.y > 0; });
        EXPECT_EQ(shader, fifth ? "offroad/terrain" : "offroad/terrain_four_grains")
            << t->object().name();
        (fifth ? five : four)++;
    }
    EXPECT_GT(five, 0);
    EXPECT_GT(four, five);
}

// A coarser chunk's skirts hang straight down from its own border: every triangle
// spans at most one of its grid steps across, and every lowered vertex lies the skirt's
// depth under a border vertex of the chunk.
TEST_F(LocationBuilderTest, TerrainSkirtsHangStraightDownFromTheBorder) {
    const GeneratedLocation& g = builder->location();
    int skirts = 0;
    for (eng::Transform* t : find("Location/Terrain")->transform().children()) {
        auto* r = t->object().getComponent<eng::MeshRenderer>();
        for (size_t li = 0; li < r->lods.size(); ++li) {
            if (r->lods[li].byLodBounds) continue; // the far group's hand-over: nothing
            const float stepMetres = kTerrainLods[li].step * g.cellSize;
            const float depth = 1.0f + stepMetres;
            const auto made = meshOf(r->lods[li]);
            const eng::Mesh& m = *made;
            const auto& v = m.vertices();
            const auto& tris = m.triangles();
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
                for (size_t k = 0; k < 3; ++k) {
                    const eng::Vec3 p = v[tris[i + k]];
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
                }
                ASSERT_LE(x1 - x0, stepMetres + 1e-3f) << m.name() << " triangle " << i / 3;
                ASSERT_LE(z1 - z0, stepMetres + 1e-3f) << m.name() << " triangle " << i / 3;
            }
            const eng::Bounds b = m.bounds();
            for (const eng::Vec3& p : v) {
                const int x = static_cast<int>(std::lround(p.x / g.cellSize));
                const int z = static_cast<int>(std::lround(p.z / g.cellSize));
                const float ground = g.heights[static_cast<size_t>(z) * g.resolution + x];
                if (std::fabs(p.y - ground) < 1e-3f) continue;
                ++skirts;
                EXPECT_NEAR(ground - p.y, depth, 1e-3f) << m.name();
                const bool border =
                    std::fabs(p.x - b.min().x) < 1e-3f || std::fabs(p.x - b.max().x) < 1e-3f ||
                    std::fabs(p.z - b.min().z) < 1e-3f || std::fabs(p.z - b.max().z) < 1e-3f;
                EXPECT_TRUE(border) << m.name() << " lowered vertex inside the chunk";
            }
        }
    }
    EXPECT_GT(skirts, 0);
}

TEST(LocationBuilderData, BiomesReadByNameOrNumberAndWriteTheirName) {
    // `biome` matters only where `ok` is true; the other cases must throw.
    struct Case {
        const char* json;
        bool ok;
        Biome biome;
    } cases[] = {{"\"FrozenLake\"", true, Biome::FrozenLake},
                 {"3", true, Biome::Desert},
                 {"\"Lava\"", false, Biome::Meadow},
                 {"12", false, Biome::Meadow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::Engine engine;
        eng::LoadContext ctx(engine, "test.json");
        // No valid case expects Meadow, so a read that left the variable untouched would be
        // noticed.
        Biome b = Biome::Meadow;
        if (c.ok) {
            readValue(eng::Json::parse(c.json), b, ctx);
            EXPECT_EQ(b, c.biome);
            // A biome is written by name even when it was read as a number: 3 comes back as
            // Desert's name.
            EXPECT_EQ(eng::toJson(b), biomeName(c.biome));
        } else {
            EXPECT_THROW(readValue(eng::Json::parse(c.json), b, ctx), eng::DataError);
        }
    }
}

// The ground decals are projected onto the terrain and baked into one mesh per atlas;
// the source decals stay, switched off.
TEST_F(LocationBuilderTest, DecalsDrawAsOneMeshPerAtlas) {
    const auto& combined = builder->combinedDecals();
    // Collected in creation order, because the comparison below checks the order as well as the
    // names.
    std::vector<std::string> names;
    for (eng::Object* o : combined) {
        names.push_back(o->name());
        auto* f = o->getComponent<eng::MeshFilter>();
        ASSERT_NE(f, nullptr);
        EXPECT_GT(f->mesh->triangleCount(), 0) << o->name();
        EXPECT_NE(o->getComponent<eng::MeshRenderer>()->sharedMaterial(), nullptr);
    }
    // A forest with mud and snow zones: ruts along the track first, then the rest.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Combined Decals Root [Ruts]", "Combined Decals Root [Mud]",
                         "Combined Decals Root [Leaves]", "Combined Decals Root [Snow]"}));
    eng::Object* decals = find("Location/Decals");
    ASSERT_NE(decals, nullptr);
    // An empty folder would let the loop below pass without looking at a single decal.
    ASSERT_FALSE(decals->transform().children().empty());
    for (eng::Transform* t : decals->transform().children())
        EXPECT_FALSE(t->object().activeSelf()) << t->object().name();
}

// The ground's full meshes are made only near the camera: at load the decals were
// projected onto those under them, and land as they would on every chunk made at once.
TEST_F(LocationBuilderTest, DecalsLandOnGroundMadeOnDemandAsOnGroundMadeAtOnce) {
    std::vector<eng::DecalReceiver> receivers;
    for (eng::Transform* t : find("Location/Terrain")->transform().children()) {
        EXPECT_FALSE(t->object().getComponent<eng::MeshFilter>()->resident())
            << t->object().name() << " kept after the decals were projected";
        receivers.push_back(
            eng::decalReceiverOf(*meshOf(t->object()), t->localToWorldMatrix(),
                                 t->object().getComponent<eng::MeshRenderer>()->worldBounds()));
    }
    std::vector<eng::Decal*> decals;
    find("Location/Decals")->getComponentsInChildren(decals, true);
    ASSERT_FALSE(decals.empty());
    int landed = 0;
    for (eng::Decal* d : decals) {
        ASSERT_NE(d->projector, nullptr);
        const int atLoad = d->projector->mesh.triangleCount();
        EXPECT_EQ(d->Project(receivers), atLoad) << d->object().name();
        landed += atLoad > 0;
    }
    EXPECT_GT(landed, 0);
}

// Has no scene of its own, unlike the fixture above, because each load here is meant to fail.
class LocationData : public SceneFixture {};

TEST_F(LocationData, ValuesOutOfTheirRangeAreDataErrorsNotHugeLoads) {
    struct Case {
        // Field of the builder to set; the rest are left out of the scene.
        const char* field;
        const char* value;
        const char* range;
    } cases[] = {
        {"resolution", "321000", "from 33 to 1025"}, {"resolution", "3.4e38", "from 33 to 1025"},
        {"mudZones", "131072", "from 0 to 32"},      {"rocks", "200000", "from 0 to 5000"},
        {"roughness", "-0.5", "from 0 to 1"},        {"size", "1e300", "from 100 to 4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // Created anew for each case, so the first line in it belongs to this load.
        eng::LogCapture log;
        loadInline(std::string(R"({"objects": [{"name": "Location", "components": [)"
                               R"({"class": "LocationBuilder", "fields": {")") +
                   c.field + "\": " + c.value + "}}]}]}");
        EXPECT_TRUE(engine().lastLoadFailed());
        ASSERT_FALSE(log.lines().empty());
        const std::string& err = log.lines().front().text;
        // The message must lead to the exact field by its path in the scene data, and also give
        // the allowed range and the rejected value.
        EXPECT_NE(err.find(std::string("/objects/0/components/0/fields/") + c.field),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(c.range), std::string::npos) << err;
        // Parsed and printed again because the message shows the number as the JSON code writes
        // it, which may differ from the text in the table, as with 1e300.
        const std::string shown = eng::Json::parse(c.value).dump();
        EXPECT_NE(err.find(shown), std::string::npos) << shown << " in " << err;
        // A rejected scene must not leave a half-built location behind.
        EXPECT_EQ(find("Location"), nullptr);
    }
}

TEST_F(LocationBuilderTest, ItsMapBoundsAreTheTerrainTheGroundAndTheTrack) {
    auto* bounds = builder->object().getComponent<MapBounds>();
    ASSERT_NE(bounds, nullptr);
    const GeneratedLocation& g = builder->location();
    ASSERT_EQ(bounds->track.size(), g.route.size());
    // A point halfway along the track, already in world coordinates, so offsets can be added to it
    // directly.
    const eng::Vec3 onTrack = bounds->track[g.route.size() / 2];
    EXPECT_FALSE(bounds->isOffMap(onTrack + eng::Vec3{0, 1, 0}));
    EXPECT_FALSE(bounds->isOffMap(onTrack + eng::Vec3{0, 60, 0})) << "a jump is on the map";
    // 29 below the track is still on the map and 31 below is off it, which puts the limit between
    // the two.
    EXPECT_FALSE(bounds->isOffMap(onTrack - eng::Vec3{0, 29, 0}));
    EXPECT_TRUE(bounds->isOffMap(onTrack - eng::Vec3{0, 31, 0})) << "fallen through the ground";
    const float side = g.cellSize * (g.resolution - 1);
    // One step outside the low corner on both axes; the next line steps past the far side on x
    // alone, halfway along z. Adding world offsets works because the scene gives the location no
    // rotation.
    EXPECT_TRUE(bounds->isOffMap(world(g.origin) - eng::Vec3{1, 0, 1}));
    EXPECT_TRUE(bounds->isOffMap(world(g.origin) + eng::Vec3{side + 1, 0, side / 2}));
    // Just inside the far corner and 40 up: height by itself does not put a vehicle off the map
    // here.
    EXPECT_FALSE(bounds->isOffMap(world(g.origin) + eng::Vec3{side - 1, 40, side - 1}));
}
