#pragma once
// One row of the boss's stage table: the stages it covers, the HP each of them adds and how
// many enemies the first batch of such a stage holds.
#include "engine/core/math.h"

class BossStatus {
public:
    BossStatus() = default;
    BossStatus(eng::Vec2 levelRange, int addHp, eng::Vec2 enemyCountRange)
        : _levelRange(levelRange), _addHp(addHp), _enemyCountRange(enemyCountRange) {}

    int AddHp() const { return _addHp; }
    eng::Vec2 LevelRange() const { return _levelRange; }
    eng::Vec2 EnemyCountRange() const { return _enemyCountRange; }

    // Both ends inclusive, compared as floats.
    bool InRange(int level) const { return _levelRange.x <= float(level) && float(level) <= _levelRange.y; }
    // Both ends inclusive, each truncated to an integer.
    int GetRandomEnemyCount() const;

    template <class R> static void Reflect(R& r) {
        r.Field("_levelRange", &BossStatus::_levelRange);
        r.Field("_addHp", &BossStatus::_addHp);
        r.Field("_enemyCountRange", &BossStatus::_enemyCountRange);
    }

private:
    eng::Vec2 _levelRange;
    int _addHp = 0;
    eng::Vec2 _enemyCountRange;
};
