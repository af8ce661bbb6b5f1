#pragma once
// The particle effects: bursts that start by themselves when created (a template setting).
// Run/Pause/Continue/Stop drive their emitters; the coloured kinds take the colour of
// whatever they came from.
#include <vector>

#include "arena/base_effect.h"
#include "engine/anim/particle_emitter.h"

// One emitter in _ps, or several in _pses.
class EmitterEffect : public BaseEffect {
public:
    template <class R> static void Reflect(R& r) {
        BaseEffect::Reflect(r);
        r.Field("_ps", &EmitterEffect::_ps);
        r.Field("_pses", &EmitterEffect::_pses);
    }
    // Every emitter start colour becomes this one colour.
    void ChangeColor(eng::Color color);

protected:
    void OnRun() override;
    void OnPause() override;
    void OnContinue() override;
    void OnStop() override;

    template <class F> void ForEachEmitter(F&& f) {
        if (eng::ParticleEmitter* ps = _ps.get()) f(*ps);
        for (auto& h : _pses)
            if (eng::ParticleEmitter* ps = h.get()) f(*ps);
    }

    eng::Handle<eng::ParticleEmitter> _ps;
    std::vector<eng::Handle<eng::ParticleEmitter>> _pses;
};

class EffectBossBroke : public EmitterEffect {};
class EffectBossHealth : public EmitterEffect {};
class EffectCannonFire : public EmitterEffect {};
class EffectBossImpact : public EmitterEffect {};
class EffectPropUse : public EmitterEffect {};
class EffectEnemyBroke : public EmitterEffect {};
class EffectImpact : public EmitterEffect {};
class EffectShellBroke : public EmitterEffect {};
