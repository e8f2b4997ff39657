/*
 * Reads and writes physics settings as JSON: friction curves, suspension springs, the centre of
 * mass and height grids. Plain groups of floats go through readFloats(), which stores straight
 * into the target, while a height grid is built aside and moved over only after its sizes agree.
 * The checks rely on ctx.fail() not returning, since the code after them takes the checked
 * condition as given.
 */
#include "platform/physics/detail/codecs.h"

#include "platform/data/json.h"

#include <set>

namespace eng {

namespace {

// Reads the named numbers of a JSON object; unknown keys are errors.
void readFloats(const Json& j, LoadContext& ctx,
                std::initializer_list<std::pair<const char*, float*>> keys, const char* what) {
    if (!j.is_object()) ctx.fail(what, j);
    // Keys left out keep the target's present values. Numbers read before a failing key have
    // already been stored in the caller's struct.
    for (auto& [key, value] : j.items()) {
        float* target = nullptr;
        for (auto& k : keys)
            if (key == k.first) target = k.second;
        PathScope s(ctx, key);
        if (!target) ctx.fail(what, "an unknown key \"" + key + "\"");
        readValue(value, *target, ctx);
    }
}

} // namespace

void readValue(const Json& j, WheelFrictionCurve& v, LoadContext& ctx) {
    readFloats(j, ctx,
               {{"extremumSlip", &v.extremumSlip},
                {"extremumValue", &v.extremumValue},
                {"asymptoteSlip", &v.asymptoteSlip},
                {"asymptoteValue", &v.asymptoteValue},
                {"stiffness", &v.stiffness}},
               "a friction curve {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, "
               "stiffness}");
}

void writeValue(const WheelFrictionCurve& v, Json& out) {
    out = {{"extremumSlip", v.extremumSlip},
           {"extremumValue", v.extremumValue},
           {"asymptoteSlip", v.asymptoteSlip},
           {"asymptoteValue", v.asymptoteValue},
           {"stiffness", v.stiffness}};
}

void readValue(const Json& j, SuspensionSpring& v, LoadContext& ctx) {
    readFloats(
        j, ctx,
        {{"spring", &v.spring}, {"damper", &v.damper}, {"targetPosition", &v.targetPosition}},
        "a suspension spring {spring, damper, targetPosition}");
}

void writeValue(const SuspensionSpring& v, Json& out) {
    out = {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
}

void readValue(const Json& j, CenterOfMassSetting& v, LoadContext& ctx) {
    readValue(j, v.value, ctx);
    // Set only after the read has succeeded. A given value that equals the default still counts as
    // explicit.
    v.explicitly = true;
}

// The explicitly flag is not written, and reading the output back sets it to true.
void writeValue(const CenterOfMassSetting& v, Json& out) {
    writeValue(v.value, out);
}

void readValue(const Json& j, HeightGrid& v, LoadContext& ctx) {
    static const std::set<std::string> keys = {"width", "depth", "cellSize", "heights", "material"};
    const char* what = "a height grid {width, depth, cellSize, heights, material}";
    if (!j.is_object()) ctx.fail(what, j);
    for (auto& [key, value] : j.items())
        if (!keys.count(key)) {
            PathScope s(ctx, key);
            ctx.fail(what, "an unknown key \"" + key + "\"");
        }
    // Starts from a fresh grid, not from a copy of v, so a member that is left out gets
    // HeightGrid's default and not the value v had.
    HeightGrid g;
    auto read = [&](const char* key, auto& target) {
        if (auto it = j.find(key); it != j.end()) {
            PathScope s(ctx, key);
            readValue(*it, target, ctx);
        }
    };
    read("width", g.width);
    read("depth", g.depth);
    read("cellSize", g.cellSize);
    read("heights", g.heights);
    // Read as int so that a value out of range can be refused below; narrowed straight to uint8_t,
    // 300 would turn into 44.
    std::vector<int> material;
    read("material", material);
    // A single cell needs two points each way. Passing this also means the sizes are positive
    // before they are converted to size_t.
    if (g.width < 2 || g.depth < 2) ctx.fail("width and depth of at least 2", j);
    if (g.heights.size() != static_cast<size_t>(g.width) * g.depth) {
        PathScope s(ctx, "heights");
        ctx.fail(std::to_string(g.width * g.depth) + " heights (width x depth)",
                 std::to_string(g.heights.size()) + " values");
    }
    // An absent or empty list is accepted and leaves the grid without materials. Otherwise there
    // is one index per cell, and cells lie between the points: a 3 x 4 grid has 12 heights but 2 *
    // 3 = 6 cells.
    if (!material.empty()) {
        PathScope s(ctx, "material");
        size_t cells = static_cast<size_t>(g.width - 1) * (g.depth - 1);
        if (material.size() != cells)
            ctx.fail(std::to_string(cells) + " material indices, one per cell",
                     std::to_string(material.size()) + " values");
        for (int m : material) {
            if (m < 0 || m > 255) ctx.fail("material indices from 0 to 255", std::to_string(m));
            g.material.push_back(static_cast<uint8_t>(m));
        }
    }
    v = std::move(g);
}

void writeValue(const HeightGrid& v, Json& out) {
    // Without materials this stays an empty array, which readValue() accepts as none given.
    Json material = Json::array();
    for (uint8_t m : v.material)
        material.push_back(static_cast<int>(m));
    out = {{"width", v.width},
           {"depth", v.depth},
           {"cellSize", v.cellSize},
           {"heights", v.heights},
           {"material", material}};
}

} // namespace eng
