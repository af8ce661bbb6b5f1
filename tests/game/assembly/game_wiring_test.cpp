// The game's wiring as the game installs it: the real Main scene, the test program having
// called ConnectGame as main does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/floating_text_effects.h"
#include "engine/core/enum_traits.h"
#include "engine/platform/overlay.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "framework/localization/localization_manager.h"
#include "framework/wiring/port.h"
#include "screens/manager/popup_ui.h"
#include "screens/tutorial/teach_fixture.h"

namespace {

// Runs on the tutorial's fixture, which brings the launch, menu and tap helpers used below. Toasts
// gathers the text of each popup found in the world, so a test can look for a message without
// knowing which popup shows it.
class GameWiring : public test::TeachFixture {
protected:
    // Shown toasts' texts.
    std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (PopupUI* toast : world().template FindAll<PopupUI>(false))
            for (eng::Text* t : toast->sceneObject()->template GetComponentsInChildren<eng::Text>()) texts.push_back(t->text());
        return texts;
    }
};

TEST_F(GameWiring, EveryUpwardCallReachesSomethingInMain) {
    EXPECT_TRUE(Zeph::Ports::Verify("the test")) << "unconnected ports are in the log";
    PressMenuStart(); // a new player's first start: the tutorial's ports have their target too
    ASSERT_NE(Teach(), nullptr);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(Zeph::Ports::All().empty());
    // Reachable asks more than connected does: the target behind the port has to be there at this
    // moment, which is why the tutorial is started first.
    for (const Zeph::PortBase* port : Zeph::Ports::All()) EXPECT_TRUE(port->reachable()) << port->name();
}

TEST_F(GameWiring, AnEmptyMagazineShowsTheOutOfShellsToast) {
    // Set before quitting, so that the relaunched game starts with it.
    DataSystem::SetTeaching(true);
    Quit();
    Launch();
    if (auto* menu = dynamic_cast<MenuUI*>(Ui(UIType::Menu))) menu->OnStartButtonClick();
    // The waits are limited to a number of frames, so a game stuck in another state fails the
    // check on Playing below instead of hanging.
    for (int i = 0; i < 300 && GameSystem::State() != GameState::Setup; ++i) Step();
    StepSeconds(2); // the boss comes in and the HUD asks for a tap
    Tap({540, 1200});
    for (int i = 0; i < 120 && GameSystem::State() != GameState::Playing; ++i) Step();
    ASSERT_EQ(GameSystem::State(), GameState::Playing);
    StepSeconds(1); // the tap's own shell has gone and the cannon has reloaded
    BaseCannon* cannon = CannonManager::Instance()->GetCannon(CannonType::Single);
    ASSERT_NE(cannon, nullptr);
    // Emptied after the reload, so the missing shells are what stops the shot.
    cannon->SetShellCount(0);
    const std::string text = Zeph::LocalizationManager::GetLocalizationText("no_bullet");
    // An empty text could match a blank popup and prove nothing.
    ASSERT_FALSE(text.empty());
    cannon->Fire();
    Step();
    std::vector<std::string> shown = Toasts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << "no toast reads '" << text << "'";
}

// The floating crash text and the desktop's stand-in video, interstitial and store panels
// read their words from the player's table, not English.
TEST_F(GameWiring, TheCrashTextAndTheStandInPanelsSpeakThePlayersLanguage) {
    using Zeph::Localization::LanguageType;
    using Zeph::LocalizationManager;
    using Settings = eng::TimedOverlay::Settings;
    // Built once, before the language changes: the overlays must look up their words themselves
    // and not keep those of the first language.
    const Settings store = Settings::StoreConfirmation(3, "Coins  $0.99");
    Settings interstitial = Settings::Interstitial(15, 2, "ad network placement gift");
    // The key picks the sentence from the table and the argument fills in the placement, in place
    // of the English detail passed above.
    interstitial.detailKey = "overlay_placement";
    interstitial.detailArg = "gift";
    for (const eng::EnumMember& m : eng::EnumMembers<LanguageType>()) {
        SCOPED_TRACE(m.name);
        LocalizationManager::ChangeLanguage(LanguageType(m.value));
        // A new effect for each language, because its text takes its words on its first frame.
        auto crash = EffectManager::CreateEffectCrashText({0, 2, 0}, eng::Quat{});
        ASSERT_NE(crash, nullptr);
        Step(); // localized texts take their words on their first frame
        const std::string expected = LocalizationManager::FindText("effect_crash");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(crash->sceneObject()->GetComponentInChildren<eng::Text>()->text(), expected);
        // Both sides of the comparison above come from the same table, so a language that merely
        // repeats the English word would pass it; this check catches that.
        if (LanguageType(m.value) != LanguageType::en) {
            EXPECT_NE(expected, "CRASH!");
        }

        eng::TimedOverlay video(Settings::RewardVideo(5, "a reward video would play here"), nullptr);
        EXPECT_EQ(video.TitleText(), LocalizationManager::FindText("overlay_video_title"));
        EXPECT_EQ(video.ControlText(), LocalizationManager::FindText("overlay_video_control"));
        std::string countdown = LocalizationManager::FindText("overlay_video_countdown");
        // Without the placeholder, replace would be given npos and throw.
        ASSERT_NE(countdown.find("{0}"), std::string::npos);
        // The 3 is the length of "{0}". No time has passed, so the countdown still shows the full
        // 5 seconds.
        countdown.replace(countdown.find("{0}"), 3, "5");
        EXPECT_EQ(video.CountdownText(), countdown);

        eng::TimedOverlay ad(interstitial, nullptr);
        std::string waiting = LocalizationManager::FindText("overlay_interstitial_waiting");
        ASSERT_NE(waiting.find("{0}"), std::string::npos);
        // The control counts the 2 passed as the second number to Interstitial, not the 15.
        waiting.replace(waiting.find("{0}"), 3, "2");
        EXPECT_EQ(ad.ControlText(), waiting);
        EXPECT_NE(ad.DetailText().find("gift"), std::string::npos);
        EXPECT_EQ(eng::TimedOverlay(store, nullptr).TitleText(), LocalizationManager::FindText("overlay_store_title"));
        if (LanguageType(m.value) != LanguageType::en) {
            EXPECT_NE(video.TitleText(), "Simulated video");
            // The English detail must not show through, while the placement name above stays the
            // same in each language.
            EXPECT_EQ(ad.DetailText().find("ad network"), std::string::npos);
        }
    }
    // The language is shared by the whole program, so put English back for the tests that follow.
    LocalizationManager::ChangeLanguage(LanguageType::en);
}

} // namespace
