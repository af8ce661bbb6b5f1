#include "arena/enemy_item_rules.h"

#include <algorithm>

#include "framework/helpers/random_helper.h"

namespace EnemyItemRules {

float ItemChance(int chanceLevel) {
    if (chanceLevel <= 20) return 2.0f + 0.4f * float(chanceLevel);
    return 10.0f + 0.1f * float(chanceLevel - 20);
}

EnemyCarryItemType ChooseItem(float r, int chanceLevel, EnemyCarryItemType templateType) {
    // r <= i * chance / k, compared as r * k <= i * chance so that a draw on a boundary
    // (2.0 at level 0) is not lost to the rounding of chance / k.
    const float chance = ItemChance(chanceLevel);
    const float scaled = r * float(kItemKinds);
    if (scaled <= chance) return EnemyCarryItemType::GoldPlus;
    if (scaled <= 2 * chance) return EnemyCarryItemType::ShellRecover;
    if (scaled <= 3 * chance) return EnemyCarryItemType::Boom;
    return templateType;
}

int ShellRecoverAmount(int shellRecoverLevel) { return std::max(1, (shellRecoverLevel + 2) / 2); }

float BoomRadius(int boomLevel) { return std::min(0.2f * float(boomLevel) + 3.0f, 10.0f); }

int GoldPlusValue(int stage) { return Zeph::RandomHelper::RandomValue(10, 50) + 3 * stage; }

} // namespace EnemyItemRules
