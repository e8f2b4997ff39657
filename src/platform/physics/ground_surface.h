#pragma once

#include <deque>
#include <string>
#include <vector>

namespace eng {

// How a kind of ground treats a tyre: data, loaded from assets/physics/surfaces.json.
struct GroundSurface {
    std::string name;  // "asphalt", "grass", "mud", "snow", "rock", "sand", ...
    float grip = 1.0f; // multiplies both friction curves of a wheel on this ground
    // Rolling resistance coefficient: a rolling wheel is held back by rollingDrag x load.
    float rollingDrag = 0.015f;
};

// The named ground surfaces. Entry 0 is the default surface, used by colliders
// that name none (or an unknown one).
class SurfaceTable {
public:
    // Starts with the default surface only (grip 1, rolling drag 0.015); the others
    // come from loadJson.
    SurfaceTable();

    // The index of a surface by name, or -1.
    int indexOf(const std::string& name) const;
    // The index for a collider's surface name: "" is the default (0); an unknown
    // name is logged once and gives the default.
    int resolve(const std::string& name) const;
    const GroundSurface& at(int index) const;
    int size() const { return static_cast<int>(surfaces_.size()); }

    // Adds a surface, or replaces the one of the same name; returns its index.
    int set(const GroundSurface& surface);
    // Reads {"surfaces": [{"name": "mud", "grip": 0.6, "rollingDrag": 0.12}, ...]} and
    // sets each entry; throws DataError naming the file and the bad value.
    void loadJson(const std::string& text, const std::string& file);

private:
    std::deque<GroundSurface> surfaces_; // a deque: WheelHit keeps pointers into it
    mutable std::vector<std::string> warned_;
};

} // namespace eng
