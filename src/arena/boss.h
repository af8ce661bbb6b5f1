#pragma once
// The opponent of every stage. Its four wall colliders are the arena's walls, so every
// bounce is a hit on the side it came from. It holds the stage's HP (from the stage table),
// shakes and drains its bar when hit, spawns the stage's enemies and, at 0 HP, slows time
// and ends the stage (or the tutorial's exercise).
#include <functional>
#include <vector>

#include "animation/simple_animator.h"
#include "arena/boss_status.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/core/resources.h"
#include "framework/helpers/border_2d.h"
#include "framework/helpers/two_d_direction.h"
#include "framework/singleton/scene_singleton.h"
#include "framework/update/updatable.h"
#include "screens/fitting/icc_obj.h"

namespace eng {
class AnimationPlayer;
class BoxCollider2D;
class Image;
class SceneObject;
class Transform;
} // namespace eng

// The spawn rectangle as scene data: {"minX": .., "minY": .., "maxX": .., "maxY": ..}.
struct BossSpawnBorderData {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    template <class R> static void Reflect(R& r) {
        r.Field("minX", &BossSpawnBorderData::minX);
        r.Field("minY", &BossSpawnBorderData::minY);
        r.Field("maxX", &BossSpawnBorderData::maxX);
        r.Field("maxY", &BossSpawnBorderData::maxY);
    }
};

class Boss : public Zeph::SceneSingleton<Boss>, public Zeph::IUpdatable, public ICCObj {
public:
    // The shake of the killing blow (world units, real seconds).
    static constexpr float kDeathShakeSeconds = 0.6f;
    static constexpr float kDeathShakeStrength = 0.35f;
    using Callback = std::function<void()>;

    // One-shot listeners of the "show" and "hide" clips' ends: each list runs once, then
    // empties. Add before calling Show() / Hide().
    std::vector<Callback> bossShow;
    std::vector<Callback> bossHide;

    int Index() const { return _preIndex; }
    float CurHp() const { return _curHp; }
    void SetCurHp(float hp) { _curHp = hp; }
    int Hp() const { return _hp; }
    float HPRatio() const { return _hp != 0 ? _curHp / float(_hp) : 0.0f; }
    bool Alive() const { return _alive; }
    void SetAlive(bool alive) { _alive = alive; }
    bool InTeach() const { return _inTeach; }
    const Zeph::Border2D& SpawnBorder() const { return _spawnBorder; }
    float GenerateTime() const { return _generateTime; }

    void Load(int level);
    void Unload();
    void CreateFirstEnemy(int level);
    void GenerateEnemy(bool inBoss);
    void TakeDamage(float damage, Zeph::TwoDDirection direction);
    void Die();
    int CalcHP(int level) const;
    BossStatus GetStatus(int level) const;
    void SetBloodImg(float fillAmount, bool anim, bool revert = false, Callback callback = {});
    void RevertHp() { SetBloodImg(1, true, true); }
    void ChangeBody();
    void Show();
    void Hide();
    void ShowMarks();
    void SetWallCollider(bool active);
    bool OutDistnace(eng::Vec2 pos) const;
    void Teaching();
    void Teaching2();
    void OnBossShow();
    void OnBossHide();
    void OnBossArrived();
    void Rebuild(eng::Vec2 ratio) override;
    void UpdateMe() override;

    // Tests and tools: the stage table without a scene file.
    void SetStageTable(std::vector<BossStatus> status, int addtionHPCount) {
        _status = std::move(status);
        _addtionHPCount = addtionHPCount;
    }
    void SetSpawnBorder(const Zeph::Border2D& border) { _spawnBorder = border; }

    template <class R> static void Reflect(R& r);

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void TakeDamageEffect(Zeph::TwoDDirection direction);
    void AfterSlow();
    eng::Routine TintCamera(eng::Color to, float duration);
    static void RunOnce(std::vector<Callback>& listeners);

    int _defaultHP = 7;
    int _maxHP = 1000;
    int _addtionHPCount = 0;
    std::vector<BossStatus> _status;
    eng::Handle<eng::SceneObject> _mark;
    eng::Handle<eng::Transform> _markTF;
    eng::Handle<eng::AnimationPlayer> _anim;
    std::vector<eng::Asset<eng::Sprite>> _bodyTextures;
    std::vector<eng::Asset<eng::Sprite>> _markTextures;
    std::vector<eng::Asset<eng::Sprite>> _haloTextures;
    std::vector<eng::Color> _bgColors;
    eng::Handle<eng::Image> _background;
    eng::Handle<eng::Image> _bodyImg;
    eng::Handle<eng::Image> _bloodImg;
    eng::Handle<eng::Image> _haloImg;
    eng::Handle<eng::BoxCollider2D> _topCollider;
    eng::Handle<eng::BoxCollider2D> _rightCollider;
    eng::Handle<eng::BoxCollider2D> _bottomCollider;
    eng::Handle<eng::BoxCollider2D> _leftCollider;
    Zeph::Border2D _spawnBorder;

    int _preIndex = -1;
    int _hp = 0;
    bool _inTeach = false;
    float _curHp = 0;
    bool _alive = false;
    float _generateRate = 1.5f;
    float _generateTime = 0;
    eng::Vec3 _originalPos;
    eng::Vec2 _enemySize{0, 37};
    float _topOffset = 0;
    float _bottomOffset = 0;
    SimpleAnimator::AnimHandle _bloodAnim;
    SimpleAnimator::AnimHandle _shakeAnim;
    eng::RoutineHandle _cameraTint;
};
