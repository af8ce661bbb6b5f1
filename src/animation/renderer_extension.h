#pragma once
// Flicker and fade routines for world sprites and UI elements, started on the routine host so
// they outlive whoever asked for them. All run on the animation clock, advance before they
// write, and end silently once their target is destroyed. A UI element's render alpha is its
// graphic's colour alpha.
#include "animation/tween.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

class RendererExtension {
public:
    // count times: white to the hide colour over `duration`, then back over another
    // `duration`; then the colour the sprite had is put back and the handler called. The
    // hide colour defaults to the sprite's colour at alpha 0.35.
    static eng::RoutineHandle Flicker(eng::SpriteRenderer* spr, int count, float duration);
    static eng::RoutineHandle Flicker(eng::SpriteRenderer* spr, int count, float duration, AnimCallback finishedHandler);
    static eng::RoutineHandle Flicker(eng::SpriteRenderer* spr, int count, float duration, eng::Color hideColor,
                                      AnimCallback finishedHandler);
    // The sprite's colour to alpha 1 / 0, keeping red, green and blue.
    static eng::RoutineHandle FadeIn(eng::SpriteRenderer* spr, float duration, AnimCallback finishedHandler = {});
    static eng::RoutineHandle FadeOut(eng::SpriteRenderer* spr, float duration, AnimCallback finishedHandler = {});
    // The element's alpha (read when started) to 0 / `alpha`, after `delay` of animation time.
    static eng::RoutineHandle FadeOut(eng::Graphic* cR, float duration, float delay, AnimCallback callback = {});
    static eng::RoutineHandle FadeIn(eng::Graphic* cR, float duration, float delay, float alpha,
                                     AnimCallback callback = {});
    // Endless pulse of the element's alpha between alphaRange.x and alphaRange.y.
    static eng::RoutineHandle FlickerKeep(eng::Graphic* cR, float duration, eng::Vec2 alphaRange);

    static eng::Routine FlickerAnim(eng::SpriteRenderer* spr, int count, float duration, AnimCallback finishedHandler);
    static eng::Routine FlickerAnim(eng::SpriteRenderer* spr, int count, float duration, eng::Color hideColor,
                                    AnimCallback finishedHandler);
    static eng::Routine FadeInAnim(eng::SpriteRenderer* spr, float duration, AnimCallback finishedHandler);
    static eng::Routine FadeOutAnim(eng::SpriteRenderer* spr, float duration, AnimCallback finishedHandler);
    static eng::Routine FadeOutAnim(eng::Graphic* cR, float duration, float delay, AnimCallback callback);
    static eng::Routine FadeInAnim(eng::Graphic* cR, float duration, float delay, float alpha, AnimCallback callback);
    static eng::Routine FlickerKeepAnim(eng::Graphic* cR, float duration, eng::Vec2 alphaRange);
};
