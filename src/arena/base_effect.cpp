/*
 * Ties an effect's life to the registry and to a delayed self-destruction. Awake registers the
 * effect and may start the delay, and Broke or OnDestroy undoes both, with _broken making sure the
 * clean-up runs once.
 */
#include "arena/base_effect.h"

#include "arena/effect_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

ENG_COMPONENT(BaseEffect);

eng::SceneObject* BaseEffect::GO() {
    if (!_go) _go = sceneObject();
    return _go.get();
}

eng::Transform* BaseEffect::TF() {
    if (!_tf) _tf = transform();
    return _tf.get();
}

void BaseEffect::Awake() {
    if (EffectManager* manager = EffectManager::Instance()) manager->RegisterEffect(this);
    if (_autoDestroy) {
        if (SimpleAnimator* animator = SimpleAnimator::Instance()) {
            // The delay can outlive the effect, so it holds a handle and not a raw pointer.
            eng::Handle<BaseEffect> self(this);
            _brokeDelay = animator->PlayDelayAnim(_duration, TimeType::UnScale, [self] {
                if (BaseEffect* effect = self.get()) effect->Broke();
            });
        }
    }
    OnAwake();
}

void BaseEffect::Broke() {
    if (_broken) return;
    // Set before anything else, so a Broke call made from OnBroke returns at once and the later
    // OnDestroy skips the clean-up.
    _broken = true;
    Unregister();
    OnBroke();
    if (eng::SceneObject* go = GO()) go->world()->Destroy(go);
}

void BaseEffect::OnDestroy() {
    // Destroyed with its parent or its scene: leave the registry all the same.
    if (!_broken) Unregister();
    _broken = true;
}

// InstanceIfCreated keeps a teardown from creating a manager just to leave it.
void BaseEffect::Unregister() {
    if (SimpleAnimator* animator = SimpleAnimator::InstanceIfCreated()) animator->StopAnim(_brokeDelay);
    _brokeDelay = {};
    if (EffectManager* manager = EffectManager::InstanceIfCreated()) manager->UnRegisterEffect(this);
}
