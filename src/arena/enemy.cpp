/*
 * Runs one enemy from spawn to removal. Awake registers it with EnemyManager and draws its item,
 * Start fixes its heading once, and after that UpdateMe moves the body and spins the mark. A hit
 * goes through TakeDamage to Die, which pays score and item and then calls Broke; touching the
 * cannon or being cleared by EnemyManager goes straight to Broke and pays nothing. Both ways end
 * in Broken, which unregisters the enemy and destroys its object, with _broken keeping that to a
 * single time.
 */
#include "arena/enemy.h"

#include <cmath>

#include "animation/simple_animator.h"
#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/emitter_effects.h"
#include "arena/enemy_item_rules.h"
#include "arena/enemy_manager.h"
#include "arena/item_const_string.h"
#include "engine/core/collision.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/image.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "framework/helpers/random_helper.h"
#include "framework/helpers/two_d_helper.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"

ENG_COMPONENT(Enemy);

eng::Rigidbody2D* Enemy::Rb() const { return _rb.get(); }

eng::SceneObject* Enemy::CacheGO() {
    // Looked up on first use, and again if the handle has gone dead.
    if (!_cacheGO) _cacheGO = sceneObject();
    return _cacheGO.get();
}

eng::Transform* Enemy::CacheTF() {
    if (!_cacheTF) _cacheTF = transform();
    return _cacheTF.get();
}

eng::Vec2 Enemy::Position2D() const {
    const eng::Vec3 p = transform()->position();
    return {p.x, p.y};
}

void Enemy::Awake() {
    if (EnemyManager* manager = EnemyManager::Instance()) manager->RegisterEnemy(this);
    _rb = GetComponent<eng::Rigidbody2D>();
    _body = transform()->Find("Body");
    _hp = 1;
    _curHp = 1;
    // Taken before any scale animation runs, since PlayScaleAnim and TakeDamageAnimation both end
    // at this size.
    _originalScale = transform()->localScale();
    _alive = true;
    // SetItemType overwrites _itemType, so the template's value is saved before the first draw;
    // otherwise a later draw could fall back on the result of an earlier one.
    _templateItemType = _itemType;
    InitItemSetting();
}

void Enemy::Start() {
    eng::Vec2 target;
    if (CannonManager* cannons = CannonManager::Instance())
        if (BaseCannon* cannon = cannons->CurCannon()) {
            const eng::Vec3 p = cannon->transform()->position();
            target = {p.x, p.y};
        }
    const eng::Vec2 dir = Zeph::TwoDHelper::GetDir(Position2D(), target);
    // Heading right (or straight up or down) spins clockwise.
    _rotateAngle = dir.x >= 0 ? -std::abs(_rotateAngle) : std::abs(_rotateAngle);
    if (eng::Transform* body = _body.get())
        body->SetLocalEulerAngles({0, 0, Zeph::TwoDHelper::GetAngle(dir) - 45.0f});
    _dir = dir * _moveSpeed;
    // Move adds to this point and not to the body's position, so it must hold the starting place
    // before updates begin.
    _movePos = Position2D();
    Zeph::UpdateManager::RegisterUpdatable(this);
}

void Enemy::OnDestroy() {
    // Also when torn down with a parent, so neither registry keeps a dead entry.
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    if (EnemyManager* manager = EnemyManager::InstanceIfCreated()) manager->UnRegisterEnemy(this);
}

void Enemy::SetBody(int index, bool playAnim) {
    EnemyBodyInf inf;
    if (EnemyManager* manager = EnemyManager::Instance()) inf = manager->GetEnemyBodyInf(index);
    if (eng::Image* img = _arrowImg.get()) img->SetColor(inf.ArrowColor());
    if (eng::Image* img = _centerImg.get()) img->SetColor(inf.CenterColor());
    if (eng::Image* img = _bodyImg.get()) img->SetColor(inf.BodyColor());
    if (eng::Image* img = _shadowImg.get()) img->SetColor(inf.ShadowColor());
    // Kept for Broke, which gives this colour to the burst.
    _mainColor = inf.BodyColor();
    if (playAnim) PlayScaleAnim();
}

void Enemy::PlayScaleAnim() {
    transform()->SetLocalScale({0, 0, 0});
    if (SimpleAnimator* animator = SimpleAnimator::Instance())
        animator->PlayScaleAnim(transform(), _originalScale, 0.3f, 0, TimeType::Animation);
}

void Enemy::UpdateMe() {
    const float dt = TimeManager::DeltaTime();
    Move(dt);
    Rotate(dt);
}

void Enemy::Move(float deltaTime) {
    // A kinematic move: the body sweeps to the new point during the next physics step. The
    // point is kept here, since a frame without a step has not moved the body yet and would
    // otherwise lose its share of the way.
    _movePos += _dir * deltaTime;
    if (eng::Rigidbody2D* rb = _rb.get()) rb->MovePosition(_movePos);
    else transform()->SetPosition({_movePos.x, _movePos.y, 0});
}

void Enemy::Rotate(float deltaTime) {
    if (eng::Transform* mark = _markRT.get()) {
        const eng::Vec3 e = mark->localEulerAngles();
        // Only z turns, in degrees: at the default rate of 180 and a frame of 0.02 seconds, the
        // mark moves by 3.6, clockwise if Start made the rate negative.
        mark->SetLocalEulerAngles({e.x, e.y, e.z + _rotateAngle * deltaTime});
    }
}

// Hit points start at 1, so a hit of 1 kills, while a hit of 0.4 leaves 0.6 and only plays the
// bump. Hits on a dead enemy are dropped, so a second shell does not pay again.
void Enemy::TakeDamage(float damage) {
    if (!_alive) return;
    _curHp -= damage;
    if (_curHp <= 0) Die();
    else TakeDamageAnimation();
}

void Enemy::Die() {
    _alive = false;
    if (ResManager* res = ResManager::Instance()) res->PlaySFXEnemyDeath(0.5f);
    GameSystem::SetScore(GameSystem::Score() + GameSystem::Level());
    // Has to come before Broke: the item reads this enemy's position, and a Boom uses the enemy as
    // the centre of its range.
    GetItemEffect();
    Broke(true);
}

// Both steps aim at sizes derived from _originalScale, not from the current scale, so quick
// repeated hits cannot make the enemy grow step by step.
void Enemy::TakeDamageAnimation() {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) return;
    // The callback runs after the swell, when the enemy may already be destroyed, so it goes
    // through a handle and not a bare this.
    eng::Handle<Enemy> self(this);
    const eng::Vec3 original = _originalScale;
    animator->PlayScaleAnim(transform(), original * 1.25f, 0.07f, 0, TimeType::Animation, [self, original] {
        if (Enemy* e = self.get())
            if (SimpleAnimator* a = SimpleAnimator::Instance())
                a->PlayScaleAnim(e->transform(), original, 0.035f, 0, TimeType::Animation);
    });
}

void Enemy::Broke(bool anim) {
    if (_broken) return;
    // Made before Broken, while the position can still be read from a live object.
    if (anim)
        if (EffectEnemyBroke* effect = EffectManager::CreateEffectEnemyBroke(transform()->position(), eng::Quat{}))
            effect->ChangeColor(_mainColor);
    Broken();
}

void Enemy::Broken() {
    if (_broken) return;
    // Set before unregistering and destroying, so a further call to Broke or Broken returns at its
    // first check.
    _broken = true;
    Zeph::UpdateManager::UnRegisterUpdatable(this);
    if (EnemyManager* manager = EnemyManager::InstanceIfCreated()) manager->UnRegisterEnemy(this);
    if (eng::World* w = world()) w->Destroy(sceneObject());
}

void Enemy::InitItemSetting() { SetItemFromDraw(Zeph::RandomHelper::RandomValue(0.0f, 100.0f)); }

// At chance level 0 the chance is 2 percent, and the draw is tripled before comparing: 0.5 gives
// 1.5, a GoldPlus; 1.0 gives 3, a ShellRecover; 2.0 gives 6, still a Boom; 2.5 gives 7.5 and keeps
// the template's item.
void Enemy::SetItemFromDraw(float r) {
    SetItemType(EnemyItemRules::ChooseItem(r, DataSystem::ItemChanceLevel(), _templateItemType));
}

void Enemy::SetItemType(EnemyCarryItemType type) {
    _itemType = type;
    SwtichItemIcon();
}

// At most one icon shows, and None hides all three.
void Enemy::SwtichItemIcon() {
    if (auto* o = _item_GoldPlus.get()) o->SetActive(_itemType == EnemyCarryItemType::GoldPlus);
    if (auto* o = _item_ShellRecover.get()) o->SetActive(_itemType == EnemyCarryItemType::ShellRecover);
    if (auto* o = _item_Boom.get()) o->SetActive(_itemType == EnemyCarryItemType::Boom);
}

void Enemy::GetItemEffect() {
    using Zeph::Localization::LocalizationManager;
    const eng::Vec3 pos = transform()->position();
    switch (_itemType) {
    case EnemyCarryItemType::GoldPlus: {
        // Stage 5 pays 10 to 49 plus 15, so 25 to 64 coins.
        const int value = EnemyItemRules::GoldPlusValue(GameSystem::Level());
        GameSystem::SetCoin(GameTool::AddClamped(GameSystem::Coin(), value));
        if (EffectImpact* impact = EffectManager::CreateEffectLightImpact(EnemyItemRules::kGoldImpactColor, pos, eng::Quat{}))
            impact->transform()->SetLocalScale(impact->transform()->localScale() * 3.0f);
        EffectManager::CreateEffectItem(
            LocalizationManager::GetLocalizationText("item_effect_getcoin", LocalizationManager::Language()) + "+" +
                std::to_string(value),
            EnemyItemRules::kGoldTextColor, pos, eng::Quat{});
        if (ResManager* res = ResManager::Instance()) res->PlaySFXObstacleCoinCollision(0.3f);
        break;
    }
    case EnemyCarryItemType::ShellRecover: {
        // Integer division: level 3 gives (3 + 2) / 2 = 2 shells. They are not added here; the
        // amount goes out as a message.
        const int amount = EnemyItemRules::ShellRecoverAmount(DataSystem::ItemShellRecoverLevel());
        Zeph::MessageCenter::Instance().SendMessage(ItemConstString::GetItem_ShellCover, amount);
        EffectManager::CreateEffectItem(
            LocalizationManager::GetLocalizationText("item_effect_getshell", LocalizationManager::Language()) + "+" +
                std::to_string(amount),
            EnemyItemRules::kShellTextColor, pos, eng::Quat{});
        break;
    }
    case EnemyCarryItemType::Boom: {
        // Passing this keeps the enemy out of its own blast, as Die breaks it right afterwards.
        // Level 5 gives a radius of 0.2 * 5 + 3 = 4.
        if (EnemyManager* manager = EnemyManager::Instance())
            manager->DestroyEnemiesInRange(EnemyItemRules::BoomRadius(DataSystem::ItemBoomLevel()), this);
        EffectManager::CreateEffectBossBroke(pos, eng::Quat{});
        CreateBoom(LocalizationManager::GetLocalizationText("item_effect_boom", LocalizationManager::Language()));
        break;
    }
    case EnemyCarryItemType::None: break;
    }
}

void Enemy::CreateBoom(const std::string& str) {
    EffectManager::CreateEffectItem(str, EnemyItemRules::kBoomTextColor, transform()->position(), eng::Quat{});
}

void Enemy::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!Collision || !collision.other || !collision.other->CompareTag("Cannon")) return;
    BaseCannon* cannon = collision.other->GetComponent<BaseCannon>();
    if (!cannon) return;
    cannon->TakeDamage(1); // the amount is not used
    // Broke and not Die, so ramming the cannon yields neither score nor item.
    Broke(true);
}
