/*
 * Holds a fixed table of quality levels and an index into it. The constructor fills the table and
 * copies out the names; setLevel clamps the index, which is what lets current() read the table
 * unchecked.
 */
#include "platform/render/quality_settings.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"

namespace eng {

// Values fill QualityLevel by position, so the columns must follow the order of its fields. The
// number of rows must equal kLevelCount, which the clamps rely on.
QualitySettings::QualitySettings() {
    //         name         scale shadows soft  map   dist  particles draw  lod  aniso
    levels_ = {{"Fastest", 0.5f, false, false, 0, 0, 0.25f, 0.4f, 0.3f, 1},
               {"Fast", 0.65f, false, false, 0, 0, 0.5f, 0.6f, 0.5f, 1},
               {"Simple", 1.0f, false, false, 0, 0, 0.75f, 0.8f, 0.7f, 1},
               {"Good", 1.0f, true, false, 1024, 60, 1.0f, 1.0f, 1.0f, 1},
               {"Beautiful", 1.0f, true, true, 2048, 100, 1.0f, 1.0f, 1.5f, 1},
               {"Fantastic", 1.0f, true, true, 2048, 150, 1.0f, 1.0f, 2.0f, 8}};
    for (auto& l : levels_)
        names_.push_back(l.name);
}

QualitySettings* QualitySettings::of(const Engine& engine) {
    return engine.service<QualitySettings>();
}

void QualitySettings::setLevel(int level) {
    level_ = clamp(level, 0, kLevelCount - 1);
}

const QualityLevel& QualitySettings::levelSettings(int level) const {
    return levels_[clamp(level, 0, kLevelCount - 1)];
}

// Only "Fantastic" asks for more than 1, and it too gets 1 when anisotropyAllowed is false.
int QualitySettings::effectiveAnisotropy() const {
    return anisotropyAllowed ? current().anisotropicFiltering : 1;
}

} // namespace eng
