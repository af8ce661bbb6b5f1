#pragma once
// The menu between runs, over the idling boss: banked coins, the stage the next run starts
// at, the best score, and the way to a run, the settings, the shop, the power-ups and the
// gift. Its close clip plays backwards, so it leaves the way it came.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/message/message.h"
#include "framework/wiring/port.h"
#include "screens/manager/base_ui.h"

namespace eng {
class Image;
class RectTransform;
class Text;
} // namespace eng

class GiftUI;
class RotateControl;

class MenuUI : public BaseUI {
public:
    // The tutorial's entry (TeachManager.BeginFromMenu), connected by the game's assembly.
    inline static Zeph::Port<void()> TeachingBegan{"MenuUI.TeachingBegan"};

    UIType GetUIType() const override { return UIType::Menu; }

    void SetUI();
    void OnStartButtonClick();
    void OnSettingButtonClick();
    void OnLeaderboardButtonClick();
    void OnIAPButtonClick();
    void OnPowerUpButtonClick();
    void OnMoneyChanged(Zeph::Message& message);

    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_coinText", &MenuUI::_coinText);
        r.Field("_levelText", &MenuUI::_levelText);
        r.Field("_bestText", &MenuUI::_bestText);
        r.Field("_iapButtonRT", &MenuUI::_iapButtonRT);
        r.Field("_giftButtonRT", &MenuUI::_giftButtonRT);
        r.Field("_rankButtonRT", &MenuUI::_rankButtonRT);
        r.Field("_topWidgetRTs", &MenuUI::_topWidgetRTs);
        r.Field("_bottomWidgetRTs", &MenuUI::_bottomWidgetRTs);
        r.Field("_iapButtonImage", &MenuUI::_iapButtonImage);
        r.Field("_giftButtonImage", &MenuUI::_giftButtonImage);
        r.Field("_buttonColors", &MenuUI::_buttonColors);
        r.Field("_giftUI", &MenuUI::_giftUI);
        r.Field("_startButtonRotate", &MenuUI::_startButtonRotate);
        r.Field("_powerUpButtonRotate", &MenuUI::_powerUpButtonRotate);
        r.Method("OnStartButtonClick", &MenuUI::OnStartButtonClick);
        r.Method("OnSettingButtonClick", &MenuUI::OnSettingButtonClick);
        r.Method("OnLeaderboardButtonClick", &MenuUI::OnLeaderboardButtonClick);
        r.Method("OnIAPButtonClick", &MenuUI::OnIAPButtonClick);
        r.Method("OnPowerUpButtonClick", &MenuUI::OnPowerUpButtonClick);
    }

    eng::Handle<eng::Text> _coinText;
    eng::Handle<eng::Text> _levelText;
    eng::Handle<eng::Text> _bestText;
    eng::Handle<eng::RectTransform> _iapButtonRT;
    eng::Handle<eng::RectTransform> _giftButtonRT;
    eng::Handle<eng::RectTransform> _rankButtonRT;
    // The other widgets along the top edge (coins, settings, the stage and best lines), moved
    // below the notch with the rank button on a tall screen.
    std::vector<eng::Handle<eng::RectTransform>> _topWidgetRTs;
    // The other widgets along the bottom edge (the power-up button), raised with the shop and
    // gift buttons on a tall screen, whose arena's lower edge rises by as much.
    std::vector<eng::Handle<eng::RectTransform>> _bottomWidgetRTs;
    eng::Handle<eng::Image> _iapButtonImage;
    eng::Handle<eng::Image> _giftButtonImage;
    std::vector<eng::Color> _buttonColors;
    eng::Handle<GiftUI> _giftUI;
    eng::Handle<RotateControl> _startButtonRotate;
    eng::Handle<RotateControl> _powerUpButtonRotate;

protected:
    void OnAwake() override;
    void iPhoneX() override;
    void OnOpen(const UIArgs& args) override;
    void OnOpend() override;
    void OnClose() override;

private:
    void ClickFeedback();

    eng::RoutineHandle _coinRoll;
    bool _listening = false;
};
