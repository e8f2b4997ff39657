#pragma once

#include "game/locations/location_design.h"

#include <array>
#include <span>
#include <string>

namespace eng {
class Engine;
template <class T>
class RecordFields;
} // namespace eng

namespace offroad {

// Detail texture slots of the terrain shader.
enum TerrainSlot { kSlotGrass = 0, kSlotMud, kSlotSnow, kSlotRock, kSlotSand, kSlotCount };
// The slots' names in data ("grass", "mud", "snow", "rock", "sand").
std::span<const char* const> enumNames(TerrainSlot);

// How a biome paints its ground and props, as the data file kBiomeLooksFile gives
// it. Sky, fog and the sun are scene data (RenderSettings and Light in each
// location's scene).
struct BiomeLook {
    std::array<eng::Color, kMaterialCount> ground;  // tint per GroundMaterial
    std::array<TerrainSlot, kMaterialCount> slot{}; // detail texture per GroundMaterial
    float patchContrast = 0.12f;                    // brightness swing of the ground's patches
    std::array<eng::Color, 3> foliage;              // leaf colours, picked per tree
    eng::Color needles;                             // pine needles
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

// Its fields in data: "ground", "detail" and "surfaces" keyed by ground material
// names, then the others by their own names.
void describe(eng::RecordFields<BiomeLook>& f);

constexpr size_t kBiomeCount = 10;
constexpr const char* kBiomeLooksFile = "locations/biome_looks.json";

// Every biome's look from a data file: {"Meadow": {every field}, "Forest": {what
// differs from the meadow}, ...}. Throws DataError naming the file and JSON path.
std::array<BiomeLook, kBiomeCount> readBiomeLooks(eng::Engine& engine,
                                                  const std::string& assetPath);
// A biome's look from kBiomeLooksFile, read once; a missing or bad file is logged
// and leaves every look at its defaults.
const BiomeLook& biomeLook(eng::Engine& engine, Biome biome);

// Biome names as scene data spells them ("Meadow", "FrozenLake", ...).
const char* biomeName(Biome biome);
bool biomeFromName(const std::string& name, Biome& out);

} // namespace offroad
