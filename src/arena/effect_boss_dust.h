#pragma once
// The dust the boss raises when it arrives: four groups of emitters along the arena's
// edges, fitted to the screen on the first frame.
#include <vector>

#include "arena/emitter_effects.h"
#include "engine/core/transform.h"

class EffectBossDust : public EmitterEffect {
public:
    template <class R> static void Reflect(R& r) {
        BaseEffect::Reflect(r);
        r.Field("_top", &EffectBossDust::_top);
        r.Field("_bottom", &EffectBossDust::_bottom);
        r.Field("_right", &EffectBossDust::_right);
        r.Field("_left", &EffectBossDust::_left);
    }
    // Top and bottom emitters widen by ratio.x; side groups spread along their y by ratio.x
    // too (the effect is turned a quarter, so their y runs along the screen's width).
    void Rebuild(eng::Vec2 ratio);
    void iPhoneX();

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    eng::Handle<eng::Transform> _top, _bottom, _right, _left;
};
