/*
 * Checks DataSystem, which keeps the player's values in static memory on top of a key-value store.
 * Load fills memory from the store, a setter changes memory and writes its entry at once, and Save
 * writes the remembered entries back. Many tests put raw numbers into the store, call Load and
 * compare memory with what they expect. Memory outlives a test, so each one calls Load before it
 * reads a value. The last test covers the purchase grants that ValueDefine derives from the loaded
 * stage.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/kv_store.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/value_define.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {

// What memory holds after a first launch, key by key.
const std::map<std::string, int> kDefaults = {
    {"teaching", 0},
    {"coin", 100},
    {"stage", 1},
    {"using_cannon", 0},
    {"score", 0},
    {"play_count", 0},
    {"bgm_switch", 1},
    {"sfx_switch", 1},
    {"haptic_switch", 1},
    {"gift", 0},
    {"shell_count", 1},
    {"single_cannon_unlock", 1},
    {"single_cannon_level", 1},
    {"single_cannon_shell_count", 1},
    {"single_cannon_fire_rate_level", 1},
    {"single_cannon_shield_level", 1},
    {"get_item_chance", 1},
    {"item_boom_level", 1},
    {"item_shellrecover_level", 1},
};

// Memory values by their stored key, so one table checks them all.
std::map<std::string, int> MemoryByKey() {
    // Switches turn into 0 or 1 and the cannon kind into its number, so the map compares directly
    // with kDefaults. "new_player" is in neither table, because the tests check it separately.
    return {
        {"teaching", DataSystem::Teaching()},
        {"coin", DataSystem::Coin()},
        {"stage", DataSystem::Stage()},
        {"using_cannon", static_cast<int>(DataSystem::CannonType())},
        {"score", DataSystem::Best()},
        {"play_count", DataSystem::PlayCount()},
        {"bgm_switch", DataSystem::BGMSwitch()},
        {"sfx_switch", DataSystem::SFXSwitch()},
        {"haptic_switch", DataSystem::HapticSwitch()},
        {"gift", DataSystem::Gift()},
        {"shell_count", DataSystem::ShellCount()},
        {"single_cannon_unlock", DataSystem::SingleCannonIsUnlock()},
        {"single_cannon_level", DataSystem::SingleCannonLevel()},
        {"single_cannon_shell_count", DataSystem::SingleCannonShellCount()},
        {"single_cannon_fire_rate_level", DataSystem::SingleCannonFireRateLevel()},
        {"single_cannon_shield_level", DataSystem::SingleCannonShieldLevel()},
        {"get_item_chance", DataSystem::ItemChanceLevel()},
        {"item_boom_level", DataSystem::ItemBoomLevel()},
        {"item_shellrecover_level", DataSystem::ItemShellRecoverLevel()},
    };
}

// Gives each test an empty store: after SetStore(nullptr) the next use of Store() finds no
// entries, which the first-launch test relies on.
class DataSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetStore(nullptr);
        Zeph::MessageCenter::Instance().RemoveAllListener();
    }
    // Listeners can hold references to a test's local variables, so they are removed before
    // another test can send a message.
    void TearDown() override {
        Zeph::MessageCenter::Instance().RemoveAllListener();
        eng::SetStore(nullptr);
    }
    // Looks the store up on each call instead of keeping a reference, which would go stale when
    // SetStore replaces the store.
    eng::KeyValueStore& store() { return eng::Store(); }
};

} // namespace

TEST_F(DataSystemTest, FirstLaunchHasDefaultsAndOnlyMarksTheNewPlayer) {
    DataSystem::Load();
    EXPECT_TRUE(DataSystem::IsNewPlayer());
    EXPECT_EQ(MemoryByKey(), kDefaults);
    // Defaults stay defaults: Load writes nothing but the returning-player mark.
    for (const auto& [key, value] : kDefaults) EXPECT_FALSE(store().HasKey(key)) << key;
    // The mark is already written while IsNewPlayer still says true: the flag describes what Load
    // found, not what it left behind.
    EXPECT_EQ(store().GetInt("new_player", 0), 1);

    // Loading again over the same store acts as the next launch. The mark is found now, so only
    // the flag changes and the values stay at their defaults.
    DataSystem::Load();
    EXPECT_FALSE(DataSystem::IsNewPlayer());
    EXPECT_EQ(MemoryByKey(), kDefaults);
}

TEST_F(DataSystemTest, SecondLaunchReadsWhatTheFirstWrote) {
    DataSystem::Load();
    // Each value differs from its default, so reading it back after the second Load proves that it
    // came from the store.
    DataSystem::SetCoin(345);
    DataSystem::SetStage(12);
    DataSystem::SetTeaching(true);
    DataSystem::SetSFXSwitch(false);
    DataSystem::SetSingleCannonShieldLevel(4);
    DataSystem::SetSingleCannonIsUnlock(false);

    // Each setter wrote its entry at once.
    EXPECT_EQ(store().GetInt("coin", -1), 345);
    EXPECT_EQ(store().GetInt("stage", -1), 12);

    // Replaces memory with what the setters stored, as a restart would.
    DataSystem::Load();
    EXPECT_FALSE(DataSystem::IsNewPlayer());
    EXPECT_EQ(DataSystem::Coin(), 345);
    EXPECT_EQ(DataSystem::Stage(), 12);
    EXPECT_TRUE(DataSystem::Teaching());
    EXPECT_FALSE(DataSystem::SFXSwitch());
    EXPECT_EQ(DataSystem::SingleCannonShieldLevel(), 4);
    EXPECT_FALSE(DataSystem::SingleCannonIsUnlock());
    EXPECT_EQ(store().GetInt("single_cannon_unlock", -1), 0);
}

TEST_F(DataSystemTest, OnlyOneStoredIsTrue) {
    const char* flags[] = {"teaching", "bgm_switch", "sfx_switch", "haptic_switch", "single_cannon_unlock"};
    // 0 is a proper "off" and causes no warning. The other three are neither 0 nor 1, so each of
    // the five flags warns once. They read as off even where the default is on, as with
    // "bgm_switch".
    for (int stored : {2, -1, 0, INT32_MIN}) {
        for (const char* key : flags) store().SetInt(key, stored);
        // Created inside the loop, so the warnings of one pass are not counted in the next.
        eng::LogCapture log;
        DataSystem::Load();
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), stored == 0 ? 0 : 5) << "stored as " << stored;
        auto memory = MemoryByKey();
        for (const char* key : flags) EXPECT_EQ(memory[key], 0) << key << " stored as " << stored;
    }
    // The opposite case: without it, a Load that turned every flag off would pass the loop above.
    for (const char* key : flags) store().SetInt(key, 1);
    DataSystem::Load();
    auto memory = MemoryByKey();
    for (const char* key : flags) EXPECT_EQ(memory[key], 1) << key;
}

// Each stored number is read through its key's range: in range as stored, outside it held
// at the nearer end with a warning naming the key. The setters hold their values the same way.
TEST_F(DataSystemTest, StoredNumbersOutsideTheirRangeAreClampedAndLogged) {
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    // The lower end depends on the key: "stage" stored as 0 is raised to 1, while "shell_count"
    // stored as 0 is in range and stays. Numbers in range, such as 250 coins or item level 7, must
    // come through unchanged and without a warning.
    const Case cases[] = {
        {"coin", 250, 250},
        {"coin", -50, 0},
        {"coin", INT32_MAX, DataLimit::kCoins},
        {"stage", INT32_MAX, DataLimit::kStage},
        {"stage", 0, 1},
        {"score", INT32_MIN, 0},
        {"play_count", INT32_MIN, 0},
        {"gift", INT32_MAX, DataLimit::kCoins},
        {"shell_count", INT32_MAX, DataLimit::kExtraShells},
        {"shell_count", 0, 0},
        {"single_cannon_level", 999, DataLimit::kLevel},
        {"single_cannon_shield_level", INT32_MAX, DataLimit::kLevel},
        {"single_cannon_fire_rate_level", 0, 1},
        {"get_item_chance", INT32_MIN, 1},
        {"item_boom_level", 7, 7},
        {"item_shellrecover_level", -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Leaves the tested key as the only number that can be out of range, so the total number
        // of warnings below means something.
        store().DeleteAll();
        store().SetInt(c.key, c.stored);
        eng::LogCapture log;
        DataSystem::Load();
        EXPECT_EQ(MemoryByKey()[c.key], c.read);
        const bool clamped = c.read != c.stored;
        // The expected text holds the quoted key and the number as stored, for example "coin" =
        // -50, not the value it was clamped to.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "\"" + std::string(c.key) + "\" = " + std::to_string(c.stored)),
                  clamped ? 1 : 0);
        // Counts all warnings, so a second one about the same or another key would fail too.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), clamped ? 1 : 0);
    }

    // The setter clamps before it writes, so memory and the store hold the same limited value.
    DataSystem::SetCoin(INT32_MAX);
    EXPECT_EQ(DataSystem::Coin(), DataLimit::kCoins);
    EXPECT_EQ(store().GetInt("coin", -1), DataLimit::kCoins);
    DataSystem::SetStage(INT32_MIN);
    EXPECT_EQ(DataSystem::Stage(), 1);
    DataSystem::SetSingleCannonShieldLevel(INT32_MAX);
    EXPECT_EQ(DataSystem::SingleCannonShieldLevel(), DataLimit::kLevel);
}

TEST_F(DataSystemTest, UnknownStoredCannonKindFallsBackToSingleWithAWarning) {
    // 7 is not a known cannon kind. There is no nearest end to hold it at, so Load falls back to
    // Single.
    store().SetInt("using_cannon", 7);
    eng::LogCapture log;
    DataSystem::Load();
    EXPECT_EQ(DataSystem::CannonType(), CannonType::Single);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "using_cannon"), 1);
}

TEST_F(DataSystemTest, CoinWritesAndBroadcastsEvenWhenUnchanged) {
    DataSystem::Load();
    std::vector<int> heard;
    int token = 0;
    // The address of token identifies the listener's owner. The two fallbacks differ, -1 for the
    // store and -2 for the message, so a missing entry and a missing message value cannot pass as
    // equal.
    Zeph::MessageCenter::Instance().AddListener(
        Zeph::MessageName::MoneyChanged, Zeph::MessageEventHandler::FromFunction(&token, [&](Zeph::Message& m) {
            // The entry is written before anyone hears of it.
            EXPECT_EQ(eng::Store().GetInt("coin", -1), m.Get<int32_t>(Zeph::MessageKey::Coin, -2));
            heard.push_back(m.Get<int32_t>(Zeph::MessageKey::Coin, -2));
        }));
    DataSystem::SetCoin(250);
    DataSystem::SetCoin(250);
    // The second write of 250 changes nothing but is still announced.
    EXPECT_EQ(heard, (std::vector<int>{250, 250}));
    EXPECT_EQ(DataSystem::Coin(), 250);

    // No other setter sends it.
    DataSystem::SetStage(5);
    DataSystem::SetGift(80);
    DataSystem::SetBest(900);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DataSystemTest, SaveWritesEveryEntryButTheNewPlayerMark) {
    DataSystem::Load();
    // Memory keeps the defaults while the store is emptied, so whatever is found afterwards was
    // written by Save.
    store().DeleteAll();
    DataSystem::Save();
    for (const auto& [key, value] : kDefaults) EXPECT_EQ(store().GetInt(key, -99), value) << key;
    EXPECT_FALSE(store().HasKey("new_player"));
}

TEST_F(DataSystemTest, PurchaseGrantsGrowEveryTenStages) {
    struct Case {
        int stage;
        const char* product;
        int coins;
    };
    // The grant is the base times (stage / 10 + 1) in whole numbers: stage 25 gives 2 + 1 = 3, and
    // 3 * 5000 = 15000. Unknown, empty or wrongly cased products give -1. Stage -35 is raised to 1
    // on loading; used as stored it would give -3 + 1 = -2 and a grant of -10000.
    const Case cases[] = {
        {1, "rd_coin", 5000},       {9, "rd_coin", 5000},        {10, "rd_coin", 10000},
        {25, "rd_coin", 15000},     {9, "rd_coin_2", 25000},     {10, "rd_coin_2", 50000},
        {25, "rd_coin", 15000},     {10, "rd_coin_3", -1},       {10, "", -1},
        {10, "RD_COIN", -1},
        // A damaged store: never a negative grant, and the stage is held at its cap.
        {-35, "rd_coin", 5000},     {2147483647, "rd_coin_2", 25000 * (DataLimit::kStage / 10 + 1)},
    };
    DataSystem::Load();
    for (const Case& c : cases) {
        // Written straight to the store, past the setter, so that Load has to bring the damaged
        // stages into range.
        store().SetInt("stage", c.stage);
        DataSystem::Load();
        EXPECT_EQ(ValueDefine::GetPurchaseInf(c.product), c.coins) << c.product << " at stage " << c.stage;
    }
}
