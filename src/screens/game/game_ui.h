#pragma once
// The HUD of a run (screen Game): stage counter, score, run coins, banked coins and the gift
// widget along the top; the fire area over the arena; the pause button; the tap-to-start tip;
// and the stage-complete panel shown between stages with its reward video, power-up
// shortcut and next-stage button. It keeps no run state: it reads GameSystem and DataSystem,
// follows their change messages and asks the flow for every phase change it starts.
//
// The flow waits on two one-shot slots: completeAnimShowFinished runs once the panel is fully
// shown, completeAnimHideMidWay half-way through its hide clip (where the next stage is set up).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/message/message.h"
#include "screens/manager/base_ui.h"

namespace eng {
class AnimationPlayer;
class CanvasGroup;
class Image;
class PointerHooks;
class RectTransform;
class SceneObject;
class Text;
} // namespace eng

class GiftUI;

class GameUI : public BaseUI {
public:
    static constexpr const char* kCompleteClip = "complete";
    static constexpr const char* kCompleteHideClip = "complete_hide";
    static constexpr const char* kGoldenRushClip = "golden_rush";
    static constexpr const char* kGoldenRushHideClip = "golden_rush_hide";
    static constexpr const char* kShowTipClip = "show_tip";
    // Every stage that is a multiple of this one opens with the gold rush.
    static constexpr int32_t kGoldenRushEvery = 5;

    // The HUD placed in the scene; null before it wakes and after it is gone.
    static GameUI* Instance() { return _instance.get(); }

    UIType GetUIType() const override { return UIType::Game; }

    // The run ended (loss or boss down): no more firing, no pause.
    void GameEnd();
    // The stage counter rolls from level - 1 to level.
    void NextLevelAnim(int32_t level);
    void ShowTip();
    // index: body index of the boss just beaten (picks the panel colour).
    void ShowComplete(int32_t index);
    eng::SceneObject* FireArea() const { return _fireArea.get(); }
    bool InComplete() const { return _inComplete; }
    int32_t Reward() const { return _reward; }

    std::vector<std::function<void()>> completeAnimHideMidWay;
    std::vector<std::function<void()>> completeAnimShowFinished;

    // Controls.
    void OnFireButtonDown();
    void OnTapToStartClick();
    void OnPauseButtonClick();
    // Minimised, hidden or left for another window (or page) during a run: the run pauses as
    // the pause button pauses it, and goes on only when the player chooses.
    void OnApplicationFocus(bool focused) override;
    void OnAdButtonClick();
    void OnNextLevelButtonClick();
    void OnPowerUpButtonClick();

    // Clip events.
    void OnTipShowFinishedHandler();
    void StartCoinAnimation();
    void OnGoldenCheckFrame();
    void OnCompleteShowFinishedHandler();
    void OnCompleteHideMidWayHandler();
    void OnCompleteHideFinishedHandler();
    void OnGoldenRushAnimationFinishedHandler();
    void OnGoldenRushAnimationHideHandler() {}

    // The reward video was watched to the end.
    void TakeAdCoin();
    void OnAdFinished() { TakeAdCoin(); }

    // Messages.
    void OnGameStateChanged(Zeph::Message& message);
    void OnScoreChanged(Zeph::Message& message);
    void OnCoinChanged(Zeph::Message& message);
    void OnMoneyChanged(Zeph::Message& message);

    void OnDestroy() override;
    // The rush banner is shown only by its two clips: whatever stops them (the panel's
    // Next, a screen's clip, a new stage), it ends hidden.
    void LateUpdate() override;

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_levelText", &GameUI::_levelText);
        r.Field("_nextLevelText", &GameUI::_nextLevelText);
        r.Field("_scoreText", &GameUI::_scoreText);
        r.Field("_coinText", &GameUI::_coinText);
        r.Field("_totalCoinText", &GameUI::_totalCoinText);
        r.Field("_completeLevelText", &GameUI::_completeLevelText);
        r.Field("_completeLevelCNText", &GameUI::_completeLevelCNText);
        r.Field("_completeBG", &GameUI::_completeBG);
        r.Field("_completeBGColors", &GameUI::_completeBGColors);
        r.Field("_completeGO", &GameUI::_completeGO);
        r.Field("_goldenRushGO", &GameUI::_goldenRushGO);
        r.Field("_completeCoinTexts", &GameUI::_completeCoinTexts);
        r.Field("_completeScoreTexts", &GameUI::_completeScoreTexts);
        r.Field("_completeRewardTexts", &GameUI::_completeRewardTexts);
        r.Field("_watches", &GameUI::_watches);
        r.Field("_watcheds", &GameUI::_watcheds);
        r.Field("_fireArea", &GameUI::_fireArea);
        r.Field("_tip", &GameUI::_tip);
        r.Field("_scoreAnim", &GameUI::_scoreAnim);
        r.Field("_coinAnim", &GameUI::_coinAnim);
        r.Field("_levelAnim", &GameUI::_levelAnim);
        r.Field("_pauseButton", &GameUI::_pauseButton);
        r.Field("_pauseButtonRT", &GameUI::_pauseButtonRT);
        r.Field("_coinRT", &GameUI::_coinRT);
        r.Field("_levelTextRT", &GameUI::_levelTextRT);
        r.Field("_scoreTextRT", &GameUI::_scoreTextRT);
        r.Field("_totalCoinRT", &GameUI::_totalCoinRT);
        r.Field("_giftUI", &GameUI::_giftUI);
        r.Method("OnFireButtonDown", &GameUI::OnFireButtonDown);
        r.Method("OnTapToStartClick", &GameUI::OnTapToStartClick);
        r.Method("OnPauseButtonClick", &GameUI::OnPauseButtonClick);
        r.Method("OnAdButtonClick", &GameUI::OnAdButtonClick);
        r.Method("OnNextLevelButtonClick", &GameUI::OnNextLevelButtonClick);
        r.Method("OnPowerUpButtonClick", &GameUI::OnPowerUpButtonClick);
        r.Method("OnTipShowFinishedHandler", &GameUI::OnTipShowFinishedHandler);
        r.Method("StartCoinAnimation", &GameUI::StartCoinAnimation);
        r.Method("OnGoldenCheckFrame", &GameUI::OnGoldenCheckFrame);
        r.Method("OnCompleteShowFinishedHandler", &GameUI::OnCompleteShowFinishedHandler);
        r.Method("OnCompleteHideMidWayHandler", &GameUI::OnCompleteHideMidWayHandler);
        r.Method("OnCompleteHideFinishedHandler", &GameUI::OnCompleteHideFinishedHandler);
        r.Method("OnGoldenRushAnimationFinishedHandler", &GameUI::OnGoldenRushAnimationFinishedHandler);
        r.Method("OnGoldenRushAnimationHideHandler", &GameUI::OnGoldenRushAnimationHideHandler);
    }

protected:
    void OnAwake() override;
    void OnStart() override;
    void iPhoneX() override;
    void OnOpen(const UIArgs& args) override;
    void OnOpend() override;
    void OnClose() override;
    // The fire area takes taps as soon as the HUD is in; the stage panel guards itself.
    double PressGuard() const override { return 0; }

private:
    // The stage panel's controls: off while it comes in and goes, then held a moment once in.
    void SetPanelPressable(bool pressable);
    void Pause();
    // The stage's bonus video belongs to its panel: once the run moves on, a late answer
    // grants nothing.
    void DropRewardRequest();

    void SetFireArea(bool shown);
    void SetPauseButton(bool enabled);
    void CountCoins(int32_t coin, std::vector<eng::Handle<eng::Text>> texts);
    static void SetTexts(const std::vector<eng::Handle<eng::Text>>& texts, const std::string& value);
    static void RestartDefault(eng::AnimationPlayer* anim);
    // Every control sounds the click and pulses the phone.
    static void ClickFeedback();

    eng::Handle<eng::Text> _levelText;
    eng::Handle<eng::Text> _nextLevelText;
    eng::Handle<eng::Text> _scoreText;
    eng::Handle<eng::Text> _coinText;
    eng::Handle<eng::Text> _totalCoinText;
    eng::Handle<eng::Text> _completeLevelText;
    eng::Handle<eng::Text> _completeLevelCNText;
    eng::Handle<eng::Image> _completeBG;
    std::vector<eng::Color> _completeBGColors;
    eng::Handle<eng::SceneObject> _completeGO;
    eng::Handle<eng::SceneObject> _goldenRushGO;
    std::vector<eng::Handle<eng::Text>> _completeCoinTexts;
    std::vector<eng::Handle<eng::Text>> _completeScoreTexts;
    std::vector<eng::Handle<eng::Text>> _completeRewardTexts;
    std::vector<eng::Handle<eng::SceneObject>> _watches;
    std::vector<eng::Handle<eng::SceneObject>> _watcheds;
    eng::Handle<eng::SceneObject> _fireArea;
    eng::Handle<eng::CanvasGroup> _tip;
    eng::Handle<eng::AnimationPlayer> _scoreAnim;
    eng::Handle<eng::AnimationPlayer> _coinAnim;
    eng::Handle<eng::AnimationPlayer> _levelAnim;
    eng::Handle<eng::PointerHooks> _pauseButton;
    eng::Handle<eng::RectTransform> _pauseButtonRT;
    eng::Handle<eng::RectTransform> _coinRT;
    eng::Handle<eng::RectTransform> _levelTextRT;
    eng::Handle<eng::RectTransform> _scoreTextRT;
    eng::Handle<eng::RectTransform> _totalCoinRT;
    eng::Handle<GiftUI> _giftUI;

    int32_t _reward = 0;
    uint64_t _rewardTicket = 0;
    bool _inComplete = false;
    bool _listening = false;

    inline static eng::Handle<GameUI> _instance;
};

// The tip's own animation player calls its end event here; the HUD is found above it.
class GameTip : public eng::Component {
public:
    void OnTipShowFinishedHandler();
    template <class R> static void Reflect(R& r) {
        r.Method("OnTipShowFinishedHandler", &GameTip::OnTipShowFinishedHandler);
    }
};
