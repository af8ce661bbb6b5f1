/*
 * Drives the settings panel: the music, sound and haptic switches, the ways back to the run or the
 * menu, and the links. A switch click inverts the stored value, stores and applies the new one,
 * then redraws its marks on all buttons listed for that switch. OnOpen chooses between the in-game
 * and the normal layout by its argument. The exits put their follow-up work into CloseUI
 * callbacks, so it starts only when the panel has closed.
 */
#include "screens/setting/setting_ui.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/audio/audio_manager.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/run_flow.h"

namespace {

// The mark is the child named "off", so it is active while the switch is not on. Missing buttons
// and buttons without that child are skipped.
void ShowSwitchMarks(const std::vector<eng::Handle<eng::Transform>>& buttons, bool on) {
    for (auto& h : buttons) {
        eng::Transform* t = h.get();
        if (!t) continue;
        if (eng::SceneObject* off = t->sceneObject()->Find("off")) off->SetActive(!on);
    }
}

// Lists a node before its children, depth first, with the root at index 0. AdaptSocialRow picks
// nodes by these indices, so reordering the row's hierarchy changes which entries it hides.
void CollectSettingTree(eng::SceneObject* o, std::vector<eng::SceneObject*>& out) {
    out.push_back(o);
    for (eng::SceneObject* c : o->children()) CollectSettingTree(c, out);
}

} // namespace

void SettingUI::iPhoneX() {
    // The shift is relative to the current position, so every further call would move the buttons
    // again.
    for (eng::RectTransform* rt : {_settingButtonRT.get(), _backButtonRT.get()})
        if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + eng::Vec2{0, -ValueDefine::iPhoneXOffsetTop});
}

void SettingUI::OnStart() { SetUI(); }

void SettingUI::OnOpen(const UIArgs& args) {
    const std::string panel = args.empty() ? std::string() : args[0].AsString();
    const bool inGame = panel == "Game";
    // An unknown or absent panel name leaves both layouts as they are.
    if (!inGame && panel != "Normal") return;
    if (eng::SceneObject* g = _game.get()) g->SetActive(inGame);
    if (eng::SceneObject* n = _normal.get()) n->SetActive(!inGame);
}

void SettingUI::OnClose() {
    PlayCloseBackwards();
}

// Only draws the marks from the stored values; the audio manager is not touched here.
void SettingUI::SetUI() {
    SetBGM(DataSystem::BGMSwitch());
    SetSFX(DataSystem::SFXSwitch());
    SetHaptic(DataSystem::HapticSwitch());
    AdaptSocialRow();
}

// Only one social page is offered in this build: the row keeps the entry at index 3 and
// centres it under its parent.
void SettingUI::AdaptSocialRow() {
    eng::SceneObject* row = sceneObject()->Find(kSocialRowPath);
    if (!row) return;
    std::vector<eng::SceneObject*> nodes;
    CollectSettingTree(row, nodes);
    // The whole list was gathered first, so hiding nodes does not shift the indices. The size
    // check lets a shorter row pass.
    for (size_t i : {size_t(4), size_t(2), size_t(1)})
        if (i < nodes.size()) nodes[i]->SetActive(false);
    if (nodes.size() > 3) {
        eng::Transform* t = nodes[3]->transform();
        eng::Transform* parent = t->parent();
        const float x = parent ? parent->localPosition().x : 0;
        t->SetLocalPosition({x, t->localPosition().y, 0});
    }
}

void SettingUI::SetBGM(bool on_off) { ShowSwitchMarks(_bgmButtons, on_off); }
void SettingUI::SetSFX(bool on_off) { ShowSwitchMarks(_sfxButtons, on_off); }
void SettingUI::SetHaptic(bool on_off) { ShowSwitchMarks(_hapticButtons, on_off); }

void SettingUI::ClickFeedback() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

void SettingUI::OnBGMButtonClick() {
    const bool on = !DataSystem::BGMSwitch();
    DataSystem::SetBGMSwitch(on);
    if (Zeph::AudioManager* audio = Zeph::AudioManager::Instance()) audio->SetBGMSwitch(on);
    SetBGM(on);
    ClickFeedback();
}

void SettingUI::OnSFXButtonClick() {
    const bool on = !DataSystem::SFXSwitch();
    // Stored and handed to the audio manager before ClickFeedback requests the click sound, so the
    // new setting is already in place by then.
    DataSystem::SetSFXSwitch(on);
    if (Zeph::AudioManager* audio = Zeph::AudioManager::Instance()) audio->SetSFXSwitch(on);
    SetSFX(on);
    ClickFeedback();
}

void SettingUI::OnHapticButtonClick() {
    const bool on = !DataSystem::HapticSwitch();
    // Set before ClickFeedback, which asks for a haptic of its own.
    ExternalManager::SetHapticSwitch(on); // stores it too
    SetHaptic(on);
    ClickFeedback();
}

void SettingUI::OnHomeButtonClick() {
    if (UIManager* ui = UIManager::Instance())
        ui->CloseUI(UIType::Setting, [] {
            RunFlow::GameClose();
            if (UIManager* m = UIManager::Instance())
                m->CloseUI(UIType::Game, [] {
                    if (UIManager* mm = UIManager::Instance()) mm->OpenUI(UIType::Menu);
                });
        });
    ClickFeedback();
}

void SettingUI::OnBackButtonClick() {
    // The run continues from the callback, not while the panel is still closing.
    // OnCloseButtonClick passes no callback and so leaves the run alone.
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(UIType::Setting, [] { RunFlow::GameContinue(); });
    ClickFeedback();
}

void SettingUI::OnCloseButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(UIType::Setting);
    ClickFeedback();
}

void SettingUI::OpenAddress(const std::string& role) {
    const std::string url = eng::Deploy().Address(role);
    // A role without an address only logs a warning; the click still gets its feedback.
    if (url.empty())
        eng::Log::Warning("Settings: no '" + role + "' address in the deployment configuration");
    else
        eng::Platform::OpenUrl().Open(url);
    ClickFeedback();
}

// These role names must match the ones used in the deployment configuration, which supplies the
// addresses.
void SettingUI::OnEvaluateButtonClick() { OpenAddress("rate"); }
void SettingUI::OnFacebookButtonClick() { OpenAddress("facebook"); }
void SettingUI::OnTwitterButtonClick() { OpenAddress("twitter"); }
void SettingUI::OnWeiboButtonClick() { OpenAddress("weibo"); }

ENG_COMPONENT(SettingUI);
