/*
 * Keeps handles to the canvas controls that registered themselves and finds one by name, dropping
 * handles of destroyed controls before it searches, counts or adds.
 */
#include "screens/fitting/canvas_control_manager.h"

#include <algorithm>

#include "engine/core/log.h"

void CanvasControlManager::Sweep() {
    std::erase_if(_controls, [](const eng::Handle<CanvasControl>& h) { return !h; });
}

void CanvasControlManager::Register(CanvasControl* cc) {
    if (!cc) return;
    Sweep();
    if (std::find(_controls.begin(), _controls.end(), eng::Handle<CanvasControl>(cc)) == _controls.end())
        _controls.emplace_back(cc);
}

void CanvasControlManager::UnRegister(CanvasControl* cc) {
    std::erase(_controls, eng::Handle<CanvasControl>(cc));
}

CanvasControl* CanvasControlManager::FindControl(const std::string& name) {
    Sweep();
    // Sweep has just removed the dead handles, so each can be dereferenced; with equal names the
    // earliest registered wins.
    for (auto& h : _controls)
        if (h->CnavasName() == name) return h.get();
    eng::Log::Error("Can't find " + name + " canvas control.");
    return nullptr;
}

int CanvasControlManager::Count() {
    Sweep();
    return int(_controls.size());
}
