/*
 * Starts the animations on this component and hands back their handles. The time slow and the boss
 * shake chain a second routine from the first one's callback, so their handle covers only the
 * first part; the other methods start their routines directly. No Play method looks for an
 * animation already running on the same target: unless the caller stops the old one, both write
 * the same property.
 */
#include "animation/simple_animator.h"

#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

using eng::Quat;
using eng::Vec3;
using AnimHandle = SimpleAnimator::AnimHandle;

// The blend starts from the current time scale, whatever it is. Stopping the handle during the
// slowdown also cancels the hold and the callback, since the hold is started only when the
// slowdown finishes; after that the handle no longer reaches it.
AnimHandle SimpleAnimator::PlayTimeSlow(AnimCallback callback) {
    // The hold starts on this object from the first step's callback; both run as long as we do.
    return StartRoutine(SimpleAnimation::TimeScaleAnim(0.25f, 0.25f, 0, TimeType::UnScale,
                                                       [this, callback = std::move(callback)] {
                                                           // The lambda is not mutable, so its captured
                                                           // callback is const and Delay receives a copy.
                                                           StartRoutine(SimpleAnimation::Delay(0.25f, TimeType::UnScale,
                                                                                               callback));
                                                       }));
}

// The revert flag picks only the length, 0.7 s or 0.2 s; the bar ends at fillAmount either way.
AnimHandle SimpleAnimator::PlayBossBlood(eng::Image* img, float fillAmount, bool revert, AnimCallback callback) {
    // The 0.7 delay is ignored by the fill primitive: the bar moves at once.
    return StartRoutine(SimpleAnimation::ImageFillAmountAnim(img, fillAmount, revert ? 0.7f : 0.2f, 0.7f,
                                                             TimeType::UnScale, std::move(callback)));
}

// Both ends come from originalPos, not from where the target is now, so repeated shakes do not add
// up: with originalPos (0, 0, 0) and offset (0, 7, 0) it goes to (0, 7, 0) and back to (0, 0, 0).
// Callers must therefore pass the rest position, not one read in the middle of a shake. Stopping
// the first leg leaves the target displaced, because the return is never started.
AnimHandle SimpleAnimator::PlayBossShake(eng::Transform* tf, Vec3 originalPos, Vec3 offset) {
    constexpr float duration = 0.05f;
    // The return leg starts some frames later, so the lambda keeps a handle and resolves it then,
    // rather than holding the raw pointer.
    eng::Handle<eng::Transform> target(tf);
    return StartRoutine(SimpleAnimation::DisplacementAnim(
        tf, originalPos + offset, duration, 0, TimeType::UnScale, [this, target, originalPos] {
            StartRoutine(SimpleAnimation::DisplacementAnim(target.get(), originalPos, duration / 2, 0,
                                                           TimeType::UnScale));
        }));
}

// The four directions differ only in the axis and sign of the first push: +y, -y, -x and +x, along
// the parent's axes.
AnimHandle SimpleAnimator::PlayBossTopShake(eng::Transform* tf, Vec3 originalPos) {
    return PlayBossShake(tf, originalPos, {0, _bossShakeValue, 0});
}
AnimHandle SimpleAnimator::PlayBossBottomShake(eng::Transform* tf, Vec3 originalPos) {
    return PlayBossShake(tf, originalPos, {0, -_bossShakeValue, 0});
}
AnimHandle SimpleAnimator::PlayBossLeftShake(eng::Transform* tf, Vec3 originalPos) {
    return PlayBossShake(tf, originalPos, {-_bossShakeValue, 0, 0});
}
AnimHandle SimpleAnimator::PlayBossRightShake(eng::Transform* tf, Vec3 originalPos) {
    return PlayBossShake(tf, originalPos, {_bossShakeValue, 0, 0});
}

// Grows from the current scale to 1.1 times the scale passed in. Passing the resting scale each
// time keeps repeated zooms from compounding, and gives PlayButtonZoomOut the same value to return
// to.
AnimHandle SimpleAnimator::PlayButtonZoomIn(eng::Transform* target, Vec3 scale) {
    return StartRoutine(SimpleAnimation::ScaleAnim(target, scale * 1.1f, 0.1f, 0, TimeType::UnScale));
}
AnimHandle SimpleAnimator::PlayButtonZoomOut(eng::Transform* target, Vec3 scale) {
    return StartRoutine(SimpleAnimation::ScaleAnim(target, scale, 0.1f, 0, TimeType::UnScale));
}

// Expects rot to be the target's current rotation, as the tween starts from the real one. If the
// target already stands at +10 degrees from rot, a right turn to -179 would be 189 degrees, so the
// shorter arc goes the other way.
AnimHandle SimpleAnimator::PlayButtonRotate(eng::Transform* target, Quat rot, bool isRight) {
    const Vec3 euler = rot.EulerAngles() + Vec3(0, 0, isRight ? -179.0f : 179.0f);
    return StartRoutine(SimpleAnimation::Rotate(target, Quat::Euler(euler), 0.15f, 0, TimeType::UnScale));
}
// Here rot is the absolute end rotation, not a base to turn from.
AnimHandle SimpleAnimator::PlayButtonRotate(eng::Transform* target, Quat rot) {
    return StartRoutine(SimpleAnimation::Rotate(target, rot, 0.15f, 0, TimeType::UnScale));
}

// The delay takes effect because this is a scale animation, so points can be shown one after
// another by passing growing delays.
AnimHandle SimpleAnimator::PlayGiftPointShowAnim(eng::Transform* point, float delay) {
    return StartRoutine(SimpleAnimation::ScaleAnim(point, Vec3::One(), 0.3f, delay, TimeType::UnScale));
}
AnimHandle SimpleAnimator::PlayGiftPointHideAnim(eng::Transform* point, float delay) {
    return StartRoutine(SimpleAnimation::ScaleAnim(point, Vec3(0, 0, 0), 0.3f, delay, TimeType::UnScale));
}

// Runs on the animation clock, unlike the other fixed-timing animations here. The two routines are
// independent: the shell's handle comes first, the particle's second, and each has to be stopped
// by itself.
std::array<AnimHandle, 2> SimpleAnimator::PlayShellShow(eng::Transform* shell, eng::Transform* shellParticle) {
    return {StartRoutine(SimpleAnimation::ScaleAnim(shell, Vec3::One(), 0.17f, 0, TimeType::Animation)),
            StartRoutine(SimpleAnimation::ScaleAnim(shellParticle, Vec3::One(), 0.17f, 0, TimeType::Animation))};
}

// From here on the caller chooses the timing. Of these pass-through methods that take a delay,
// only the scale and plain delay ones wait for it.
AnimHandle SimpleAnimator::PlayScaleAnim(eng::Transform* target, Vec3 scale, float duration, float delay,
                                         TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::ScaleAnim(target, scale, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayAlphaAnim(eng::Graphic* cR, float alpha, float duration, float delay,
                                         TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::AlphaAnim(cR, alpha, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayAlphaAnim(eng::CanvasGroup* cG, float alpha, float duration, float delay,
                                         TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::AlphaAnim(cG, alpha, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayRotateAnim(eng::Transform* tf, Quat rotation, float duration, float delay,
                                          TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::Rotate(tf, rotation, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayColorAnim(eng::Image* img, eng::Color color, float duration, float delay,
                                         TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::ColorAnim(img, color, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayImageColorAnim(eng::Image* img, eng::Color color, float duration, float delay,
                                              TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::ImageColorAnim(img, color, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayImageFillAmountAnim(eng::Image* img, float fillAmount, float duration, float delay,
                                                   TimeType timeType, AnimCallback callback) {
    return StartRoutine(
        SimpleAnimation::ImageFillAmountAnim(img, fillAmount, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayDisplacementAnim(eng::Transform* tf, Vec3 pos, float duration, float delay,
                                                TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::DisplacementAnim(tf, pos, duration, delay, timeType, std::move(callback)));
}
AnimHandle SimpleAnimator::PlayDelayAnim(float delay, TimeType timeType, AnimCallback callback) {
    return StartRoutine(SimpleAnimation::Delay(delay, timeType, std::move(callback)));
}

// A stopped routine never resumes, so code that waits for its callback has to be told separately.
void SimpleAnimator::StopAnim(AnimHandle anim) {
    if (anim) StopRoutine(anim);
}

// The list is const: the stopped handles stay in it, and clearing them is up to the caller.
void SimpleAnimator::StopAnims(const std::vector<AnimHandle>& anims) {
    for (const AnimHandle& a : anims) StopAnim(a);
}

ENG_COMPONENT(SimpleAnimator);
