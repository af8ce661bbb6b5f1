#pragma once
// Scales its own anchored position by the "GameElement" canvas ratio, once, so an arena
// element placed for 1080 x 1920 keeps its share of a taller screen.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "screens/fitting/icc_obj.h"

namespace eng {
class RectTransform;
}

class CanvasControl;

class PositionFit : public eng::Component, public ICCObj {
public:
    static constexpr const char* kControlName = "GameElement";

    void Rebuild(eng::Vec2 ratio) override;

    void Awake() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R&) {}

private:
    eng::Handle<eng::RectTransform> _rt;
    eng::Handle<CanvasControl> _control;
};
