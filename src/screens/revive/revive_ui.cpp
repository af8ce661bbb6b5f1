/*
 * Runs the offer made when a run is lost: a reward video leads to RunFlow::GameRevive, giving up
 * leads to RunFlow::GameSettlement. The effects on the buttons start and stop with the screen.
 * _rewardTicket ties a requested video to this offer until OnClose drops it, and the static
 * endgameCounter carries the give-ups from one offer to the next.
 */
#include "screens/revive/revive_ui.h"

#include "engine/anim/animation_player.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_hooks.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/platform_bridge/host_protocol.h"
#include "flow/player_data/res_manager.h"
#include "monetisation/ads_manager.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/run_flow.h"
#include "screens/widgets/rotate_control.h"
#include "screens/widgets/shake_anim.h"

void ReviveUI::OnAwake() {
    if (eng::PointerHooks* b = _endGameButton.get()) {
        // The click goes through a handle, so it does nothing once the screen no longer exists.
        eng::Handle<ReviveUI> self(this);
        b->AddClick([self] {
            if (ReviveUI* ui = self.get()) ui->OnEndGameButtonClick();
        });
    }
}

void ReviveUI::OnOpen(const UIArgs&) {
    if (RotateControl* r = _rotateControl.get()) r->Run();
    if (ShakeAnim* s = _shakeAnim.get()) s->Play();
    if (ShakeAnim* s = _shakeAnim2.get()) s->Play();
}

void ReviveUI::OnOpend() {
    if (eng::AnimationPlayer* a = _reviveButtonAnim.get()) {
        a->Stop();
        a->Play(kButtonClip);
    }
}

void ReviveUI::OnClose() {
    // A video that ends after the run was given up must not revive it.
    if (AdsManager* ads = AdsManager::Instance()) ads->DropReward(_rewardTicket);
    _rewardTicket = 0;
    if (RotateControl* r = _rotateControl.get()) r->Stop();
    if (eng::AnimationPlayer* a = _reviveButtonAnim.get()) a->Stop();
    if (ShakeAnim* s = _shakeAnim.get()) s->Stop();
    if (ShakeAnim* s = _shakeAnim2.get()) s->Stop();
}

void ReviveUI::OnReviveButtonClick() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    eng::Handle<ReviveUI> self(this);
    _rewardTicket = ads->OfferRewardVideo([self](bool) {
        if (ReviveUI* ui = self.get()) ui->OnAdFinished();
    });
    // Ticket 0 means no video was started, so the give-up count is kept.
    if (!_rewardTicket) return; // the toast has told the player; the offer stays
    endgameCounter = 0;
    ExternalManager::HapticFeedback();
}

void ReviveUI::OnAdFinished() {
    // The revive waits for the close callback, so the run resumes after the offer has closed.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUIForce(UIType::Revive, [] { RunFlow::GameRevive(); });
}

void ReviveUI::OnEndGameButtonClick() {
    endgameCounter += 1;
    // With four give-ups counted, the next makes 5, asks for the interstitial and starts again
    // from 0. Settlement follows whether or not an ad was requested.
    if (endgameCounter >= kGiveUpsPerInterstitial) {
        endgameCounter = 0;
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowIntersAd(HostMethod::ShowIntersAd);
    }
    RunFlow::GameSettlement(true);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

ENG_COMPONENT(ReviveUI);
