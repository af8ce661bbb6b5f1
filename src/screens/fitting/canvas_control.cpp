#include "screens/fitting/canvas_control.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "screens/fitting/canvas_control_manager.h"

float CanvasControl::WidthRatio() const {
    return _refrenceResolution.x != 0 ? _curResolution.x / _refrenceResolution.x : 1.0f;
}

float CanvasControl::HeightRatio() const {
    return _refrenceResolution.y != 0 ? _curResolution.y / _refrenceResolution.y : 1.0f;
}

void CanvasControl::Register(ICCObj* obj) {
    if (!obj) return;
    if (std::any_of(_objs.begin(), _objs.end(), [obj](const Entry& e) { return e.obj == obj; })) return;
    const auto* object = dynamic_cast<const eng::Object*>(obj);
    _objs.push_back({obj, object ? object->id() : eng::ObjectId{}});
}

void CanvasControl::UnRegister(ICCObj* obj) {
    std::erase_if(_objs, [obj](const Entry& e) { return e.obj == obj; });
}

void CanvasControl::Rebuild() {
    const eng::Vec2 ratio = Ratio();
    // The count is read once: an object registering from inside a Rebuild waits for the next.
    const size_t count = _objs.size();
    for (size_t i = 0; i < count && i < _objs.size(); ++i) {
        const Entry e = _objs[i];
        if (!e.id.IsNull() && !eng::detail::ResolveObject(e.id)) continue;
        e.obj->Rebuild(ratio);
    }
    if (_rebuild.empty()) return;
    // A copy: a handler may remove itself or add another while the list is walked.
    const std::vector<Callback> callbacks = _rebuild;
    for (const Callback& c : callbacks)
        if (c.fn) c.fn();
}

int CanvasControl::AddRebuild(std::function<void()> handler) {
    int id = _nextCallbackId++;
    _rebuild.push_back({id, std::move(handler)});
    return id;
}

void CanvasControl::RemoveRebuild(int id) {
    std::erase_if(_rebuild, [id](const Callback& c) { return c.id == id; });
}

void CanvasControl::Awake() {
    CanvasControlManager::Instance().Register(this);
    _cSComp = sceneObject()->GetComponent<eng::Canvas>();
    eng::Transform* t = transform();
    _rtComp = t && t->isRectTransform() ? static_cast<eng::RectTransform*>(t) : nullptr;
    if (!_cSComp || !_rtComp)
        eng::Log::Error("CanvasControl '" + _name + "' on '" + sceneObject()->Path() +
                        "' needs a Canvas and a RectTransform on its object; it reports the ratio (1, 1)");
    // The engine's canvas scales from one fixed reference resolution.
    _refrenceResolution = {eng::kReferenceWidth, eng::kReferenceHeight};
    _curResolution = _refrenceResolution;
}

void CanvasControl::Start() {
    if (_cSComp && _rtComp) {
        // The canvas sizes its rect to the screen; make sure it has for the current one.
        _cSComp->Refresh();
        _curResolution = _rtComp->size();
    }
    Rebuild();
}

void CanvasControl::OnDestroy() { CanvasControlManager::Instance().UnRegister(this); }

ENG_COMPONENT(CanvasControl);
