#pragma once

// Scene-data values of the vehicle controller's settings blocks. Each is a JSON
// object of the struct's member names; members left out keep their defaults and
// an unknown name is an error (a typo would otherwise be silently ignored):
//   "engine":  {"idleRpm": 800, "maxRpm": 5200, "limiterBand": 300, "peakTorque": 320,
//               "torqueCurve": [[800, 0.55], [3000, 1.0], [5200, 0.75]],
//               "clutchRpm": 2200, "engineBrakeTorque": 45}
//   "gearbox": {"ratios": [3.8, 2.3, 1.55, 1.15, 0.9], "reverseRatio": 3.9, "finalDrive": 5.2,
//               "efficiency": 0.9, "shiftUpRpm": 4600, "shiftDownRpm": 2000,
//               "shiftTime": 0.25, "minShiftInterval": 0.8}
#include "platform/data/value_codec.h"
#include "platform/packages/vehicle/automatic_gearbox.h"
#include "platform/packages/vehicle/vehicle_engine.h"

namespace eng {

void readValue(const Json& j, EngineSettings& v, LoadContext& ctx);
void writeValue(const EngineSettings& v, Json& out);
void readValue(const Json& j, GearboxSettings& v, LoadContext& ctx);
void writeValue(const GearboxSettings& v, Json& out);

} // namespace eng
