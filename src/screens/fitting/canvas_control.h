#pragma once
// Measures its canvas against the reference resolution on the canvas's first frame and
// tells the registered objects the size ratio once. The engine's canvas matches the 1080
// reference width, so the width ratio is 1 and a taller screen gives a height ratio above 1
// (1080 x 2340: 1.21875). Objects must register before that first frame to be fitted; later
// ones read Ratio themselves.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "screens/fitting/icc_obj.h"

namespace eng {
class Canvas;
class RectTransform;
} // namespace eng

class CanvasControl : public eng::Component {
public:
    const std::string& CnavasName() const { return _name; }
    // Set before the object is created in code; scenes set "_name".
    void SetCanvasName(std::string name) { _name = std::move(name); }
    float WidthRatio() const;
    float HeightRatio() const;
    eng::Vec2 Ratio() const { return {WidthRatio(), HeightRatio()}; }
    eng::Vec2 ReferenceResolution() const { return _refrenceResolution; }
    eng::Vec2 CurrentResolution() const { return _curResolution; }

    // Adds the object unless listed / removes it if listed. A component that registers
    // unregisters itself when destroyed; one destroyed without doing so is skipped.
    void Register(ICCObj* obj);
    void UnRegister(ICCObj* obj);
    int Count() const { return int(_objs.size()); }

    // Calls Rebuild(Ratio) on every registered object, then the rebuild callbacks.
    void Rebuild();

    // Called after every rebuild; never emptied by the control. A handler that should run
    // once removes itself (RemoveRebuild) from inside the call.
    int AddRebuild(std::function<void()> handler);
    void RemoveRebuild(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class R> static void Reflect(R& r) { r.Field("_name", &CanvasControl::_name); }

private:
    struct Entry {
        ICCObj* obj;
        eng::ObjectId id; // null when the object is not an engine object
    };
    struct Callback {
        int id;
        std::function<void()> fn;
    };

    std::string _name;
    eng::Handle<eng::Canvas> _cSComp;
    eng::Handle<eng::RectTransform> _rtComp;
    eng::Vec2 _refrenceResolution;
    eng::Vec2 _curResolution;
    std::vector<Entry> _objs;
    std::vector<Callback> _rebuild;
    int _nextCallbackId = 1;
};
