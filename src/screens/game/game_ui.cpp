/*
 * Updates the HUD's figures from state, score and coin messages, passes button presses on to the
 * flow, the ads and other screens, and takes the stage panel through its clips. The panel's path
 * is ShowComplete, the complete clip, OnCompleteShowFinishedHandler, the next-stage button, then
 * the hide clip with its half-way and end handlers. Where one of these clips cannot play, the code
 * calls the handlers itself, so the continuations waiting in the two slots still run. The
 * _inComplete flag, set between those handlers, decides whether a change of banked coins counts up
 * or is written at once.
 */
#include "screens/game/game_ui.h"

#include <string>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_state.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "monetisation/ads_manager.h"
#include "screens/game/hud_flow.h"
#include "screens/gift/coin_count_up.h"
#include "screens/gift/get_coin_page.h"
#include "screens/gift/gift_ui.h"
#include "screens/manager/ui_manager.h"

namespace {

using Zeph::MessageEventHandler;

// "7" -> "007"; wider numbers stay as they are.
std::string PadStageNumber(int32_t n) {
    std::string s = std::to_string(n);
    // The size test also protects the subtraction, which is unsigned and would wrap for four
    // digits or more: "42" becomes "042", "1234" is left alone.
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

void SetGameText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Through a handle: a scene torn down without its hooks (a test's end) leaves a listener
// that then does nothing instead of calling a freed screen.
template <void (GameUI::*Method)(Zeph::Message&)>
MessageEventHandler HudHandler(GameUI* ui, int id) {
    eng::Handle<GameUI> h(ui);
    // The closure is new on each call, so adding and removing must pass the same ui and id to
    // describe the same handler.
    return MessageEventHandler::FromFunction(
        ui, [h](Zeph::Message& m) {
            if (GameUI* live = h.get()) (live->*Method)(m);
        },
        id);
}

void ListenHud(GameUI* ui, bool listen) {
    auto& center = Zeph::MessageCenter::Instance();
    // One list serves both directions, so a message added here is also removed on destroy. Keep
    // the ids distinct.
    auto apply = [&](const char* name, MessageEventHandler handler) {
        if (listen)
            center.AddListener(name, std::move(handler));
        else
            center.RemoveListener(name, handler);
    };
    apply(Zeph::MessageName::GameStateChanged, HudHandler<&GameUI::OnGameStateChanged>(ui, 0));
    apply(Zeph::MessageName::ScoreChanged, HudHandler<&GameUI::OnScoreChanged>(ui, 1));
    apply(Zeph::MessageName::CoinChanged, HudHandler<&GameUI::OnCoinChanged>(ui, 2));
    apply(Zeph::MessageName::MoneyChanged, HudHandler<&GameUI::OnMoneyChanged>(ui, 3));
}

} // namespace

void GameUI::OnAwake() {
    _instance = this;
    ListenHud(this, true);
    _listening = true;
    // The Japanese line is wider; it sits a little further left.
    if (Zeph::LocalizationManager::Language() == Zeph::Localization::LanguageType::jp && _completeLevelText) {
        if (eng::Transform* t = _completeLevelText->transform(); t && t->isRectTransform()) {
            auto* rt = static_cast<eng::RectTransform*>(t);
            // Only x is replaced; y keeps the value placed in the template.
            rt->SetAnchoredPosition({-16, rt->anchoredPosition().y});
        }
    }
}

void GameUI::OnDestroy() {
    // False when OnAwake never ran, and then there is nothing to remove.
    if (_listening) {
        ListenHud(this, false);
    }
    _listening = false;
    // If another GameUI has woken since, the instance already points to that one and must outlive
    // this one's end.
    if (_instance.get() == this) {
        _instance = nullptr;
    }
}

void GameUI::OnStart() {
    if (_completeGO) _completeGO->SetActive(false);
}

void GameUI::iPhoneX() {
    // The gift widget shares the top band with the others, so it clears the notch the same way.
    eng::RectTransform* gift = nullptr;
    if (GiftUI* g = _giftUI.get())
        if (eng::Transform* t = g->transform(); t && t->isRectTransform()) gift = static_cast<eng::RectTransform*>(t);
    for (eng::RectTransform* rt : {_pauseButtonRT.get(), _coinRT.get(), _levelTextRT.get(), _scoreTextRT.get(),
                                   _totalCoinRT.get(), gift}) {
        if (!rt) continue;
        eng::Vec2 p = rt->anchoredPosition();
        // The shift is relative to the current position, so a second call would move everything
        // down again.
        rt->SetAnchoredPosition({p.x, p.y - ValueDefine::iPhoneXOffsetTop});
    }
}

void GameUI::OnOpen(const UIArgs&) {
    SetGameText(_totalCoinText, std::to_string(DataSystem::Coin()));
    if (GiftUI* gift = _giftUI.get()) {
        GiftSystem& gs = GiftSystem::Instance();
        gift->Setup(gs.PlayCount(), gs.Gift());
        // The gift is untakeable while the screen comes in; OnOpend calls Check once it is open.
        gift->CantTake();
    }
    SetFireArea(true);
    std::string level = std::to_string(GameSystem::Level());
    // Both halves of the counter show the same stage, until NextLevelAnim gives them different
    // figures.
    SetGameText(_levelText, level);
    SetGameText(_nextLevelText, level);
    SetGameText(_coinText, "0");
    SetGameText(_scoreText, "0");
    if (eng::CanvasGroup* tip = _tip.get()) {
        tip->alpha = 0;
        tip->interactable = false;
        // Catches the first tap so it starts the run instead of firing.
        tip->blocksRaycasts = true;
    }
}

void GameUI::OnOpend() {
    ShowTip();
    if (GiftUI* gift = _giftUI.get()) gift->Check();
}

// --- operations ---------------------------------------------------------------------------

void GameUI::GameEnd() {
    SetFireArea(false);
    SetPauseButton(false);
}

void GameUI::NextLevelAnim(int32_t level) {
    // For level 8 the old half reads "7" and the new half "8". Both are set before the clip
    // restarts, so it rolls between the right figures.
    SetGameText(_levelText, std::to_string(level - 1));
    SetGameText(_nextLevelText, std::to_string(level));
    RestartDefault(_levelAnim.get());
}

void GameUI::ShowTip() {
    eng::CanvasGroup* tip = _tip.get();
    if (!tip) return;
    // After a revive the first tap turned these off; the tip must catch the next one again.
    tip->interactable = false;
    tip->blocksRaycasts = true;
    auto* anim = tip->sceneObject()->GetComponent<eng::AnimationPlayer>();
    // On success nothing more happens here: the clip's end event reaches OnTipShowFinishedHandler
    // through GameTip, and only then can the tip be pressed.
    if (!anim || !anim->Play(kShowTipClip)) {
        // Without its clip the tip still has to appear and take the tap.
        tip->alpha = 1;
        OnTipShowFinishedHandler();
    }
}

void GameUI::ShowComplete(int32_t index) {
    // Read once and kept, so the figure on the panel and the sum TakeAdCoin pays are the same.
    _reward = GiftSystem::Instance().GetReward();
    // The two lists are parallel: entry i of one is the counterpart of entry i of the other.
    // TakeAdCoin makes the opposite switch.
    for (size_t i = 0; i < _watches.size(); ++i) {
        if (_watches[i]) _watches[i]->SetActive(true);
        if (i < _watcheds.size() && _watcheds[i]) _watcheds[i]->SetActive(false);
    }
    // This "0" is also the starting point of the count: StartCoinAnimation counts up from whatever
    // the first text shows.
    SetTexts(_completeCoinTexts, "0");
    SetTexts(_completeRewardTexts, std::to_string(_reward));
    SetTexts(_completeScoreTexts, std::to_string(GameSystem::Score()));
    SetPauseButton(false);
    SetFireArea(false);
    // The level has already moved on when the panel comes up: at level 6 the stage cleared is 5,
    // shown as "005" in the padded text.
    int32_t cleared = GameSystem::Level() - 1;
    SetGameText(_completeLevelText, Zeph::LocalizationManager::GetLocalizationText("game_ui_level") + " " +
                                        std::to_string(cleared));
    SetGameText(_completeLevelCNText, PadStageNumber(cleared));
    if (_completeBG) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. With four colours, 0 to 3 are accepted.
        if (index >= 0 && size_t(index) < _completeBGColors.size())
            _completeBG->SetColor(_completeBGColors[size_t(index)]);
        else
            eng::Log::Warning("GameUI: no panel colour for boss body " + std::to_string(index) + " (" +
                              std::to_string(_completeBGColors.size()) + " set); the colour stays");
    }
    SetPanelPressable(false);
    if (_completeGO) _completeGO->SetActive(true);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXStageClear(1);
    eng::AnimationPlayer* anim = AnimComp();
    if (!anim || !anim->Play(kCompleteClip)) {
        // A template without the clip must not leave the run stuck before the next stage.
        eng::Log::Error("GameUI: no '" + std::string(kCompleteClip) + "' clip; the panel is shown at once");
        // These stand in for the clip's events, in order. OnGoldenCheckFrame is not called, so
        // this path shows no gold rush.
        StartCoinAnimation();
        OnCompleteShowFinishedHandler();
    }
}

// --- controls -----------------------------------------------------------------------------

void GameUI::OnFireButtonDown() {
    if (CannonManager* cm = CannonManager::Instance())
        if (BaseCannon* cannon = cm->CurCannon()) cannon->Fire();
    ExternalManager::HapticFeedback();
}

void GameUI::OnTapToStartClick() {
    HudFlow::GameStart();
    // With raycasts off, the tip no longer covers the fire area and the next taps can fire.
    if (eng::CanvasGroup* tip = _tip.get()) {
        tip->alpha = 0;
        tip->interactable = false;
        tip->blocksRaycasts = false;
    }
    ExternalManager::HapticFeedback();
    ExternalManager::HapticFeedback();
}

void GameUI::OnPauseButtonClick() {
    Pause();
    ClickFeedback();
}

// Shared by the button and the loss of focus; only the button adds the click sound and pulse.
void GameUI::Pause() {
    HudFlow::GamePause();
    if (UIManager* m = UIManager::Instance()) m->OpenUI(UIType::Setting, UIArgs{eng::MethodArg::String("Game")});
}

void GameUI::OnApplicationFocus(bool focused) {
    // Gaining focus does nothing, so a run paused this way does not resume by itself. The HUD must
    // also be fully open, not still coming in or going.
    if (focused || GameSystem::State() != GameState::Playing || State() != UIState::Opened) return;
    // Only where the player could press pause (not while the tutorial holds the button, say).
    if (eng::PointerHooks* pause = _pauseButton.get(); !pause || !pause->enabled()) return;
    eng::Log::Info("GameUI: the game lost the player's attention during a run; paused");
    Pause();
}

void GameUI::OnAdButtonClick() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        eng::Log::Warning("GameUI: no ad manager in the scene; the reward video is not offered");
        return;
    }
    // The answer can arrive after the HUD is gone, so the callback holds a handle and checks it
    // rather than using this.
    eng::Handle<GameUI> self(this);
    _rewardTicket = ads->OfferRewardVideo([self](bool watched) {
        if (GameUI* ui = self.get(); ui && watched) ui->TakeAdCoin();
    });
    // Zero stands for no request, so the phone pulses only when an offer was made.
    if (_rewardTicket) ExternalManager::HapticFeedback();
}

void GameUI::DropRewardRequest() {
    if (AdsManager* ads = AdsManager::Instance()) ads->DropReward(_rewardTicket);
    _rewardTicket = 0;
}

void GameUI::OnClose() { DropRewardRequest(); }

void GameUI::OnNextLevelButtonClick() {
    DropRewardRequest();
    // Switched off before the clip starts, so a second press while the panel leaves cannot start
    // the hide again.
    SetPanelPressable(false);
    eng::AnimationPlayer* anim = AnimComp();
    if (!anim || !anim->Play(kCompleteHideClip)) {
        eng::Log::Error("GameUI: no '" + std::string(kCompleteHideClip) + "' clip; the panel goes at once");
        // Half-way comes before finished, as in the clip: the first sets up the next stage, the
        // second hides the panel.
        OnCompleteHideMidWayHandler();
        OnCompleteHideFinishedHandler();
    }
    ClickFeedback();
}

void GameUI::OnPowerUpButtonClick() {
    if (UIManager* m = UIManager::Instance()) m->OpenUI(UIType::PowerUp);
    ClickFeedback();
}

void GameUI::TakeAdCoin() {
    for (size_t i = 0; i < _watches.size(); ++i) {
        if (_watches[i]) _watches[i]->SetActive(false);
        if (i < _watcheds.size() && _watcheds[i]) _watcheds[i]->SetActive(true);
    }
    GetCoinPage::ShowPage(_reward);
    // The bank receives the reward alone, while the panel counts to the run's coins plus the
    // reward. With 500 banked, 40 from the run and a reward of 120, the bank goes to 620 and the
    // panel to 160.
    DataSystem::SetCoin(GameTool::AddClamped(DataSystem::Coin(), _reward));
    CountCoins(GameTool::AddClamped(GameSystem::Coin(), _reward), _completeCoinTexts);
}

// --- clip events --------------------------------------------------------------------------

void GameUI::OnTipShowFinishedHandler() {
    if (eng::CanvasGroup* tip = _tip.get()) tip->interactable = true;
}

void GameUI::StartCoinAnimation() { CountCoins(GameSystem::Coin(), _completeCoinTexts); }

void GameUI::OnGoldenCheckFrame() {
    // The level is already that of the coming stage: at 10 the rush plays before stage 10, at 11
    // the panel simply carries on.
    if (GameSystem::Level() % kGoldenRushEvery != 0) return;
    if (_completeGO) _completeGO->SetActive(false);
    if (eng::AnimationPlayer* anim = AnimComp(); !anim || !anim->Play(kGoldenRushClip)) {
        eng::Log::Error("GameUI: no '" + std::string(kGoldenRushClip) + "' clip; the panel stays");
        if (_completeGO) _completeGO->SetActive(true);
        OnCompleteShowFinishedHandler();
    }
}

void GameUI::OnGoldenRushAnimationFinishedHandler() {
    // The rush hands back to the panel: the hide clip brings it in again and ends by calling
    // OnCompleteShowFinishedHandler, which runs the stage's continuation.
    if (eng::AnimationPlayer* anim = AnimComp(); !anim || !anim->Play(kGoldenRushHideClip)) {
        eng::Log::Error("GameUI: no '" + std::string(kGoldenRushHideClip) + "' clip; the panel comes back at once");
        if (_completeGO) _completeGO->SetActive(true);
        // No rush clip is left to end in this call, so it is made here; otherwise the stage's
        // continuation would keep waiting.
        OnCompleteShowFinishedHandler();
    }
}

void GameUI::SetPanelPressable(bool pressable) {
    // The switch works through the CanvasGroup on the panel's own object; without one the call
    // changes nothing.
    eng::CanvasGroup* group = _completeGO ? _completeGO->GetComponent<eng::CanvasGroup>() : nullptr;
    if (!group) return;
    group->interactable = pressable;
    if (pressable) group->HoldPresses(kPressGuard);
}

void GameUI::OnCompleteShowFinishedHandler() {
    SetPanelPressable(true);
    // Only the text is reset; the run's coin count in GameSystem is not touched here.
    SetGameText(_coinText, "0");
    std::vector<std::function<void()>> slot;
    // The slot is emptied before its steps run. A step may therefore queue a continuation for the
    // next panel without disturbing this loop, and a repeated call of this handler cannot run the
    // same step twice.
    slot.swap(completeAnimShowFinished);
    for (auto& step : slot)
        if (step) step();
    // Set after the steps, so a money message handled during them still writes its figure at once.
    _inComplete = true;
}

void GameUI::OnCompleteHideMidWayHandler() {
    // Cleared before the steps, so banked coins changed while the next stage is set up are written
    // directly.
    _inComplete = false;
    std::vector<std::function<void()>> slot;
    slot.swap(completeAnimHideMidWay);
    for (auto& step : slot)
        if (step) step();
}

void GameUI::LateUpdate() {
    eng::SceneObject* rush = _goldenRushGO.get();
    if (!rush || !rush->activeSelf()) return;
    eng::AnimationPlayer* anim = AnimComp();
    // The banner stays while either of its clips plays, which covers the handover from the first
    // to the second.
    if (anim && (anim->IsPlaying(kGoldenRushClip) || anim->IsPlaying(kGoldenRushHideClip))) return;
    if (eng::CanvasGroup* group = rush->GetComponent<eng::CanvasGroup>()) group->alpha = 0;
    rush->SetActive(false);
}

void GameUI::OnCompleteHideFinishedHandler() {
    if (_completeGO) _completeGO->SetActive(false);
}

// --- messages -----------------------------------------------------------------------------

void GameUI::OnGameStateChanged(Zeph::Message& message) {
    // A message without a state reads as None, which matches neither branch. Other states leave
    // the controls as they are.
    auto state = message.Get<GameState>(Zeph::MessageKey::State, GameState::None);
    if (state == GameState::Start) {
        SetFireArea(true);
        SetPauseButton(true);
    } else if (state == GameState::Close) {
        SetFireArea(false);
        SetPauseButton(false);
    }
}

void GameUI::OnScoreChanged(Zeph::Message& message) {
    SetGameText(_scoreText, std::to_string(message.Get<int32_t>(Zeph::MessageKey::Score, GameSystem::Score())));
    RestartDefault(_scoreAnim.get());
}

void GameUI::OnCoinChanged(Zeph::Message& message) {
    SetGameText(_coinText, std::to_string(message.Get<int32_t>(Zeph::MessageKey::Coin, GameSystem::Coin())));
    RestartDefault(_coinAnim.get());
}

void GameUI::OnMoneyChanged(Zeph::Message& message) {
    // This message and CoinChanged use the same key for different figures: here it is the banked
    // balance, there the run's coins.
    int32_t coin = message.Get<int32_t>(Zeph::MessageKey::Coin, DataSystem::Coin());
    if (_inComplete)
        CountCoins(coin, {_totalCoinText});
    else
        SetGameText(_totalCoinText, std::to_string(coin));
}

// --- helpers ------------------------------------------------------------------------------

void GameUI::SetFireArea(bool shown) {
    if (_fireArea) _fireArea->SetActive(shown);
}

void GameUI::SetPauseButton(bool enabled) {
    // OnApplicationFocus reads this same switch, so disabling the button also stops a loss of
    // focus from pausing the run.
    if (_pauseButton) _pauseButton->SetEnabled(enabled);
}

// The list is taken by value and moved into the routine, which needs its own copy over many
// frames; callers may pass a temporary.
void GameUI::CountCoins(int32_t coin, std::vector<eng::Handle<eng::Text>> texts) {
    // Nothing stops an earlier count on the same texts: both write, the later end wins.
    StartRoutine(CoinCountUp::Run(std::move(texts), coin, true));
}

void GameUI::SetTexts(const std::vector<eng::Handle<eng::Text>>& texts, const std::string& value) {
    for (auto& t : texts) SetGameText(t, value);
}

void GameUI::RestartDefault(eng::AnimationPlayer* anim) {
    if (!anim) return;
    // Stopped first so that a clip still running from the previous change starts over.
    anim->Stop();
    anim->Play();
}

void GameUI::ClickFeedback() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

void GameTip::OnTipShowFinishedHandler() {
    if (GameUI* ui = sceneObject()->GetComponentInParent<GameUI>(true)) ui->OnTipShowFinishedHandler();
}

ENG_COMPONENT(GameUI);
ENG_COMPONENT(GameTip);
