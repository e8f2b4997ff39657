#pragma once

#include <string>
#include <vector>

namespace eng {

class Engine;

// What one quality level costs and buys.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1;    // 3D views render at this fraction of the screen's pixels
    bool shadows = false;         // the sun casts shadows
    bool softShadows = false;     // four filtered shadow taps instead of one
    int shadowMapSize = 0;        // texels a side
    float shadowDistance = 0;     // metres from the camera that shadows reach
    float particleMultiplier = 1; // scales particle counts (read by particle systems)
    float drawDistance = 1;       // fraction of a camera's far plane small objects draw to
    float lodBias = 1;            // > 1 keeps detailed models longer (read by LOD switches)
    int anisotropicFiltering = 1; // 1 = off; never used on a software renderer
};

// Six quality levels, 0 (lowest) to 5, switchable at run time; the render system
// applies the current one every frame. A service of the render module.
class QualitySettings {
public:
    QualitySettings();
    static QualitySettings* of(const Engine& engine);

    static constexpr int kLevelCount = 6;
    const std::vector<std::string>& names() const { return names_; }
    int level() const { return level_; }
    // Clamped to 0..5.
    void setLevel(int level);
    const QualityLevel& current() const { return levels_[level_]; }
    const QualityLevel& levelSettings(int level) const;

    // Set by the render system from the device: no anisotropic filtering when false.
    bool anisotropyAllowed = true;
    // The anisotropy the current level actually uses on this device.
    int effectiveAnisotropy() const;

private:
    std::vector<QualityLevel> levels_;
    std::vector<std::string> names_;
    int level_ = 3;
};

} // namespace eng
