/*
 * Passes the run, pause, continue and stop hooks of an effect to its emitters through
 * ForEachEmitter, which skips unset handles.
 */
#include "arena/emitter_effects.h"

#include "engine/core/reflection.h"

ENG_COMPONENT(EmitterEffect);
ENG_COMPONENT(EffectBossBroke);
ENG_COMPONENT(EffectBossHealth);
ENG_COMPONENT(EffectCannonFire);
ENG_COMPONENT(EffectBossImpact);
ENG_COMPONENT(EffectPropUse);
ENG_COMPONENT(EffectEnemyBroke);
ENG_COMPONENT(EffectImpact);
ENG_COMPONENT(EffectShellBroke);

// Both ends of the range get the same colour, so particles no longer vary in start colour.
void EmitterEffect::ChangeColor(eng::Color color) {
    ForEachEmitter([&](eng::ParticleEmitter& ps) { ps.SetStartColor(eng::ColorRange{color, color}); });
}

void EmitterEffect::OnRun() {
    ForEachEmitter([](eng::ParticleEmitter& ps) { ps.Play(); });
}

void EmitterEffect::OnPause() {
    ForEachEmitter([](eng::ParticleEmitter& ps) { ps.Pause(); });
}

void EmitterEffect::OnContinue() {
    ForEachEmitter([](eng::ParticleEmitter& ps) { ps.Play(); });
}

void EmitterEffect::OnStop() {
    ForEachEmitter([](eng::ParticleEmitter& ps) { ps.Stop(); });
}
