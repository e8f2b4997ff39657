/*
 * Scatters flat ground decals over a generated location and projects them onto the ground's
 * meshes. One Placer creates every decal object, sets it at the terrain height and collects the
 * pointers, while each kind of decal brings its own atlas and its own rule for where to go. All
 * random choices come from the Placer's single generator, so an extra draw in one block shifts
 * whatever is placed after it. Projection comes last, once the list is complete.
 */
#include "game/locations/location_decals.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/packages/decals/decal.h"
#include "platform/packages/decals/texture_atlas.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

#include <cmath>
#include <memory>
#include <string>

namespace offroad {

using namespace eng;

namespace {

constexpr int kRutSpacing = 5;    // route points (2 m apart) between two tyre ruts
constexpr float kRutLength = 12;  // metres: a little longer than the spacing, so they join
constexpr float kBoxDepth = 3.0f; // metres of ground height a decal's box takes in
constexpr int kMudPerZone = 10;
constexpr int kLeaves = 40;
constexpr int kDrifts = 30;

// The 2 by 2 grid gives four sprites, which is the count place() draws from.
std::shared_ptr<TextureAtlas> makeAtlas(const std::string& name, const std::string& image) {
    auto material = Material::create("lit/transparent");
    if (material) material->setMainTexture(Texture::load("images/" + image + ".png"));
    return TextureAtlas::grid(name, std::move(material), 2, 2);
}

// Holds the parent and the location by reference, so both must outlive it.
class Placer {
public:
    Placer(Object& parent, const GeneratedLocation& g, uint32_t seed)
        : parent_(parent), g_(g), random_(seed * 7919u + 17u) {}

    // Takes `at` in world metres and ignores its y, but sets the result as a local position, so
    // the parent has to sit unrotated and unscaled at the world origin.
    void place(const std::shared_ptr<TextureAtlas>& atlas, Vec3 at, float yaw, float width,
               float length) {
        Object* o = parent_.engine().createObject(atlas->name + "Decal", &parent_.transform());
        o->transform().setLocalPosition({at.x, g_.heightAt(at.x, at.z), at.z});
        o->transform().setLocalEulerAngles({0, yaw, 0});
        o->transform().setLocalScale({width, kBoxDepth, length});
        auto* d = o->addComponent<Decal>();
        d->sourceMode = DecalSourceMode::Atlas;
        d->atlas = atlas;
        // The upper bound is exclusive: sprites 0 to 3.
        d->sprite = random_.range(0, 4);
        decals.push_back(d);
    }

    // A point beside the track, `near`..`far` metres off its centre line.
    Vec3 besideTrack(float nearM, float farM) {
        // Starts at 1 because the direction needs the point before; the route must have at least
        // two points.
        const size_t i = static_cast<size_t>(random_.range(1, static_cast<int>(g_.route.size())));
        Vec3 dir = (g_.route[i] - g_.route[i - 1]).normalized();
        // The track's direction turned a quarter in the ground plane: heading (0, 0, 1) gives side
        // (1, 0, 0).
        Vec3 side{dir.z, 0, -dir.x};
        float s = random_.value() < 0.5f ? -1.0f : 1.0f;
        return g_.route[i] + side * (s * random_.range(nearM, farM));
    }

    Random& random() { return random_; }
    std::vector<Decal*> decals;

private:
    Object& parent_;
    const GeneratedLocation& g_;
    Random random_;
};

} // namespace

std::vector<Decal*> projectLocationDecals(Object& parent, Object& ground,
                                          const GeneratedLocation& g, Biome biome, float trackWidth,
                                          uint32_t seed) {
    Placer placer(parent, g, seed);
    const bool snowy = biome == Biome::SnowyMountains || biome == Biome::FrozenLake;

    auto ruts = makeAtlas("Ruts", "decal_ruts");
    // Points 5, 10, 15 and so on lie 10 m apart, so 12 m ruts overlap by 2 m on a straight; a
    // route of five points or fewer gets none.
    for (size_t i = kRutSpacing; i < g.route.size(); i += kRutSpacing) {
        Vec3 dir = g.route[i] - g.route[i - 1];
        // Yaw 0 faces +z, the axis a decal's length runs along; a track heading along +x gives 90
        // degrees.
        float yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
        placer.place(ruts, g.route[i], yaw, trackWidth * 0.6f, kRutLength);
    }

    bool anyMud = false;
    for (const Zone& z : g.zones)
        anyMud |= z.tag == "mud";
    if (anyMud) {
        auto mud = makeAtlas("Mud", "decal_mud");
        for (const Zone& z : g.zones) {
            if (z.tag != "mud") continue;
            for (int k = 0; k < kMudPerZone; ++k) {
                // Zone sizes are full extents, so half a size either way from the centre reaches
                // the box's faces.
                Vec3 at = z.center + Vec3{placer.random().range(-0.5f, 0.5f) * z.size.x, 0,
                                          placer.random().range(-0.5f, 0.5f) * z.size.z};
                float s = placer.random().range(2.5f, 4.5f);
                placer.place(mud, at, placer.random().range(0.0f, 360.0f), s, s);
            }
        }
    }

    if (biome == Biome::Autumn || biome == Biome::Forest) {
        auto leaves = makeAtlas("Leaves", "decal_leaves");
        for (int k = 0; k < kLeaves; ++k) {
            float s = placer.random().range(2.0f, 3.5f);
            // With a 7 m track this spans 0 to 9.5 m from the centre line, so leaves fall on the
            // track as well as beside it.
            placer.place(leaves, placer.besideTrack(0.0f, trackWidth * 0.5f + 6.0f),
                         placer.random().range(0.0f, 360.0f), s, s);
        }
    }

    bool anySnowZone = false;
    for (const Zone& z : g.zones)
        anySnowZone |= z.tag == "snow";
    if (snowy || anySnowZone) {
        auto snow = makeAtlas("Snow", "decal_snow");
        // Drifts need a snowy biome; a snow zone elsewhere loads the atlas but skips this loop.
        for (int k = 0; snowy && k < kDrifts; ++k) {
            float s = placer.random().range(3.0f, 6.0f);
            // Drifts begin at the track's edge: 3.5 to 11.5 m out for a 7 m track.
            placer.place(snow, placer.besideTrack(trackWidth * 0.5f, trackWidth * 0.5f + 8.0f),
                         placer.random().range(0.0f, 360.0f), s, s * 0.7f);
        }
        for (const Zone& z : g.zones) {
            if (z.tag != "snow") continue;
            for (int k = 0; k < 4; ++k) {
                Vec3 at = z.center + Vec3{placer.random().range(-0.5f, 0.5f) * z.size.x, 0,
                                          placer.random().range(-0.5f, 0.5f) * z.size.z};
                placer.place(snow, at, placer.random().range(0.0f, 360.0f), 4.0f, 3.0f);
            }
        }
    }

    // Receivers are gathered once for the whole list and shared by every projection, so any new
    // kind of decal must be placed above this line.
    const std::vector<DecalReceiver> receivers = gatherDecalReceivers(ground, placer.decals);
    for (Decal* d : placer.decals)
        d->Project(receivers);
    return placer.decals;
}

} // namespace offroad
