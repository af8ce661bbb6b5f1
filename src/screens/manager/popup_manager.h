#pragma once
// Raises toasts from the `_popupUI` template as children of the manager's object (a canvas
// drawn over the screens) and keeps the list of the toasts that are enabled.
//
//   PopupManager::Create(text);                  // at most one of these shows at a time
//   eng::SceneObject* t = PopupManager::Create(text, true); // always shows; caller keeps it
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_loader.h"
#include "framework/singleton/scene_singleton.h"
#include "screens/manager/popup_ui.h"

class PopupManager : public Zeph::SceneSingleton<PopupManager> {
public:
    // Drops the request while the toast it last made is still alive: the first one wins.
    static void Create(const std::string& content);
    // Always a new toast, returned; isReturnObj is not looked at. Null without a template.
    static eng::SceneObject* Create(const std::string& content, bool isReturnObj);

    void Register(PopupUI* ui);
    void UnRegister(PopupUI* ui);
    // Hides every listed toast and empties the list.
    void Clear();
    int Count() const;

    // The toast last made by the single form (empty once it is destroyed).
    static inline eng::Handle<PopupUI> temp;

    template <class R> static void Reflect(R& r) {
        r.Field("_popupUI", &PopupManager::_popupUI);
        r.Field("_duration", &PopupManager::_duration);
    }

private:
    PopupUI* CreateToast(const std::string& content);

    eng::TemplateRef _popupUI;
    float _duration = 2;
    std::vector<eng::Handle<PopupUI>> _uis;
};
