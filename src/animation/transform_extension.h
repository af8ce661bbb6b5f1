#pragma once
// Zoom: a scale routine started on the routine host, so it outlives whoever asked for it.
// `times` multiplies the local scale the target has at the call; `scale` is absolute. It
// waits `delay` of animation time, runs on the animation clock and then calls the handler.
#include "animation/tween.h"
#include "engine/core/transform.h"

class TransformExtension {
public:
    static eng::RoutineHandle Zoom(eng::Transform* tf, float times, float duration);
    static eng::RoutineHandle Zoom(eng::Transform* tf, float times, float duration, AnimCallback finishedHandler);
    static eng::RoutineHandle Zoom(eng::Transform* tf, float times, float duration, float delay);
    static eng::RoutineHandle Zoom(eng::Transform* tf, float times, float duration, float delay,
                                   AnimCallback finishedHandler);
    static eng::RoutineHandle Zoom(eng::Transform* tf, eng::Vec3 scale, float duration);
    static eng::RoutineHandle Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, AnimCallback finishedHandler);
    static eng::RoutineHandle Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, float delay);
    static eng::RoutineHandle Zoom(eng::Transform* tf, eng::Vec3 scale, float duration, float delay,
                                   AnimCallback finishedHandler);

    // The start scale is given, not read: Zoom captures it at the call, before the delay.
    static eng::Routine ZoomAnim(eng::Transform* tf, eng::Vec3 startScale, eng::Vec3 endScale, float duration,
                                 float delay, AnimCallback finishedHandler);
};
