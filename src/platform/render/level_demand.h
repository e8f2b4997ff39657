#pragma once

#include <functional>
#include <limits>
#include <memory>

namespace eng {

class Mesh;

// Makes a level's mesh when a camera comes near, instead of at load (see LevelStreamer).
using MeshMaker = std::function<std::shared_ptr<Mesh>()>;

// Metres beyond the distance where a level made on demand stops being drawn at which
// it is already asked for: at driving speeds it is built before it is first drawn.
inline constexpr float kLevelAskMargin = 40.0f;
// Metres beyond that distance within which a built level is kept...
inline constexpr float kLevelKeepMargin = 100.0f;
// ...and seconds it stays after the last view that kept it, so that driving back and
// forth past its edge does not build it again and again.
inline constexpr float kLevelHoldSeconds = 5.0f;

// What views thought of a level made on demand since the streamer last looked.
struct LevelDemand {
    bool asked = false; // some view would draw it soon, and it is not built
    float askDistance = std::numeric_limits<float>::max(); // the nearest such view's metres
    float keptAt = -std::numeric_limits<float>::max();     // time of the last view near it
};

} // namespace eng
