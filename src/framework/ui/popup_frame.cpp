/*
 * Drives one modal frame through its life by fading a CanvasGroup. Setup fills in the texts and
 * buttons and calls Show, which fades in and only then makes the group interactable; a click or
 * Exit calls Release, which turns that off, fades out and ends in Broke. Broke unregisters the
 * frame, clears its listeners and gives it to the pool, or destroys it if the pool won't take it.
 * A pooled frame is set up again later, so Setup has to overwrite what the previous use left
 * behind.
 */
#include "framework/ui/popup_frame.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/pool/pool_manager.h"
#include "framework/ui/popup_frame_manager.h"

namespace Zeph::UI {

namespace {
// Null is accepted, so a template may leave out any of these parts.
void SetActive(eng::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}
void SetActive(eng::Component* c, bool active) {
    if (c) c->sceneObject()->SetActive(active);
}
void Write(eng::Text* text, const std::string& s) {
    if (text) text->SetText(s);
}
} // namespace

eng::SceneObject* PopupFrame::CacheSceneObject() {
    if (!_cacheSceneObject) _cacheSceneObject = sceneObject();
    return _cacheSceneObject.get();
}

eng::RectTransform* PopupFrame::CacheRectTransform() {
    if (!_cacheRectTransform) {
        eng::Transform* t = transform();
        if (t && t->isRectTransform()) _cacheRectTransform = static_cast<eng::RectTransform*>(t);
    }
    return _cacheRectTransform.get();
}

eng::CanvasGroup* PopupFrame::CacheCanvasGroup() {
    if (!_cacheCanvasGroup) {
        eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
        if (!group) group = sceneObject()->AddComponent<eng::CanvasGroup>();
        _cacheCanvasGroup = group;
    }
    return _cacheCanvasGroup.get();
}

void PopupFrame::SetInteractable(bool active) { CacheCanvasGroup()->interactable = active; }

void PopupFrame::Attach(eng::Button* button, eng::Text* label, const std::string& text,
                        PopupFrameButtonClickEventHandler handler) {
    // Undoes the hiding done when a pooled frame last had the other type.
    SetActive(button, true);
    Write(label, text);
    if (!button) return;
    // The listener holds a handle because the frame may be destroyed before a click; the handler
    // still runs then.
    eng::Handle<PopupFrame> self(this);
    button->AddListener([self, handler] {
        if (PopupFrame* frame = self.get()) frame->Release();
        if (handler) handler();
    });
}

void PopupFrame::Setup(const std::string& frameName, const PopupFrameSetting& setting) {
    _frameName = frameName;
    SetInteractable(false);
    CacheCanvasGroup()->alpha = 0;

    bool titled = !setting.Title.empty();
    SetActive(_notTitleFrame.get(), !titled);
    SetActive(_titleFrame.get(), titled);
    if (titled) Write(_titleText.get(), setting.Title);
    Write(_contentText.get(), setting.Content);
    Write(_notTitleContentText.get(), setting.Content);

    // Missing entries become an empty label or handler: with one entry in each vector, the right
    // button of an ADs frame is blank and a click on it just closes the frame.
    auto text = [&](size_t i) { return i < setting.ButtonText.size() ? setting.ButtonText[i] : std::string(); };
    auto handler = [&](size_t i) {
        return i < setting.ButtonClickEvents.size() ? setting.ButtonClickEvents[i] : PopupFrameButtonClickEventHandler();
    };
    switch (setting.FrameType) {
    case PopupFrameType::ADs:
        SetActive(_midButton.get(), false);
        Attach(_leftButton.get(), _leftButtonText.get(), text(0), handler(0));
        Attach(_rightButton.get(), _rightButtonText.get(), text(1), handler(1));
        break;
    case PopupFrameType::Normal:
        SetActive(_leftButton.get(), false);
        SetActive(_rightButton.get(), false);
        Attach(_midButton.get(), _midButtonText.get(), text(0), handler(0));
        break;
    default: break;
    }
    Show();
}

void PopupFrame::Show() {
    // Ends a fade still in progress, which would otherwise keep writing the same alpha.
    StopAllRoutines();
    SetInteractable(false);
    CacheCanvasGroup()->alpha = 0;
    // Broke leaves a pooled frame inactive.
    CacheSceneObject()->SetActive(true);
    eng::Handle<PopupFrame> self(this);
    StartRoutine(FadeAnimation(true, [self] {
        if (PopupFrame* f = self.get()) f->SetInteractable(true);
    }));
}

void PopupFrame::Release() {
    StopAllRoutines();
    SetInteractable(false);
    eng::Handle<PopupFrame> self(this);
    StartRoutine(FadeAnimation(false, [self] {
        if (PopupFrame* f = self.get()) f->Broke();
    }));
}

void PopupFrame::Broke() {
    if (PopupFrameManager* manager = PopupFrameManager::InstanceIfCreated()) manager->UnRegister(this);
    for (eng::Button* b : {_leftButton.get(), _rightButton.get(), _midButton.get()})
        if (b) b->RemoveAllListeners();
    // Found by name, so this constant must match the name the manager's Pool sets.
    BasePool* pool = PoolManager::GetPool(PopupFrameManager::PopupFramePoolName);
    if (pool && pool->PushObject(this)) {
        CacheSceneObject()->SetActive(false);
    } else {
        eng::Destroy(CacheSceneObject());
    }
}

eng::Routine PopupFrame::FadeAnimation(bool isShow, std::function<void()> finishedEventHandler) {
    eng::CanvasGroup* group = CacheCanvasGroup();
    eng::Handle<eng::CanvasGroup> groupHandle(group);
    float start = group->alpha;
    float target = isShow ? 1.0f : 0.0f;
    // A full fade takes 0.15 s, a release at alpha 0.4 only 0.06 s. If start equals target the
    // loop is skipped, so nothing is divided by zero.
    float duration = std::fabs(target - start) * 0.15f;
    for (float t = 0; t < duration; t += eng::Time::deltaTime()) {
        if (!groupHandle) co_return;
        group->alpha = start + (target - start) * (t / duration);
        co_await eng::Wait::NextFrame();
    }
    if (!groupHandle) co_return;
    group->alpha = target;
    // Called last because Broke, run from here, may destroy the frame that owns this routine.
    if (finishedEventHandler) finishedEventHandler();
}

} // namespace Zeph::UI

using Zeph::UI::PopupFrame;
ENG_COMPONENT(PopupFrame);
