#pragma once
// The player's persistent data: one static value per entry of the engine's key-value store.
// Getters read memory; setters store the value and write its entry at once, so every change
// is durable on its own and nothing needs flushing. Load() fills memory at start-up.
#include <cstdint>

#include "flow/player_data/cannon_type.h"

// The range a stored number must lie in. Load logs and clamps a value outside it (a flag
// outside it reads as off), and the setters hold their values inside it, so no later sum,
// loop or allocation sees more than the cap. Reasons in docs/TUNING.md.
struct StoredRange {
    int32_t min, max;
    constexpr bool Holds(int32_t v) const { return v >= min && v <= max; }
    constexpr int32_t Clamp(int32_t v) const { return v < min ? min : v > max ? max : v; }
};

namespace DataLimit {
// Nine digits: fits the coin labels, and the count-up's arithmetic stays exact.
inline constexpr int32_t kCoins = 999'999'999;
// Far past any stage a person reaches; the boss's HP walk over the stages stays short.
inline constexpr int32_t kStage = 99'999;
inline constexpr int32_t kScore = 999'999'999;
inline constexpr int32_t kPlayCount = 999'999'999;
// Extra shells bought or granted beyond the shell-count level.
inline constexpr int32_t kExtraShells = 999;
// Every power-up's content limit is 20 or less; the arena also holds levels at those limits.
inline constexpr int32_t kLevel = 99;
} // namespace DataLimit

namespace DataKey {
inline constexpr StoredRange kFlag{0, 1};
inline constexpr StoredRange kLevel{1, DataLimit::kLevel};

inline constexpr const char* new_player = "new_player";
inline constexpr const char* teaching = "teaching";                   // kFlag
inline constexpr const char* coin = "coin";
inline constexpr StoredRange coin_range{0, DataLimit::kCoins};
inline constexpr const char* stage = "stage";
inline constexpr StoredRange stage_range{1, DataLimit::kStage};
inline constexpr const char* using_cannon = "using_cannon";           // a CannonType value
inline constexpr const char* score = "score";
inline constexpr StoredRange score_range{0, DataLimit::kScore};
inline constexpr const char* play_count = "play_count";
inline constexpr StoredRange play_count_range{0, DataLimit::kPlayCount};
inline constexpr const char* bgm_switch = "bgm_switch";               // kFlag
inline constexpr const char* sfx_switch = "sfx_switch";               // kFlag
inline constexpr const char* haptic_switch = "haptic_switch";         // kFlag
inline constexpr const char* gift = "gift";                           // coins waiting in the gift
inline constexpr StoredRange gift_range{0, DataLimit::kCoins};
inline constexpr const char* shell_count = "shell_count";
inline constexpr StoredRange shell_count_range{0, DataLimit::kExtraShells};
inline constexpr const char* single_cannon_unlock = "single_cannon_unlock"; // kFlag
inline constexpr const char* single_cannon_level = "single_cannon_level";   // kLevel
inline constexpr const char* single_cannon_shell_count = "single_cannon_shell_count"; // kLevel
inline constexpr const char* single_cannon_fire_rate_level = "single_cannon_fire_rate_level"; // kLevel
inline constexpr const char* single_cannon_shield_level = "single_cannon_shield_level"; // kLevel
inline constexpr const char* get_item_chance = "get_item_chance";     // kLevel
inline constexpr const char* item_boom_level = "item_boom_level";     // kLevel
inline constexpr const char* item_shellrecover_level = "item_shellrecover_level"; // kLevel
} // namespace DataKey

class DataSystem {
public:
    DataSystem() = delete;

    // Reads every entry into memory. A returning player is one whose store already holds
    // "new_player"; it is written here so that the next launch reads as returning.
    static void Load();
    // Writes every entry but "new_player" from memory (the cheat panel's use).
    static void Save();

    // Held in memory only: true when "new_player" was missing at the last Load.
    static bool IsNewPlayer() { return _isNewPlayer; }
    static void SetIsNewPlayer(bool value) { _isNewPlayer = value; }

    static bool Teaching() { return _teaching; }
    static void SetTeaching(bool value);
    static int32_t Coin() { return _coin; }
    // Also sends "MoneyChanged" (key "Coin"), even when the balance did not change.
    static void SetCoin(int32_t value);
    static int32_t Stage() { return _stage; }
    static void SetStage(int32_t value);
    static ::CannonType CannonType() { return _cannonType; }
    static void SetCannonType(::CannonType value);
    static int32_t Best() { return _best; }
    static void SetBest(int32_t value);
    static int32_t PlayCount() { return _playCount; }
    static void SetPlayCount(int32_t value);
    static bool BGMSwitch() { return _bgmSwitch; }
    static void SetBGMSwitch(bool value);
    static bool SFXSwitch() { return _sfxSwitch; }
    static void SetSFXSwitch(bool value);
    static bool HapticSwitch() { return _hapticSwitch; }
    static void SetHapticSwitch(bool value);
    static int32_t Gift() { return _gift; }
    static void SetGift(int32_t value);
    static int32_t ShellCount() { return _shellCount; }
    static void SetShellCount(int32_t value);
    static bool SingleCannonIsUnlock() { return _singleCannonIsUnlock; }
    static void SetSingleCannonIsUnlock(bool value);
    static int32_t SingleCannonLevel() { return _singleCannonLevel; }
    static void SetSingleCannonLevel(int32_t value);
    static int32_t SingleCannonShellCount() { return _singleCannonShellCount; }
    static void SetSingleCannonShellCount(int32_t value);
    static int32_t SingleCannonFireRateLevel() { return _singleCannonFireRateLevel; }
    static void SetSingleCannonFireRateLevel(int32_t value);
    static int32_t SingleCannonShieldLevel() { return _singleCannonShieldLevel; }
    static void SetSingleCannonShieldLevel(int32_t value);
    static int32_t ItemChanceLevel() { return _itemChanceLevel; }
    static void SetItemChanceLevel(int32_t value);
    static int32_t ItemBoomLevel() { return _itemBoomLevel; }
    static void SetItemBoomLevel(int32_t value);
    static int32_t ItemShellRecoverLevel() { return _itemShellRecoverLevel; }
    static void SetItemShellRecoverLevel(int32_t value);

private:
    inline static bool _isNewPlayer = false;
    inline static bool _teaching = false;
    inline static int32_t _coin = 0;
    inline static int32_t _stage = 0;
    inline static ::CannonType _cannonType = ::CannonType::Single;
    inline static int32_t _best = 0;
    inline static int32_t _playCount = 0;
    inline static bool _bgmSwitch = false;
    inline static bool _sfxSwitch = false;
    inline static bool _hapticSwitch = false;
    inline static int32_t _gift = 0;
    inline static int32_t _shellCount = 0;
    inline static bool _singleCannonIsUnlock = false;
    inline static int32_t _singleCannonLevel = 0;
    inline static int32_t _singleCannonShellCount = 0;
    inline static int32_t _singleCannonFireRateLevel = 0;
    inline static int32_t _singleCannonShieldLevel = 0;
    inline static int32_t _itemChanceLevel = 0;
    inline static int32_t _itemBoomLevel = 0;
    inline static int32_t _itemShellRecoverLevel = 0;
};
