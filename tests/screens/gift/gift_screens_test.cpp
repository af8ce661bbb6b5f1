/*
 * Exercises the gift widget on the HUD, the coin page that a taken gift opens, the timing of the
 * coin count-up and the ad button's clip. The fixture tests change state by direct calls or
 * simulated taps, step the clock, then read back scales, texts and flags by scene path. The path
 * through the game is play count, lit gift, tap, coins added, coin page. Elapsed time matters
 * throughout, since the same tap is refused during an entrance and accepted after it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_hooks.h"
#include "flow/player_data/config.h"
#include "framework/localization/localization_manager.h"
#include "screens/game/hud_fixture.h"
#include "screens/gift/ad_button.h"
#include "screens/gift/coin_count_up.h"
#include "screens/gift/gift_ui.h"
#include "screens/widgets/shake_anim.h"

namespace {

// The expected figures amount to 0.01 s per coin counted, capped at 0.5 s, and one tick per three
// coins of the target with at least one tick. From 0 to 500 the cap gives 0.5 s over 500 / 3 = 166
// ticks. From 1000 to 1030 the 30 coins take 0.3 s, but the ticks come from the target, 1030 / 3 =
// 343.
TEST(CoinCountUpTiming, HalfASecondAtMostAndASoundPerThreeCoinsOfTheTarget) {
    struct Case {
        int32_t start, target;
        float duration, tick;
    };
    for (Case c : {Case{0, 30, 0.3f, 0.03f}, Case{0, 500, 0.5f, 0.5f / 166}, Case{0, 1, 0.01f, 0.01f},
                   Case{0, 2, 0.02f, 0.02f}, Case{1000, 1030, 0.3f, 0.3f / 343}}) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.target));
        CoinCountUp t = CoinCountUp::For(c.start, c.target);
        EXPECT_NEAR(t.duration, c.duration, 1e-5);
        EXPECT_NEAR(t.tick, c.tick, 1e-6);
    }
    EXPECT_LE(CoinCountUp::For(0, 0).duration, 0) << "nothing to count: written at once";
    EXPECT_LE(CoinCountUp::For(50, 20).duration, 0);
}

class GiftScreensTest : public test::HudFixture {
protected:
    GiftUI* Gift() { return Find("Content/TopBar/Gift")->GetComponent<GiftUI>(); }
    std::string Tip() { return TextOf("Content/TopBar/Gift/Tip"); }
    // Being takeable is read from the icon's pointer hooks, so it means that the icon would react
    // to a press, not merely that it looks lit.
    bool Takeable() { return Find("Content/TopBar/Gift/Icon")->GetComponent<eng::PointerHooks>()->enabled(); }
    bool Shaking() { return Find("Content/TopBar/Gift/Icon/Box")->GetComponent<ShakeAnim>()->inPlaying; }
    float PointScale(int i) { return Find("Content/TopBar/Gift/Points/Point" + std::to_string(i))->transform()->localScale().x; }
    GetCoinPage* Page() { return GetCoinPage::Instance(); }
    std::string PageValue() { return Page()->sceneObject()->Find("Content/Value/Text")->GetComponent<eng::Text>()->text(); }
};

TEST_F(GiftScreensTest, TipCountsThePlaysLeftThenOffersTheGift) {
    ASSERT_EQ(Config::TakeGiftCount(), 5);
    GiftUI* gift = Gift();
    // Three of the five plays are done, so the tip must offer 5 - 3 = 2 more.
    gift->Setup(3, 0);
    EXPECT_EQ(Tip(), Zeph::LocalizationManager::GetLocalizationText("gift_ui_tip_before") + "<color=#004494>2</color>" +
                         Zeph::LocalizationManager::GetLocalizationText("gift_ui_tip_after"));
    EXPECT_EQ(TextOf("Content/TopBar/Gift/Value"), "+0");
    gift->Check();
    EXPECT_FALSE(Takeable());
    EXPECT_TRUE(Find("Content/TopBar/Gift/Icon/CantTake")->activeSelf());

    // A damaged count cannot wrap the number of plays left.
    gift->Setup(INT32_MIN, 0);
    // 5 - (-2147483648) is 2147483653, which is above the largest 32-bit int, so the subtraction
    // has to be done in a wider type.
    EXPECT_NE(Tip().find(">2147483653<"), std::string::npos) << Tip();

    gift->Setup(7, 150);
    EXPECT_EQ(Tip(), Zeph::LocalizationManager::GetLocalizationText("gift_ui_take_tip"));
    gift->Check();
    EXPECT_EQ(gift->Count(), 5) << "held at the threshold";
    EXPECT_TRUE(Takeable());
    EXPECT_TRUE(Shaking());
    EXPECT_FALSE(Find("Content/TopBar/Gift/Icon/CantTake")->activeSelf());
}

TEST_F(GiftScreensTest, PlaysFillThePointsAndATakeEmptiesThemHighestFirst) {
    OpenHud();
    GiftSystem& gifts = GiftSystem::Instance();
    gifts.SetPlayCount(2);
    StepSeconds(0.6);
    EXPECT_TRUE(Gift()->PointShown(0));
    EXPECT_TRUE(Gift()->PointShown(1));
    EXPECT_FALSE(Gift()->PointShown(2));
    EXPECT_FLOAT_EQ(PointScale(1), 1);
    EXPECT_FLOAT_EQ(PointScale(2), 0);

    int32_t before = DataSystem::Coin();
    gifts.SetPlayCount(5);
    // No time has passed since the count reached five, so the icon is already enabled while the
    // tap below must still be refused.
    ASSERT_TRUE(Takeable());
    Tap(Find("Content/TopBar/Gift/Icon"));
    EXPECT_EQ(DataSystem::Coin(), before) << "a tap as the gift lights up is not yet a take";
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(PointScale(4), 0) << "the new points follow on after the ones already shown";
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(PointScale(4), 1);
    EXPECT_TRUE(Takeable());

    // Read before the tap, because taking the gift resets the play count and the comparison needs
    // the amount that was on offer.
    int32_t value = gifts.Gift();
    Tap(Find("Content/TopBar/Gift/Icon"));
    EXPECT_EQ(DataSystem::Coin(), before + value);
    EXPECT_TRUE(GetCoinPage::InShow);
    EXPECT_EQ(Page()->Value(), value);
    EXPECT_FALSE(Takeable()) << "count 0 came back";
    StepSeconds(0.32);
    EXPECT_LT(PointScale(4), PointScale(0)) << "the highest point goes first";
    StepSeconds(1);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(PointScale(i), 0) << i;

    // Not takeable now: a press only clicks.
    Gift()->Take();
    EXPECT_EQ(DataSystem::Coin(), before + value);
}

TEST_F(GiftScreensTest, CoinPageCountsUpTakesNoTapWhileOpeningAndClosesOnTap) {
    int exits = 0;
    // Handlers serve one showing: the checks at the end expect this one to have run once and the
    // list to be empty, so a later showing needs its own.
    Page()->exitHandler.push_back([&] { ++exits; });
    GetCoinPage::ShowPage(30);
    EXPECT_TRUE(GetCoinPage::InShow);
    eng::SceneObject* page = Page()->sceneObject();
    Tap(page);
    StepSeconds(0.1);
    EXPECT_TRUE(GetCoinPage::InShow) << "the tap during the opening clip is ignored";
    // This makes 0.4 s since the page was shown, a moment when the figure must be strictly between
    // its ends. Changing the opening's length or the counting speed moves that window.
    StepSeconds(0.3);
    int shown = std::stoi(PageValue());
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30);
    StepSeconds(0.5);
    EXPECT_EQ(PageValue(), "30");
    EXPECT_FALSE(Page()->Lights().empty()) << "a burst when the opening ends";

    StepSeconds(BaseUI::kPressGuard); // just in, it waits a moment before taking a tap
    Tap(page);
    EXPECT_TRUE(GetCoinPage::InShow) << "until the closing clip ends";
    StepSeconds(0.5);
    EXPECT_FALSE(GetCoinPage::InShow);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Page()->exitHandler.empty());
    EXPECT_TRUE(Page()->Lights().empty());
    EXPECT_FALSE(Reaches(page) && page->GetComponent<eng::CanvasGroup>()->blocksRaycasts);

    // The text still holds "30" from the first showing, so an amount with nothing to count must
    // still be written.
    GetCoinPage::ShowPage(0);
    StepSeconds(0.5);
    EXPECT_EQ(PageValue(), "0");
}

TEST_F(GiftScreensTest, EveryShowingOfTheCoinPageOpensOnTheFigureItCountsFrom) {
    // A larger amount first: on the second showing the old figure would stand above the new.
    for (int32_t value : {40, 25}) {
        SCOPED_TRACE(value);
        GetCoinPage::ShowPage(value);
        // Checked before any step, so the figure has to be reset within ShowPage itself and not on
        // the first frame of the count.
        EXPECT_EQ(PageValue(), "0");
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            ASSERT_LE(std::stoi(PageValue()), value) << "frame " << frame;
        }
        StepSeconds(1);
        EXPECT_EQ(PageValue(), std::to_string(value));
        Page()->OnTap();
        StepSeconds(0.6);
        // Asserted because the second round proves nothing unless the first showing has fully
        // closed.
        ASSERT_FALSE(GetCoinPage::InShow);
    }
}

// The count-up's figures stay between its ends even for the largest balance a counter holds
// (in float the last step went past the top of int).
TEST_F(GiftScreensTest, CoinPageCountsUpToTheLargestFigureWithoutPassingIt) {
    GetCoinPage::ShowPage(INT32_MAX);
    // Sixty steps of 1/60 s make one second, twice the longest count, so the exact end figure must
    // be reached by the last one.
    for (int frame = 0; frame < 60; ++frame) {
        StepSeconds(1.0 / 60);
        // Parsed as 64-bit so that a figure past the top of int fails the assertion below instead
        // of throwing from the parse. INT32_MAX is not representable in float and rounds up to
        // 2147483648.
        long long shown = std::stoll(PageValue());
        ASSERT_GE(shown, 0);
        ASSERT_LE(shown, INT32_MAX);
    }
    EXPECT_EQ(PageValue(), "2147483647");
}

TEST_F(GiftScreensTest, AdButtonFreezesItsClipWhileHeldAndFocusBringsItBack) {
    OpenHud();
    GameSystem::SetLevel(2);
    hud->ShowComplete(0);
    StepSeconds(1);
    eng::SceneObject* watch = Find("Content/Complete/Panel/Buttons/Watch");
    AdButton* ad = watch->GetComponent<AdButton>();
    eng::AnimationState* clip = watch->GetComponent<eng::AnimationPlayer>()->GetState(AdButton::kClip);
    ASSERT_TRUE(ad && clip);
    // No release follows this press. Regaining focus alone has to set the clip running again,
    // while losing focus must leave it frozen.
    ad->Down();
    EXPECT_FLOAT_EQ(clip->speed, 0);
    ad->OnApplicationFocus(false);
    EXPECT_FLOAT_EQ(clip->speed, 0);
    ad->OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(clip->speed, 1);
}

} // namespace
