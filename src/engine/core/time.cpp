#include "engine/core/time.h"

namespace eng::Time {

namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, scale = 1, fixedStep = 0.02f;
    double time = 0, unscaledTime = 0, realtime = 0;
    long frames = 0;
    int targetFps = 60;
};
Clock& C() {
    static Clock c;
    return c;
}
constexpr float kMaxDelta = 0.1f;
} // namespace

float deltaTime() { return C().delta; }
float unscaledDeltaTime() { return C().unscaledDelta; }
float timeScale() { return C().scale; }
void SetTimeScale(float scale) { C().scale = scale > 0 ? scale : 0; }
float fixedDeltaTime() { return C().fixedStep; }
void SetFixedDeltaTime(float step) { C().fixedStep = step > 0.0001f ? step : 0.0001f; }
double time() { return C().time; }
double unscaledTime() { return C().unscaledTime; }
double realtimeSinceStartup() { return C().realtime; }
long frameCount() { return C().frames; }
int targetFrameRate() { return C().targetFps; }
void SetTargetFrameRate(int fps) { C().targetFps = fps; }
float maximumDeltaTime() { return kMaxDelta; }

void BeginFrame(double rawSeconds) {
    auto& c = C();
    if (rawSeconds < 0) rawSeconds = 0;
    c.realtime += rawSeconds;
    float dt = float(rawSeconds);
    if (dt > kMaxDelta) dt = kMaxDelta;
    c.unscaledDelta = dt;
    c.delta = dt * c.scale;
    c.unscaledTime += dt;
    c.time += c.delta;
    c.frames++;
}

void Reset() { C() = Clock{}; }

} // namespace eng::Time
