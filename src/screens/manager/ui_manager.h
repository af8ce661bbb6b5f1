#pragma once
// Knows every screen of the scene (`_uis`, set in the scene) and which are open or on their
// way in or out (`_openedUIs`, in the order they were opened). Opens and closes screens by
// UIType and runs a callback once a set of screens has finished closing. Several screens may
// be open at once; they overlap in the order the scene's canvas places them.
//
// Opening a type with no screen, or closing a type that is not open, logs
// "Can't get <Type> ui." and does nothing else.
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "framework/singleton/scene_singleton.h"
#include "screens/manager/base_ui.h"
#include "screens/manager/ui_type.h"

class UIManager : public Zeph::SceneSingleton<UIManager> {
public:
    using Callback = std::function<void()>;

    // Called by BaseUI: a listed screen is not added twice, an unlisted one not removed.
    void RegisterUI(BaseUI* ui);
    void UnRegisterUI(BaseUI* ui);

    BaseUI* GetUI(UIType uiType) const;
    template <class T> T* GetUI(UIType uiType) const { return dynamic_cast<T*>(GetUI(uiType)); }
    BaseUI* GetOpenedUI(UIType uiType) const;
    // The open screens of these types, in the order of the types; types not open are skipped.
    std::vector<BaseUI*> GetOpenedUIs(const std::vector<UIType>& uiTypes) const;
    std::vector<BaseUI*> OpenedUIs() const;

    void OpenUI(UIType openUIType, const UIArgs& args = {});
    void OpenUI(UIType openUIType, Callback opened, const UIArgs& args = {});
    void OpenUIs(const std::vector<UIType>& openUITypes);
    // Opens one screen and closes all others. direct: open it now (the callback then also
    // waits for it to close); otherwise open it once every other screen has closed.
    void OpenUIAndCloseOther(bool direct, UIType openUIType, Callback opened = {}, Callback closed = {},
                             const UIArgs& args = {});
    void CloseUI(UIType closeUIType, Callback closed = {});
    void CloseUIForce(UIType closeUIType, Callback closed = {});
    // Closes these screens and calls back when all of them have closed (at once when none is
    // open).
    void CloseUIs(const std::vector<UIType>& closeUITypes, Callback closed);
    // Closes every open screen; with a callback, calls it once every screen that was listed,
    // closing or not, has closed.
    void CloseUIAll(Callback closed = {});

    // Waits, a frame at a time, until each screen is Closed, then calls closed. The first
    // check runs at once, so with nothing to wait for closed runs before this returns.
    eng::Routine WaitUIClose(std::vector<eng::Handle<BaseUI>> closeUIs, Callback closed);

    // Set in the scene: every screen, in UIType order.
    std::vector<eng::Handle<BaseUI>> _uis;

    template <class R> static void Reflect(R& r) { r.Field("_uis", &UIManager::_uis); }

private:
    static void LogMissing(UIType uiType);
    void StartWait(std::vector<eng::Handle<BaseUI>> closeUIs, Callback closed);

    std::vector<eng::Handle<BaseUI>> _openedUIs;
};
