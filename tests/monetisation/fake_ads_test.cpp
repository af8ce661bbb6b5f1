/*
 * Exercises the FakeADs panel, which is made by the first Watch, slides in, counts down ten
 * seconds and reports one result to everyone waiting. The tests pass Note as the listener, step
 * time or click a button, and compare the results collected in heard with the one expected. Labels
 * and the timer are read through the panel's object tree, so the paths used here have to match its
 * layout. The panel and the engine's time scale are global and are reset after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"
#include "monetisation/fake_ads.h"
#include "support/engine_fixture.h"

namespace {

class FakeADsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Zeph::PersistentSingleton<FakeADs>::ResetForTesting();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Zeph::PersistentSingleton<FakeADs>::ResetForTesting();
        eng::Time::SetTimeScale(1);
    }
    // Looks the panel up without making it, so a test can tell that Watch did.
    FakeADs* Panel() { return FakeADs::InstanceIfCreated(); }
    std::string Shown() { return Panel()->sceneObject()->Find("Container/Card/Timer/Time")->GetComponent<eng::Text>()->text(); }
    eng::CanvasGroup* Group() { return Panel()->GetComponent<eng::CanvasGroup>(); }
    std::vector<ADsFinishedResult> heard;
    ADsFinishedEventHandler Note() {
        return [this](ADsFinishedResult r) { heard.push_back(r); };
    }
};

} // namespace

TEST_F(FakeADsTest, CountsDownTenRealSecondsWhileTheGameStandsStill) {
    // With game time stopped, the slide-in and the countdown can advance on unscaled time alone.
    eng::Time::SetTimeScale(0);
    FakeADs::Watch(Note());
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Shown(), "10:00");
    EXPECT_FALSE(Group()->interactable);
    StepSeconds(0.25); // slide-in
    EXPECT_TRUE(Group()->interactable);
    EXPECT_EQ(Group()->alpha, 1.0f);
    StepSeconds(0.5);
    EXPECT_EQ(Shown().substr(0, 3), "09:");
    // 0.25 + 0.5 + 9.0 = 9.75 s have passed by now, still short of the end.
    StepSeconds(9.0);
    EXPECT_TRUE(heard.empty());
    // Whole milliseconds per frame: 16 of every 16.7, so about 10.4 s at 60 frames a second.
    StepSeconds(1.0);
    // 10000 ms at 16 ms a frame take 625 frames, or 10.42 s at 60 a second; 10.75 s have passed
    // here.
    EXPECT_EQ(heard, (std::vector<ADsFinishedResult>{ADsFinishedResult::Success}));
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_FALSE(Group()->interactable);
    StepSeconds(0.3);
    EXPECT_EQ(Group()->alpha, 0.0f);
    // Told once only.
    StepSeconds(11);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(FakeADsTest, EveryoneAskingHearsTheOneResultOfTheButtonPressed) {
    struct Case {
        const char* button;
        ADsFinishedResult result;
    } cases[] = {{"Watched", ADsFinishedResult::Success},
                 {"Failed", ADsFinishedResult::Failure},
                 {"Close", ADsFinishedResult::Unknown}};
    for (auto& c : cases) {
        heard.clear();
        FakeADs::Watch(Note());
        FakeADs::Watch(Note()); // asked twice before it finished
        // Takes the panel past its slide-in while leaving the countdown unfinished, so the result
        // comes from the button.
        StepSeconds(2);
        eng::SceneObject* button = Panel()->sceneObject()->Find(std::string("Container/Card/") + c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->GetComponent<eng::Button>()->OnPointerClick({});
        EXPECT_EQ(heard, std::vector<ADsFinishedResult>(2, c.result)) << c.button;
        EXPECT_TRUE(FakeADs::Listeners().empty());
        // Longer than a full countdown: a timer still running after the press would add further
        // results.
        StepSeconds(11);
        EXPECT_EQ(heard.size(), 2u);
    }
}

TEST_F(FakeADsTest, DisplayShowsSecondsAndHundredths) {
    FakeADs::Watch();
    // Minutes are not shown and milliseconds are cut to hundredths: 540 gives 54, while 2 min 5 s
    // 7 ms gives "05:00".
    struct Case {
        Zeph::ClockTime time;
        const char* text;
    } cases[] = {{{0, 0, 10, 0}, "10:00"}, {{0, 0, 9, 540}, "09:54"}, {{0, 2, 5, 7}, "05:00"}};
    for (auto& c : cases) {
        Panel()->UpdateTimeUI(c.time);
        EXPECT_EQ(Shown(), c.text);
    }
}

TEST_F(FakeADsTest, ThePanelMadeOnDemandTakesTheLanguageInUse) {
    // Chosen before the panel exists, so the labels must take the language when they are made and
    // not from a later change.
    Zeph::LocalizationManager::SetLanguage(Zeph::Localization::LanguageType::jp);
    FakeADs::Watch();
    Step();
    auto text = [&](const char* path) {
        return Panel()->sceneObject()->Find(std::string("Container/Card/") + path)->GetComponent<eng::Text>()->text();
    };
    EXPECT_EQ(text("Art/Caption"), "スポンサー動画");
    EXPECT_EQ(text("Watched/Label"), "受け取る");
    // The language is static state and would otherwise stay Japanese for later tests.
    Zeph::LocalizationManager::ResetForTesting();
}
