#pragma once
// The power-up screen: the banked coins, the cannon selection and preview, and one row per
// power-up. It slides up from below the screen in code (no clips), over the menu or the
// stage-complete panel; the tutorial opens it with "Teaching" and hears when it has closed.
#include <functional>
#include <vector>

#include "animation/simple_animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "flow/player_data/cannon_type.h"
#include "framework/message/message.h"
#include "framework/wiring/port.h"
#include "screens/manager/base_ui.h"

namespace eng {
class Image;
class RectTransform;
class Text;
} // namespace eng

class CannonSelectButton;
class CannonUI;
class PowerUpButton;

class PowerUpUI : public BaseUI {
public:
    static constexpr const char* kTeaching = "Teaching";
    // How far below its place the panel starts, and how far above it overshoots.
    static constexpr float kSlideDistance = 1700.0f;
    static constexpr float kOvershoot = 50.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kSettleTime = 0.1f;
    static constexpr float kBackgroundAlpha = 0.4f;

    // The tutorial's TeachManager.PowerUpUIClose, called once a screen opened with
    // "Teaching" has closed; connected by the game's assembly.
    inline static Zeph::Port<void()> OnTeachingClosed{"PowerUpUI.OnTeachingClosed"};

    UIType GetUIType() const override { return UIType::PowerUp; }
    CannonType CurCannonType() const { return _curCannonType; }
    bool InTeaching() const { return _inTeaching; }

    void Refresh();
    void RefreshPowerUpInf();
    void RefreshCannon();
    void ChagneSelectCannon(CannonType cannonType);
    CannonSelectButton* GetSelectButton(CannonType type) const;
    void SetSingleCannonUI();
    void OnExitButtonClick();
    void OnMoneyChanged(Zeph::Message& message);

    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_container", &PowerUpUI::_container);
        r.Field("_backgroundImg", &PowerUpUI::_backgroundImg);
        r.Field("_cannonSelectButtons", &PowerUpUI::_cannonSelectButtons);
        r.Field("_cannons", &PowerUpUI::_cannons);
        r.Field("_powerUpButtons", &PowerUpUI::_powerUpButtons);
        r.Field("_coinText", &PowerUpUI::_coinText);
        r.Method("OnExitButtonClick", &PowerUpUI::OnExitButtonClick);
    }

protected:
    void iPhoneX() override;
    void OnAwake() override;
    void OnStart() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnClosed() override;

private:
    void StopMotions();
    void SetCoinText(int32_t coins);

    eng::Handle<eng::RectTransform> _container;
    eng::Handle<eng::Image> _backgroundImg;
    std::vector<eng::Handle<CannonSelectButton>> _cannonSelectButtons;
    std::vector<eng::Handle<CannonUI>> _cannons;
    std::vector<eng::Handle<PowerUpButton>> _powerUpButtons;
    eng::Handle<eng::Text> _coinText;
    CannonType _curCannonType = CannonType::Single;
    eng::Vec3 _originalPos{0, 0, 0};
    bool _originalTaken = false;
    bool _inTeaching = false;
    bool _listening = false;
    std::vector<SimpleAnimator::AnimHandle> _motions;
};
