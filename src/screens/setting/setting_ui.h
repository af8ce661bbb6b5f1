#pragma once
// Settings: music, effects and haptics switches (stored and applied at once), the rate and
// social buttons, and, over a paused run, home (abandon the run) and back (resume it). The
// argument picks the panel: "Normal" from the menu, "Game" from the HUD's pause button.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "screens/manager/base_ui.h"

namespace eng {
class RectTransform;
class SceneObject;
class Transform;
} // namespace eng

class SettingUI : public BaseUI {
public:
    static constexpr const char* kSocialRowPath = "Container/Normal/Ferrow/cn";

    UIType GetUIType() const override { return UIType::Setting; }

    void SetUI();
    void SetBGM(bool on_off);
    void SetSFX(bool on_off);
    void SetHaptic(bool on_off);

    void OnBGMButtonClick();
    void OnSFXButtonClick();
    void OnHapticButtonClick();
    void OnHomeButtonClick();
    void OnBackButtonClick();
    // The menu-side panel's close: only closes the screen (back would resume a run).
    void OnCloseButtonClick();
    void OnEvaluateButtonClick();
    void OnFacebookButtonClick();
    void OnTwitterButtonClick();
    void OnWeiboButtonClick();

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_container", &SettingUI::_container);
        r.Field("_game", &SettingUI::_game);
        r.Field("_normal", &SettingUI::_normal);
        r.Field("_bgmButtons", &SettingUI::_bgmButtons);
        r.Field("_sfxButtons", &SettingUI::_sfxButtons);
        r.Field("_hapticButtons", &SettingUI::_hapticButtons);
        r.Field("_settingButtonRT", &SettingUI::_settingButtonRT);
        r.Field("_backButtonRT", &SettingUI::_backButtonRT);
        r.Method("OnBGMButtonClick", &SettingUI::OnBGMButtonClick);
        r.Method("OnSFXButtonClick", &SettingUI::OnSFXButtonClick);
        r.Method("OnHapticButtonClick", &SettingUI::OnHapticButtonClick);
        r.Method("OnHomeButtonClick", &SettingUI::OnHomeButtonClick);
        r.Method("OnBackButtonClick", &SettingUI::OnBackButtonClick);
        r.Method("OnCloseButtonClick", &SettingUI::OnCloseButtonClick);
        r.Method("OnEvaluateButtonClick", &SettingUI::OnEvaluateButtonClick);
        r.Method("OnFacebookButtonClick", &SettingUI::OnFacebookButtonClick);
        r.Method("OnTwitterButtonClick", &SettingUI::OnTwitterButtonClick);
        r.Method("OnWeiboButtonClick", &SettingUI::OnWeiboButtonClick);
    }

    eng::Handle<eng::SceneObject> _container;
    eng::Handle<eng::SceneObject> _game;
    eng::Handle<eng::SceneObject> _normal;
    std::vector<eng::Handle<eng::Transform>> _bgmButtons;
    std::vector<eng::Handle<eng::Transform>> _sfxButtons;
    std::vector<eng::Handle<eng::Transform>> _hapticButtons;
    eng::Handle<eng::RectTransform> _settingButtonRT;
    eng::Handle<eng::RectTransform> _backButtonRT;

protected:
    void iPhoneX() override;
    void OnStart() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;

private:
    // Opens the deployment's address for this role (logged and refused by the opener when it
    // is not a listed https address), then the click and a pulse.
    void OpenAddress(const std::string& role);
    void AdaptSocialRow();
    static void ClickFeedback();
};
