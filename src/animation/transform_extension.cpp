/*
 * Every Zoom overload works out an absolute end scale and goes through ZoomTo, which captures the
 * start scale and starts the coroutine on the routine host.
 */
#include "animation/transform_extension.h"

#include "framework/singleton/routine_host.h"

namespace {

// A dead target gives an empty handle and the handler is never called. The check must come before
// localScale() is read.
eng::RoutineHandle ZoomTo(eng::Transform* tf, eng::Vec3 end, float duration, float delay, AnimCallback handler) {
    if (!eng::IsAlive(tf)) return {};
    return Zeph::RoutineHost::StartAnim(TransformExtension::ZoomAnim(tf, tf->localScale(), end, duration, delay, std::move(handler)));
}

// The zero vector for a dead target is never applied, since ZoomTo makes the same check and
// returns first.
eng::Vec3 Times(eng::Transform* tf, float times) { return eng::IsAlive(tf) ? tf->localScale() * times : eng::Vec3{}; }

// The target is held by handle and resolved again after each wait, as it may be destroyed between
// frames; the routine then ends without calling the handler.
eng::Routine ZoomRoutine(eng::Handle<eng::Transform> tf, eng::Vec3 start, eng::Vec3 end, float duration, float delay,
                         AnimCallback handler) {
    const AnimClock clock = AnimClock::AnimationTime();
    float t = 0;
    while (t < delay) {
        if (!tf) co_return;
        t += clock.Step();
        co_await eng::Wait::NextFrame();
    }
    t = 0;
    // From scale 1 to 2 over 0.5 s with 0.25 s frames this writes 1.5, then 2; the handler follows
    // a frame later. A duration of 0 or less skips the loop and its division.
    while (t < duration) {
        eng::Transform* p = tf.get();
        if (!p) co_return;
        t += clock.Step();
        p->SetLocalScale(eng::Vec3::Lerp(start, end, eng::Clamp01(t / duration)));
        co_await eng::Wait::NextFrame();
    }
    eng::Transform* p = tf.get();
    if (!p) co_return;
    p->SetLocalScale(end);
    if (handler) handler();
}

} // namespace

eng::Routine TransformExtension::ZoomAnim(eng::Transform* tf, eng::Vec3 startScale, eng::Vec3 endScale, float duration,
                                          float delay, AnimCallback finishedHandler) {
    return ZoomRoutine(tf, startScale, endScale, duration, delay, std::move(finishedHandler));
}

// The factor applies to the present scale, so calls compound: 1.5 on a scale of 2 gives 3, and
// again gives 4.5.
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, float times, float duration) {
    return ZoomTo(tf, Times(tf, times), duration, 0, {});
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, float times, float duration, AnimCallback h) {
    return ZoomTo(tf, Times(tf, times), duration, 0, std::move(h));
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, float times, float duration, float delay) {
    return ZoomTo(tf, Times(tf, times), duration, delay, {});
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, float times, float duration, float delay,
                                            AnimCallback h) {
    return ZoomTo(tf, Times(tf, times), duration, delay, std::move(h));
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, eng::Vec3 scale, float duration) {
    return ZoomTo(tf, scale, duration, 0, {});
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, AnimCallback h) {
    return ZoomTo(tf, scale, duration, 0, std::move(h));
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, float delay) {
    return ZoomTo(tf, scale, duration, delay, {});
}
eng::RoutineHandle TransformExtension::Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, float delay,
                                            AnimCallback h) {
    return ZoomTo(tf, scale, duration, delay, std::move(h));
}
