#pragma once
// The three obstacle kinds. Shells bounce off all of them through the physics; each kind
// adds its reaction: a rebound only shows the hit, a thorn breaks the shell, a coin
// obstacle pays coins on every hit.
#include "arena/obstacle_type.h"
#include "engine/core/collision.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class Shell;

class BaseObstacle : public eng::Component {
public:
    virtual ObstacleType obstacleType() const = 0;

    void SetScale(eng::Vec3 scale);
    // With anim the obstacle grows in; otherwise it is in place at once.
    void Generate(bool anim = true);
    void GenerateAnimation();
    // Stops reacting; with anim the break effect plays first.
    void Broke(bool anim = true);
    virtual void Broken();
    virtual void BrokeAnimation();
    virtual void Generated() {}
    virtual void OnShellCollision(Shell& shell, eng::Vec2 pos) {}

    bool CollisionSwitch = true;
    eng::Vec3 OriginalScale() const { return _originalScale; }
    eng::SceneObject* CacheGO() const { return _cacheGO.get(); }
    eng::Transform* CacheTF() const { return _cacheTF.get(); }

    template <class R> static void Reflect(R&) {}

    void Awake() final;
    void OnCollisionEnter2D(const eng::Collision2D& collision) final;

protected:
    virtual void OnAwake() {}
    // Swells to 1.1 times its size and back.
    void CollisionAnim();
    // The enemy-broke effect at the obstacle, then Broken().
    void BreakWithEffect();

    eng::Vec3 _originalScale{1, 1, 1};
    eng::Handle<eng::SceneObject> _cacheGO;
    eng::Handle<eng::Transform> _cacheTF;
};

class ReboundObstacle : public BaseObstacle {
public:
    ObstacleType obstacleType() const override { return ObstacleType::Rebound; }
    void OnShellCollision(Shell& shell, eng::Vec2 pos) override;
    void BrokeAnimation() override { BreakWithEffect(); }
    // A lighter form of the kind's tint (white without a manager).
    static eng::Color ReboundSparkColor();
};

class ThornObstacle : public BaseObstacle {
public:
    ObstacleType obstacleType() const override { return ObstacleType::Thorn; }
    void OnShellCollision(Shell& shell, eng::Vec2 pos) override;
    void BrokeAnimation() override { BreakWithEffect(); }
};

class CoinObstacle : public BaseObstacle {
public:
    ObstacleType obstacleType() const override { return ObstacleType::Coin; }
    void OnShellCollision(Shell& shell, eng::Vec2 pos) override;
    void BrokeAnimation() override { BreakWithEffect(); }
    // max(6, stored best stage / 5).
    static int Payment();
};
