#pragma once
// The boss's stage table read as HP and rows. Kept apart from Boss so the curve can be
// checked (and tuned) without a scene.
#include <span>

#include "arena/boss_status.h"

namespace BossStageTable {

// The first row containing level, in table order; the last row when none does. An empty
// table is a data fault: logged, and an all-zero row comes back.
BossStatus GetStatus(std::span<const BossStatus> status, int level);

// HP of the boss fought after `level` cleared stages: defaultHP, plus each stage's row
// _addHp, plus i * addtionHPCount before every fifth stage; never above maxHP.
int CalcHP(std::span<const BossStatus> status, int defaultHP, int maxHP, int addtionHPCount, int level);

} // namespace BossStageTable
