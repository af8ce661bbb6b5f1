/*
 * Checks the gift counter through its amounts, its stored values and the messages it sends. Launch
 * plays the part of starting the game: it replaces the engine and the Config object but leaves the
 * player store alone, so a second Launch in one test shows what survives a restart. OnPlayCount
 * gathers the counts sent out, while the level in GameSystem feeds the amounts. Config and
 * GameSystem are shared state, so they are cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/platform/kv_store.h"
#include "flow/player_data/config.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "support/engine_fixture.h"
#include "support/port_swaps.h"

namespace {

class GiftSystemTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Zeph::SceneSingleton<Config>::ResetForTesting();
        GameSystem::Reset();
        eng::Random::Seed(7);
        Zeph::MessageCenter::Instance().AddListener(
            Zeph::MessageName::PlayCountChanged,
            Zeph::Common::Message::MessageEventHandler::Bind(this, &GiftSystemTest::OnPlayCount));
    }
    void TearDown() override {
        // The handler is bound to this fixture object, so it has to be gone before the object is.
        Zeph::MessageCenter::Instance().RemoveAllListener();
        GameSystem::Reset();
        EngineFixture::TearDown();
        Zeph::SceneSingleton<Config>::ResetForTesting();
    }
    // The main scene's start-up as far as the gift counter goes.
    void Launch(const char* range = "[50, 100]") {
        // A fresh world over the same player store.
        engine.reset();
        // The old engine is destroyed before the new one is built, where a plain assignment would
        // let the two overlap. Clearing Config between them makes the range in the new scene the
        // one that counts.
        Zeph::SceneSingleton<Config>::ResetForTesting();
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, false);
        auto scene = eng::Json::parse(std::string(R"({"objects": [{"name": "Config", "components": [
            {"type": "Config", "_giftCount": 5, "_giftRange": )") + range + "}]}]}");
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, "test"));
        DataSystem::Load();
        GameSystem::Init();
        GiftSystem::Init();
        GiftSystem::ResetForTesting();
    }
    // The fallback of -1 makes a message without a count stand out in the recorded list.
    void OnPlayCount(Zeph::Message& m) { counts.push_back(m.Get<int32_t>(Zeph::MessageKey::count, -1)); }
    GiftSystem& Gifts() { return GiftSystem::Instance(); }
    std::vector<int32_t> counts;
};

} // namespace

TEST_F(GiftSystemTest, EveryFifthGiftRolledSinceLaunchIsLarge) {
    // A range of one value shows the formula; its ends are truncated.
    Launch("[60.9, 60.2]");
    // 60 + 10 x 4 - 10 = 90 for a normal gift; a large one is 80 more at this stage.
    GameSystem::SetLevel(4);
    std::vector<int32_t> gifts;
    for (int i = 0; i < 11; ++i) {
        Gifts().RandomGift();
        gifts.push_back(Gifts().Gift());
    }
    // The first launch already rolled one, so the fourth roll here is the fifth since launch.
    EXPECT_EQ(gifts, (std::vector<int32_t>{90, 90, 90, 170, 90, 90, 90, 90, 170, 90, 90}));
    EXPECT_EQ(eng::Store().GetInt("gift", -1), 90);
    // The reward is the large amount even though the last gift rolled was a normal 90.
    EXPECT_EQ(Gifts().GetReward(), 170);

    // A real range: normal gifts and large ones never overlap at stage 3.
    Launch();
    // Normal gifts run from 50 + 20 = 70 to 100 + 20 = 120, large ones 60 higher, from 130 to 180.
    GameSystem::SetLevel(3);
    for (int i = 1; i <= 20; ++i) {
        Gifts().RandomGift();
        // The store already holds a gift, so this launch rolled none and the count matches i.
        bool large = i % 5 == 0;
        EXPECT_GE(Gifts().Gift(), large ? 130 : 70) << i;
        EXPECT_LE(Gifts().Gift(), large ? 180 : 120) << i;
        // Asking for the reward between rolls must not advance the count, or the rhythm of five
        // would shift.
        int32_t reward = Gifts().GetReward();
        EXPECT_GE(reward, 130);
        EXPECT_LE(reward, 180);
    }
}

TEST_F(GiftSystemTest, AFirstLaunchRollsFromTheBestStageAndLaterLaunchesKeepTheGift) {
    eng::Store().SetInt("stage", 6);
    Launch("[50, 50]");
    EXPECT_TRUE(DataSystem::IsNewPlayer());
    EXPECT_EQ(Gifts().Gift(), 100); // 50 + 10 x 6 - 10
    EXPECT_EQ(eng::Store().GetInt("gift", -1), 100);

    // The range [50, 50] gives multiples of 10, so 321 can only be seen later if the stored gift
    // was kept.
    eng::Store().SetInt("gift", 321);
    Launch("[50, 50]");
    EXPECT_FALSE(DataSystem::IsNewPlayer());
    EXPECT_EQ(Gifts().Gift(), 321);
}

TEST_F(GiftSystemTest, TheFifthPlayMakesTheGiftTakeableAndTakingItStartsAgain) {
    Launch("[50, 50]");
    std::vector<int32_t> shown;
    test::PortSwaps ports;
    // The recorder writes to shown, which is declared before ports and so outlives the swap.
    ports.Put(GiftSystem::ShowCoinPage, [&](int32_t coins) { shown.push_back(coins); });
    int32_t coins = DataSystem::Coin(), gift = Gifts().Gift();
    for (int play = 1; play <= 4; ++play) Gifts().AddPlayCount();
    EXPECT_FALSE(Gifts().TakeStatus());
    // One play short of the threshold, Take changes nothing: no coins, no page, no message.
    Gifts().Take();
    EXPECT_EQ(DataSystem::Coin(), coins);
    EXPECT_EQ(Gifts().Gift(), gift);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 4}));

    Gifts().AddPlayCount();
    Gifts().AddPlayCount(); // the count goes on past the threshold
    EXPECT_TRUE(Gifts().TakeStatus());
    EXPECT_EQ(eng::Store().GetInt("play_count", -1), 6);

    // Recomputed from the stored count at the next launch.
    Launch("[50, 50]");
    EXPECT_TRUE(Gifts().TakeStatus());
    // Forget the earlier messages so that only the one sent by Take is compared.
    counts.clear();
    Gifts().Take();
    EXPECT_EQ(shown, (std::vector<int32_t>{gift}));
    EXPECT_EQ(DataSystem::Coin(), coins + gift);
    EXPECT_EQ(eng::Store().GetInt("coin", -1), coins + gift);
    EXPECT_FALSE(Gifts().TakeStatus());
    EXPECT_EQ(eng::Store().GetInt("play_count", -1), 0);
    EXPECT_EQ(counts, (std::vector<int32_t>{0}));
    // The count is back at 0, so a second Take pays nothing.
    Gifts().Take();
    EXPECT_EQ(DataSystem::Coin(), coins + gift);
}
