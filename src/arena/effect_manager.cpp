/*
 * Turns effect templates into live effects and drives the registered ones as a group. The static
 * factories all go through Create, which finds the manager, instantiates the chosen template and
 * looks up the requested component; some factories then pass on a colour, count or text. The live
 * list is separate from creation: entries come and go through RegisterEffect and UnRegisterEffect,
 * and PauseAll, ContinueAll and ClearAll walk it. The list holds handles, so each walk skips
 * effects that no longer exist.
 */
#include "arena/effect_manager.h"

#include <algorithm>

#include "arena/base_effect.h"
#include "arena/effect_boss_dust.h"
#include "arena/emitter_effects.h"
#include "arena/floating_text_effects.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

ENG_COMPONENT(EffectManager);

// Takes a pointer to member because the static factories have no instance at hand; the template is
// read from the manager only once one is found. Without a manager the result is null and nothing
// is logged, so callers must check what they get.
template <class T>
T* EffectManager::Create(eng::TemplateRef EffectManager::*templ, const char* name, Vec3 pos, Quat rot,
                         eng::SceneObject* parent) {
    EffectManager* self = Instance();
    if (!self) return nullptr;
    const eng::TemplateRef& ref = self->*templ;
    if (ref.empty()) {
        eng::Log::Warning(std::string("EffectManager: no template for ") + name);
        return nullptr;
    }
    // An effect without a parent of its own goes under the manager; the cannon fire passes one.
    eng::SceneObject* object = ref.Instantiate(parent ? parent : self->sceneObject(), pos, rot);
    if (!object) return nullptr;
    T* effect = object->GetComponent<T>();
    // The instance already exists at this point, so a template of the wrong kind has to be
    // destroyed again or it would stay in the scene with nobody holding it. The function then
    // returns the null effect.
    if (!effect) {
        eng::Log::Warning(std::string("EffectManager: template of ") + name + " has no effect of that kind");
        object->world()->Destroy(object);
    }
    return effect;
}

BaseEffect* EffectManager::CreateEffectBossImpact(Vec3 pos, Quat rot) {
    return Create<BaseEffect>(&EffectManager::_bossImpact, "_bossImpact", pos, rot);
}
BaseEffect* EffectManager::CreateEffectBossHealth(Vec3 pos, Quat rot) {
    return Create<BaseEffect>(&EffectManager::_bossHealth, "_bossHealth", pos, rot);
}
BaseEffect* EffectManager::CreateEffectBossBroke(Vec3 pos, Quat rot) {
    return Create<BaseEffect>(&EffectManager::_bossBroke, "_bossBroke", pos, rot);
}
EffectBossDust* EffectManager::CreateEffectBossDust(Vec3 pos, Quat rot) {
    return Create<EffectBossDust>(&EffectManager::_bossDust, "_bossDust", pos, rot);
}
BaseEffect* EffectManager::CreateEffectHardImpact(Vec3 pos, Quat rot) {
    return Create<BaseEffect>(&EffectManager::_hardImpact, "_hardImpact", pos, rot);
}
// Builds on the uncoloured overload and tints afterwards; a null effect skips the tint and is
// handed back as null.
EffectImpact* EffectManager::CreateEffectLightImpact(eng::Color color, Vec3 pos, Quat rot) {
    EffectImpact* effect = CreateEffectLightImpact(pos, rot);
    if (effect) effect->ChangeColor(color);
    return effect;
}
EffectImpact* EffectManager::CreateEffectLightImpact(Vec3 pos, Quat rot) {
    return Create<EffectImpact>(&EffectManager::_lightImpact, "_lightImpact", pos, rot);
}
EffectEnemyBroke* EffectManager::CreateEffectEnemyBroke(Vec3 pos, Quat rot) {
    return Create<EffectEnemyBroke>(&EffectManager::_enemyBroke, "_enemyBroke", pos, rot);
}
EffectShellBroke* EffectManager::CreateEffectShellBroke(Vec3 pos, Quat rot, eng::Color color) {
    EffectShellBroke* effect = Create<EffectShellBroke>(&EffectManager::_shellBroke, "_shellBroke", pos, rot);
    if (effect) effect->ChangeColor(color);
    return effect;
}
// Setup runs only on an effect that was really created, so a missing template costs the visual and
// nothing else here.
EffectPropCoin* EffectManager::CreateEffectGetCoin(int coin, Vec3 pos, Quat rot) {
    EffectPropCoin* effect = Create<EffectPropCoin>(&EffectManager::_propCoin, "_propCoin", pos, rot);
    if (effect) effect->Setup(coin);
    return effect;
}
EffectPropShell* EffectManager::CreateEffectGetShell(int count, Vec3 pos, Quat rot) {
    EffectPropShell* effect = Create<EffectPropShell>(&EffectManager::_propShell, "_propShell", pos, rot);
    if (effect) effect->Setup(count);
    return effect;
}
EffectItem* EffectManager::CreateEffectItem(const std::string& text, eng::Color color, Vec3 pos, Quat rot) {
    EffectItem* effect = Create<EffectItem>(&EffectManager::_ItemBoom, "_ItemBoom", pos, rot);
    if (effect) effect->Setup(text, color);
    return effect;
}
BaseEffect* EffectManager::CreateEffectCannonFire(Vec3 pos, Quat rot, eng::SceneObject* parent) {
    return Create<BaseEffect>(&EffectManager::_cannonFire, "_cannonFire", pos, rot, parent);
}
EffectCrashText* EffectManager::CreateEffectCrashText(Vec3 pos, Quat rot) {
    return Create<EffectCrashText>(&EffectManager::_crashText, "_crashText", pos, rot);
}

// Registering the same effect twice leaves one entry, so a single UnRegisterEffect is enough to
// remove it.
void EffectManager::RegisterEffect(BaseEffect* effect) {
    if (!effect) return;
    eng::Handle<BaseEffect> h(effect);
    if (std::find(_effects.begin(), _effects.end(), h) == _effects.end()) _effects.push_back(h);
}

void EffectManager::UnRegisterEffect(BaseEffect* effect) {
    eng::Handle<BaseEffect> h(effect);
    auto it = std::find(_effects.begin(), _effects.end(), h);
    if (it != _effects.end()) _effects.erase(it);
}

void EffectManager::PauseAll() {
    // The size is read again on each turn and entries are reached by index, so the loop stays in
    // bounds even if a Pause changes the list.
    for (size_t i = 0; i < _effects.size(); ++i)
        if (BaseEffect* e = _effects[i].get()) e->Pause();
}

void EffectManager::ContinueAll() {
    for (size_t i = 0; i < _effects.size(); ++i)
        if (BaseEffect* e = _effects[i].get()) e->Continue();
}

void EffectManager::ClearAll() {
    // Breaking removes the entry, so walk a copy from the newest.
    std::vector<eng::Handle<BaseEffect>> live = _effects;
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (BaseEffect* e = it->get()) e->Broke();
    // Drops whatever is left, such as handles whose effect was already gone and so was never
    // broken above.
    _effects.clear();
}
