#pragma once
// A snapshot of the seven stored power-up levels of a cannon, built from DataSystem whenever
// a cannon needs its levels; never stored.
#include <cstdint>

struct CannonInf {
    CannonInf() = default;
    CannonInf(int32_t level, int32_t shellCount, int32_t fireRateLevel, int32_t shieldLevel,
              int32_t itemChanceLevel, int32_t itemBoomLevel, int32_t itemShellRecoverLevel)
        : Level(level), ShellCount(shellCount), FireRateLevel(fireRateLevel), ShieldLevel(shieldLevel),
          ItemChanceLevel(itemChanceLevel), ItemBoomLevel(itemBoomLevel),
          ItemShellRecoverLevel(itemShellRecoverLevel) {}

    const int32_t Level = 1;
    const int32_t ShellCount = 1;
    const int32_t FireRateLevel = 1;
    const int32_t ShieldLevel = 1;
    const int32_t ItemChanceLevel = 1;
    const int32_t ItemBoomLevel = 1;
    const int32_t ItemShellRecoverLevel = 1;
};
