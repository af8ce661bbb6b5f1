/*
 * Gives obstacles their tint, growth, hit reactions and removal. Awake records the rest scale,
 * Generate grows the obstacle to it, and OnCollisionEnter2D filters contacts before handing a
 * shell to the kind's own OnShellCollision. Broke stops the reactions and ends in Broken, which
 * destroys the object. Animation callbacks hold handles, since the obstacle may be gone by the
 * time they run.
 */
#include "arena/obstacles.h"

#include <algorithm>

#include "animation/simple_animator.h"
#include "arena/effect_manager.h"
#include "arena/floating_text_effects.h"
#include "arena/obstacle_manager.h"
#include "arena/shell.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "framework/update/game_time_manager.h"

ENG_COMPONENT(ReboundObstacle);
ENG_COMPONENT(ThornObstacle);
ENG_COMPONENT(CoinObstacle);

void BaseObstacle::Awake() {
    _cacheGO = sceneObject();
    _cacheTF = transform();
    // The rest scale. Growth and hit swells aim at this value and not at the scale of the moment,
    // so a hit during a running swell does not add up to a bigger obstacle.
    _originalScale = transform()->localScale();
    CollisionSwitch = true;
    if (eng::Image* image = sceneObject()->GetComponent<eng::Image>())
        if (ObstacleManager* manager = ObstacleManager::Instance()) image->SetColor(manager->GetStatus(obstacleType()).Color);
    OnAwake();
}

void BaseObstacle::SetScale(eng::Vec3 scale) {
    transform()->SetLocalScale(scale);
    // Without this the next hit animation would bring the obstacle back to its former size.
    _originalScale = scale;
}

void BaseObstacle::Generate(bool anim) {
    if (anim)
        GenerateAnimation();
    else
        Generated();
}

void BaseObstacle::GenerateAnimation() {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    // Tested before the scale drops to zero, so without an animator the obstacle simply stands at
    // full size.
    if (!animator) {
        Generated();
        return;
    }
    transform()->SetLocalScale({0, 0, 0});
    // A run is laid out while the arena waits frozen for the tap to start: the group must
    // stand before the player aims, so it grows in on the unscaled clock then.
    const TimeType clock = TimeManager::AnimDeltaTimeScale == 0 ? TimeType::UnScale : TimeType::Animation;
    eng::Handle<BaseObstacle> self(this);
    // Overshoots to 1.1 times the rest scale in 0.2 s, then settles in 0.1 s, so Generated()
    // follows after about 0.3 s. The second step reuses the captured clock, even if the arena has
    // started to run in between.
    animator->PlayScaleAnim(transform(), _originalScale * 1.1f, 0.2f, 0, clock, [self, clock] {
        BaseObstacle* o = self.get();
        SimpleAnimator* animator = SimpleAnimator::Instance();
        if (!o || !animator) return;
        animator->PlayScaleAnim(o->transform(), o->_originalScale, 0.1f, 0, clock, [self] {
            if (BaseObstacle* o = self.get()) o->Generated();
        });
    });
}

void BaseObstacle::CollisionAnim() {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) return;
    eng::Handle<BaseObstacle> self(this);
    // Out in 0.08 s and back in 0.05 s, on the animation clock, so the swell keeps step with the
    // arena.
    animator->PlayScaleAnim(transform(), _originalScale * 1.1f, 0.08f, 0, TimeType::Animation, [self] {
        BaseObstacle* o = self.get();
        SimpleAnimator* animator = SimpleAnimator::Instance();
        if (o && animator) animator->PlayScaleAnim(o->transform(), o->_originalScale, 0.05f, 0, TimeType::Animation);
    });
}

void BaseObstacle::Broke(bool anim) {
    // Switched off before the break starts, so a contact reported while the object is going away
    // no longer counts as a hit.
    CollisionSwitch = false;
    if (anim)
        BrokeAnimation();
    else
        Broken();
}

void BaseObstacle::Broken() {
    // An object that is already dead is left alone, so a repeated break does not destroy it twice.
    if (eng::SceneObject* go = sceneObject(); go && go->IsAlive()) go->world()->Destroy(go);
}

// The plain default has no effect; the three kinds override it with BreakWithEffect.
void BaseObstacle::BrokeAnimation() { Broken(); }

void BaseObstacle::BreakWithEffect() {
    EffectManager::CreateEffectEnemyBroke(transform()->position(), eng::Quat{});
    Broken();
}

void BaseObstacle::OnCollisionEnter2D(const eng::Collision2D& collision) {
    // The switch gates the reaction alone; it does not touch the physics body, so it does not stop
    // the bounce.
    if (!CollisionSwitch || !collision.other || !collision.other->CompareTag("Shell")) return;
    if (Shell* shell = collision.other->GetComponent<Shell>()) OnShellCollision(*shell, collision.point);
}

namespace {
eng::Vec3 At(eng::Vec2 p) { return {p.x, p.y, 0}; }
} // namespace

void ReboundObstacle::OnShellCollision(Shell&, eng::Vec2 pos) {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXObstacleReboundCollision(0.2f);
    ExternalManager::HapticFeedback();
    CollisionAnim();
    // Sparks in the obstacle's own colour: black ones vanish against the dark arena.
    EffectManager::CreateEffectLightImpact(ReboundSparkColor(), At(pos), eng::Quat{});
}

eng::Color ReboundObstacle::ReboundSparkColor() {
    ObstacleManager* manager = ObstacleManager::Instance();
    if (!manager) return eng::Color{1, 1, 1, 1};
    // Halfway to white: the same hue, yet the sparks stand out from the bumper they fly off.
    const eng::Color tint = manager->GetStatus(ObstacleType::Rebound).Color;
    eng::Color spark = eng::Color::Lerp(tint, eng::Color{1, 1, 1, 1}, 0.5f);
    // Blending with opaque white would also raise the alpha, for example from 0.4 to 0.7, so the
    // tint's own alpha is put back. A colour channel of 0.2 becomes 0.6.
    spark.a = tint.a;
    return spark;
}

void ThornObstacle::OnShellCollision(Shell& shell, eng::Vec2 pos) {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXObstacleThornCollision(0.2f);
    // Read before the break, which destroys the shell; the crash text still needs its colour.
    eng::Color color = shell.MainColor();
    shell.Broke(true);
    if (EffectCrashText* text = EffectManager::CreateEffectCrashText(At(pos), eng::Quat{})) text->SetColor(color);
    CollisionAnim();
    ExternalManager::HapticFeedback();
}

// Whole-number division: stage 34 still pays 6, stage 35 pays 7 and stage 100 pays 20.
int CoinObstacle::Payment() { return std::max(6, DataSystem::Stage() / 5); }

void CoinObstacle::OnShellCollision(Shell&, eng::Vec2 pos) {
    int coins = Payment();
    GameSystem::SetCoin(GameTool::AddClamped(GameSystem::Coin(), coins));
    EffectManager::CreateEffectGetCoin(coins, At(pos), eng::Quat{});
    if (ResManager* res = ResManager::Instance()) res->PlaySFXObstacleCoinCollision(0.2f);
    ExternalManager::HapticFeedback();
    CollisionAnim();
    EffectManager::CreateEffectLightImpact(eng::Color{1, 0.96f, 0.54f, 1}, At(pos), eng::Quat{});
}
