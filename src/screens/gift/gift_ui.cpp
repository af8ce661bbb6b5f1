/*
 * Shows progress towards the next gift and passes the press on to GiftSystem. Each
 * PlayCountChanged message goes through OnPlayCountChanged: Setup stores the count and writes the
 * texts, then Check switches the button and StartAnim brings the row of points into line. Setup
 * has to come first, because Check and StartAnim read the stored _count. _status remembers which
 * points are shown, so that only the points that change are animated.
 */
#include "screens/gift/gift_ui.h"

#include <string>

#include "animation/simple_animator.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/text.h"
#include "flow/player_data/config.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "screens/manager/base_ui.h"
#include "screens/widgets/shake_anim.h"

namespace {

// Through a handle: a scene torn down without its hooks leaves a listener that does nothing.
Zeph::MessageEventHandler GiftUIPlayCountHandler(GiftUI* ui) {
    eng::Handle<GiftUI> h(ui);
    return Zeph::MessageEventHandler::FromFunction(ui, [h](Zeph::Message& m) {
        if (GiftUI* live = h.get()) live->OnPlayCountChanged(m);
    });
}

} // namespace

void GiftUI::Awake() {
    Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::PlayCountChanged, GiftUIPlayCountHandler(this));
    _listening = true;
    _length = int(_points.size());
    // All points start as not shown, so the first StartAnim animates every point the count has
    // reached.
    _status.assign(_points.size(), false);
}

void GiftUI::OnDestroy() {
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::PlayCountChanged, GiftUIPlayCountHandler(this));
    _listening = false;
}

void GiftUI::Setup(int32_t count, int32_t value) {
    using Zeph::LocalizationManager;
    _count = count;
    int32_t threshold = Config::TakeGiftCount();
    std::string tip;
    // With a threshold of 5 and a count of 3 the tip says 2 are left. The subtraction is done in
    // 64 bits, so a very negative count cannot overflow it.
    if (count < threshold)
        tip = GameTool::GetColorRichText(kCountColor, std::to_string(int64_t(threshold) - count),
                                         LocalizationManager::GetLocalizationText("gift_ui_tip_before"),
                                         LocalizationManager::GetLocalizationText("gift_ui_tip_after"));
    else
        tip = LocalizationManager::GetLocalizationText("gift_ui_take_tip");
    if (_dialogContent) _dialogContent->SetText(tip);
    if (_giftValueText) _giftValueText->SetText("+" + std::to_string(value));
}

void GiftUI::CantTake() {
    if (_button) _button->SetEnabled(false);
    if (_cantTakeGO) _cantTakeGO->SetActive(true);
    if (ShakeAnim* shake = _shakeAnim.get()) {
        shake->Stop();
        shake->Reset();
    }
}

void GiftUI::CanTake() {
    // Only the change from disabled to enabled holds presses back; a further call while the button
    // is already lit does not start the wait again.
    if (_button && !_button->enabled()) {
        // It lights up where the thumb may be tapping: the first press waits a moment.
        eng::SceneObject* icon = _button->sceneObject();
        eng::CanvasGroup* group = icon->GetComponent<eng::CanvasGroup>();
        if (!group) group = icon->AddComponent<eng::CanvasGroup>();
        group->HoldPresses(BaseUI::kPressGuard);
    }
    if (_button) _button->SetEnabled(true);
    if (_cantTakeGO) _cantTakeGO->SetActive(false);
    if (ShakeAnim* shake = _shakeAnim.get()) shake->Play();
}

void GiftUI::Check() {
    int32_t threshold = Config::TakeGiftCount();
    if (_count < threshold) {
        CantTake();
        return;
    }
    // Clamping also limits the row: with a threshold of 5, a count of 8 becomes 5, and StartAnim
    // then shows no point past the fifth.
    _count = threshold;
    CanTake();
}

void GiftUI::StartAnim() {
    // Has to run before the loops, since it may lower the _count they compare with.
    Check();
    // With points 0 and 1 already shown and a count of 4, points 2 and 3 start after 0.2 and 0.3
    // s.
    for (int i = 0; i < _count && i < _length; ++i) {
        if (_status[size_t(i)]) continue;
        _status[size_t(i)] = true;
        // The delay grows with the index even past points already shown: new points follow
        // on from where the row stands.
        ShowPoint(i, kPointStep * float(i));
    }
    int last = _length - 1;
    // Hiding runs from the far end: with 5 points, 4 of them shown, and a count of 1, point 4 is
    // skipped and points 3, 2 and 1 go after 0.1, 0.2 and 0.3 s. A count of 0 or less clears the
    // whole row.
    for (int i = last; i >= 0 && i >= _count; --i) {
        if (!_status[size_t(i)]) continue;
        _status[size_t(i)] = false;
        HidePoint(i, kPointStep * float(last - i));
    }
}

void GiftUI::ShowPoint(int index, float delay) {
    // StartAnim stays within these bounds by itself; the check is for other callers of this public
    // method.
    if (index < 0 || index >= _length) return;
    if (SimpleAnimator* anim = SimpleAnimator::Instance())
        anim->PlayGiftPointShowAnim(_points[size_t(index)].get(), delay);
}

void GiftUI::HidePoint(int index, float delay) {
    if (index < 0 || index >= _length) return;
    if (SimpleAnimator* anim = SimpleAnimator::Instance())
        anim->PlayGiftPointHideAnim(_points[size_t(index)].get(), delay);
}

void GiftUI::Take() {
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    OnAdFinished();
}

void GiftUI::OnAdFinished() { GiftSystem::Instance().Take(); }

void GiftUI::OnPlayCountChanged(Zeph::Message& message) {
    // A message without a count is treated as 0 plays.
    int32_t count = message.Get<int32_t>(Zeph::MessageKey::count, 0);
    Setup(count, GiftSystem::Instance().Gift());
    if (_length >= 1)
        StartAnim();
    else
        Check();
}

ENG_COMPONENT(GiftUI);
