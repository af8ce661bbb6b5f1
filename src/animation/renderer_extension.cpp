/*
 * Coroutines that move a sprite's colour or a graphic's alpha a little each frame, on animation
 * time. The Anim functions only build a routine from the file-local coroutines, and the rest pass
 * that routine to the routine host and return its handle. Targets travel as handles and are looked
 * up again after a wait, because the object can be destroyed while a routine is suspended; the
 * routine then ends without its callback.
 */
#include "animation/renderer_extension.h"

#include "framework/singleton/routine_host.h"

using eng::Color;
using eng::Graphic;
using eng::Handle;
using eng::SpriteRenderer;

namespace {

// One leg of a sprite colour, advance then apply; false when the sprite went away.
eng::Routine SpriteColorLeg(Handle<SpriteRenderer> spr, Color from, Color to, float duration, bool* alive) {
    const AnimClock clock = AnimClock::AnimationTime();
    float t = 0;
    // A duration of 0 or less skips the loop: nothing is divided by it and no colour is written.
    while (t < duration) {
        SpriteRenderer* p = spr.get();
        if (!p) {
            *alive = false;
            co_return;
        }
        t += clock.Step();
        // The clamp makes the last write exactly `to`: with duration 0.1 and steps of 0.04, the
        // factors are 0.4, 0.8 and 1.
        p->color = Color::Lerp(from, to, eng::Clamp01(t / duration));
        co_await eng::Wait::NextFrame();
    }
    *alive = bool(spr);
}

// Runs 2 * count legs, so count 3 with duration 0.1 takes at least 0.6 s; count 0 or less calls
// the handler straight away.
eng::Routine Flicker5(Handle<SpriteRenderer> spr, int count, float duration, Color hide, AnimCallback handler) {
    if (!spr) co_return;
    const Color remembered = spr->color;
    bool alive = true;
    for (int i = 0; i < count; ++i) {
        co_await SpriteColorLeg(spr, Color::White(), hide, duration, &alive);
        if (!alive) co_return;
        co_await SpriteColorLeg(spr, hide, Color::White(), duration, &alive);
        if (!alive) co_return;
    }
    // No new check is needed: the last leg reported the sprite alive and nothing has waited since.
    // The legs leave it white, hence the write.
    spr->color = remembered;
    if (handler) handler();
}

eng::Routine Flicker4(Handle<SpriteRenderer> spr, int count, float duration, AnimCallback handler) {
    if (!spr) co_return;
    // Read when the routine runs, not when it is built, so the hide colour follows the sprite's
    // colour at the start.
    const Color hide = spr->color.get().WithAlpha(0.35f);
    co_await Flicker5(spr, count, duration, hide, std::move(handler));
}

eng::Routine SpriteFade(Handle<SpriteRenderer> spr, float alpha, float duration, AnimCallback handler) {
    if (!spr) co_return;
    const Color start = spr->color;
    const Color end = start.WithAlpha(alpha);
    bool alive = true;
    co_await SpriteColorLeg(spr, start, end, duration, &alive);
    if (!alive) co_return;
    // Needed when duration is 0 or less, as the leg then writes nothing.
    spr->color = end;
    if (handler) handler();
}

eng::Routine GraphicFade(Handle<Graphic> cR, float alpha, float duration, float delay, AnimCallback callback) {
    if (!cR) co_return;
    const float start = cR->alpha(); // read before the delay
    const AnimClock clock = AnimClock::AnimationTime();
    float t = 0;
    while (t < delay) {
        if (!cR) co_return;
        t += clock.Step();
        co_await eng::Wait::NextFrame();
    }
    // Time past the delay is dropped, not credited to the fade: delay 0.1 with steps of 0.04 waits
    // three frames, and the fade still starts from 0.
    t = 0;
    while (t < duration) {
        Graphic* p = cR.get();
        if (!p) co_return;
        t += clock.Step();
        p->SetAlpha(eng::Lerp(start, alpha, eng::Clamp01(t / duration)));
        co_await eng::Wait::NextFrame();
    }
    if (!cR) co_return;
    cR->SetAlpha(alpha);
    if (callback) callback();
}

eng::Routine FlickerKeepRoutine(Handle<Graphic> cR, float duration, eng::Vec2 range) {
    if (!cR) co_return;
    const AnimClock clock = AnimClock::AnimationTime();
    float start = cR->alpha();
    // A range summing to zero would give a NaN start time and freeze the pulse on NaN.
    const float sum = range.x + range.y;
    // Starts part-way through the first leg: range (0, 1), duration 2 and alpha 0.5 give t = 1,
    // leaving half the leg.
    float t = sum > 0 ? duration * start / sum : 0;
    bool rising = true;
    for (;;) {
        t += clock.Step();
        Graphic* p = cR.get();
        if (!p) co_return;
        const float end = rising ? range.y : range.x;
        // With duration 0 each frame completes a leg, so the alpha alternates between the two
        // ends.
        const float u = duration > 0 ? eng::Clamp01(t / duration) : 1.0f;
        p->SetAlpha(eng::Lerp(start, end, u));
        if (t >= duration) {
            t = 0;
            rising = !rising;
            start = p->alpha();
        }
        co_await eng::Wait::NextFrame();
    }
}

} // namespace

// The pointer becomes a handle in this call, so a sprite destroyed before the routine first runs
// is noticed by its opening check.
eng::Routine RendererExtension::FlickerAnim(SpriteRenderer* spr, int count, float duration, AnimCallback h) {
    return Flicker4(spr, count, duration, std::move(h));
}
eng::Routine RendererExtension::FlickerAnim(SpriteRenderer* spr, int count, float duration, Color hideColor,
                                            AnimCallback h) {
    return Flicker5(spr, count, duration, hideColor, std::move(h));
}
eng::Routine RendererExtension::FadeInAnim(SpriteRenderer* spr, float duration, AnimCallback h) {
    return SpriteFade(spr, 1.0f, duration, std::move(h));
}
eng::Routine RendererExtension::FadeOutAnim(SpriteRenderer* spr, float duration, AnimCallback h) {
    return SpriteFade(spr, 0.0f, duration, std::move(h));
}
eng::Routine RendererExtension::FadeOutAnim(Graphic* cR, float duration, float delay, AnimCallback cb) {
    return GraphicFade(cR, 0.0f, duration, delay, std::move(cb));
}
eng::Routine RendererExtension::FadeInAnim(Graphic* cR, float duration, float delay, float alpha, AnimCallback cb) {
    return GraphicFade(cR, alpha, duration, delay, std::move(cb));
}
eng::Routine RendererExtension::FlickerKeepAnim(Graphic* cR, float duration, eng::Vec2 alphaRange) {
    return FlickerKeepRoutine(cR, duration, alphaRange);
}

eng::RoutineHandle RendererExtension::Flicker(SpriteRenderer* spr, int count, float duration) {
    return Zeph::RoutineHost::StartAnim(FlickerAnim(spr, count, duration, AnimCallback{}));
}
eng::RoutineHandle RendererExtension::Flicker(SpriteRenderer* spr, int count, float duration, AnimCallback h) {
    return Zeph::RoutineHost::StartAnim(FlickerAnim(spr, count, duration, std::move(h)));
}
eng::RoutineHandle RendererExtension::Flicker(SpriteRenderer* spr, int count, float duration, Color hideColor,
                                              AnimCallback h) {
    return Zeph::RoutineHost::StartAnim(FlickerAnim(spr, count, duration, hideColor, std::move(h)));
}
eng::RoutineHandle RendererExtension::FadeIn(SpriteRenderer* spr, float duration, AnimCallback h) {
    return Zeph::RoutineHost::StartAnim(FadeInAnim(spr, duration, std::move(h)));
}
eng::RoutineHandle RendererExtension::FadeOut(SpriteRenderer* spr, float duration, AnimCallback h) {
    return Zeph::RoutineHost::StartAnim(FadeOutAnim(spr, duration, std::move(h)));
}
eng::RoutineHandle RendererExtension::FadeOut(Graphic* cR, float duration, float delay, AnimCallback cb) {
    return Zeph::RoutineHost::StartAnim(FadeOutAnim(cR, duration, delay, std::move(cb)));
}
eng::RoutineHandle RendererExtension::FadeIn(Graphic* cR, float duration, float delay, float alpha, AnimCallback cb) {
    return Zeph::RoutineHost::StartAnim(FadeInAnim(cR, duration, delay, alpha, std::move(cb)));
}
// Keep the handle to stop the pulse: it has no end of its own while the graphic exists.
eng::RoutineHandle RendererExtension::FlickerKeep(Graphic* cR, float duration, eng::Vec2 alphaRange) {
    return Zeph::RoutineHost::StartAnim(FlickerKeepAnim(cR, duration, alphaRange));
}
