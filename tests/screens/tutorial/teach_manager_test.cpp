/*
 * Plays the tutorial in the real scene, from the menu's start button to the first real run, by
 * stepping frames and tapping screen pixels. The status leads the way: speech in Step_1, the start
 * panel in Step_2, an exercise in Step_3, speech in Step_4, a second exercise in Step_5, closing
 * speech in Step_6 and the power-up screen in Step_7. Tests wait for a status, then look at the
 * overlay, the boss, the cannon and the stored player data. Waits are upper limits with slack;
 * only the first test checks the exact timings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/base_cannon.h"
#include "arena/boss.h"
#include "arena/cannon_manager.h"
#include "arena/enemy_manager.h"
#include "arena/shell_manager.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/value_define.h"
#include "framework/helpers/regex_unescape.h"
#include "framework/localization/localization_manager.h"
#include "framework/update/game_time_manager.h"
#include "game/autoplay/autoplayer.h"
#include "screens/tutorial/teach_fixture.h"

namespace {

// The helpers look the overlay up afresh on each call, so they still work after a test has gone
// through Quit and Launch.
class TeachManagerTest : public test::TeachFixture {
protected:
    // With the overlay gone this yields a marker text, so a comparison fails with a readable
    // message instead of following a null pointer.
    std::string Speech() {
        eng::SceneObject* o = Part("Container/Content");
        return o ? o->GetComponent<eng::Text>()->text() : "<no speech>";
    }
    // The expected line for a key. With decoded false the localized text is left as stored;
    // teaching_step1_1 is compared that way.
    static std::string Said(const char* key, bool decoded = true) {
        std::string s = Zeph::LocalizationManager::GetLocalizationText(key);
        return decoded ? Zeph::RegexUnescape(s) : s;
    }
    // False while there is no overlay or panel, so it can be polled from any frame.
    bool StartInteractable() {
        eng::SceneObject* o = Part("Container_2");
        return o && o->GetComponent<eng::Button>()->interactable;
    }
    BaseCannon* Cannon() { return CannonManager::Instance()->CurCannon(); }
    // Goes through pointer input, so it fires only if the fire layer is up to receive it. The tap
    // itself steps two frames.
    void Fire() { Tap({540, 1500}); }
    // Through the speech and the start panel into the first exercise.
    void ToFirstExercise() {
        PressMenuStart();
        // Step_2 comes about 12.3 s after the tutorial begins. A failed ASSERT returns from this
        // helper, which is why it must be void.
        ASSERT_TRUE(StepUntil(TeachStatus::Step_2, 14));
        // The panel is visible before its button accepts a press, so wait for the button: up to
        // 240 frames, or 4 s.
        for (int i = 0; i < 240 && !StartInteractable(); ++i) Step();
        ASSERT_TRUE(StartInteractable());
        Tap({540, 1400});
        ASSERT_TRUE(StepUntil(TeachStatus::Step_3, 1));
        // The fire layer takes 0.3 s to fade in; a press before that might not reach it.
        StepSeconds(0.35);
    }
};

TEST_F(TeachManagerTest, SpeechStartPanelAndFireLayerFollowEachOtherOnTheirTimings) {
    PressMenuStart();
    ASSERT_NE(Teach(), nullptr);
    EXPECT_EQ(Ui(UIType::Menu)->State(), UIState::Closed);
    // When each thing is first seen, in seconds since the tutorial began.
    std::vector<std::pair<std::string, double>> seen;
    // Keeps the first sighting only, so a condition that holds for many frames is recorded with
    // the time it began.
    auto note = [&](const std::string& what, double t) {
        for (auto& s : seen)
            if (s.first == what) return;
        seen.emplace_back(what, t);
    };
    bool pressedEarly = false, pressed = false;
    const double dt = 1.0 / 60;
    for (int frame = 1; frame <= int(16.0 / dt); ++frame) {
        Step();
        const double t = frame * dt;
        if (Status() != TeachStatus::None) note(std::string(eng::EnumName(Status())), t);
        if (Part("Container")->activeSelf() && Alpha("Container") == 1) note("speech shown", t);
        if (Status() == TeachStatus::Step_2 && !Part("Container")->activeSelf()) note("speech off", t);
        // The first line is matched in its stored form, the other three with their escapes
        // decoded.
        for (const char* key : {"teaching_step1_1", "teaching_step1_2", "teaching_step1_3", "teaching_step1_4"})
            if (Speech() == Said(key, std::string(key) != "teaching_step1_1")) note(key, t);
        if (Alpha("Container_2") == 1) note("start panel shown", t);
        if (StartInteractable()) note("start interactable", t);
        if (Status() == TeachStatus::Step_2 && Cannon()->IsLoaded()) note("cannon loaded", t);
        // Pressing before the hint has faded in does nothing.
        if (!pressedEarly && Alpha("Container_2") == 1 && !StartInteractable()) {
            pressedEarly = true;
            Tap({540, 1400});
            // Calls the handler directly as well, so the refusal cannot rest on the button's
            // interactable flag alone. The status check at 14.5 s shows whether either press got
            // through.
            Teach()->OnContinaer2ButtonClick();
            // Tap has stepped two frames of its own; without this, t would fall behind the
            // tutorial's clock.
            frame += 2;
        }
        // Half a second after the button is due at 14.0, so this press must count. Step_3 is then
        // due 0.3 s later, at 14.8.
        if (!pressed && t >= 14.5) {
            pressed = true;
            EXPECT_EQ(Status(), TeachStatus::Step_2);
            Tap({540, 1400});
            frame += 2;
        }
        if (Status() == TeachStatus::Step_3 && Alpha("Container_3") == 1) note("fire layer shown", t);
    }
    // Each speech line stays for 3 s: the first at 0.3, the fourth at 9.3, then Step_2 at 12.3.
    // Changing one duration shifts every later entry, except that Step_3 also hangs on the press
    // at 14.5.
    const std::vector<std::pair<std::string, double>> expected = {
        {"Step_1", 0.3},          {"speech shown", 0.3},        {"teaching_step1_1", 0.3},
        {"teaching_step1_2", 3.3}, {"teaching_step1_3", 6.3},    {"teaching_step1_4", 9.3},
        {"Step_2", 12.3},         {"speech off", 12.6},         {"cannon loaded", 12.6},
        {"start panel shown", 13.2}, {"start interactable", 14.0}, {"Step_3", 14.8},
        {"fire layer shown", 15.1},
    };
    for (auto& [what, at] : expected) {
        auto it = std::find_if(seen.begin(), seen.end(), [&](auto& s) { return s.first == what; });
        ASSERT_NE(it, seen.end()) << what << " never happened";
        // A tolerance of 0.1 s is six frames, enough to cover the two frames a Tap passes without
        // noting anything.
        EXPECT_NEAR(it->second, at, 0.1) << what;
    }
    EXPECT_TRUE(pressedEarly);
    EXPECT_TRUE(Part("Container/Dust")->activeSelf());
    EXPECT_FALSE(Part("Container_2")->activeSelf());
    EXPECT_TRUE(Boss::Instance()->InTeach());
    EXPECT_EQ(Boss::Instance()->CurHp(), 3);
    EXPECT_EQ(Cannon()->ShellCount(), 1);
    EXPECT_EQ(TimeManager::DeltaTimeScale, 1.0f);
    for (const char* key : {"teaching_step1_2", "teaching_step1_4"})
        EXPECT_NE(Said(key).find('\n'), std::string::npos) << key << ": line breaks are decoded";
}

TEST_F(TeachManagerTest, OnTallScreensTheTargetSitsBelowTheNotch) {
    float y[2] = {0, 0};
    for (int tall = 0; tall < 2; ++tall) {
        if (tall) {
            // The size changes between Quit and Launch, so the whole scene starts up on the tall
            // screen.
            Quit();
            eng::Screen::SetSize(1080, 2340);
            Launch();
        }
        PressMenuStart();
        auto* target = dynamic_cast<eng::RectTransform*>(Part("Container_2/Target")->transform());
        y[tall] = target->anchoredPosition().y;
    }
    eng::Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(y[1], y[0] - ValueDefine::iPhoneXOffsetTop);
}

TEST_F(TeachManagerTest, BothExercisesEndThroughTheBossDeathWithOnePressEach) {
    ToFirstExercise();
    // Fire too early in a sense: the layer was not there before the start; now one press.
    Fire();
    // The one shell has left the cannon and is now counted by the shell manager.
    EXPECT_EQ(Cannon()->ShellCount(), 0);
    EXPECT_EQ(ShellManager::Instance()->Count(), 1);
    StepSeconds(0.35);
    EXPECT_FALSE(Part("Container_3")->activeSelf()) << "no second press in an exercise";
    ASSERT_TRUE(StepUntil(TeachStatus::Step_4, 20)) << "the single shell did not bring the boss down";
    EXPECT_EQ(ShellManager::Instance()->Count(), 0);
    EXPECT_FALSE(Part("Container/Dust")->activeSelf());
    EXPECT_EQ(Speech(), Said("teaching_step4_1"));

    ASSERT_TRUE(StepUntil(TeachStatus::Step_5, 10));
    StepSeconds(0.35);
    EXPECT_EQ(Boss::Instance()->CurHp(), 5);
    EXPECT_EQ(EnemyManager::Instance()->Enemies().size(), 10u);
    EXPECT_EQ(Cannon()->ShellCount(), 1);
    EnemyManager::Instance()->ClearAll(); // so only the boss's death can end it
    StepSeconds(0.35);
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_6, 20));
    // After the boss's death the clocks run on; when the cannon dies instead, the scale is 0 here.
    EXPECT_EQ(TimeManager::DeltaTimeScale, 1.0f);
    EXPECT_FALSE(Part("Container_3")->activeSelf());
    StepSeconds(0.35);
    EXPECT_FALSE(Cannon()->IsLoaded());
    EXPECT_EQ(Speech(), Said("teaching_step6_1"));
    ASSERT_TRUE(StepUntil(TeachStatus::Step_7, 7));
    // Teaching() turns true when the tutorial is finished, not while it runs. At Step_7 the
    // power-up visit is still to come, so it must be false.
    EXPECT_FALSE(DataSystem::Teaching());
}

TEST_F(TeachManagerTest, EnemiesReachingTheCannonEndTheSecondExerciseWithTheClocksFrozen) {
    ToFirstExercise();
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_5, 30));
    StepSeconds(0.35);
    // No press: the enemies drift in and the cannon's shield goes.
    ASSERT_TRUE(StepUntil(TeachStatus::Step_6, 30)) << "the cannon's death did not end the exercise";
    // The freeze must not hold up the tutorial itself, which still has to reach Step_7 from here.
    EXPECT_EQ(TimeManager::DeltaTimeScale, 0.0f);
    EXPECT_TRUE(EnemyManager::Instance()->Enemies().empty());
    EXPECT_EQ(ShellManager::Instance()->Count(), 0);
    EXPECT_FALSE(Part("Container_3")->activeSelf());
    // The boss leaves the fight as after its own death: no marks left over the menu.
    EXPECT_FALSE(Boss::Instance()->sceneObject()->Find("Frame/Marks")->activeSelf());
    // A boss death reported late changes nothing more.
    Teach()->BossDie();
    StepSeconds(3.5);
    EXPECT_EQ(Speech(), Said("teaching_step6_2_1"));
    EXPECT_TRUE(StepUntil(TeachStatus::Step_7, 4));
}

TEST_F(TeachManagerTest, APressTheCannonRefusesLeavesTheFireLayerUp) {
    ToFirstExercise();
    Cannon()->SetShellCount(0); // as if the cannon could not fire yet
    Fire();
    // Longer than the 0.3 s fade, so a layer wrongly dismissed would be seen to go.
    StepSeconds(0.5);
    EXPECT_TRUE(Part("Container_3")->activeSelf());
    EXPECT_EQ(Alpha("Container_3"), 1.0f);
    Cannon()->SetShellCount(1);
    Fire();
    EXPECT_EQ(ShellManager::Instance()->Count(), 1);
    EXPECT_TRUE(StepUntil(TeachStatus::Step_4, 20));
}

TEST_F(TeachManagerTest, ThePowerUpVisitEndsTheTutorialForGoodAndTheMenuStartsARun) {
    ToFirstExercise();
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_5, 30));
    // Nobody fires in the second exercise, so the enemies reaching the cannon end it; hence the
    // long limit.
    ASSERT_TRUE(StepUntil(TeachStatus::Step_7, 40));
    // Time for the screen to slide in, plus the guard during which a newly opened screen ignores
    // presses.
    StepSeconds(0.5 + BaseUI::kPressGuard);
    auto* powerUp = dynamic_cast<PowerUpUI*>(Ui(UIType::PowerUp));
    ASSERT_EQ(powerUp->State(), UIState::Opened);
    EXPECT_TRUE(powerUp->InTeaching());
    // Buying on the way changes nothing for the tutorial: a fresh player's coins buy one more
    // shell (80 of the 100).
    ASSERT_EQ(DataSystem::Coin(), 100);
    Tap(Centre(world().FindObject("UI/PowerUp/Content/Container/Panel/Rows/ShellCount/PowerUP")));
    StepSeconds(1.0);
    EXPECT_EQ(DataSystem::Coin(), 20);
    EXPECT_EQ(DataSystem::SingleCannonShellCount(), 2);
    EXPECT_EQ(Status(), TeachStatus::Step_7);
    EXPECT_EQ(powerUp->State(), UIState::Opened);
    EXPECT_FALSE(DataSystem::Teaching());

    auto exit = Autoplayer::FindControl("OnExitButtonClick");
    ASSERT_TRUE(exit);
    Tap(*exit);
    StepSeconds(0.5);
    // Leaving the power-up screen is what stores the finished flag; the purchase before it did
    // not.
    EXPECT_TRUE(DataSystem::Teaching());
    EXPECT_EQ(Teach(), nullptr) << "the controller is gone";
    EXPECT_EQ(world().FindObject("TeachManager"), nullptr) << "the overlay is gone";
    StepSeconds(0.5);
    EXPECT_TRUE(MenuOpen());

    // The next start is a run.
    PressMenuStart();
    StepSeconds(0.5);
    EXPECT_EQ(GameSystem::State(), GameState::Setup);

    // Also after a restart.
    Quit();
    // Quit leaves the store file in place and Launch opens it again, so the flag is read back from
    // disk.
    Launch();
    EXPECT_TRUE(DataSystem::Teaching());
    // With no tutorial to appear, the helper steps its full 120 frames, two seconds, before it
    // returns.
    PressMenuStart();
    StepSeconds(0.5);
    EXPECT_EQ(Teach(), nullptr);
    EXPECT_EQ(GameSystem::State(), GameState::Setup);
}

TEST_F(TeachManagerTest, QuittingHalfWayStartsTheTutorialAgainOnTheNextLaunch) {
    ToFirstExercise();
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_4, 20));
    Quit();
    Launch();
    EXPECT_FALSE(DataSystem::Teaching());
    PressMenuStart();
    ASSERT_NE(Teach(), nullptr);
    EXPECT_TRUE(StepUntil(TeachStatus::Step_1, 1));
    EXPECT_EQ(Speech(), Said("teaching_step1_1", false));
}

TEST_F(TeachManagerTest, ASecondStartWhileTheMenuClosesBuildsOneOverlay) {
    auto* menu = dynamic_cast<MenuUI*>(Ui(UIType::Menu));
    // Two presses with no frame between them. PressMenuStart would step frames after the first and
    // miss this case.
    menu->OnStartButtonClick();
    menu->OnStartButtonClick();
    StepSeconds(1.0);
    int overlays = 0;
    // Counts the roots, since looking up one object by name would not reveal a second overlay.
    for (eng::SceneObject* root : world().roots())
        overlays += root->name() == "TeachManager" && root->GetComponent<eng::Canvas>() != nullptr;
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(Status(), TeachStatus::Step_1);
}

TEST_F(TeachManagerTest, APowerUpScreenThatCannotOpenEndsTheTutorialInsteadOfWaiting) {
    ToFirstExercise();
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_6, 40));
    Manager()->OpenUI(UIType::PowerUp); // already up when the tutorial asks for it
    eng::LogCapture log;
    StepSeconds(7.0);
    // The tutorial's own request fails because the screen is already up. It must then finish and
    // store its flag, or the player would wait in Step_6 without end.
    EXPECT_TRUE(log.Contains("the power-up screen cannot be opened"));
    EXPECT_TRUE(DataSystem::Teaching());
    EXPECT_EQ(Teach(), nullptr);
}

TEST_F(TeachManagerTest, AStartAfterTheTutorialEndedInThisSessionBeginsARun) {
    ToFirstExercise();
    Fire();
    ASSERT_TRUE(StepUntil(TeachStatus::Step_7, 60));
    StepSeconds(0.5);
    // Closes through the manager instead of the exit control; that has to end the tutorial too.
    Manager()->CloseUI(UIType::PowerUp);
    StepSeconds(1.5);
    ASSERT_TRUE(MenuOpen());
    DataSystem::SetTeaching(false); // the stored flag cleared again, the process still running
    PressMenuStart();
    StepSeconds(1.0);
    // The stored flag now says unfinished, yet a run begins: within one session the start must not
    // go by that flag alone.
    EXPECT_EQ(GameSystem::State(), GameState::Setup);
}

} // namespace
