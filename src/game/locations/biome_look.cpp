/*
 * Builds a table of ten looks and translates between biomes and their names. Each look starts as
 * the meadow's and is then changed by its case in make; biomeLook fills the table on its first
 * call and afterwards hands out references into it. The number behind a Biome value indexes both
 * the looks and kNames, so the enum, the order of the names and the count of 10 have to change
 * together.
 */
#include "game/locations/biome_look.h"

namespace offroad {

using eng::Color;

namespace {

constexpr Color rgb(int r, int g, int b) {
    return Color::rgb8(r, g, b);
}

// The meadow is the base; every other biome changes what makes it different.
BiomeLook meadow() {
    // ground, slot and surfaces are parallel lists: entry i of each describes the same ground
    // material. An entry left out of slot would read as 0, the grass texture. Seven materials
    // share five textures, so sand and snow each appear twice.
    BiomeLook l;
    l.ground = {rgb(96, 146, 58),   rgb(98, 74, 50),   rgb(240, 243, 248), rgb(132, 128, 120),
                rgb(204, 184, 136), rgb(158, 128, 92), rgb(170, 205, 226)};
    l.slot = {kSlotGrass, kSlotMud, kSlotSnow, kSlotRock, kSlotSand, kSlotSand, kSlotSnow};
    l.foliage = {rgb(74, 132, 48), rgb(96, 148, 52), rgb(60, 116, 44)};
    l.needles = rgb(44, 92, 52);
    l.trunk = rgb(102, 72, 46);
    l.stone = rgb(140, 136, 128);
    l.cactus = rgb(78, 128, 64);
    l.surfaces = {"grass", "mud", "snow", "rock", "sand", "", "snow"};
    l.particles = "GrassParticles";
    return l;
}

// A field that a case does not set keeps the meadow's value: the night has no stone colour of its
// own, so its rocks are 140, 136, 128. A value without a case comes out as a plain meadow.
BiomeLook make(Biome b) {
    BiomeLook l = meadow();
    switch (b) {
    case Biome::Meadow:
        break;
    case Biome::Forest:
        l.ground[kGrass] = rgb(66, 104, 44);
        l.ground[kTrack] = rgb(112, 88, 62);
        l.ground[kRock] = rgb(110, 108, 102);
        l.slot[kTrack] = kSlotMud;
        l.foliage = {rgb(52, 104, 40), rgb(70, 118, 44), rgb(44, 92, 38)};
        l.needles = rgb(30, 74, 44);
        l.trunk = rgb(84, 58, 38);
        break;
    case Biome::Swamp:
        l.ground[kGrass] = rgb(98, 112, 56);
        l.ground[kMud] = rgb(78, 64, 44);
        l.ground[kTrack] = rgb(112, 94, 66);
        l.slot[kTrack] = kSlotMud;
        // Stronger than the default 0.12; the two snowy biomes go the other way, to 0.06, for more
        // even ground.
        l.patchContrast = 0.16f;
        l.foliage = {rgb(86, 104, 46), rgb(104, 112, 52), rgb(72, 92, 42)};
        l.trunk = rgb(88, 78, 64);
        break;
    case Biome::Desert:
        l.ground[kSand] = rgb(206, 170, 114);
        l.ground[kRock] = rgb(168, 118, 82);
        l.ground[kTrack] = rgb(150, 102, 64);
        // The slot decides only what is drawn. This track shows the mud texture but drives as
        // sand, through surfaces below.
        l.slot[kTrack] = kSlotMud;
        l.foliage = {rgb(120, 128, 60), rgb(136, 130, 70), rgb(110, 120, 56)};
        l.trunk = rgb(120, 96, 70);
        l.stone = rgb(186, 140, 100);
        l.cactus = rgb(84, 130, 66);
        l.surfaces[kTrack] = "sand"; // a sandy track: slow and loose
        break;
    case Biome::SnowyMountains:
        l.ground[kSnow] = rgb(236, 241, 250);
        l.ground[kRock] = rgb(108, 108, 116);
        l.ground[kTrack] = rgb(176, 172, 170);
        l.slot[kTrack] = kSlotSnow;
        l.patchContrast = 0.06f;
        l.needles = rgb(34, 74, 58);
        l.trunk = rgb(80, 60, 46);
        l.stone = rgb(116, 116, 122);
        l.snowOnTrees = true;
        l.surfaces[kTrack] = "rock"; // gravel under the snow
        // The location builder compares this exact string to choose snowfall and also names the
        // particle object after it; any other string leaves the style to the biome.
        l.particles = "SnowParticles";
        break;
    case Biome::Night:
        l.ground[kGrass] = rgb(84, 128, 66);
        l.ground[kTrack] = rgb(176, 156, 124); // pale, to show under the moon
        l.foliage = {rgb(58, 104, 56), rgb(70, 116, 60), rgb(50, 92, 52)};
        l.needles = rgb(36, 80, 56);
        break;
    case Biome::Canyon:
        l.ground[kSand] = rgb(208, 136, 86);
        l.ground[kRock] = rgb(176, 98, 62);
        l.ground[kTrack] = rgb(150, 98, 70);
        l.slot[kTrack] = kSlotMud;
        l.patchContrast = 0.1f;
        l.foliage = {rgb(120, 120, 58), rgb(132, 124, 64), rgb(108, 112, 52)};
        l.trunk = rgb(110, 80, 60);
        l.stone = rgb(170, 100, 66);
        l.cactus = rgb(88, 122, 64);
        break;
    case Biome::Autumn:
        l.ground[kGrass] = rgb(150, 140, 66);
        l.ground[kTrack] = rgb(132, 100, 70);
        l.slot[kTrack] = kSlotMud;
        l.patchContrast = 0.16f;
        l.foliage = {rgb(214, 110, 30), rgb(196, 60, 32), rgb(226, 172, 44)};
        l.needles = rgb(48, 88, 50);
        l.trunk = rgb(88, 62, 44);
        break;
    case Biome::Highland:
        l.ground[kGrass] = rgb(98, 112, 58);
        l.ground[kRock] = rgb(118, 116, 112);
        l.ground[kTrack] = rgb(122, 96, 70);
        l.slot[kTrack] = kSlotMud;
        l.patchContrast = 0.14f;
        l.needles = rgb(40, 80, 56);
        l.stone = rgb(136, 134, 130);
        l.surfaces[kTrack] = "rock";
        break;
    case Biome::FrozenLake:
        l.ground[kSnow] = rgb(232, 238, 248);
        l.ground[kIce] = rgb(150, 196, 224);
        l.ground[kRock] = rgb(112, 114, 124);
        l.ground[kTrack] = rgb(186, 184, 186);
        l.slot[kTrack] = kSlotSnow;
        l.patchContrast = 0.06f;
        l.needles = rgb(32, 72, 60);
        l.stone = rgb(118, 120, 128);
        l.snowOnTrees = true;
        // The snowy mountains draw their track with the same snow texture but let it drive as
        // rock; here it drives as snow.
        l.surfaces[kTrack] = "snow";
        l.particles = "SnowParticles";
        break;
    }
    return l;
}

const char* kNames[] = {"Meadow", "Forest", "Swamp",  "Desert",   "SnowyMountains",
                        "Night",  "Canyon", "Autumn", "Highland", "FrozenLake"};

} // namespace

const BiomeLook& biomeLook(Biome biome) {
    // The lambda runs once, on the first call. The array then lives until the program ends, so a
    // caller may keep the reference.
    static const std::array<BiomeLook, 10> looks = [] {
        std::array<BiomeLook, 10> a;
        for (int i = 0; i < 10; ++i)
            a[i] = make(static_cast<Biome>(i));
        return a;
    }();
    // The remainder keeps the index inside the table: a value of 12 reads entry 2, the swamp.
    return looks[static_cast<size_t>(biome) % looks.size()];
}

// The argument serves only to select the overload by its type. A name's position in the span is
// its enum value.
std::span<const char* const> enumNames(Biome) {
    return kNames;
}

// Wraps just as biomeLook does, so a name and a look fetched with the same value belong together.
const char* biomeName(Biome biome) {
    return kNames[static_cast<size_t>(biome) % 10];
}

// The match is exact, including case. On failure out is not touched, so a caller can put its
// default there first.
bool biomeFromName(const std::string& name, Biome& out) {
    for (int i = 0; i < 10; ++i)
        if (name == kNames[i]) {
            out = static_cast<Biome>(i);
            return true;
        }
    return false;
}

} // namespace offroad
