/*
 * Hands out popup frames and keeps a handle to each open one in _popupFrames. CreatePopupFrame
 * takes a frame from the pool or instantiates the template, sets it up and registers it; the frame
 * later unregisters itself from Broke once its fade-out ends. A handle may outlive its frame, so
 * lookups and counts skip dead ones.
 */
#include "framework/ui/popup_frame_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Zeph::UI {

PopupFrame* PopupFrameManager::Create(const PopupFrameSetting& setting) { return Create("", setting); }

PopupFrame* PopupFrameManager::Create(const std::string& frameName, const PopupFrameSetting& setting) {
    PopupFrameManager* m = Instance();
    return m ? m->CreatePopupFrame(frameName, setting) : nullptr;
}

PopupFrame* PopupFrameManager::Get(const std::string& frameName) {
    PopupFrameManager* m = Instance();
    return m ? m->Find(frameName) : nullptr;
}

// Only starts the fade: the frame can still be found by name until Broke runs. An unknown name
// does nothing.
void PopupFrameManager::Destroy(const std::string& frameName) {
    if (PopupFrame* frame = Get(frameName)) frame->Release();
}

void PopupFrameManager::Destroy(const std::string& frameName, bool) { Destroy(frameName); }

BasePool* PopupFrameManager::Pool() {
    if (!_pool) {
        BasePool* pool = sceneObject()->GetComponent<BasePool>();
        if (!pool) pool = sceneObject()->AddComponent<BasePool>();
        pool->SetName(PopupFramePoolName);
        _pool = pool;
    }
    return _pool.get();
}

PopupFrame* PopupFrameManager::CreatePopupFrame(const std::string&, const PopupFrameSetting& setting) {
    PopupFrame* frame = Pool()->PopObject<PopupFrame>();
    if (!frame) {
        // Reached only when the pool had nothing to give, so pooled frames can be reused even
        // without a template.
        if (_frameTemplate.empty()) return nullptr;
        eng::SceneObject* object = _frameTemplate.Instantiate(sceneObject());
        frame = object ? object->GetComponent<PopupFrame>() : nullptr;
        if (!frame) {
            eng::Log::Error("PopupFrameManager: template '" + _frameTemplate.path() + "' has no PopupFrame");
            if (object) eng::Destroy(object);
            return nullptr;
        }
        object->transform()->SetLocalScale({1, 1, 1});
        if (eng::RectTransform* rt = frame->CacheRectTransform()) {
            rt->SetOffsetMin({0, 0});
            rt->SetOffsetMax({0, 0});
        }
    }
    // The first frame is named "PopupFrame 0", and a pooled frame gets a new number on each reuse,
    // so callers should take the name from FrameName.
    frame->Setup("PopupFrame " + std::to_string(_framesCreated++), setting);
    Register(frame);
    return frame;
}

PopupFrame* PopupFrameManager::Find(const std::string& frameName) const {
    for (auto& h : _popupFrames)
        if (PopupFrame* f = h.get(); f && f->Compare(frameName)) return f;
    return nullptr;
}

void PopupFrameManager::Register(PopupFrame* frame) {
    // Dead handles are cleared here, since a frame destroyed without Broke never unregisters.
    std::erase_if(_popupFrames, [](const eng::Handle<PopupFrame>& h) { return !h; });
    if (std::find(_popupFrames.begin(), _popupFrames.end(), eng::Handle<PopupFrame>(frame)) == _popupFrames.end())
        _popupFrames.emplace_back(frame);
}

// Removing a frame that isn't listed changes nothing.
void PopupFrameManager::UnRegister(PopupFrame* frame) { std::erase(_popupFrames, eng::Handle<PopupFrame>(frame)); }

int PopupFrameManager::Count() const {
    return int(std::count_if(_popupFrames.begin(), _popupFrames.end(), [](auto& h) { return bool(h); }));
}

} // namespace Zeph::UI

using Zeph::UI::PopupFrameManager;
ENG_COMPONENT(PopupFrameManager);
