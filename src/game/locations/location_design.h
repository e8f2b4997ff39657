#pragma once

#include "platform/math/color.h"
#include "platform/math/vec3.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace offroad {

using eng::Vec3;

// The look a location is painted in.
enum class Biome {
    Meadow,
    Forest,
    Swamp,
    Desert,
    SnowyMountains,
    Night,
    Canyon,
    Autumn,
    Highland,
    FrozenLake
};
// The biomes' names in order (biome_look.cpp): a biome field in scene data is a
// name or its number.
std::span<const char* const> enumNames(Biome);

// Ground materials of the terrain cells; the physics surfaces and the terrain
// colours are indexed by these. Ice is the frozen lake's surface.
enum GroundMaterial : uint8_t {
    kGrass = 0,
    kMud = 1,
    kSnow = 2,
    kRock = 3,
    kSand = 4,
    kTrack = 5,
    kIce = 6,
    kMaterialCount = 7
};
// The materials' names in data ("grass", "mud", "snow", "rock", "sand", "track", "ice").
std::span<const char* const> enumNames(GroundMaterial);

// A designer's description of one location: everything else is generated from it.
struct LocationDesign {
    int seed = 1;
    Biome biome = Biome::Meadow;
    int resolution = 257;    // height samples per side
    float size = 480;        // metres per side
    float hillHeight = 30;   // metres of the largest hills
    float roughness = 0.5f;  // 0 smooth rolling, 1 rugged
    float ridges = 0;        // 0 rounded hills, 1 sharp mountain ridges
    float routeLength = 600; // metres of track from start to finish (roughly)
    float maxGrade = 14;     // steepest slope of the track, degrees
    float trackWidth = 7;    // metres
    float winding = 0.5f;    // 0 straight, 1 twisty
    int mudZones = 2;
    int snowZones = 0;
    int trees = 300;
    int rocks = 60;
    int sideTracks = 0; // extra tracks branching off the route (free ride)
};

struct Zone {
    std::string tag; // "mud", "snow", "Start" or "Finish"
    Vec3 center;     // world metres
    Vec3 size;       // box extents (full size)
    float yaw = 0;   // degrees
};

struct Prop {
    enum class Kind { Pine, Broadleaf, DeadTree, Cactus, Rock, Flag, Post, Bush } kind;
    Vec3 position;
    float yaw = 0;
    float scale = 1;
    int side = 0; // flags and posts: -1 left of the track, +1 right
};

// What the generator makes of a design.
struct GeneratedLocation {
    int resolution = 0;
    float cellSize = 0;             // metres between samples
    Vec3 origin;                    // world position of sample (0, 0)
    std::vector<float> heights;     // resolution × resolution, row by row along z
    std::vector<uint8_t> materials; // a GroundMaterial per sample
    std::vector<Vec3> route;        // track centre line, a point every 2 m, start to finish
    float routeLength = 0;          // metres
    std::vector<std::vector<Vec3>> sideTracks; // centre lines of the extra tracks, 2 m apart
    std::vector<float> trackDistance; // per sample: metres to the nearest track centre line
    std::vector<Zone> zones;
    std::vector<Prop> props;
    Vec3 spawnPosition;
    float spawnYaw = 0; // degrees

    float heightAt(float x, float z) const; // on the ground's triangles, world metres
    Vec3 normalAt(float x, float z) const;
    uint8_t materialAt(float x, float z) const;
};

GeneratedLocation generateLocation(const LocationDesign& design);

} // namespace offroad
