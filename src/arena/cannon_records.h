/*
 * Holds plain data with no logic of its own. Each record hands its fields to a visitor through a
 * static Reflect, as a name and a member pointer, and the visitor decides what to do with them.
 * CannonPowerUpInf stands alone, while CannonTexture contains a list of CannonTextureStatus, so a
 * visitor that walks a texture row also has to handle the nested records.
 */
#pragma once
// Table rows of the cannon registry: power-up costs and limits per cannon kind, and the
// sprites of barrel, muzzle and shield by level.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/player_data/cannon_type.h"

// Seven groups of default cost, cost per level and limit, in the same order as the values of
// CannonPowerUpType. A row that nobody fills has kind Single and zero for every cost and limit.
struct CannonPowerUpInf {
    int32_t UnlockCost = 0;
    CannonType cannonType = CannonType::Single;
    int32_t LevelPowerUpDefaultCost = 0, LevelPowerUpCostPerLevel = 0, LevelPowerUpLimit = 0;
    int32_t ShellCountPowerUpDefaultCost = 0, ShellCountPowerUpCostPerLevel = 0, ShellCountPowerUpLimit = 0;
    int32_t FireRatePowerUpDefaultCost = 0, FireRatePowerUpCostPerLevel = 0, FireRatePowerUpLimit = 0;
    int32_t ShieldPowerUpDefaultCost = 0, ShieldPowerUpCostPerLevel = 0, ShieldPowerUpLimit = 0;
    // The item groups break the naming pattern of the four above: no "PowerUp" here, and
    // ItemShellRecover lacks even the "Up". A field name built from a pattern would miss them.
    int32_t ItemChanceUpDefaultCost = 0, ItemChanceUpCostPerLevel = 0, ItemChanceUpLimit = 0;
    int32_t ItemBoomUpDefaultCost = 0, ItemBoomUpCostPerLevel = 0, ItemBoomUpLimit = 0;
    int32_t ItemShellRecoverDefaultCost = 0, ItemShellRecoverCostPerLevel = 0, ItemShellRecoverLimit = 0;

    // The visitor sees only what is listed here, so a new member needs its own line, and renaming
    // a member does not rename its string.
    template <class R> static void Reflect(R& r) {
        r.Field("UnlockCost", &CannonPowerUpInf::UnlockCost);
        r.Field("cannonType", &CannonPowerUpInf::cannonType);
        r.Field("LevelPowerUpDefaultCost", &CannonPowerUpInf::LevelPowerUpDefaultCost);
        r.Field("LevelPowerUpCostPerLevel", &CannonPowerUpInf::LevelPowerUpCostPerLevel);
        r.Field("LevelPowerUpLimit", &CannonPowerUpInf::LevelPowerUpLimit);
        r.Field("ShellCountPowerUpDefaultCost", &CannonPowerUpInf::ShellCountPowerUpDefaultCost);
        r.Field("ShellCountPowerUpCostPerLevel", &CannonPowerUpInf::ShellCountPowerUpCostPerLevel);
        r.Field("ShellCountPowerUpLimit", &CannonPowerUpInf::ShellCountPowerUpLimit);
        r.Field("FireRatePowerUpDefaultCost", &CannonPowerUpInf::FireRatePowerUpDefaultCost);
        r.Field("FireRatePowerUpCostPerLevel", &CannonPowerUpInf::FireRatePowerUpCostPerLevel);
        r.Field("FireRatePowerUpLimit", &CannonPowerUpInf::FireRatePowerUpLimit);
        r.Field("ShieldPowerUpDefaultCost", &CannonPowerUpInf::ShieldPowerUpDefaultCost);
        r.Field("ShieldPowerUpCostPerLevel", &CannonPowerUpInf::ShieldPowerUpCostPerLevel);
        r.Field("ShieldPowerUpLimit", &CannonPowerUpInf::ShieldPowerUpLimit);
        r.Field("ItemChanceUpDefaultCost", &CannonPowerUpInf::ItemChanceUpDefaultCost);
        r.Field("ItemChanceUpCostPerLevel", &CannonPowerUpInf::ItemChanceUpCostPerLevel);
        r.Field("ItemChanceUpLimit", &CannonPowerUpInf::ItemChanceUpLimit);
        r.Field("ItemBoomUpDefaultCost", &CannonPowerUpInf::ItemBoomUpDefaultCost);
        r.Field("ItemBoomUpCostPerLevel", &CannonPowerUpInf::ItemBoomUpCostPerLevel);
        r.Field("ItemBoomUpLimit", &CannonPowerUpInf::ItemBoomUpLimit);
        r.Field("ItemShellRecoverDefaultCost", &CannonPowerUpInf::ItemShellRecoverDefaultCost);
        r.Field("ItemShellRecoverCostPerLevel", &CannonPowerUpInf::ItemShellRecoverCostPerLevel);
        r.Field("ItemShellRecoverLimit", &CannonPowerUpInf::ItemShellRecoverLimit);
    }
};

// A sprite that applies from Level upwards.
struct CannonTextureStatus {
    // With entries at levels 0, 5 and 10, a part at level 7 shows the entry of level 5.
    int32_t Level = 0;
    std::string Texture; // sprite path
    template <class R> static void Reflect(R& r) {
        r.Field("Level", &CannonTextureStatus::Level);
        r.Field("Texture", &CannonTextureStatus::Texture);
    }
};

// The row names the cannon kind but not the part it dresses, so whoever holds it must know which
// part it is for.
struct CannonTexture {
    CannonType Type = CannonType::Single;
    // Nothing here sorts the list; whoever fills it keeps the order.
    std::vector<CannonTextureStatus> Status; // by rising Level
    template <class R> static void Reflect(R& r) {
        r.Field("Type", &CannonTexture::Type);
        r.Field("Status", &CannonTexture::Status);
    }
};
