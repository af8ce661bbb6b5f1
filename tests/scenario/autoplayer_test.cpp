// The built-in player on the real scene "Main" with its screens: it must get from the tap to
// start through won stages to a loss, and from there through revives or a give-up, the
// settlement and the menu into the next run, by pointer presses alone; the same seed must
// play the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/kv_store.h"
#include "flow/data_system.h"
#include "flow/game_system.h"
#include "flow/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/singleton/routine_host.h"
#include "game/autoplayer.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/game/game_ui.h"
#include "screens/gift/get_coin_page.h"
#include "screens/game/hud_flow.h"
#include "screens/menu/run_flow.h"
#include "screens/menu/menu_ui.h"
#include "screens/manager/screen_test_support.h"

namespace {

void ResetAutoplaySingletons() {
    test::ResetSceneSingletons();
    test::ResetArenaSingletons();
    PurchaseMgr::ResetForTesting();
    Zeph::RoutineHost::ResetForTesting();
    ArenaFlow::Reset();
    HudFlow::Reset();
    RunFlow::Reset();
    GetCoinPage::ResetForTesting();
    ShopListener::ResetForTesting();
    GameTool::SetTimeScale(1);
    eng::Time::SetTimeScale(1);
}

class AutoplayerTest : public test::EngineFixture {
protected:
    AutoplayerTest() { withModules = true; }
    void SetUp() override {
        ResetAutoplaySingletons();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        eng::SetStore(nullptr);
        EngineFixture::SetUp();
        DataSystem::Load();
        DataSystem::SetTeaching(true); // past the tutorial: the menu's start begins a run
        MenuUI::TeachingBegan = nullptr;
        GiftSystem::ResetForTesting();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        ResetAutoplaySingletons();
        GameTool::SetTimeScale(1);
        eng::SetStore(nullptr);
    }
    // Plays from the scene's start-up until 'done' or the time is up (by default, until the
    // first loss); returns the state changes seen.
    std::vector<std::string> Play(uint64_t seed, double seconds, std::function<bool()> done = {},
                                  std::optional<Autoplayer::Habits> habits = {}) {
        if (!done) done = [] { return GameSystem::State() == GameState::End; };
        eng::Random::Seed(seed);
        EXPECT_TRUE(world().LoadSceneNow("Main"));
        player = world().CreateObject("Autoplayer")->AddComponent<Autoplayer>();
        player->Seed(seed);
        if (habits) player->SetHabits(*habits);
        eng::LogCapture log;
        for (int i = 0; i < int(seconds * 30) && !done(); ++i) Step(1, 1.0 / 30);
        std::vector<std::string> states;
        for (auto& line : log.lines())
            if (line.text.rfind("game state: ", 0) == 0) states.push_back(line.text.substr(12));
        return states;
    }
    Autoplayer* player = nullptr;
};

} // namespace

TEST_F(AutoplayerTest, TapsToStartWinsStagesAndPlaysOnUntilItLoses) {
    std::vector<std::string> states = Play(7, 240);
    ASSERT_EQ(GameSystem::State(), GameState::End) << "still playing stage " << GameSystem::Level();
    EXPECT_GE(DataSystem::Stage(), 3) << "won fewer than two stages";
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], "Init -> Setup");
    EXPECT_EQ(states[1], "Setup -> Start"); // the tap on the tip
    EXPECT_EQ(states[2], "Start -> Playing");
    EXPECT_EQ(states.back(), "Playing -> End");
    EXPECT_GT(player->Shots(), 2);
}

TEST_F(AutoplayerTest, TheSameSeedPlaysTheSameRun) {
    std::vector<std::string> first = Play(11, 40);
    int level = GameSystem::Level(), score = GameSystem::Score(), shots = player->Shots();
    TearDown();
    SetUp();
    EXPECT_EQ(Play(11, 40), first);
    EXPECT_EQ(GameSystem::Level(), level);
    EXPECT_EQ(GameSystem::Score(), score);
    EXPECT_EQ(player->Shots(), shots);
}

// Runs until the player has pressed the menu's start for a second run.
bool SecondRunStarted(const Autoplayer* player) { return player && player->Runs() >= 2 && GameSystem::State() == GameState::Setup; }

size_t CountOf(const std::vector<std::string>& states, const std::string& change) {
    return size_t(std::count(states.begin(), states.end(), change));
}

TEST_F(AutoplayerTest, RevivesOnceGivesUpGoesHomeAndStartsTheNextRun) {
    Autoplayer::Habits habits;
    habits.revive = {1, 0}; // the video on the first loss, the end-game button on the second
    habits.bonusVideo = 0;
    std::vector<std::string> states = Play(7, 600, [this] { return SecondRunStarted(player); }, habits);
    ASSERT_TRUE(SecondRunStarted(player)) << "stuck in " << eng::EnumName(GameSystem::State());
    EXPECT_EQ(CountOf(states, "End -> Revive"), 1u);
    EXPECT_EQ(CountOf(states, "Revive -> Start"), 1u);
    EXPECT_EQ(CountOf(states, "End -> Settlement"), 1u);
    EXPECT_EQ(CountOf(states, "Settlement -> Close"), 1u);
    EXPECT_EQ(states.back(), "Close -> Setup");
    EXPECT_EQ(GameSystem::ReviveCount, 0) << "the new run starts afresh";
}

TEST_F(AutoplayerTest, TheSixthLossSettlesAtOnceWatchingEveryBonusVideoOnTheWay) {
    Autoplayer::Habits habits;
    habits.revive = {1}; // revives while the screen offers it
    habits.bonusVideo = 1;
    std::vector<std::string> states = Play(3, 900, [this] { return SecondRunStarted(player); }, habits);
    ASSERT_TRUE(SecondRunStarted(player)) << "stuck in " << eng::EnumName(GameSystem::State());
    EXPECT_EQ(CountOf(states, "End -> Revive"), 5u);
    EXPECT_EQ(CountOf(states, "Playing -> Settlement"), 1u) << "the sixth loss settles at once";
    EXPECT_EQ(CountOf(states, "Settlement -> End"), 1u);
    EXPECT_EQ(CountOf(states, "End -> Close"), 1u) << "home from the settlement screen";
}
