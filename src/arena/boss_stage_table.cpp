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
    long long hp = defaultHP;
    for (int i = 1; i <= level; ++i) {
        hp += GetStatus(status, i).AddHp();
        if ((i + 1) % 5 == 0) hp += (long long)i * addtionHPCount;
    }
    return int(std::min<long long>(hp, maxHP));
}

} // namespace BossStageTable
