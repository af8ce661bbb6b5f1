/*
 * Moves the player's data between static fields in memory and the engine's key-value store. Load
 * fills the fields, checking ranges, flags and the cannon kind on the way in. Each setter updates
 * its field and writes that one entry, while Save writes the fields back together. Load must come
 * before Save or any getter that matters, because the fields start as zeros and falses, not as the
 * defaults Load uses for absent entries.
 */
#include "flow/player_data/data_system.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/kv_store.h"
#include "framework/message/message.h"
#include "framework/message/message_names.h"

namespace {

void WriteInt(const char* key, int32_t value) { eng::Store().SetInt(key, value); }
// Flags are stored as the integers 0 and 1, the two values ReadFlag accepts without a warning.
void WriteFlag(const char* key, bool value) { eng::Store().SetInt(key, value ? 1 : 0); }
int32_t ReadInt(const char* key, int32_t defaultValue) { return eng::Store().GetInt(key, defaultValue); }

void WarnOutOfRange(const char* key, int32_t stored, StoredRange range, int32_t used) {
    eng::Log::Warning("Player data: stored \"" + std::string(key) + "\" = " + std::to_string(stored) +
                      " is outside " + std::to_string(range.min) + ".." + std::to_string(range.max) + "; using " +
                      std::to_string(used));
}

// The one way a stored number comes in: checked against its key's range.
int32_t ReadInRange(const char* key, int32_t defaultValue, StoredRange range) {
    // An absent entry yields the default, which then passes the same check, so a default must lie
    // inside its key's range to avoid a warning on a fresh store.
    int32_t stored = ReadInt(key, defaultValue);
    if (range.Holds(stored)) return stored;
    // Clamping picks the nearest bound: a stored stage of 0 becomes 1, and 150,000 becomes 99,999.
    // Only memory is corrected here; the entry keeps its old number until a setter or Save writes
    // it.
    int32_t used = range.Clamp(stored);
    WarnOutOfRange(key, stored, range, used);
    return used;
}

// Only 1 means true; 0 is off, and anything else is logged and read as off.
bool ReadFlag(const char* key, int32_t defaultValue) {
    // The default covers only an absent entry. A stored 2 reads as off even for a switch whose
    // default is on.
    int32_t stored = ReadInt(key, defaultValue);
    if (!DataKey::kFlag.Holds(stored)) WarnOutOfRange(key, stored, DataKey::kFlag, 0);
    return stored == 1;
}

// The cannon registry looks kinds up by value, so a number with no kind behind it would
// leave the player without a cannon: fall back to the single cannon.
CannonType ReadCannonType() {
    int32_t stored = ReadInt(DataKey::using_cannon, static_cast<int32_t>(CannonType::Single));
    // Only the values listed for CannonType in ENG_REFLECT_ENUM pass. A new kind left out of that
    // list would be read back as Single.
    for (const auto& member : eng::EnumMembers<CannonType>())
        if (member.value == stored) return static_cast<CannonType>(stored);
    eng::Log::Warning("Player data: stored \"" + std::string(DataKey::using_cannon) + "\" = " +
                      std::to_string(stored) + " is no cannon kind; using Single");
    return CannonType::Single;
}

// A setter's one path to the store: the value held to its key's range, kept and written.
int32_t StoreInRange(int32_t& field, const char* key, StoredRange range, int32_t value) {
    // Memory and store get the same clamped number, so a later Load reads back what the getter
    // already returns. The result is returned for callers that pass it on.
    field = range.Clamp(value);
    WriteInt(key, field);
    return field;
}

} // namespace

void DataSystem::Load() {
    // The check must precede the write below; the other way round, no player would ever count as
    // new. A second Load in the same run finds the entry and turns the flag false.
    _isNewPlayer = !eng::Store().HasKey(DataKey::new_player);
    eng::Store().SetInt(DataKey::new_player, 1);

    // The second arguments here and below are a new player's starting values, such as 100 coins,
    // stage 1 and sound on. Changing one also changes what existing players get for an entry their
    // store lacks.
    _teaching = ReadFlag(DataKey::teaching, 0);
    _coin = ReadInRange(DataKey::coin, 100, DataKey::coin_range);
    _stage = ReadInRange(DataKey::stage, 1, DataKey::stage_range);
    _cannonType = ReadCannonType();
    // The best score lives under the key "score"; the score of the current run is not stored.
    _best = ReadInRange(DataKey::score, 0, DataKey::score_range);
    _playCount = ReadInRange(DataKey::play_count, 0, DataKey::play_count_range);
    _bgmSwitch = ReadFlag(DataKey::bgm_switch, 1);
    _sfxSwitch = ReadFlag(DataKey::sfx_switch, 1);
    _hapticSwitch = ReadFlag(DataKey::haptic_switch, 1);
    _gift = ReadInRange(DataKey::gift, 0, DataKey::gift_range);
    _shellCount = ReadInRange(DataKey::shell_count, 1, DataKey::shell_count_range);
    _singleCannonIsUnlock = ReadFlag(DataKey::single_cannon_unlock, 1);
    _singleCannonLevel = ReadInRange(DataKey::single_cannon_level, 1, DataKey::kLevel);
    _singleCannonShellCount = ReadInRange(DataKey::single_cannon_shell_count, 1, DataKey::kLevel);
    _singleCannonFireRateLevel = ReadInRange(DataKey::single_cannon_fire_rate_level, 1, DataKey::kLevel);
    _singleCannonShieldLevel = ReadInRange(DataKey::single_cannon_shield_level, 1, DataKey::kLevel);
    _itemChanceLevel = ReadInRange(DataKey::get_item_chance, 1, DataKey::kLevel);
    _itemBoomLevel = ReadInRange(DataKey::item_boom_level, 1, DataKey::kLevel);
    _itemShellRecoverLevel = ReadInRange(DataKey::item_shellrecover_level, 1, DataKey::kLevel);
}

void DataSystem::Save() {
    // One save is one write: a crash never leaves half of it.
    eng::StoreBatch batch(eng::Store());
    // Each entry loaded above needs its line here, with the same key, or Save would leave a stale
    // number behind. The values are written as they stand, without clamping, since Load and the
    // setters have already bounded them.
    WriteFlag(DataKey::teaching, _teaching);
    WriteInt(DataKey::coin, _coin);
    WriteInt(DataKey::stage, _stage);
    // Stored as the enum's number, so renumbering the kinds would change the meaning of existing
    // saves.
    WriteInt(DataKey::using_cannon, static_cast<int32_t>(_cannonType));
    WriteInt(DataKey::score, _best);
    WriteInt(DataKey::play_count, _playCount);
    WriteFlag(DataKey::bgm_switch, _bgmSwitch);
    WriteFlag(DataKey::sfx_switch, _sfxSwitch);
    WriteFlag(DataKey::haptic_switch, _hapticSwitch);
    WriteInt(DataKey::gift, _gift);
    WriteInt(DataKey::shell_count, _shellCount);
    WriteFlag(DataKey::single_cannon_unlock, _singleCannonIsUnlock);
    WriteInt(DataKey::single_cannon_level, _singleCannonLevel);
    WriteInt(DataKey::single_cannon_shell_count, _singleCannonShellCount);
    WriteInt(DataKey::single_cannon_fire_rate_level, _singleCannonFireRateLevel);
    WriteInt(DataKey::single_cannon_shield_level, _singleCannonShieldLevel);
    WriteInt(DataKey::get_item_chance, _itemChanceLevel);
    WriteInt(DataKey::item_boom_level, _itemBoomLevel);
    WriteInt(DataKey::item_shellrecover_level, _itemShellRecoverLevel);
}

void DataSystem::SetTeaching(bool value) {
    _teaching = value;
    WriteFlag(DataKey::teaching, value);
}

void DataSystem::SetCoin(int32_t value) {
    // Takes the clamped result back, so the message carries the balance actually stored:
    // SetCoin(-20) stores and sends 0.
    value = StoreInRange(_coin, DataKey::coin, DataKey::coin_range, value);
    Zeph::Message message(Zeph::MessageName::MoneyChanged, {});
    message.Set(Zeph::MessageKey::Coin, value);
    message.Send();
}

void DataSystem::SetStage(int32_t value) {
    // The lower bound is 1, so setting stage 0 or less stores 1.
    StoreInRange(_stage, DataKey::stage, DataKey::stage_range, value);
}

void DataSystem::SetCannonType(::CannonType value) {
    // Written without a check; a number that is no listed kind would be replaced by Single at the
    // next Load.
    _cannonType = value;
    WriteInt(DataKey::using_cannon, static_cast<int32_t>(value));
}

void DataSystem::SetBest(int32_t value) {
    StoreInRange(_best, DataKey::score, DataKey::score_range, value);
}

void DataSystem::SetPlayCount(int32_t value) {
    StoreInRange(_playCount, DataKey::play_count, DataKey::play_count_range, value);
}

void DataSystem::SetBGMSwitch(bool value) {
    _bgmSwitch = value;
    WriteFlag(DataKey::bgm_switch, value);
}

void DataSystem::SetSFXSwitch(bool value) {
    _sfxSwitch = value;
    WriteFlag(DataKey::sfx_switch, value);
}

void DataSystem::SetHapticSwitch(bool value) {
    // ExternalManager holds its own copy of this switch. Calling this setter directly does not
    // update that copy, whereas ExternalManager::SetHapticSwitch updates both.
    _hapticSwitch = value;
    WriteFlag(DataKey::haptic_switch, value);
}

void DataSystem::SetGift(int32_t value) {
    StoreInRange(_gift, DataKey::gift, DataKey::gift_range, value);
}

void DataSystem::SetShellCount(int32_t value) {
    // Zero is allowed here, unlike the cannon's shell-count level, which starts at 1.
    StoreInRange(_shellCount, DataKey::shell_count, DataKey::shell_count_range, value);
}

void DataSystem::SetSingleCannonIsUnlock(bool value) {
    _singleCannonIsUnlock = value;
    WriteFlag(DataKey::single_cannon_unlock, value);
}

void DataSystem::SetSingleCannonLevel(int32_t value) {
    // This and the other power-up levels share the range 1..99: 0 is stored as 1 and 120 as 99.
    // The tighter content limits are not applied here.
    StoreInRange(_singleCannonLevel, DataKey::single_cannon_level, DataKey::kLevel, value);
}

void DataSystem::SetSingleCannonShellCount(int32_t value) {
    StoreInRange(_singleCannonShellCount, DataKey::single_cannon_shell_count, DataKey::kLevel, value);
}

void DataSystem::SetSingleCannonFireRateLevel(int32_t value) {
    StoreInRange(_singleCannonFireRateLevel, DataKey::single_cannon_fire_rate_level, DataKey::kLevel, value);
}

void DataSystem::SetSingleCannonShieldLevel(int32_t value) {
    StoreInRange(_singleCannonShieldLevel, DataKey::single_cannon_shield_level, DataKey::kLevel, value);
}

void DataSystem::SetItemChanceLevel(int32_t value) {
    // The key is "get_item_chance", without the "level" of its neighbours; renaming it would reset
    // saved levels to the default.
    StoreInRange(_itemChanceLevel, DataKey::get_item_chance, DataKey::kLevel, value);
}

void DataSystem::SetItemBoomLevel(int32_t value) {
    StoreInRange(_itemBoomLevel, DataKey::item_boom_level, DataKey::kLevel, value);
}

void DataSystem::SetItemShellRecoverLevel(int32_t value) {
    StoreInRange(_itemShellRecoverLevel, DataKey::item_shellrecover_level, DataKey::kLevel, value);
}
