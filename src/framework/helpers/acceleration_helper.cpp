#include "framework/helpers/acceleration_helper.h"

#include <cmath>

#include "framework/helpers/engine_bridge.h"

namespace Zeph::Helpers {

namespace {
eng::Vec3 Cross(eng::Vec3 a, eng::Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Shortest rotation turning direction `from` onto direction `to`.
eng::Quat FromToRotation(eng::Vec3 from, eng::Vec3 to) {
    if (from.Length() == 0 || to.Length() == 0) return eng::Quat::Identity(); // no reading
    eng::Vec3 f = from.Normalized(), t = to.Normalized();
    float d = f.x * t.x + f.y * t.y + f.z * t.z;
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to from.
        eng::Vec3 axis = Cross({1, 0, 0}, f);
        if (axis.Length() < 1e-6f) axis = Cross({0, 1, 0}, f);
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0};
    }
    eng::Vec3 c = Cross(f, t);
    return eng::Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}
} // namespace

eng::Quat AccelerationHelper::CalibrateAcclerometer() {
    return FromToRotation({0, 0, -1}, EngineBridge::Acceleration()).Inverse();
}

eng::Vec3 AccelerationHelper::FixAcceleration(eng::Vec3 raw, eng::Quat calibration) { return calibration * raw; }

} // namespace Zeph::Helpers
