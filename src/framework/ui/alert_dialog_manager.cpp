/*
 * Runs each notice through a slot in _alertDialogs, whose index fixes how far down the stack it
 * sits. CreateDialog claims the first free slot, fills it from the pool or the template and starts
 * ShowRoutine, which animates the notice in and, with _autoClose on, hands over to HideRoutine.
 * HideAlertDialogByIndex ends the cycle by returning the dialog to the pool and emptying the slot.
 * The routines run across many frames, so before each pose they check that the slot still holds
 * the dialog they began with.
 */
#include "framework/ui/alert_dialog_manager.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Zeph::UI {

namespace {
eng::Vec2 Lerp(eng::Vec2 a, eng::Vec2 b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

// The slot count is fixed here: a negative _limited gives no slots, so CreateDialog then returns
// null, and changing _limited later has no effect.
void AlertDialogManager::OnAwake() { _alertDialogs.assign(size_t(std::max(0, _limited)), {}); }

AlertDialog* AlertDialogManager::Create(const std::string& content) {
    AlertDialogManager* m = Instance();
    return m ? m->CreateDialog(content) : nullptr;
}

BasePool* AlertDialogManager::Pool() {
    if (!_pool) {
        BasePool* pool = sceneObject()->GetComponent<BasePool>();
        if (!pool) pool = sceneObject()->AddComponent<BasePool>();
        pool->SetName(AlertDialogPoolName);
        _pool = pool;
    }
    return _pool.get();
}

// The lowest free slot comes first, so gaps near the top refill before the stack grows. A handle
// whose dialog was destroyed tests false and counts as free.
int AlertDialogManager::GetIdleAlertDialogIndex() const {
    for (size_t i = 0; i < _alertDialogs.size(); ++i)
        if (!_alertDialogs[i]) return int(i);
    return -1;
}

int AlertDialogManager::Count() const {
    int n = 0;
    for (auto& d : _alertDialogs)
        if (d) ++n;
    return n;
}

AlertDialog* AlertDialogManager::DialogAt(int index) const {
    return index >= 0 && index < int(_alertDialogs.size()) ? _alertDialogs[size_t(index)].get() : nullptr;
}

AlertDialog* AlertDialogManager::CreateDialog(const std::string& content) {
    // The slot is checked before the pool is touched, so a full stack pops nothing.
    int index = GetIdleAlertDialogIndex();
    if (index < 0) return nullptr;
    AlertDialog* dialog = Pool()->PopObject<AlertDialog>();
    if (dialog) {
        dialog->Setup(content); // a pooled dialog keeps its colours
    } else {
        if (_dialogTemplate.empty()) return nullptr;
        eng::SceneObject* object = _dialogTemplate.Instantiate(sceneObject());
        dialog = object ? object->GetComponent<AlertDialog>() : nullptr;
        if (!dialog) {
            eng::Log::Error("AlertDialogManager: template '" + _dialogTemplate.path() + "' has no AlertDialog");
            // Without this the unusable instance would stay under the manager's object.
            if (object) eng::Destroy(object);
            return nullptr;
        }
        object->transform()->SetLocalScale({1, 1, 1});
        if (eng::RectTransform* rt = dialog->CacheRectTransform()) {
            rt->SetOffsetMin({0, 0});
            rt->SetOffsetMax({0, 0});
        }
        dialog->Setup(content, _backgroundColor, _fontColor);
    }
    // The slot must be filled before the routine starts, since ShowRoutine takes its dialog from
    // the slot and gives up if it finds none.
    _alertDialogs[size_t(index)] = dialog;
    StartRoutine(ShowRoutine(index));
    return dialog;
}

void AlertDialogManager::PrepareShow(int index) {
    if (AlertDialog* dialog = DialogAt(index)) {
        dialog->CacheCanvasGroup()->alpha = 0;
        dialog->Show();
    }
}

// The slot is emptied even when its dialog is already gone; an index out of range does nothing.
void AlertDialogManager::HideAlertDialogByIndex(int index) {
    AlertDialog* dialog = DialogAt(index);
    if (dialog) {
        // A refused dialog stays here deactivated rather than destroyed.
        Pool()->PushObject(dialog);
        dialog->Hide();
    }
    if (index >= 0 && index < int(_alertDialogs.size())) _alertDialogs[size_t(index)].Reset();
}

// Comparing with the slot stops a routine from moving a dialog that took the slot after its own
// was hidden.
bool AlertDialogManager::SetPose(int index, AlertDialog* dialog, eng::Vec2 position, float alpha) {
    if (DialogAt(index) != dialog || !dialog) return false;
    if (eng::RectTransform* rt = dialog->CacheRectTransform()) rt->SetAnchoredPosition(position);
    dialog->CacheCanvasGroup()->alpha = alpha;
    return true;
}

eng::Routine AlertDialogManager::ShowRoutine(int index) {
    AlertDialog* dialog = DialogAt(index);
    eng::Handle<AlertDialog> handle(dialog);
    PrepareShow(index);
    co_await eng::Wait::NextFrame(); // lets the dialog's rects lay out
    if (!handle) co_return;

    eng::Vec2 size = dialog->Size(), background = dialog->BackgroundSize(), offset = dialog->OffsetSize();
    eng::Vec2 start{0, size.y / 2 + background.y / 2};
    // With offset.y 0, background.y 60 and the default spacings, slot 0 rests at y -10 and slot 2
    // at -10 - 70 x 2 = -150; the overshoot for slot 2 is 25 lower, at -175.
    eng::Vec2 end{0, -offset.y / 2 - _firstSpacing - (background.y + _spacing) * float(index)};
    eng::Vec2 overshoot = end - eng::Vec2{0, _shakeDistance};
    if (!SetPose(index, dialog, start, 0)) co_return;
    co_await eng::Wait::NextFrame();

    // Drop in past the slot, then settle back into it.
    for (float t = 0; t < _animDuration; t += eng::Time::deltaTime()) {
        // A duration of zero skips the loop, so this never divides by zero.
        float d = t / _animDuration;
        if (!handle || !SetPose(index, dialog, Lerp(start, overshoot, d), Lerp(0.0f, 0.7f, d))) co_return;
        co_await eng::Wait::NextFrame();
    }
    if (!handle || !SetPose(index, dialog, overshoot, 0.7f)) co_return;
    for (float t = 0; t < _animShakeDuration; t += eng::Time::deltaTime()) {
        float d = t / _animShakeDuration;
        if (!handle || !SetPose(index, dialog, Lerp(overshoot, end, d), Lerp(0.7f, 1.0f, d))) co_return;
        co_await eng::Wait::NextFrame();
    }
    if (!handle || !SetPose(index, dialog, end, 1)) co_return;

    if (_autoClose) StartRoutine(HideRoutine(index, _closeDuration));
}

eng::Routine AlertDialogManager::HideRoutine(int index, float delay) {
    AlertDialog* dialog = DialogAt(index);
    eng::Handle<AlertDialog> handle(dialog);
    co_await eng::Wait::Seconds(delay);
    // During the wait the dialog may have been hidden and its slot given to another.
    if (!handle || DialogAt(index) != dialog) co_return;

    eng::RectTransform* rt = dialog->CacheRectTransform();
    eng::Vec2 start = rt ? rt->anchoredPosition() : eng::Vec2{};
    eng::Vec2 overshoot = start - eng::Vec2{0, _shakeDistance};
    eng::Vec2 end{0, dialog->Size().y / 2 + dialog->BackgroundSize().y / 2};

    // Dip a little, then fly out above the top edge.
    for (float t = 0; t < _animShakeDuration; t += eng::Time::deltaTime()) {
        float d = t / _animShakeDuration;
        if (!handle || !SetPose(index, dialog, Lerp(start, overshoot, d), Lerp(1.0f, 0.7f, d))) co_return;
        co_await eng::Wait::NextFrame();
    }
    for (float t = 0; t < _animDuration; t += eng::Time::deltaTime()) {
        float d = t / _animDuration;
        if (!handle || !SetPose(index, dialog, Lerp(overshoot, end, d), Lerp(0.7f, 0.0f, d))) co_return;
        co_await eng::Wait::NextFrame();
    }
    if (!handle || !SetPose(index, dialog, end, 0)) co_return;
    HideAlertDialogByIndex(index);
}

} // namespace Zeph::UI

using Zeph::UI::AlertDialogManager;
ENG_COMPONENT(AlertDialogManager);
