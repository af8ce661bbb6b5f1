/*
 * Builds toasts from a template under the manager's object and keeps a list of those registered,
 * so that Clear can hide them together. Both Create overloads go through CreateToast, but only the
 * one returning nothing limits itself through temp.
 */
#include "screens/manager/popup_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

PopupUI* PopupManager::CreateToast(const std::string& content) {
    if (_popupUI.empty()) {
        eng::Log::Error("PopupManager on '" + sceneObject()->Path() + "': no toast template; '" + content +
                        "' is not shown");
        return nullptr;
    }
    eng::SceneObject* object = _popupUI.Instantiate(sceneObject());
    PopupUI* ui = object ? object->GetComponent<PopupUI>() : nullptr;
    if (!ui) {
        eng::Log::Error("PopupManager: template '" + _popupUI.path() + "' has no PopupUI; '" + content +
                        "' is not shown");
        // An instance without a PopupUI would never be initialised, so it is removed.
        if (object) eng::Destroy(object);
        return nullptr;
    }
    ui->Init(content, _duration);
    return ui;
}

void PopupManager::Create(const std::string& content) {
    // While temp is set, new text is dropped, not queued.
    if (temp) return;
    PopupManager* m = Instance();
    if (!m) return;
    if (PopupUI* ui = m->CreateToast(content)) temp = ui;
}

// The unnamed bool only selects this overload, which ignores temp and can stack toasts.
eng::SceneObject* PopupManager::Create(const std::string& content, bool) {
    PopupManager* m = Instance();
    PopupUI* ui = m ? m->CreateToast(content) : nullptr;
    return ui ? ui->sceneObject() : nullptr;
}

void PopupManager::Register(PopupUI* ui) {
    if (!ui) return;
    std::erase_if(_uis, [](const eng::Handle<PopupUI>& h) { return !h; });
    eng::Handle<PopupUI> h(ui);
    if (std::find(_uis.begin(), _uis.end(), h) == _uis.end()) _uis.push_back(h);
}

void PopupManager::UnRegister(PopupUI* ui) {
    if (ui) std::erase(_uis, eng::Handle<PopupUI>(ui));
}

void PopupManager::Clear() {
    // Works on a copy with the list already emptied, so an UnRegister call during PlayHide cannot
    // disturb the loop.
    const std::vector<eng::Handle<PopupUI>> listed = _uis;
    _uis.clear();
    for (auto& h : listed)
        if (PopupUI* ui = h.get()) ui->PlayHide();
}

int PopupManager::Count() const {
    // Dead handles stay listed until the next Register, so only live ones count.
    return int(std::count_if(_uis.begin(), _uis.end(), [](const eng::Handle<PopupUI>& h) { return bool(h); }));
}

ENG_COMPONENT(PopupManager);
