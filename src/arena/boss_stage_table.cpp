#include "arena/boss_stage_table.h"

#include <algorithm>

#include "engine/core/log.h"

namespace BossStageTable {

BossStatus GetStatus(std::span<const BossStatus> status, int level) {
    if (status.empty()) {
        eng::Log::Error("Boss: the stage table '_status' is empty; stage " + std::to_string(level) +
                        " gets no extra HP and no enemies");
        return {};
    }
    for (const BossStatus& row : status)
        if (row.InRange(level)) return row;
    return status.back();
}

int CalcHP(std::span<const BossStatus> status, int defaultHP, int maxHP, int addtionHPCount, int level) {
    if (status.empty()) {
        GetStatus(status, level); // reports the fault once, not once per stage
        return std::min(defaultHP, maxHP);
    }
    // Summed in 64 bits, so a long run or a wild table cannot overflow before the cap.
    // When no row can take HP away, the walk ends at the cap: a stage number in the
    // millions costs no more than one in the hundreds.
    bool onlyGrows = addtionHPCount >= 0;
    for (const BossStatus& row : status) onlyGrows = onlyGrows && row.AddHp() >= 0;
    long long hp = defaultHP;
    for (long long i = 1; i <= level; ++i) {
        if (onlyGrows && hp >= maxHP) break;
        hp += GetStatus(status, int(i)).AddHp();
        if ((i + 1) % 5 == 0) hp += i * addtionHPCount;
    }
    return int(std::min<long long>(hp, maxHP));
}

} // namespace BossStageTable
