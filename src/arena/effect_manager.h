#pragma once
// Creates every arena effect from its template under this object and keeps the live ones,
// so a revive or a closed run can clear them all at once.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_loader.h"
#include "framework/singleton/scene_singleton.h"

class BaseEffect;
class EffectBossDust;
class EffectImpact;
class EffectEnemyBroke;
class EffectShellBroke;
class EffectPropCoin;
class EffectPropShell;
class EffectItem;
class EffectCrashText;

class EffectManager : public Zeph::SceneSingleton<EffectManager> {
public:
    using Vec3 = eng::Vec3;
    using Quat = eng::Quat;

    static BaseEffect* CreateEffectBossImpact(Vec3 pos, Quat rot);
    static BaseEffect* CreateEffectBossHealth(Vec3 pos, Quat rot);
    static BaseEffect* CreateEffectBossBroke(Vec3 pos, Quat rot);
    static EffectBossDust* CreateEffectBossDust(Vec3 pos, Quat rot);
    static BaseEffect* CreateEffectHardImpact(Vec3 pos, Quat rot);
    static EffectImpact* CreateEffectLightImpact(eng::Color color, Vec3 pos, Quat rot);
    static EffectImpact* CreateEffectLightImpact(Vec3 pos, Quat rot);
    static EffectEnemyBroke* CreateEffectEnemyBroke(Vec3 pos, Quat rot);
    static EffectShellBroke* CreateEffectShellBroke(Vec3 pos, Quat rot, eng::Color color);
    static EffectPropCoin* CreateEffectGetCoin(int coin, Vec3 pos, Quat rot);
    static EffectPropShell* CreateEffectGetShell(int count, Vec3 pos, Quat rot);
    static EffectItem* CreateEffectItem(const std::string& text, eng::Color color, Vec3 pos, Quat rot);
    static BaseEffect* CreateEffectCannonFire(Vec3 pos, Quat rot, eng::SceneObject* parent);
    static EffectCrashText* CreateEffectCrashText(Vec3 pos, Quat rot);

    void RegisterEffect(BaseEffect* effect);
    void UnRegisterEffect(BaseEffect* effect);
    void PauseAll();
    void ContinueAll();
    // Breaks every live effect, the newest first, then empties the list.
    void ClearAll();
    int Count() const { return int(_effects.size()); }

    template <class R> static void Reflect(R& r) {
        r.Field("_bossImpact", &EffectManager::_bossImpact);
        r.Field("_bossHealth", &EffectManager::_bossHealth);
        r.Field("_bossBroke", &EffectManager::_bossBroke);
        r.Field("_hardImpact", &EffectManager::_hardImpact);
        r.Field("_cannonFire", &EffectManager::_cannonFire);
        r.Field("_bossDust", &EffectManager::_bossDust);
        r.Field("_lightImpact", &EffectManager::_lightImpact);
        r.Field("_enemyBroke", &EffectManager::_enemyBroke);
        r.Field("_shellBroke", &EffectManager::_shellBroke);
        r.Field("_propCoin", &EffectManager::_propCoin);
        r.Field("_propShell", &EffectManager::_propShell);
        r.Field("_ItemBoom", &EffectManager::_ItemBoom);
        r.Field("_crashText", &EffectManager::_crashText);
    }

private:
    // The effect of kind T made from the template, or null (with a warning naming the
    // template) when the template is unset or carries no T.
    template <class T> static T* Create(eng::TemplateRef EffectManager::*templ, const char* name, Vec3 pos,
                                        Quat rot, eng::SceneObject* parent = nullptr);

    eng::TemplateRef _bossImpact, _bossHealth, _bossBroke, _hardImpact, _cannonFire;
    eng::TemplateRef _bossDust, _lightImpact, _enemyBroke, _shellBroke;
    eng::TemplateRef _propCoin, _propShell, _ItemBoom, _crashText;
    std::vector<eng::Handle<BaseEffect>> _effects;
};
