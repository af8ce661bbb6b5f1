#pragma once
// Wiggles a widget about z every few seconds to draw the eye: `_count` swings to each side of
// its rest rotation, each leg lasting 1 / `_speed` seconds, then `_interval` seconds of rest
// counted after the shake ends. Screens turn it on and off with Play and Stop.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "framework/update/game_time_manager.h"

class ShakeAnim : public eng::Component {
public:
    // Starts periodic shaking, the first shake on the next frame; nothing if already on.
    void Play();
    // Stops at once; the widget keeps whatever tilt it has.
    void Stop();
    // Straightens the widget and restarts the rest time.
    void Reset();

    bool inPlaying = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_count", &ShakeAnim::_count);
        r.Field("_angleRange", &ShakeAnim::_angleRange);
        r.Field("_speed", &ShakeAnim::_speed);
        r.Field("_interval", &ShakeAnim::_interval);
        r.Field("_timeType", &ShakeAnim::_timeType);
        r.Method("Play", &ShakeAnim::Play);
        r.Method("Stop", &ShakeAnim::Stop);
        r.Method("Reset", &ShakeAnim::Reset);
    }

    int _count = 3;
    eng::Vec2 _angleRange{7, 10};
    float _speed = 10;
    float _interval = 2;
    TimeType _timeType = TimeType::UnScale;

private:
    eng::Routine Shake();
    eng::Routine Leg(eng::Quat end);

    eng::Handle<eng::Transform> _target;
    eng::Quat _originalRot;
    float _t = 0;
    eng::RoutineHandle _anim;
    bool _inAnim = false;
};
