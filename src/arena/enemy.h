#pragma once
// A minion of the boss: drifts in a straight line to where the cannon stood on its first
// frame, dies from any shell hit (scoring the stage and releasing its item), and breaks on
// touching the cannon.
#include <string>

#include "arena/enemy_carry_item_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "framework/update/updatable.h"

namespace eng {
class Image;
class RectTransform;
class Rigidbody2D;
class SceneObject;
} // namespace eng

class Enemy : public eng::Component, public Zeph::IUpdatable {
public:
    // When false, touching the cannon does nothing (the boss is dying or the run is over).
    bool Collision = true;

    bool Alive() const { return _alive; }
    void SetAlive(bool alive) { _alive = alive; }
    float CurHp() const { return _curHp; }
    eng::Rigidbody2D* Rb() const;
    eng::Color MainColor() const { return _mainColor; }
    void SetMainColor(eng::Color c) { _mainColor = c; }
    EnemyCarryItemType ItemType() const { return _itemType; }
    eng::Vec2 Velocity() const { return _dir; }
    float RotateAngle() const { return _rotateAngle; }
    eng::SceneObject* CacheGO();
    eng::Transform* CacheTF();

    // Tints the four layers with the palette of the boss's body index; playAnim grows the
    // enemy in from nothing.
    void SetBody(int index, bool playAnim);
    void PlayScaleAnim();
    void UpdateMe() override;
    void Move(float deltaTime);
    void Rotate(float deltaTime);
    void TakeDamage(float damage);
    void Die();
    void TakeDamageAnimation();
    void Broke(bool anim = true);
    void Broken();

    // Draws the carried item (r in [0, 100] against the chance) and shows its icon.
    void InitItemSetting();
    // As InitItemSetting with the draw given; above the chance the template's own item.
    void SetItemFromDraw(float r);
    // A chosen item, icon included (tests and tools).
    void SetItemType(EnemyCarryItemType type);
    void SwtichItemIcon();
    void GetItemEffect();
    void CreateBoom(const std::string& str);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    template <class R> static void Reflect(R& r) {
        r.Field("_moveSpeed", &Enemy::_moveSpeed);
        r.Field("_rotateAngle", &Enemy::_rotateAngle);
        r.Field("_markRT", &Enemy::_markRT);
        r.Field("_bodyImg", &Enemy::_bodyImg);
        r.Field("_centerImg", &Enemy::_centerImg);
        r.Field("_shadowImg", &Enemy::_shadowImg);
        r.Field("_arrowImg", &Enemy::_arrowImg);
        r.Field("_itemType", &Enemy::_itemType);
        r.Field("_item_GoldPlus", &Enemy::_item_GoldPlus);
        r.Field("_item_ShellRecover", &Enemy::_item_ShellRecover);
        r.Field("_item_Boom", &Enemy::_item_Boom);
    }

private:
    eng::Vec2 Position2D() const;

    float _moveSpeed = 0.5f;
    float _rotateAngle = 180.0f;
    eng::Handle<eng::Transform> _markRT;
    eng::Handle<eng::Image> _bodyImg;
    eng::Handle<eng::Image> _centerImg;
    eng::Handle<eng::Image> _shadowImg;
    eng::Handle<eng::Image> _arrowImg;
    EnemyCarryItemType _itemType = EnemyCarryItemType::None;
    EnemyCarryItemType _templateItemType = EnemyCarryItemType::None;
    eng::Handle<eng::SceneObject> _item_GoldPlus;
    eng::Handle<eng::SceneObject> _item_ShellRecover;
    eng::Handle<eng::SceneObject> _item_Boom;

    eng::Handle<eng::Transform> _body;
    eng::Handle<eng::Rigidbody2D> _rb;
    eng::Handle<eng::SceneObject> _cacheGO;
    eng::Handle<eng::Transform> _cacheTF;
    bool _alive = false;
    bool _broken = false;
    int _hp = 1;
    float _curHp = 1;
    eng::Vec2 _dir;
    eng::Vec2 _movePos;
    eng::Vec3 _originalScale{1, 1, 1};
    eng::Color _mainColor;
};
