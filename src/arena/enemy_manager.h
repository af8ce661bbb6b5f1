#pragma once
// The registry of live enemies: their palettes by the boss's body index, their positions,
// their collision switch, clearing them, and the Boom item's area destruction.
#include <set>
#include <vector>

#include "arena/enemy_body_inf.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/singleton/scene_singleton.h"

class Enemy;

class EnemyManager : public Zeph::SceneSingleton<EnemyManager> {
public:
    // A Boom's queue is broken this long after the first Boom that fed it (engine time:
    // slowed by the global scale, not stopped by the game's pause).
    static constexpr float kBoomDelay = 0.1f;

    void RegisterEnemy(Enemy* enemy);
    void UnRegisterEnemy(Enemy* enemy);

    // World positions in registration order.
    std::vector<eng::Vec2> EnemiesPos() const;
    int Count() const;
    // Live enemies in registration order (a copy: callers may break them).
    std::vector<Enemy*> Enemies() const;

    // The palette at the boss's body index. An index past the palette arrays is a data
    // fault: logged, and the nearest entry (or white) is used.
    EnemyBodyInf GetEnemyBodyInf(int index) const;
    int PaletteCount() const;

    void SetCollisionAll(bool active);
    // Breaks every enemy, last registered first, each with its effect.
    void ClearAll();

    // Queues the enemies within dir of centerEnemy (the edge included) and breaks them
    // kBoomDelay later: no score, no items, no chain.
    void DestroyEnemiesInRange(float dir, Enemy* centerEnemy);
    void DestoryEnemiesInRange();
    int QueuedCount() const { return int(_enemiesDestroyInNextFrame.size()); }

    template <class R> static void Reflect(R& r) {
        r.Field("_bodyColors", &EnemyManager::_bodyColors);
        r.Field("_shadowColors", &EnemyManager::_shadowColors);
        r.Field("_centerColors", &EnemyManager::_centerColors);
        r.Field("_arrowColors", &EnemyManager::_arrowColors);
    }

protected:
    void OnStart() override;

private:
    eng::Routine BoomAfterDelay();
    void Prune();

    std::vector<eng::Color> _bodyColors;
    std::vector<eng::Color> _shadowColors;
    std::vector<eng::Color> _centerColors;
    std::vector<eng::Color> _arrowColors;

    std::vector<eng::Handle<Enemy>> _enemies;
    std::vector<eng::Handle<Enemy>> _enemiesDestroyInNextFrame;
    mutable std::set<int> _reportedIndices;
};
