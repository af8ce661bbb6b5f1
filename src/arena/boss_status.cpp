/*
 * Draws a row's enemy count; the + 1 lets a range of 2 to 4 yield 4.
 */
#include "arena/boss_status.h"

#include "framework/helpers/random_helper.h"

int BossStatus::GetRandomEnemyCount() const {
    return Zeph::RandomHelper::RandomValue(int(_enemyCountRange.x), int(_enemyCountRange.y) + 1);
}
