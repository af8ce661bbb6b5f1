#pragma once
// Frame clock of the engine. One place scales time: timeScale multiplies the frame time and
// the physics clock; unscaled values follow real (or, headless, fixed) frame time.

namespace eng {

namespace Time {
float deltaTime();          // scaled frame time
float unscaledDeltaTime();  // frame time before scaling (after the stall cap)
float timeScale();
void SetTimeScale(float scale); // 0 freezes, values below 0 count as 0
float fixedDeltaTime();     // physics step in scaled time (0.02 s)
void SetFixedDeltaTime(float step);
double time();              // scaled seconds since start-up
double unscaledTime();      // unscaled seconds since start-up
double realtimeSinceStartup();
long frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
float maximumDeltaTime();   // a stalled frame counts at most this much (0.1 s)

// Used by the main loop: begin a frame that took rawSeconds of real time.
void BeginFrame(double rawSeconds);
// Puts the clock back to start-up values (tests).
void Reset();
} // namespace Time

} // namespace eng
