#pragma once
// Accelerometer calibration: the reading the device gives when held at rest in the player's
// chosen pose becomes "straight down" (0, 0, -1).
#include "engine/core/math.h"

namespace Zeph::Helpers {

class AccelerationHelper {
public:
    // Inverse of the rotation taking (0, 0, -1) onto the current reading.
    static eng::Quat CalibrateAcclerometer();
    static eng::Vec3 FixAcceleration(eng::Vec3 raw, eng::Quat calibration);
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::AccelerationHelper;
} // namespace Zeph
