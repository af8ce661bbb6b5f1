#pragma once
// Keeps decorations (light rays and the like) turning on a chosen clock. It turns only while
// registered with the update manager: Run registers, Stop unregisters, and `_auto` registers
// it as soon as it is created.
#include <vector>

#include "engine/core/component.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/updatable.h"
#include "screens/widgets/rotate_object.h"

class RotateControl : public eng::Component, public Zeph::IUpdatable {
public:
    void Run();
    void Stop();
    void UpdateMe() override;

    void Awake() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_rotateObjs", &RotateControl::_rotateObjs);
        r.Field("_timeType", &RotateControl::_timeType);
        r.Field("_auto", &RotateControl::_auto);
        r.Method("Run", &RotateControl::Run);
        r.Method("Stop", &RotateControl::Stop);
    }

    std::vector<RotateObject> _rotateObjs;
    TimeType _timeType = TimeType::UnScale;
    bool _auto = false;
};
