/*
 * Turns the biome data file into a table of looks and converts between biomes and their names. A
 * name's position in its array is the enum value, so the arrays serve both as data keys and as
 * lookup tables. biomeLook fills the table through readBiomeLooks on first use, then only indexes
 * it.
 */
#include "game/locations/biome_look.h"

#include "platform/core/log.h"
#include "platform/data/data_error.h"
#include "platform/data/data_file.h"
#include "platform/data/record.h"

namespace offroad {

namespace {

// The order must follow the Biome enum, and Meadow must stay first because readBiomeLooks takes
// entry 0 as the base.
const char* kNames[] = {"Meadow", "Forest", "Swamp",  "Desert",   "SnowyMountains",
                        "Night",  "Canyon", "Autumn", "Highland", "FrozenLake"};
const char* kMaterialNames[] = {"grass", "mud", "snow", "rock", "sand", "track", "ice"};
const char* kSlotNames[] = {"grass", "mud", "snow", "rock", "sand"};

} // namespace

void describe(eng::RecordFields<BiomeLook>& f) {
    f.keyed<GroundMaterial>("ground", &BiomeLook::ground)
        .keyed<GroundMaterial>("detail", &BiomeLook::slot)
        .keyed<GroundMaterial>("surfaces", &BiomeLook::surfaces)
        .field("patchContrast", &BiomeLook::patchContrast)
        .field("foliage", &BiomeLook::foliage)
        .field("needles", &BiomeLook::needles)
        .field("trunk", &BiomeLook::trunk)
        .field("stone", &BiomeLook::stone)
        .field("cactus", &BiomeLook::cactus)
        .field("snowOnTrees", &BiomeLook::snowOnTrees)
        .field("particles", &BiomeLook::particles);
}

std::array<BiomeLook, kBiomeCount> readBiomeLooks(eng::Engine& engine,
                                                  const std::string& assetPath) {
    eng::DataFile file(engine, assetPath);
    file.onlyKeys(kNames);
    // The meadow is the base; every other biome gives what makes it different.
    BiomeLook meadow;
    file.read(kNames[0], meadow);
    std::array<BiomeLook, kBiomeCount> looks;
    // A field that a biome's entry omits keeps the meadow's value, and a biome without an entry is
    // a plain meadow.
    looks.fill(meadow);
    for (size_t i = 1; i < looks.size(); ++i)
        if (file.has(kNames[i])) file.read(kNames[i], looks[i]);
    return looks;
}

const BiomeLook& biomeLook(eng::Engine& engine, Biome biome) {
    // Initialised on the first call, with the engine passed then; later calls get the same table
    // whichever engine they pass.
    static const std::array<BiomeLook, kBiomeCount> looks = [&engine] {
        try {
            return readBiomeLooks(engine, kBiomeLooksFile);
        } catch (const eng::DataError& e) {
            eng::Log::error(e.what());
            return std::array<BiomeLook, kBiomeCount>{};
        }
    }();
    // The modulo keeps an out-of-range value inside the table: 12 gives entry 2, Swamp.
    return looks[static_cast<size_t>(biome) % looks.size()];
}

std::span<const char* const> enumNames(Biome) {
    return kNames;
}

std::span<const char* const> enumNames(GroundMaterial) {
    return kMaterialNames;
}

std::span<const char* const> enumNames(TerrainSlot) {
    return kSlotNames;
}

const char* biomeName(Biome biome) {
    return kNames[static_cast<size_t>(biome) % kBiomeCount];
}

// The match is exact, including case; out is left unchanged when it fails.
bool biomeFromName(const std::string& name, Biome& out) {
    for (size_t i = 0; i < kBiomeCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<Biome>(i);
            return true;
        }
    return false;
}

} // namespace offroad
