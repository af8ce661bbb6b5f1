#pragma once
// A per-frame event of a frame sequence: called for one frame, or for every frame when
// ExcuteFrame is -1.
#include "animation/int_event.h"

class FrameAnimationHandler {
public:
    FrameAnimationHandler() = default;
    FrameAnimationHandler(int excuteFrame, std::function<void(int)> listener) : ExcuteFrame(excuteFrame) {
        FrameEvents.AddListener(std::move(listener));
    }

    void Call(int frame, eng::SceneObject* self) const {
        if (ExcuteFrame == -1 || ExcuteFrame == frame) FrameEvents.Invoke(frame, self);
    }
    void Clear() { FrameEvents.RemoveAllListeners(); }

    int ExcuteFrame = -1;
    IntEvent FrameEvents;

    template <class R> static void Reflect(R& r) {
        r.Field("ExcuteFrame", &FrameAnimationHandler::ExcuteFrame);
        r.Field("FrameEvents", &FrameAnimationHandler::FrameEvents);
    }
};
