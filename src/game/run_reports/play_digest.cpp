/*
 * Builds a one-line text snapshot of the game's state, stage, score, coins, boss health and the
 * places of shells and living enemies. Numbers with fractions go through one fixed format, so
 * equal values give equal text. The boss part is left out when there is no boss, while a missing
 * manager reads as a count of 0.
 */
#include "game/run_reports/play_digest.h"

#include <cstdio>

#include "arena/boss.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "engine/core/enum_traits.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"

namespace {

std::string DigestNumber(float v) {
    char buf[32];
    // Rounding can leave a bare minus sign: -0.004 prints as "-0.00", which becomes "0.00" below.
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    // "-0.00" and "0.00" are the same place.
    return std::string(buf) == "-0.00" ? "0.00" : buf;
}

std::string DigestPlace(eng::Vec3 p) { return DigestNumber(p.x) + "," + DigestNumber(p.y); }

} // namespace

std::string PlayDigest() {
    std::string out = "state=" + eng::EnumName(GameSystem::State()) + " stage=" + std::to_string(GameSystem::Level()) +
                      " score=" + std::to_string(GameSystem::Score()) + " coins=" + std::to_string(GameSystem::Coin()) +
                      " bank=" + std::to_string(DataSystem::Coin());
    if (Boss* boss = Boss::InstanceIfCreated()) out += " boss=" + DigestNumber(boss->CurHp()) + "/" + std::to_string(boss->Hp());
    std::string shells;
    int shellCount = 0;
    if (ShellManager* manager = ShellManager::InstanceIfCreated())
        for (Shell* shell : manager->Shells())
            if (shell) {
                // The count before the increment is 0 for the first shell, so separators fall only
                // between places, as in "1.00,2.00;3.50,0.00".
                if (shellCount++) shells += ';';
                shells += DigestPlace(shell->transform()->position());
            }
    // With no shells the colon is dropped too, leaving " shells=0".
    out += " shells=" + std::to_string(shellCount) + (shells.empty() ? "" : ":" + shells);
    std::string enemies;
    int enemyCount = 0;
    if (EnemyManager* manager = EnemyManager::InstanceIfCreated())
        for (Enemy* enemy : manager->Enemies())
            if (enemy && enemy->Alive()) {
                // Only living enemies are counted, in the manager's list order, so a reordered
                // list changes the text.
                if (enemyCount++) enemies += ';';
                enemies += DigestPlace(enemy->transform()->position());
            }
    out += " enemies=" + std::to_string(enemyCount) + (enemies.empty() ? "" : ":" + enemies);
    return out;
}
