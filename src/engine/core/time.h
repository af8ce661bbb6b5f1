#pragma once
// Frame clock of the engine. One place scales time: timeScale multiplies the frame time and
// the physics clock; unscaled values follow real (or, headless, fixed) frame time.

namespace eng {

namespace Time {

namespace detail {
struct Clock {
    float delta = 0, unscaledDelta = 0, scale = 1, fixedStep = 0.02f;
    double time = 0, unscaledTime = 0, realtime = 0;
    long frames = 0;
    int targetFps = 60;
};
// Read inline: thousands of routines and animations ask for the frame time every frame.
inline Clock clock;
} // namespace detail

inline float deltaTime() { return detail::clock.delta; }                  // scaled frame time
inline float unscaledDeltaTime() { return detail::clock.unscaledDelta; }  // before scaling (after the stall cap)
inline float timeScale() { return detail::clock.scale; }
void SetTimeScale(float scale); // 0 freezes, values below 0 count as 0
inline float fixedDeltaTime() { return detail::clock.fixedStep; }         // physics step in scaled time (0.02 s)
void SetFixedDeltaTime(float step);
inline double time() { return detail::clock.time; }                       // scaled seconds since start-up
inline double unscaledTime() { return detail::clock.unscaledTime; }       // unscaled seconds since start-up
inline double realtimeSinceStartup() { return detail::clock.realtime; }
inline long frameCount() { return detail::clock.frames; }
inline int targetFrameRate() { return detail::clock.targetFps; }
void SetTargetFrameRate(int fps);
float maximumDeltaTime(); // a stalled frame counts at most this much (0.1 s)

// Used by the main loop: begin a frame that took rawSeconds of real time.
void BeginFrame(double rawSeconds);
// Puts the clock back to start-up values (tests).
void Reset();
} // namespace Time

} // namespace eng
