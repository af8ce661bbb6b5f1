#pragma once
// Offered when a run is lost while revives remain: watch a reward video to go on from where
// the run stopped, or give up and settle. Every fifth give-up in a row (across runs; a
// revive that starts a video resets the count) shows an interstitial first.
#include <cstdint>

#include "engine/core/handle.h"
#include "screens/manager/base_ui.h"

namespace eng {
class AnimationPlayer;
class PointerHooks;
} // namespace eng

class RotateControl;
class ShakeAnim;

class ReviveUI : public BaseUI {
public:
    static constexpr const char* kButtonClip = "revive_button";
    static constexpr int32_t kGiveUpsPerInterstitial = 5;

    // Give-ups since the last interstitial or the last revive video; not stored.
    inline static int32_t endgameCounter = 0;

    UIType GetUIType() const override { return UIType::Revive; }

    void OnReviveButtonClick();
    void OnEndGameButtonClick();
    void OnAdFinished();

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_rotateControl", &ReviveUI::_rotateControl);
        r.Field("_shakeAnim", &ReviveUI::_shakeAnim);
        r.Field("_shakeAnim2", &ReviveUI::_shakeAnim2);
        r.Field("_reviveButtonAnim", &ReviveUI::_reviveButtonAnim);
        r.Field("_endGameButton", &ReviveUI::_endGameButton);
        r.Method("OnReviveButtonClick", &ReviveUI::OnReviveButtonClick);
        r.Method("OnEndGameButtonClick", &ReviveUI::OnEndGameButtonClick);
    }

    eng::Handle<RotateControl> _rotateControl;
    eng::Handle<ShakeAnim> _shakeAnim;
    eng::Handle<ShakeAnim> _shakeAnim2;
    eng::Handle<eng::AnimationPlayer> _reviveButtonAnim;
    eng::Handle<eng::PointerHooks> _endGameButton;

protected:
    void OnAwake() override;
    void OnOpen(const UIArgs& args) override;
    void OnOpend() override;
    void OnClose() override;

private:
    // The revive video this offer asked for; dropped when the offer closes.
    uint64_t _rewardTicket = 0;
};
