#pragma once
// Closes a run: the stage it ended on, its score, the best score (with a badge when this run
// set it), the run's coins counting up once the screen is in, a coin bonus for a reward
// video (once), and home, which closes this screen and the HUD before the menu opens over a
// boss with a new body.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "screens/manager/base_ui.h"

namespace eng {
class AnimationPlayer;
class PointerHooks;
class SceneObject;
class Text;
class Transform;
} // namespace eng

class ShakeAnim;

class SettlementUI : public BaseUI {
public:
    static constexpr const char* kAdClip = "ad";
    static constexpr const char* kNewClip = "best_new";

    UIType GetUIType() const override { return UIType::Settlement; }

    // Where the settlement step of the run opens this screen: over the revive offer it
    // first waits for that screen to close.
    static void OpenForRun(bool isRevive);

    void OnAdButtonClick();
    void OnBackHomeClick();
    void OnAdFinished() { TakeAdCoin(); }
    void TakeAdCoin();
    // Animation event once the screen has come in.
    void OnCoinShowed();
    void SetAdObjects(bool active);

    int32_t Reward() const { return _reward; }

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_levelText", &SettlementUI::_levelText);
        r.Field("_scoreText", &SettlementUI::_scoreText);
        r.Field("_bestText", &SettlementUI::_bestText);
        r.Field("_coinText", &SettlementUI::_coinText);
        r.Field("_adGetCoinText", &SettlementUI::_adGetCoinText);
        r.Field("_adAnim", &SettlementUI::_adAnim);
        r.Field("_adButtonFrame", &SettlementUI::_adButtonFrame);
        r.Field("_adButton", &SettlementUI::_adButton);
        r.Field("_adGetObjects", &SettlementUI::_adGetObjects);
        r.Field("_adGotObjects", &SettlementUI::_adGotObjects);
        r.Field("_adIconAnim", &SettlementUI::_adIconAnim);
        r.Field("_newAnim", &SettlementUI::_newAnim);
        r.Method("OnAdButtonClick", &SettlementUI::OnAdButtonClick);
        r.Method("OnBackHomeClick", &SettlementUI::OnBackHomeClick);
        r.Method("OnCoinShowed", &SettlementUI::OnCoinShowed);
    }

    eng::Handle<eng::Text> _levelText;
    eng::Handle<eng::Text> _scoreText;
    eng::Handle<eng::Text> _bestText;
    eng::Handle<eng::Text> _coinText;
    eng::Handle<eng::Text> _adGetCoinText;
    eng::Handle<eng::AnimationPlayer> _adAnim;
    eng::Handle<eng::Transform> _adButtonFrame;
    eng::Handle<eng::PointerHooks> _adButton;
    std::vector<eng::Handle<eng::SceneObject>> _adGetObjects;
    std::vector<eng::Handle<eng::SceneObject>> _adGotObjects;
    eng::Handle<ShakeAnim> _adIconAnim;
    eng::Handle<eng::AnimationPlayer> _newAnim;

protected:
    void OnOpen(const UIArgs& args) override;
    void OnOpend() override;
    void OnClose() override;

private:
    int32_t _reward = 0;
    // The bonus video this showing asked for; dropped when the screen closes.
    uint64_t _rewardTicket = 0;
    eng::RoutineHandle _coinRoll;
};
