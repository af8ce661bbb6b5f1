#pragma once
// Creates popup frames from a template, recycles them through the "PopupFramePool" on the
// manager's object and finds live ones by name.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_loader.h"
#include "framework/pool/base_pool.h"
#include "framework/singleton/persistent_singleton.h"
#include "framework/ui/popup_frame.h"

namespace Zeph::UI {

class PopupFrameManager : public PersistentSingleton<PopupFrameManager> {
public:
    static constexpr const char* PopupFramePoolName = "PopupFramePool";

    static PopupFrame* Create(const PopupFrameSetting& setting);
    // The name is accepted for callers' convenience; frames are named by their number.
    static PopupFrame* Create(const std::string& frameName, const PopupFrameSetting& setting);
    static PopupFrame* Get(const std::string& frameName);
    // Fades the named live frame out (useAnim is accepted; frames always fade).
    static void Destroy(const std::string& frameName);
    static void Destroy(const std::string& frameName, bool useAnim);

    PopupFrame* CreatePopupFrame(const std::string& frameName, const PopupFrameSetting& setting);
    void Register(PopupFrame* frame);
    void UnRegister(PopupFrame* frame);
    int Count() const;
    BasePool* Pool();

    eng::TemplateRef _frameTemplate;

    template <class R> static void Reflect(R& r) { r.Field("_frameTemplate", &PopupFrameManager::_frameTemplate); }

private:
    PopupFrame* Find(const std::string& frameName) const;

    std::vector<eng::Handle<PopupFrame>> _popupFrames;
    eng::Handle<BasePool> _pool;
    // Numbers only go up, so a frame created after another was released never takes the
    // name of one still open.
    int _framesCreated = 0;
};

} // namespace Zeph::UI

namespace Zeph {
using UI::PopupFrameManager;
} // namespace Zeph
