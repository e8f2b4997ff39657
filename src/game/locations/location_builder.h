#pragma once

#include "game/locations/location_design.h"
#include "platform/core/engine.h"

#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class AudioClip;
class Collider;
} // namespace eng

namespace offroad {

struct BiomeLook;

// Builds a race location under its object from the designer's LocationDesign:
// the terrain (collision heightfield with a ground surface per cell, and render
// chunks), the race zones (trigger boxes "RaceStart" tagged Start, "RaceFinish"
// tagged Finish, mud and snow zones), trees and rocks with trunk and rock
// colliders, track flags and posts, start and finish arches, the spawn point and
// the ambient particle object ("GrassParticles" or "SnowParticles"), and the
// rivals with their waypoints (see rival_routes.h). Every solid obstacle
// (trunk, rock, arch post) wears a trigger shell a little larger than itself
// with `crashSounds`, so running into one sounds a crash where it stands and
// the zones stay silent.
//
// It builds during its creation step, so scene objects listed after it (the race
// controller) already find the spawn point in place.
class LocationBuilder : public eng::Component, public LocationDesign {
public:
    static void describe(eng::Fields<LocationBuilder>& f);

    // The object put at the spawn, facing along the track (the race controller's
    // spawn point); when unset a child "PlayerSpawn" is made.
    eng::Ref<eng::Object> spawnPoint;
    // Night: the player's jeep (the one with the vehicle controller) gets headlamps.
    bool headlamps = false;
    // The crash clips of the obstacles' shells; none: no shells.
    std::vector<std::shared_ptr<eng::AudioClip>> crashClips;
    // Computer-driven jeeps, root objects "Rival1", "Rival2", ...
    int rivals = 0;
    // Ground decals (ruts, mud, leaves, snow drifts) projected at load; when combined,
    // each atlas draws as one mesh ("Combined Decals Root [Mud]", ...).
    bool decals = true;
    bool combineDecals = true;

    void onCreate() override;
    void onStart() override;

    // ---- operations
    // Turns the main camera (its other components switched off) to a view down the
    // track from above the start, and hides the HUD and the jeep: the location's picture.
    void ShowPictureView();
    // Renders the main camera's view four times as large as `size` pixels square, and
    // writes it downsized, smooth, as a PNG (the garage's location pictures).
    void SavePicture(std::string path, int size);

    // ---- what was built
    const GeneratedLocation& location() const { return location_; }
    const LocationDesign& design() const { return *this; }
    float buildMilliseconds() const { return buildMs_; }
    float decalMilliseconds() const { return decalMs_; }
    // The combined decal objects, one per atlas (empty when not combined).
    const std::vector<eng::Object*>& combinedDecals() const { return combinedDecals_; }

private:
    void buildTerrain(const BiomeLook& look);
    void buildZones();
    void buildProps(const BiomeLook& look);
    void placeSpawn();
    void setBounds();
    void addParticles(const BiomeLook& look);
    void buildDecals();
    void addCrashShell(eng::Object& obstacle, const eng::Collider& solid);
    void placeRivals();
    float trackGrip() const;
    eng::Object* child(const std::string& name, eng::Transform* parent = nullptr);

    GeneratedLocation location_;
    float buildMs_ = 0;
    float decalMs_ = 0;
    std::vector<eng::Object*> combinedDecals_;
};

} // namespace offroad
