#pragma once
// The game's timed property animations. Each returns a routine that has not started: the
// caller starts it on an object of its choice and the routine lives as long as that object.
// Every one is a straight interpolation (spherical for rotations) on the named clock, with
// no easing, ending exactly at the given value and then calling the callback (if any).
//
// Some primitives take a delay and ignore it (they start moving on the frame they are
// started), and TimeScaleAnim and Delay count real time whatever TimeType they are given:
// callers rely on both, so they are kept.
#include "animation/tween.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

class SimpleAnimation {
public:
    // Local scale; the delay is honoured and the start scale is read after it.
    static eng::Routine ScaleAnim(eng::Transform* target, eng::Vec3 scale, float duration, float delay,
                                  TimeType timeType, AnimCallback callback = {});
    // The engine's global time scale, on real time; writes the value for the current time and
    // then advances, so the first frame writes the start value.
    static eng::Routine TimeScaleAnim(float timeScale, float duration, float delay, TimeType timeType,
                                      AnimCallback callback = {});
    // Calls back after `delay` seconds of real time; at once, when started, for 0 or less.
    static eng::Routine Delay(float delay, TimeType timeType, AnimCallback callback = {});
    // Local rotation along the shorter arc; the delay is ignored.
    static eng::Routine Rotate(eng::Transform* tf, eng::Quat rotation, float duration, float delay,
                               TimeType timeType, AnimCallback callback = {});
    // A UI element's render alpha (its graphic's colour alpha); the delay is ignored.
    static eng::Routine AlphaAnim(eng::Graphic* cR, float alpha, float duration, float delay, TimeType timeType,
                                  AnimCallback callback = {});
    // A group alpha; the delay is ignored.
    static eng::Routine AlphaAnim(eng::CanvasGroup* cG, float alpha, float duration, float delay, TimeType timeType,
                                  AnimCallback callback = {});
    // An image's colour, per channel; the delay is ignored. ImageColorAnim is the same.
    static eng::Routine ColorAnim(eng::Image* img, eng::Color color, float duration, float delay, TimeType timeType,
                                  AnimCallback callback = {});
    static eng::Routine ImageColorAnim(eng::Image* img, eng::Color color, float duration, float delay,
                                       TimeType timeType, AnimCallback callback = {});
    // An image's fill amount; the delay is ignored.
    static eng::Routine ImageFillAmountAnim(eng::Image* img, float fillAmount, float duration, float delay,
                                            TimeType timeType, AnimCallback callback = {});
    // Local position; the delay is ignored.
    static eng::Routine DisplacementAnim(eng::Transform* tf, eng::Vec3 pos, float duration, float delay,
                                         TimeType timeType, AnimCallback callback = {});
};
