#include "screens/manager/base_ui.h"

#include "engine/anim/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "screens/fitting/screen_control.h"
#include "screens/manager/ui_manager.h"

eng::SceneObject* BaseUI::CacheGO() {
    if (!_cacheGO) _cacheGO = sceneObject();
    return _cacheGO.get();
}

eng::RectTransform* BaseUI::CacheTF() {
    if (!_cacheTF) {
        eng::Transform* t = transform();
        if (t && t->isRectTransform()) _cacheTF = static_cast<eng::RectTransform*>(t);
    }
    return _cacheTF.get();
}

eng::CanvasGroup* BaseUI::Group() {
    if (!_group) {
        eng::CanvasGroup* g = sceneObject()->GetComponent<eng::CanvasGroup>();
        if (!g) {
            eng::Log::Error("Screen '" + sceneObject()->Path() + "' has no CanvasGroup; one is added so it can hide");
            g = sceneObject()->AddComponent<eng::CanvasGroup>();
        }
        _group = g;
    }
    return _group.get();
}

eng::AnimationPlayer* BaseUI::AnimComp() {
    if (!_animLooked) {
        _animLooked = true;
        _animComp = sceneObject()->GetComponent<eng::AnimationPlayer>();
    }
    return _animComp.get();
}

void BaseUI::Awake() {
    _state = UIState::Init;
    Group()->alpha = 0;
    SetInteraction(false, false);
    if (ScreenControl::IsiPhoneX()) iPhoneX();
    OnAwake();
    _state = UIState::Ready;
}

void BaseUI::Start() { OnStart(); }

void BaseUI::SetInteraction(bool interaction, bool block) {
    eng::CanvasGroup* g = Group();
    g->interactable = interaction;
    g->blocksRaycasts = block;
}

void BaseUI::Open(std::function<void()> opened, const UIArgs& args) {
    if (_state != UIState::Ready && _state != UIState::Closed) return;
    _state = UIState::Opening;
    if (UIManager* m = UIManager::Instance()) m->RegisterUI(this);
    _opened = std::move(opened);
    // Already stops the pointer from reaching what lies below; its own controls wait. Set
    // before OnOpen: a screen that cannot play its motion finishes opening inside it.
    SetInteraction(false, true);
    OnOpen(args);
    if (_state != UIState::Opening) return;
    PlayTransition(kOpenClip, &BaseUI::OnOpenAnimationStartHandler, &BaseUI::OnOpenAnimationFinishedHandler);
}

void BaseUI::Close(std::function<void()> closed) {
    if (_state != UIState::Opened) return;
    BeginClose(std::move(closed));
}

void BaseUI::CloseForce(std::function<void()> closed) { BeginClose(std::move(closed)); }

void BaseUI::BeginClose(std::function<void()> closed) {
    _state = UIState::Closing;
    SetInteraction(false, false);
    _closed = std::move(closed);
    // A force-close cuts an opening short: its callback belongs to an open that never finished.
    _opened = nullptr;
    OnClose();
    if (_state != UIState::Closing) return;
    PlayTransition(kCloseClip, &BaseUI::OnCloseAnimationStartHandler, &BaseUI::OnCloseAnimationFinishedHandler);
}

void BaseUI::PlayCloseBackwards() {
    if (eng::AnimationPlayer* anim = AnimComp())
        if (eng::AnimationState* close = anim->GetState(kCloseClip)) {
            close->speed = -1;
            close->time = close->length();
        }
}

void BaseUI::PlayTransition(const char* clip, void (BaseUI::*start)(), void (BaseUI::*finished)()) {
    eng::AnimationPlayer* anim = AnimComp();
    if (!anim) return;
    if (anim->GetState(clip)) {
        anim->Play(clip);
        return;
    }
    eng::Log::Error("Screen '" + sceneObject()->Path() + "' has no '" + clip + "' clip; it changes at once");
    (this->*start)();
    (this->*finished)();
}

// The handlers act only in the transition they belong to, so a clip that plays at the wrong
// time (a default clip, a code-driven motion finishing after a force-close) changes nothing.
void BaseUI::OnOpenAnimationStartHandler() {
    if (_state != UIState::Opening) return;
    Group()->alpha = 1;
}

void BaseUI::OnOpenAnimationFinishedHandler() {
    if (_state != UIState::Opening) return;
    SetInteraction(true, true);
    Group()->HoldPresses(PressGuard());
    if (_opened) {
        auto opened = std::move(_opened);
        _opened = nullptr;
        opened();
    }
    OnOpend();
    _state = UIState::Opened;
}

void BaseUI::OnCloseAnimationStartHandler() {}

void BaseUI::OnCloseAnimationFinishedHandler() {
    if (_state != UIState::Closing) return;
    Group()->alpha = 0;
    SetInteraction(false, false);
    // Runs while the screen is still listed and Closing: opening this screen again from
    // here is ignored, opening others is what it is for.
    if (_closed) {
        auto closed = std::move(_closed);
        _closed = nullptr;
        closed();
    }
    if (UIManager* m = UIManager::InstanceIfCreated()) m->UnRegisterUI(this);
    OnClosed();
    _state = UIState::Closed;
}
