#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Decal;
class Object;
struct TextureAtlas;
} // namespace eng

namespace offroad {

// Bakes projected decals into one mesh per texture atlas: every atlas-mode decal with
// projected geometry goes into the mesh of its atlas, on a new object named
// "Combined Decals Root [<atlas name>]" at the origin, drawn with the atlas's material;
// the source decals' objects are switched off (not destroyed). Decals in material mode,
// or not projected, are left as they are. A decal in atlas mode without an atlas is
// left out too (with one warning for the call).
class RuntimeDecalCombiner {
public:
    // The objects made, one per atlas, in the order the atlases first appear in `decals`.
    static std::vector<eng::Object*> Combine(const std::vector<eng::Decal*>& decals);

private:
    // Atlas -> its decals, by atlas identity, in the order each atlas was first added.
    using Mappings =
        std::vector<std::pair<std::shared_ptr<eng::TextureAtlas>, std::vector<eng::Decal*>>>;

    static std::vector<eng::Object*> Combine(const Mappings& mappings);
    static eng::Object* Combine(const std::vector<eng::Decal*>& decals,
                                const std::shared_ptr<eng::TextureAtlas>& atlas);
    static bool qualifies(const eng::Decal& decal);
};

} // namespace offroad
