/*
 * Alternates a widget between resting and shaking. While inPlaying is set, Update counts _t up to
 * _interval and starts Shake, which chains Leg routines; _inAnim keeps Update from counting or
 * starting another meanwhile. Stop and OnDisable clear _inAnim themselves, because a stopped
 * routine never reaches its last line.
 */
#include "screens/widgets/shake_anim.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/reflection.h"

void ShakeAnim::Awake() {
    _target = transform();
    _originalRot = transform()->localRotation();
}

void ShakeAnim::OnEnable() { _t = _interval; }

void ShakeAnim::OnDisable() {
    Reset();
    // Disabling only the component leaves its routines running; a shake must not go on.
    StopRoutine(_anim);
    _inAnim = false;
    inPlaying = false;
}

void ShakeAnim::Play() {
    if (inPlaying) return;
    inPlaying = true;
    _t = _interval;
}

void ShakeAnim::Stop() {
    if (!inPlaying) return;
    inPlaying = false;
    StopRoutine(_anim);
    _inAnim = false;
}

void ShakeAnim::Reset() {
    if (eng::Transform* t = _target.get()) t->SetLocalRotation(_originalRot);
    _t = 0;
}

void ShakeAnim::Update() {
    if (!inPlaying || _inAnim) return;
    if (_t >= _interval) {
        _anim = StartRoutine(Shake());
        _t = 0;
    } else {
        _t += TimeManager::GetDeltaTime(_timeType);
    }
}

eng::Routine ShakeAnim::Shake() {
    _inAnim = true;
    // Drawn once per shake, so its swings all reach equally far: 8 gives legs to 8 degrees either
    // side of rest.
    const float angle = eng::Random::Range(_angleRange.x, _angleRange.y);
    const eng::Vec3 e = _originalRot.EulerAngles();
    const eng::Quat right = eng::Quat::Euler(e.x, e.y, e.z - angle);
    const eng::Quat left = eng::Quat::Euler(e.x, e.y, e.z + angle);
    // A count of 3 makes six legs plus the return, about 0.7 s at speed 10.
    for (int i = 0; i < _count; ++i) {
        co_await Leg(right);
        co_await Leg(left);
    }
    co_await Leg(_originalRot);
    _inAnim = false;
}

eng::Routine ShakeAnim::Leg(eng::Quat end) {
    eng::Transform* tf = _target.get(); // our own transform: it lives as long as this routine
    if (!tf) co_return;
    const eng::Quat start = tf->localRotation();
    float u = 0;
    // Without this wait, the frame that ended the previous leg would have its delta counted again
    // here.
    co_await eng::Wait::NextFrame();
    for (;;) {
        u += TimeManager::GetDeltaTime(_timeType) * _speed;
        if (u >= 1) {
            tf->SetLocalRotation(end);
            co_return;
        }
        tf->SetLocalRotation(eng::Quat::Slerp(start, end, u));
        co_await eng::Wait::NextFrame();
    }
}

ENG_COMPONENT(ShakeAnim);
