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

#include "engine/platform/overlay.h"
#include "engine/platform/platform.h"
#include "scenario/autoplay_fixture.h"
#include "screens/revive/revive_ui.h"

namespace {

class AutoplayerTest : public test::AutoplayFixture {
protected:
    // Plays from the scene's start-up until 'done' or the time is up (by default, until the
    // first loss); returns the state changes seen.
    std::vector<std::string> Play(uint64_t seed, double seconds, std::function<bool()> done = {},
                                  std::optional<Autoplayer::Habits> habits = {}) {
        if (!done) done = [] { return GameSystem::State() == GameState::End; };
        StartWithPlayer(seed, habits);
        log.Clear();
        PlayUntil(done, seconds);
        return States();
    }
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

TEST_F(AutoplayerTest, TheFifthGiveUpInARowShowsAnInterstitialThatThePlayerClosesToPlayOn) {
    Autoplayer::Habits habits;
    habits.revive = {}; // gives up every time
    habits.bonusVideo = 0;
    ReviveUI::endgameCounter = 0;
    auto sixthRun = [this] { return player && player->Runs() >= 6 && GameSystem::State() == GameState::Setup; };
    std::vector<std::string> states = Play(5, 900, sixthRun, habits);
    ASSERT_TRUE(sixthRun()) << "stuck in " << eng::EnumName(GameSystem::State());
    EXPECT_EQ(CountOf(states, "End -> Settlement"), 5u);
    EXPECT_TRUE(log.Contains("Overlay: Simulated interstitial"));
    EXPECT_TRUE(log.Contains("autoplayer: closes the interstitial"));
    EXPECT_FALSE(eng::Platform::Overlays().shown());
}
