/*
 * Finds screens by type and passes the work on to their own Open and Close. Opening searches the
 * full scene list, while closing searches only the screens that have registered themselves as
 * open. Calls that must know when screens have finished closing hand a set of handles to
 * WaitUIClose, a routine that polls their state each frame and then runs the callback.
 */
#include "screens/manager/ui_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

void UIManager::LogMissing(UIType uiType) { eng::Log::Error("Can't get " + eng::EnumName(uiType) + " ui."); }

void UIManager::RegisterUI(BaseUI* ui) {
    if (!ui) return;
    eng::Handle<BaseUI> h(ui);
    if (std::find(_openedUIs.begin(), _openedUIs.end(), h) == _openedUIs.end()) _openedUIs.push_back(h);
}

void UIManager::UnRegisterUI(BaseUI* ui) { std::erase(_openedUIs, eng::Handle<BaseUI>(ui)); }

BaseUI* UIManager::GetUI(UIType uiType) const {
    for (auto& h : _uis)
        if (BaseUI* ui = h.get(); ui && ui->GetUIType() == uiType) return ui;
    return nullptr;
}

BaseUI* UIManager::GetOpenedUI(UIType uiType) const {
    for (auto& h : _openedUIs)
        if (BaseUI* ui = h.get(); ui && ui->GetUIType() == uiType) return ui;
    return nullptr;
}

std::vector<BaseUI*> UIManager::GetOpenedUIs(const std::vector<UIType>& uiTypes) const {
    std::vector<BaseUI*> out;
    for (UIType t : uiTypes)
        if (BaseUI* ui = GetOpenedUI(t)) out.push_back(ui);
    return out;
}

std::vector<BaseUI*> UIManager::OpenedUIs() const {
    std::vector<BaseUI*> out;
    for (auto& h : _openedUIs)
        if (BaseUI* ui = h.get()) out.push_back(ui);
    return out;
}

void UIManager::OpenUI(UIType openUIType, const UIArgs& args) { OpenUI(openUIType, Callback{}, args); }

void UIManager::OpenUI(UIType openUIType, Callback opened, const UIArgs& args) {
    BaseUI* ui = GetUI(openUIType);
    if (!ui) {
        LogMissing(openUIType);
        return;
    }
    ui->Open(std::move(opened), args);
}

void UIManager::OpenUIs(const std::vector<UIType>& openUITypes) {
    for (UIType t : openUITypes) OpenUI(t, Callback{}, UIArgs{});
}

void UIManager::OpenUIAndCloseOther(bool direct, UIType openUIType, Callback opened, Callback closed,
                                    const UIArgs& args) {
    if (direct) OpenUI(openUIType, opened, args);
    // The lambda holds copies, because it may run many frames after this call has returned. When
    // direct is false, closed runs right after the open request, not after the opening has
    // finished.
    CloseUIAll([this, direct, openUIType, opened, closed, args] {
        if (!direct) OpenUI(openUIType, opened, args);
        if (closed) closed();
    });
}

void UIManager::CloseUI(UIType closeUIType, Callback closed) {
    BaseUI* ui = GetOpenedUI(closeUIType);
    if (!ui) {
        LogMissing(closeUIType);
        return;
    }
    ui->Close(std::move(closed));
}

void UIManager::CloseUIForce(UIType closeUIType, Callback closed) {
    BaseUI* ui = GetOpenedUI(closeUIType);
    if (!ui) {
        LogMissing(closeUIType);
        return;
    }
    ui->CloseForce(std::move(closed));
}

void UIManager::CloseUIs(const std::vector<UIType>& closeUITypes, Callback closed) {
    // A type that is not open logs an error here but does not hold up the wait, since GetOpenedUIs
    // skips it.
    for (UIType t : closeUITypes) CloseUI(t, Callback{});
    // Screens still closing are still listed, so the wait covers them.
    std::vector<eng::Handle<BaseUI>> wait;
    for (BaseUI* ui : GetOpenedUIs(closeUITypes)) wait.emplace_back(ui);
    StartWait(std::move(wait), std::move(closed));
}

void UIManager::CloseUIAll(Callback closed) {
    // A copy: a screen without a close clip leaves the list while it is walked.
    const std::vector<eng::Handle<BaseUI>> listed = _openedUIs;
    // Walks backwards, so the screen opened last is told to close first.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        if (BaseUI* ui = it->get()) ui->Close();
    // Without a callback nobody needs the wait, so no routine is started.
    if (!closed) return;
    // Every screen still listed, closing or not (one still opening keeps the wait going
    // until some later call closes it).
    StartWait(_openedUIs, std::move(closed));
}

void UIManager::StartWait(std::vector<eng::Handle<BaseUI>> closeUIs, Callback closed) {
    StartRoutine(WaitUIClose(std::move(closeUIs), std::move(closed)));
}

// The parameters are taken by value so that they live in the routine's own frame; references could
// dangle after the first wait.
eng::Routine UIManager::WaitUIClose(std::vector<eng::Handle<BaseUI>> closeUIs, Callback closed) {
    // Waiting on one screen after another takes only as long as the slowest: if three need 10, 30
    // and 20 frames, the first two waits end at frame 30 and the third passes at once. A screen
    // already passed is not checked again, even if it reopens meanwhile.
    for (const eng::Handle<BaseUI>& h : closeUIs)
        // A screen that is gone will never close: it counts as closed.
        while (h && h->State() != UIState::Closed) co_await eng::Wait::NextFrame();
    if (closed) closed();
}

ENG_COMPONENT(UIManager);
