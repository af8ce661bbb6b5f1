/*
 * Builds the routines and leaves starting them to the caller. A property animation wraps its
 * target in a handle and passes it to the shared Tween template, together with a small accessor
 * struct that tells TweenState how to read, write and blend that one property. The global time
 * scale and the plain delay have no target object, so they are coroutines of their own. Where a
 * TimeType is used, it is turned into a clock once, when the routine is built.
 */
#include "animation/simple_animation.h"

#include "engine/core/time.h"

using AnimDetail::DelayRule;
using AnimDetail::Tween;

namespace {

// Get is called once, as the run phase begins; Set is called on every running step and once more
// for the exact end value. The blend factor arrives already clamped to 0..1, so the accessors need
// no guard against overshoot.
struct LocalScale {
    static eng::Vec3 Get(eng::Transform& t) { return t.localScale(); }
    static void Set(eng::Transform& t, eng::Vec3 v) { t.SetLocalScale(v); }
    static eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float u) { return eng::Vec3::Lerp(a, b, u); }
};

// A batch pass streams through these records: keep the common ones small.
static_assert(sizeof(AnimDetail::TweenState<LocalScale, eng::Transform, eng::Vec3>) <= 72);

struct LocalPosition {
    static eng::Vec3 Get(eng::Transform& t) { return t.localPosition(); }
    static void Set(eng::Transform& t, eng::Vec3 v) { t.SetLocalPosition(v); }
    static eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float u) { return eng::Vec3::Lerp(a, b, u); }
};

// Slerp rather than a per-component blend, so the turn keeps an even angular speed.
struct LocalRotation {
    static eng::Quat Get(eng::Transform& t) { return t.localRotation(); }
    static void Set(eng::Transform& t, eng::Quat q) { t.SetLocalRotation(q); }
    static eng::Quat Lerp(eng::Quat a, eng::Quat b, float u) { return eng::Quat::Slerp(a, b, u); }
};

struct GraphicAlpha {
    static float Get(eng::Graphic& g) { return g.alpha(); }
    static void Set(eng::Graphic& g, float a) { g.SetAlpha(a); }
    static float Lerp(float a, float b, float u) { return eng::Lerp(a, b, u); }
};

struct GroupAlpha {
    static float Get(eng::CanvasGroup& g) { return g.alpha; }
    static void Set(eng::CanvasGroup& g, float a) { g.alpha = a; }
    static float Lerp(float a, float b, float u) { return eng::Lerp(a, b, u); }
};

struct ImageColor {
    static eng::Color Get(eng::Image& i) { return i.color(); }
    static void Set(eng::Image& i, eng::Color c) { i.SetColor(c); }
    static eng::Color Lerp(eng::Color a, eng::Color b, float u) { return eng::Color::Lerp(a, b, u); }
};

struct ImageFill {
    static float Get(eng::Image& i) { return i.fillAmount(); }
    static void Set(eng::Image& i, float f) { i.SetFillAmount(f); }
    static float Lerp(float a, float b, float u) { return eng::Lerp(a, b, u); }
};

// Real time matters here because the routine changes the time scale itself: on a scaled clock its
// own progress would slow down as the scale fell. With no target to lose, it runs to the end
// unless it is stopped from outside.
eng::Routine TimeScaleRoutine(float timeScale, float duration, float delay, AnimCallback callback) {
    const AnimClock clock = AnimClock::RealTime();
    float t = 0;
    while (t < delay) {
        t += clock.Step();
        co_await eng::Wait::NextFrame();
    }
    // Read after the delay, so the blend starts from whatever the scale is by then.
    const float start = eng::Time::timeScale();
    t = 0;
    // From 1 to 0.25 over 0.25 s with 0.1 s frames this writes 1, 0.7 and 0.4, then leaves at t =
    // 0.3. A duration of 0 or less skips the loop, and with it the division.
    while (t < duration) {
        eng::Time::SetTimeScale(eng::Lerp(start, timeScale, eng::Clamp01(t / duration)));
        t += clock.Step();
        co_await eng::Wait::NextFrame();
    }
    // The loop writes only while t is below duration, so it stops short of the goal; this write
    // lands on it before the callback runs.
    eng::Time::SetTimeScale(timeScale);
    if (callback) callback();
}

eng::Routine DelayRoutine(float delay, AnimCallback callback) {
    const AnimClock clock = AnimClock::RealTime();
    float t = 0;
    // The wait rounds up to whole frames: a delay of 0.25 with 0.1 s frames ends on the third
    // frame after the start, at t = 0.3.
    while (t < delay) {
        t += clock.Step();
        co_await eng::Wait::NextFrame();
    }
    if (callback) callback();
}

} // namespace

// The only tween here that begins in the Delay phase. The target is tested during the wait too, so
// losing it then ends the routine without a callback.
eng::Routine SimpleAnimation::ScaleAnim(eng::Transform* target, eng::Vec3 scale, float duration, float delay,
                                        TimeType timeType, AnimCallback callback) {
    return Tween<LocalScale>(eng::Handle<eng::Transform>(target), scale, duration, delay,
                             AnimClock::Of(timeType), DelayRule::Honoured, std::move(callback));
}

eng::Routine SimpleAnimation::TimeScaleAnim(float timeScale, float duration, float delay, TimeType,
                                            AnimCallback callback) {
    return TimeScaleRoutine(timeScale, duration, delay, std::move(callback));
}

eng::Routine SimpleAnimation::Delay(float delay, TimeType, AnimCallback callback) {
    return DelayRoutine(delay, std::move(callback));
}

// With DelayRule::Ignored the first step both reads the start rotation and makes the first move;
// the delay is stored but never read.
eng::Routine SimpleAnimation::Rotate(eng::Transform* tf, eng::Quat rotation, float duration, float delay,
                                     TimeType timeType, AnimCallback callback) {
    return Tween<LocalRotation>(eng::Handle<eng::Transform>(tf), rotation, duration, delay,
                                AnimClock::Of(timeType), DelayRule::Ignored, std::move(callback));
}

eng::Routine SimpleAnimation::DisplacementAnim(eng::Transform* tf, eng::Vec3 pos, float duration, float delay,
                                               TimeType timeType, AnimCallback callback) {
    return Tween<LocalPosition>(eng::Handle<eng::Transform>(tf), pos, duration, delay,
                                AnimClock::Of(timeType), DelayRule::Ignored, std::move(callback));
}

eng::Routine SimpleAnimation::AlphaAnim(eng::Graphic* cR, float alpha, float duration, float delay, TimeType timeType,
                                        AnimCallback callback) {
    return Tween<GraphicAlpha>(eng::Handle<eng::Graphic>(cR), alpha, duration, delay, AnimClock::Of(timeType),
                               DelayRule::Ignored, std::move(callback));
}

eng::Routine SimpleAnimation::AlphaAnim(eng::CanvasGroup* cG, float alpha, float duration, float delay,
                                        TimeType timeType, AnimCallback callback) {
    return Tween<GroupAlpha>(eng::Handle<eng::CanvasGroup>(cG), alpha, duration, delay, AnimClock::Of(timeType),
                             DelayRule::Ignored, std::move(callback));
}

eng::Routine SimpleAnimation::ColorAnim(eng::Image* img, eng::Color color, float duration, float delay,
                                        TimeType timeType, AnimCallback callback) {
    return Tween<ImageColor>(eng::Handle<eng::Image>(img), color, duration, delay, AnimClock::Of(timeType),
                             DelayRule::Ignored, std::move(callback));
}

// Forwards, so a change to ColorAnim changes both names.
eng::Routine SimpleAnimation::ImageColorAnim(eng::Image* img, eng::Color color, float duration, float delay,
                                             TimeType timeType, AnimCallback callback) {
    return ColorAnim(img, color, duration, delay, timeType, std::move(callback));
}

// Only the blend factor is clamped: a fillAmount outside 0..1 reaches SetFillAmount as given.
eng::Routine SimpleAnimation::ImageFillAmountAnim(eng::Image* img, float fillAmount, float duration, float delay,
                                                  TimeType timeType, AnimCallback callback) {
    return Tween<ImageFill>(eng::Handle<eng::Image>(img), fillAmount, duration, delay, AnimClock::Of(timeType),
                            DelayRule::Ignored, std::move(callback));
}
