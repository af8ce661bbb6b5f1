/*
 * Advances the engine's shared clock on each BeginFrame, turning raw seconds into capped and then
 * scaled time.
 */
#include "engine/core/time.h"

namespace eng::Time {

namespace {
constexpr float kMaxDelta = 0.1f;
detail::Clock& C() { return detail::clock; }
} // namespace

void SetTimeScale(float scale) { C().scale = scale > 0 ? scale : 0; }
void SetFixedDeltaTime(float step) { C().fixedStep = step > 0.0001f ? step : 0.0001f; }
void SetTargetFrameRate(int fps) { C().targetFps = fps; }
float maximumDeltaTime() { return kMaxDelta; }

void BeginFrame(double rawSeconds) {
    auto& c = C();
    if (rawSeconds < 0) rawSeconds = 0;
    // Real time takes the whole frame, the other totals the capped one: a 0.5 s stall at scale 0.5
    // adds 0.5 here, 0.1 to unscaledTime and 0.05 to time.
    c.realtime += rawSeconds;
    float dt = float(rawSeconds);
    if (dt > kMaxDelta) dt = kMaxDelta;
    c.unscaledDelta = dt;
    c.delta = dt * c.scale;
    c.unscaledTime += dt;
    c.time += c.delta;
    c.frames++;
}

void Reset() { C() = detail::Clock{}; }

} // namespace eng::Time
