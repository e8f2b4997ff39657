#pragma once

#include "game/locations/location_design.h"

#include <array>
#include <string>

namespace offroad {

// Detail texture slots of the terrain shader.
enum TerrainSlot { kSlotGrass = 0, kSlotMud, kSlotSnow, kSlotRock, kSlotSand, kSlotCount };

// How a biome paints its ground and props. Sky, fog and the sun are scene data
// (RenderSettings and Light in each location's scene).
struct BiomeLook {
    std::array<eng::Color, kMaterialCount> ground; // tint per GroundMaterial
    std::array<int, kMaterialCount> slot;          // detail texture per GroundMaterial
    float patchContrast = 0.12f;                   // brightness swing of the ground's patches
    std::array<eng::Color, 3> foliage;             // leaf colours, picked per tree
    eng::Color needles;                            // pine needles
    eng::Color trunk;
    eng::Color stone;
    eng::Color cactus;
    bool snowOnTrees = false; // white caps on pines and rocks
    // Physics surface per GroundMaterial (names in assets/physics/surfaces.json;
    // "" is the default ground).
    std::array<std::string, kMaterialCount> surfaces;
    // The ambient particle effect: "GrassParticles" (pollen, leaves, dust, fireflies)
    // or "SnowParticles" (snowfall).
    std::string particles;
};

const BiomeLook& biomeLook(Biome biome);

// Biome names as scene data spells them ("Meadow", "FrozenLake", ...).
const char* biomeName(Biome biome);
bool biomeFromName(const std::string& name, Biome& out);

} // namespace offroad
