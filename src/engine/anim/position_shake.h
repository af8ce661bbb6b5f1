#pragma once
// A position shake: the object's local position jumps between random points around where
// it started, vibrato times a second, each direction turned about half a turn (plus or
// minus 'randomness' degrees) from the last, the reach shrinking to nothing when damped,
// and it ends exactly at the start. Positions are never snapped. The shake is a component
// on the shaken object, so it dies with it.
//
//   ShakePosition(camera, 0.3f, 0.2f)->OnComplete([] { ... });
#include <functional>
#include <vector>

#include "engine/anim/animated.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class SceneObject;

class PositionShake : public Component, public Animated {
public:
    ~PositionShake() override;
    void Begin(float duration, float strength, int vibrato, float randomness, bool damped);
    // Called once when the shake has run its course (not when stopped).
    PositionShake* OnComplete(std::function<void()> done) {
        done_ = std::move(done);
        return this;
    }
    // Ends the shake now; the object goes back to its start unless told otherwise.
    void Stop(bool backToStart = true);
    bool running() const { return running_; }
    Vec3 start() const { return start_; }
    // Runs on real frame time, so a slowed world (a death's slow motion) still shakes in full.
    PositionShake* Unscaled(bool on = true) {
        unscaled_ = on;
        return this;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Animate(float dt) override;

private:
    Vec3 start_;
    std::vector<Vec3> points_; // offsets from the start; the last is zero
    float duration_ = 0, elapsed_ = 0;
    bool running_ = false;
    bool unscaled_ = false;
    std::function<void()> done_;
};

// Shakes an object (replacing a shake it already has); returns the shake to chain on.
PositionShake* ShakePosition(SceneObject* object, float duration, float strength, int vibrato = 10,
                             float randomness = 90, bool damped = true);

} // namespace eng
