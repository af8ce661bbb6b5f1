/*
 * Plans a random zigzag of offsets once, then walks the object along it by elapsed time.
 * ShakePosition adds the component and calls Begin, which stores the start and the points; Animate
 * interpolates between them. Running out of time and Stop both clear running_, so whichever comes
 * first ends the shake and the other does nothing.
 */
#include "engine/anim/position_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {

PositionShake::~PositionShake() { AnimatedList::Remove(this); }

void PositionShake::OnEnable() { AnimatedList::Add(this, this); }
void PositionShake::OnDisable() { AnimatedList::Remove(this); }

void PositionShake::Begin(float duration, float strength, int vibrato, float randomness, bool damped) {
    start_ = transform()->localPosition();
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    running_ = true;
    // At least one point, even for a zero duration; 10 a second over 0.3 s gives 3, with damped
    // reaches of 3/3, 2/3 and 1/3 of the strength.
    int n = std::max(1, int(std::lround(float(vibrato) * duration_)));
    points_.clear();
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
        float reach = damped ? strength * float(n - i) / float(n) : strength;
        float r = angle * kDeg2Rad;
        points_.push_back({std::cos(r) * reach, std::sin(r) * reach, 0});
    }
    points_.push_back({0, 0, 0});
}

void PositionShake::Animate(float dt) {
    if (!running_) return;
    elapsed_ += unscaled_ ? Time::unscaledDeltaTime() : dt;
    if (elapsed_ >= duration_) {
        running_ = false;
        transform()->SetLocalPosition(start_);
        // Moved to a local first, so the call after Destroy does not touch the component.
        auto done = std::move(done_);
        Destroy(this);
        if (done) done();
        return;
    }
    // Equal legs from the start through every point and back to the start.
    float legs = float(points_.size());
    float u = elapsed_ / duration_ * legs;
    // With 4 legs over 0.3 s, 0.1875 s gives u = 2.5, halfway from points_[1] to points_[2]. The
    // clamp keeps the index valid if rounding lifts u to the leg count.
    size_t leg = std::min(size_t(u), points_.size() - 1);
    Vec3 from = leg == 0 ? Vec3{} : points_[leg - 1];
    Vec3 offset = Vec3::Lerp(from, points_[leg], u - float(leg));
    transform()->SetLocalPosition(start_ + offset);
}

void PositionShake::Stop(bool backToStart) {
    if (!running_) return;
    running_ = false;
    if (backToStart) transform()->SetLocalPosition(start_);
    Destroy(this);
}

PositionShake* ShakePosition(SceneObject* object, float duration, float strength, int vibrato, float randomness,
                             bool damped) {
    if (!IsAlive(object)) return nullptr;
    // The old shake must put the object back before Begin reads its position, or the new one would
    // settle off-centre.
    if (auto* old = object->GetComponent<PositionShake>()) old->Stop(true);
    auto* s = object->AddComponent<PositionShake>();
    s->Begin(duration, strength, vibrato, randomness, damped);
    return s;
}

} // namespace eng
