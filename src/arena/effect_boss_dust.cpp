/*
 * Fits the boss's dust to the screen once, as the effect starts. OnAwake gathers the emitters
 * below this object into the inherited _pses, the list that EmitterEffect plays, pauses and stops.
 * OnStart then scales the four edge groups by the arena ratio and, on tall screens, shifts the top
 * and bottom groups by fixed distances.
 */
#include "arena/effect_boss_dust.h"

#include "arena/arena_fit.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

ENG_COMPONENT(EffectBossDust);

namespace {

template <class F> void ForChildren(eng::Transform* group, F&& f) {
    if (!group) return;
    for (eng::SceneObject* child : group->sceneObject()->children()) f(*child);
}

} // namespace

void EffectBossDust::OnAwake() {
    _pses.clear();
    for (eng::ParticleEmitter* ps : GO()->GetComponentsInChildren<eng::ParticleEmitter>(true)) _pses.push_back(ps);
}

void EffectBossDust::OnStart() {
    Rebuild(ArenaFit::Ratio());
    if (ArenaFit::IsTallScreen()) iPhoneX();
}

// Scales whatever values are there now, so a second call compounds: with ratio.x at 1.2 a radius
// of 5 becomes 6, then 7.2.
void EffectBossDust::Rebuild(eng::Vec2 ratio) {
    auto widen = [&](eng::SceneObject& child) {
        if (auto* ps = child.GetComponent<eng::ParticleEmitter>()) ps->SetRadius(ps->radius() * ratio.x);
    };
    ForChildren(_top.get(), widen);
    ForChildren(_bottom.get(), widen);
    auto spread = [&](eng::SceneObject& child) {
        eng::Vec3 p = child.transform()->localPosition();
        child.transform()->SetLocalPosition({p.x, p.y * ratio.x, p.z});
    };
    ForChildren(_right.get(), spread);
    ForChildren(_left.get(), spread);
}

void EffectBossDust::iPhoneX() {
    auto move = [](float dx) {
        return [dx](eng::SceneObject& child) {
            eng::Vec3 p = child.transform()->localPosition();
            child.transform()->SetLocalPosition({p.x + dx, p.y, p.z});
        };
    };
    ForChildren(_top.get(), move(-3.5f));
    ForChildren(_bottom.get(), move(2.2f));
}
