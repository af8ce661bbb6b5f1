#pragma once
// The purchase burst on a power-up row, started by activating its object. It runs on real
// time because the menu and the stage-complete panel keep the game's time scale at 0; at
// _eventTime it applies the purchase on the row above it, at _length it hides itself.
#include <vector>

#include "animation/simple_animator.h"
#include "engine/core/component.h"

class PowerUpAnim : public eng::Component {
public:
    bool Fired() const { return _fired; }

    void OnEnable() override;
    void OnDisable() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_eventTime", &PowerUpAnim::_eventTime);
        r.Field("_length", &PowerUpAnim::_length);
        r.Field("_startScale", &PowerUpAnim::_startScale);
        r.Field("_endScale", &PowerUpAnim::_endScale);
    }

private:
    void Fire();

    float _eventTime = 0.2f;
    float _length = 0.45f;
    float _startScale = 0.4f;
    float _endScale = 1.6f;
    bool _fired = false;
    std::vector<SimpleAnimator::AnimHandle> _anims;
};
