/*
 * Keeps the coin text, cannon selection, previews and power-up rows of one screen in step with the
 * player data, and slides the panel in and out. A selection goes through ChagneSelectCannon, which
 * sets the current kind before refreshing the rows, since each row reads it back through
 * CurCannonType. Refresh re-reads everything and is what a row calls after a purchase, while a
 * coin message changes only the coin text. OnOpen and OnClose chain two slides through callbacks
 * and keep the handles in _motions, so that StopMotions can cut a running sequence short.
 */
#include "screens/powerup/power_up_ui.h"

#include <string>

#include "arena/cannon_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "screens/manager/ui_manager.h"
#include "screens/powerup/cannon_select_button.h"
#include "screens/powerup/cannon_ui.h"
#include "screens/powerup/power_up_button.h"
#include "screens/powerup/tip_on_button.h"

namespace {

// Adding and removing the listener both build their handler here, so both name the same object and
// method.
Zeph::MessageEventHandler PowerUpUIMoneyHandler(PowerUpUI* ui) {
    return Zeph::MessageEventHandler::Bind(ui, &PowerUpUI::OnMoneyChanged);
}

} // namespace

void PowerUpUI::iPhoneX() {
    if (eng::RectTransform* c = _container.get()) GameTool::MoveAnchorPosition(*c, {0, ValueDefine::iPhoneXOffsetBottom});
}

void PowerUpUI::OnAwake() {
    Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::MoneyChanged, PowerUpUIMoneyHandler(this));
    _listening = true;
}

void PowerUpUI::OnDestroy() {
    // The animation callbacks capture this directly, so they must be stopped before the screen
    // goes away.
    StopMotions();
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::MoneyChanged, PowerUpUIMoneyHandler(this));
    _listening = false;
}

void PowerUpUI::OnStart() {
    // The resting place is recorded once. Both slides compute their targets from it, and not from
    // wherever an interrupted slide has left the panel.
    if (eng::RectTransform* c = _container.get(); c && !_originalTaken) {
        _originalPos = c->localPosition();
        _originalTaken = true;
    }
    SetSingleCannonUI();
    // Sending the stored kind through the normal selection path also brings the cannon manager,
    // the previews and the rows into line with it.
    ChagneSelectCannon(DataSystem::CannonType());
}

void PowerUpUI::SetCoinText(int32_t coins) {
    if (_coinText) _coinText->SetText(std::to_string(coins));
}

void PowerUpUI::SetSingleCannonUI() {
    if (CannonSelectButton* b = GetSelectButton(CannonType::Single)) b->SetUnlock(DataSystem::SingleCannonIsUnlock());
}

// Handles that no longer resolve are skipped and the first match wins. The result is null when no
// button has this kind, so callers must check it.
CannonSelectButton* PowerUpUI::GetSelectButton(CannonType type) const {
    for (const auto& h : _cannonSelectButtons)
        if (CannonSelectButton* b = h.get(); b && b->GetCannonType() == type) return b;
    return nullptr;
}

void PowerUpUI::ChagneSelectCannon(CannonType cannonType) {
    // The kind is set here, in the player data and in the cannon manager before any widget is
    // touched, because the rows ask for it while they refresh.
    _curCannonType = cannonType;
    DataSystem::SetCannonType(cannonType);
    if (CannonManager* cm = CannonManager::Instance()) cm->ChangeCannon(cannonType);
    for (const auto& h : _cannonSelectButtons)
        if (CannonSelectButton* b = h.get()) b->SetSelect(cannonType);
    // All previews are hidden before the matching one is shown, so the result does not depend on
    // the order of the list. A kind without a preview leaves none showing.
    for (const auto& h : _cannons)
        if (CannonUI* c = h.get()) c->Hide();
    for (const auto& h : _cannons)
        if (CannonUI* c = h.get(); c && c->cannonType() == cannonType) c->Show();
    RefreshPowerUpInf();
}

void PowerUpUI::Refresh() {
    SetCoinText(DataSystem::Coin());
    // The player data may have been loaded or reset since the first frame: an owned cannon
    // must never be offered for sale again.
    SetSingleCannonUI();
    for (const auto& h : _cannonSelectButtons)
        if (CannonSelectButton* b = h.get()) {
            b->Refresh();
            b->SetSelect(_curCannonType);
        }
    RefreshPowerUpInf();
    RefreshCannon();
    // The markers read the rows' limit looks, which the rows have only just set.
    if (TipOnButton* tips = sceneObject()->GetComponent<TipOnButton>()) tips->UpdateTip();
}

void PowerUpUI::RefreshPowerUpInf() {
    for (const auto& h : _powerUpButtons)
        if (PowerUpButton* b = h.get()) b->Refresh();
}

void PowerUpUI::RefreshCannon() {
    for (const auto& h : _cannons)
        if (CannonUI* c = h.get()) c->Refresh();
}

void PowerUpUI::StopMotions() {
    if (SimpleAnimator* anim = SimpleAnimator::InstanceIfCreated()) anim->StopAnims(_motions);
    // Emptied even without an animator, so handles from earlier openings do not pile up.
    _motions.clear();
}

void PowerUpUI::OnOpen(const UIArgs& args) {
    // Only set here and cleared in OnClosed, so a second opening without the argument does not
    // cancel a teaching session in progress.
    if (!args.empty() && args[0].AsString() == kTeaching) _inTeaching = true;
    Refresh();
    // A closing slide may still be running on the same container and would compete with the new
    // one.
    StopMotions();
    OnOpenAnimationStartHandler();
    SimpleAnimator* anim = SimpleAnimator::Instance();
    eng::RectTransform* c = _container.get();
    if (!anim || !c) {
        eng::Log::Error("PowerUpUI '" + sceneObject()->Path() + "': no container or animator; it opens at once");
        OnOpenAnimationFinishedHandler();
        return;
    }
    eng::Vec3 origin = _originalPos;
    // With a resting y of 0 the panel jumps to -1700, rises to 50 in 0.3 s and settles at 0 in
    // another 0.1 s, so opening takes 0.4 s. Unscaled time keeps it moving while the game's time
    // scale is 0.
    c->SetLocalPosition(origin - eng::Vec3{0, kSlideDistance, 0});
    _motions.push_back(anim->PlayDisplacementAnim(
        c, origin + eng::Vec3{0, kOvershoot, 0}, kSlideTime, 0, TimeType::UnScale, [this, origin] {
            // Both are looked up again because they may have gone during the first slide. The
            // finished handler is then called at once, so the opening still completes.
            SimpleAnimator* a = SimpleAnimator::Instance();
            eng::RectTransform* box = _container.get();
            if (!a || !box) return OnOpenAnimationFinishedHandler();
            _motions.push_back(a->PlayDisplacementAnim(box, origin, kSettleTime, 0, TimeType::UnScale,
                                                       [this] { OnOpenAnimationFinishedHandler(); }));
        }));
    if (eng::Image* bg = _backgroundImg.get()) {
        // Only the alpha is replaced and the authored colour stays. The fade runs beside the first
        // slide and is done before the panel settles.
        eng::Color from = bg->color();
        from.a = 0;
        bg->SetColor(from);
        eng::Color to = from;
        to.a = kBackgroundAlpha;
        _motions.push_back(anim->PlayImageColorAnim(bg, to, kSlideTime, 0, TimeType::UnScale));
    }
}

void PowerUpUI::OnClose() {
    StopMotions();
    OnCloseAnimationStartHandler();
    SimpleAnimator* anim = SimpleAnimator::Instance();
    eng::RectTransform* c = _container.get();
    if (!anim || !c) {
        OnCloseAnimationFinishedHandler();
        return;
    }
    eng::Vec3 origin = _originalPos;
    // The opening in reverse, starting from wherever the panel is now: up to 50 above its place in
    // 0.1 s, then down to 1700 below it in 0.3 s.
    _motions.push_back(anim->PlayDisplacementAnim(
        c, origin + eng::Vec3{0, kOvershoot, 0}, kSettleTime, 0, TimeType::UnScale, [this, origin] {
            SimpleAnimator* a = SimpleAnimator::Instance();
            eng::RectTransform* box = _container.get();
            if (!a || !box) return OnCloseAnimationFinishedHandler();
            _motions.push_back(a->PlayDisplacementAnim(box, origin - eng::Vec3{0, kSlideDistance, 0}, kSlideTime, 0,
                                                       TimeType::UnScale, [this] { OnCloseAnimationFinishedHandler(); }));
        }));
    if (eng::Image* bg = _backgroundImg.get()) {
        // Fades from the present alpha, so closing during the opening fade does not make the
        // background jump.
        eng::Color to = bg->color();
        to.a = 0;
        _motions.push_back(anim->PlayImageColorAnim(bg, to, kSlideTime, 0, TimeType::UnScale));
    }
}

void PowerUpUI::OnClosed() {
    if (!_inTeaching) return;
    // Cleared before the call, so a listener that opens the screen for teaching again does not
    // have its new flag wiped.
    _inTeaching = false;
    OnTeachingClosed();
}

void PowerUpUI::OnExitButtonClick() {
    if (UIManager* m = UIManager::Instance()) m->CloseUI(UIType::PowerUp);
    ExternalManager::HapticFeedback();
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
}

void PowerUpUI::OnMoneyChanged(Zeph::Message& message) {
    // The message's own coin value is preferred, with the stored balance as the default.
    SetCoinText(message.Get<int32_t>(Zeph::MessageKey::Coin, DataSystem::Coin()));
}

ENG_COMPONENT(PowerUpUI);
