/*
 * Shows the result of a finished run and pays out an optional video bonus. OnOpen fills in the
 * texts and fixes the bonus amount, OnOpend starts the animations, and OnCoinShowed starts the
 * coin count. The ad button's enabled state doubles as the record that the bonus is still open:
 * SetAdObjects writes it, while OnAdButtonClick and TakeAdCoin read it. OnClose gives up the video
 * ticket and stops the count and the animations.
 */
#include "screens/settlement/settlement_ui.h"

#include <string>

#include "arena/boss.h"
#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/localization/localization_manager.h"
#include "monetisation/ads_manager.h"
#include "screens/gift/coin_count_up.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/run_flow.h"
#include "screens/widgets/shake_anim.h"

void SettlementUI::OpenForRun(bool isRevive) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (isRevive && ui->GetOpenedUI(UIType::Revive)) {
        // The callback looks the manager up again, so no pointer is held across the close. The
        // return below keeps the screen from being opened a second time.
        ui->CloseUI(UIType::Revive, [] {
            if (UIManager* m = UIManager::Instance()) m->OpenUI(UIType::Settlement);
        });
        return;
    }
    ui->OpenUI(UIType::Settlement);
}

void SettlementUI::OnOpen(const UIArgs&) {
    // Zero stands until OnCoinShowed starts the count, so the total of an earlier showing does not
    // appear first.
    if (eng::Text* t = _coinText.get()) t->SetText("0");
    // Undoes the state TakeAdCoin leaves behind when the bonus was taken in an earlier showing.
    SetAdObjects(true);
    if (eng::Text* t = _levelText.get())
        t->SetText(Zeph::LocalizationManager::GetLocalizationText("settlement_ui_level") + " " +
                   std::to_string(DataSystem::Stage()));
    if (eng::Text* t = _scoreText.get()) t->SetText(std::to_string(GameSystem::Score()));
    if (eng::Text* t = _bestText.get())
        t->SetText(Zeph::LocalizationManager::GetLocalizationText("settlement_ui_best") + " " +
                   std::to_string(DataSystem::Best()));
    // Read once per opening, so the amount shown is also the amount TakeAdCoin pays.
    _reward = GiftSystem::Instance().GetReward();
    if (eng::Text* t = _adGetCoinText.get()) t->SetText(std::to_string(_reward));
    if (eng::AnimationPlayer* badge = _newAnim.get()) badge->sceneObject()->SetActive(GameSystem::IsBest);
}

void SettlementUI::OnOpend() {
    if (ShakeAnim* s = _adIconAnim.get()) s->Play();
    // The bonus may already be taken if the video ended while the screen came in.
    if (eng::AnimationPlayer* a = _adAnim.get(); a && _adButton.get() && _adButton->enabled()) {
        a->Stop();
        a->Play(kAdClip);
    }
    if (eng::AnimationPlayer* a = _newAnim.get()) {
        a->Stop();
        a->Play(kNewClip);
    }
}

void SettlementUI::OnCoinShowed() {
    // TakeAdCoin shares _coinRoll. The older count has to stop first, or two routines would write
    // to _coinText at once.
    StopRoutine(_coinRoll);
    _coinRoll = StartRoutine(CoinCountUp::Run({_coinText}, GameSystem::Coin(), true));
}

void SettlementUI::SetAdObjects(bool active) {
    for (auto& h : _adGetObjects)
        if (eng::SceneObject* o = h.get()) o->SetActive(active);
    for (auto& h : _adGotObjects)
        if (eng::SceneObject* o = h.get()) o->SetActive(!active);
    if (eng::PointerHooks* b = _adButton.get()) b->SetEnabled(active);
    if (!active) {
        if (eng::AnimationPlayer* a = _adAnim.get()) a->Stop();
        // Back to unit scale after the stop, so a clip cut short cannot leave the frame at an
        // in-between size.
        if (eng::Transform* f = _adButtonFrame.get()) f->SetLocalScale({1, 1, 1});
    }
}

void SettlementUI::OnAdButtonClick() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    // A second press while a video is already on its way grants nothing more.
    if (eng::PointerHooks* b = _adButton.get(); b && !b->enabled()) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The video may end after this screen is gone; the handle then reads empty and the callback
    // does nothing.
    eng::Handle<SettlementUI> self(this);
    _rewardTicket = ads->OfferRewardVideo([self](bool) {
        if (SettlementUI* ui = self.get()) ui->OnAdFinished();
    });
    if (_rewardTicket) ExternalManager::HapticFeedback();
}

void SettlementUI::TakeAdCoin() {
    if (eng::PointerHooks* b = _adButton.get(); b && !b->enabled()) return; // taken already
    // Comes before the payment: it disables the button, which is what the check above looks at
    // when the call is repeated.
    SetAdObjects(false);
    // Two different sums grow by the bonus. With 1000 coins stored, 120 from the run and a bonus
    // of 50, SetCoin gets 1050 while the text counts to 170.
    DataSystem::SetCoin(GameTool::AddClamped(DataSystem::Coin(), _reward));
    StopRoutine(_coinRoll);
    _coinRoll = StartRoutine(CoinCountUp::Run({_coinText}, GameTool::AddClamped(GameSystem::Coin(), _reward), true));
}

void SettlementUI::OnBackHomeClick() {
    if (UIManager* ui = UIManager::Instance())
        ui->CloseUIs({UIType::Settlement}, [] {
            UIManager* m = UIManager::Instance();
            if (!m) return;
            // Body change and menu wait for the HUD's close callback. GameClose stands outside it
            // and is called as soon as that close has been requested.
            m->CloseUI(UIType::Game, [] {
                if (Boss* boss = Boss::Instance()) boss->ChangeBody();
                if (UIManager* mm = UIManager::Instance()) mm->OpenUI(UIType::Menu);
            });
            RunFlow::GameClose();
        });
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

void SettlementUI::OnClose() {
    // The run is banked and gone: a video that ends now pays nothing.
    if (AdsManager* ads = AdsManager::Instance()) ads->DropReward(_rewardTicket);
    // Zeroed only after DropReward has used it.
    _rewardTicket = 0;
    StopRoutine(_coinRoll);
    if (eng::AnimationPlayer* a = _adAnim.get()) a->Stop();
    if (eng::AnimationPlayer* a = _newAnim.get()) a->Stop();
    if (ShakeAnim* s = _adIconAnim.get()) s->Stop();
    PlayCloseBackwards();
}

ENG_COMPONENT(SettlementUI);
