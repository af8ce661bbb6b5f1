/*
 * Fills the menu screen when it opens and turns its button presses into requests to the UI
 * manager, the run flow, the tutorial port and the platform bridge. The coin text has two writers,
 * SetUI and OnMoneyChanged; both stop the count held in _coinRoll before they write. The money
 * listener stays from OnAwake to OnDestroy, not just while the menu is open, so a balance change
 * also reaches a closed menu.
 */
#include "screens/menu/menu_ui.h"

#include <string>

#include "arena/boss.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/gift_system.h"
#include "flow/player_data/key_define.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "screens/gift/coin_count_up.h"
#include "screens/gift/gift_ui.h"
#include "screens/manager/ui_manager.h"
#include "screens/menu/run_flow.h"
#include "screens/widgets/rotate_control.h"

namespace {

Zeph::Common::Message::MessageEventHandler MenuMoneyHandler(MenuUI* ui) {
    return Zeph::Common::Message::MessageEventHandler::Bind(ui, &MenuUI::OnMoneyChanged);
}

// The shift is relative to the current position, so applying it twice moves the widget twice as
// far.
void ShiftMenuRect(eng::RectTransform* rt, float dy) {
    if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + eng::Vec2{0, dy});
}

} // namespace

void MenuUI::OnAwake() {
    Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::MoneyChanged, MenuMoneyHandler(this));
    _listening = true;
}

void MenuUI::OnDestroy() {
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::MoneyChanged, MenuMoneyHandler(this));
    _listening = false;
}

// Top widgets take a negative offset and move down, bottom widgets a positive one and move up,
// both towards the middle of the screen.
void MenuUI::iPhoneX() {
    ShiftMenuRect(_rankButtonRT.get(), -ValueDefine::iPhoneXOffsetTop);
    for (auto& rt : _topWidgetRTs) ShiftMenuRect(rt.get(), -ValueDefine::iPhoneXOffsetTop);
    ShiftMenuRect(_iapButtonRT.get(), ValueDefine::iPhoneXOffsetBottom);
    ShiftMenuRect(_giftButtonRT.get(), ValueDefine::iPhoneXOffsetBottom);
    for (auto& rt : _bottomWidgetRTs) ShiftMenuRect(rt.get(), ValueDefine::iPhoneXOffsetBottom);
}

void MenuUI::OnOpen(const UIArgs&) {
    if (RotateControl* r = _startButtonRotate.get()) r->Run();
    if (RotateControl* r = _powerUpButtonRotate.get()) r->Run();
    SetUI();
    if (GiftUI* gift = _giftUI.get()) {
        // The gift is set up while the menu is still on its way in; its animation waits for
        // OnOpend.
        gift->Setup(GiftSystem::Instance().PlayCount(), GiftSystem::Instance().Gift());
        gift->CantTake();
    }
}

void MenuUI::OnOpend() {
    if (GiftUI* gift = _giftUI.get()) gift->StartAnim();
}

void MenuUI::OnClose() {
    PlayCloseBackwards();
    // The rays stop as the closing begins, and the next OnOpen sets them turning again.
    if (RotateControl* r = _startButtonRotate.get()) r->Stop();
    if (RotateControl* r = _powerUpButtonRotate.get()) r->Stop();
}

void MenuUI::SetUI() {
    // A count still running would overwrite the balance written on the next line.
    StopRoutine(_coinRoll);
    if (eng::Text* t = _coinText.get()) t->SetText(std::to_string(DataSystem::Coin()));
    if (eng::Text* t = _levelText.get())
        t->SetText(Zeph::LocalizationManager::GetLocalizationText("menu_ui_level") + " " +
                   std::to_string(DataSystem::Stage()));
    if (eng::Text* t = _bestText.get())
        t->SetText(Zeph::LocalizationManager::GetLocalizationText("menu_ui_best") + " " +
                   std::to_string(DataSystem::Best()));
    // Without a boss the first colour is used, and so it is for an index outside the list: with
    // three colours, -1 and 3 both pick colour 0. That fallback needs at least one entry, hence
    // the check for an empty list, which leaves the tints as they are.
    const int index = Boss::Instance() ? Boss::Instance()->Index() : 0;
    if (!_buttonColors.empty()) {
        const eng::Color tint = _buttonColors[index >= 0 && size_t(index) < _buttonColors.size() ? size_t(index) : 0];
        if (eng::Image* i = _iapButtonImage.get()) i->SetColor(tint);
        if (eng::Image* i = _giftButtonImage.get()) i->SetColor(tint);
    }
    if (eng::RectTransform* rank = _rankButtonRT.get()) rank->sceneObject()->SetActive(false);
}

void MenuUI::ClickFeedback() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

void MenuUI::OnStartButtonClick() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // While the teaching flag is unset, a press leads to the tutorial instead of a run, and the
    // tutorial begins once every listed screen has closed.
    if (!DataSystem::Teaching()) {
        ui->CloseUIAll([] { TeachingBegan(); });
        return;
    }
    // With direct false the callback waits until the other screens have closed. It may run frames
    // after the press, so it captures nothing of this menu and looks the manager up again. The
    // game screen is asked for before the run is set up.
    ui->OpenUIAndCloseOther(false, UIType::Game, {}, [] {
        if (UIManager* m = UIManager::Instance()) m->OpenUI(UIType::Game);
        RunFlow::GameSetup();
    });
    ClickFeedback();
}

void MenuUI::OnSettingButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::Setting, UIArgs{eng::MethodArg::String("Normal")});
    ClickFeedback();
}

void MenuUI::OnIAPButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::IAP);
    ClickFeedback();
}

void MenuUI::OnPowerUpButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->OpenUI(UIType::PowerUp);
    ClickFeedback();
}

void MenuUI::OnLeaderboardButtonClick() {
    ExternalManager::ShowLeaderboard(KeyDefine::Leaderboard_BestScore);
    ClickFeedback();
}

void MenuUI::OnMoneyChanged(Zeph::Message& message) {
    // The stored balance serves as the default for a message without a coin figure.
    const int32_t coin = message.Get<int32_t>(Zeph::MessageKey::Coin, DataSystem::Coin());
    // Two counts running together would both write to the same text, so the older one ends first.
    StopRoutine(_coinRoll);
    // The count-up is kept for a fully opened menu; in the other states, such as Opening or
    // Closed, the figure is written at once.
    if (State() == UIState::Opened) {
        _coinRoll = StartRoutine(CoinCountUp::Run({_coinText}, coin, true));
    } else if (eng::Text* t = _coinText.get()) {
        t->SetText(std::to_string(coin));
    }
}

ENG_COMPONENT(MenuUI);
