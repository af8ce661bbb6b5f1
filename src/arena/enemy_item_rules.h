#pragma once
// The numbers behind an enemy's carried item: how likely one is, which one a draw gives and
// what each pays out, by the player's item power-up levels and the stage.
#include <cstdint>

#include "arena/enemy_carry_item_type.h"
#include "engine/core/math.h"

namespace EnemyItemRules {

// Item kinds other than None.
inline constexpr int kItemKinds = 3;

// Percent of enemies carrying an item at Item_Chance level L: 2 + 0.4 L up to level 20,
// then 0.1 more per level.
float ItemChance(int chanceLevel);

// The item for a draw r in [0, 100]: the chance split evenly over the three kinds in the
// order GoldPlus, ShellRecover, Boom; above it the template's own type.
EnemyCarryItemType ChooseItem(float r, int chanceLevel, EnemyCarryItemType templateType = EnemyCarryItemType::None);

// Shells a ShellRecover gives: (level + 2) / 2, at least 1.
int ShellRecoverAmount(int shellRecoverLevel);

// World units a Boom clears around its enemy: 3 + 0.2 per level, at most 10.
float BoomRadius(int boomLevel);

// Coins a GoldPlus pays on a stage: 10 .. 49 drawn, plus 3 per stage.
int GoldPlusValue(int stage);

// "#FFE271" and "#2C7E96": the coin and shell item texts.
inline constexpr eng::Color kGoldTextColor{0xFF / 255.0f, 0xE2 / 255.0f, 0x71 / 255.0f, 1};
inline constexpr eng::Color kShellTextColor{0x2C / 255.0f, 0x7E / 255.0f, 0x96 / 255.0f, 1};
inline constexpr eng::Color kGoldImpactColor{1, 0.96f, 0.54f, 1};
inline constexpr eng::Color kBoomTextColor{1, 0, 0, 1};

} // namespace EnemyItemRules
