#pragma once
// Sandbox scene: one page at a time. Each page names the root objects that are active only
// while it shows, and the canvases that only draw while it shows (for managers whose timers
// must keep running when hidden). Its tab buttons call Show(index); the tab of the page on
// show takes the selected colour. The start page shows from the scene's first frame.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

struct SandboxPage {
    std::string name;
    std::vector<eng::Handle<eng::SceneObject>> objects;
    std::vector<eng::Handle<eng::Canvas>> canvases;
    eng::Handle<eng::Image> tab;

    template <class R> static void Reflect(R& r) {
        r.Field("name", &SandboxPage::name);
        r.Field("objects", &SandboxPage::objects);
        r.Field("canvases", &SandboxPage::canvases);
        r.Field("tab", &SandboxPage::tab);
    }
};

class SandboxPages : public eng::Component {
public:
    // Runs as the scene is placed; the pages' roots come before this one in the scene, so
    // hidden ones are switched off before their first frame.
    void Awake() override;
    void Show(int index);
    int current() const { return current_; }

    template <class R> static void Reflect(R& r) {
        r.Field("pages", &SandboxPages::pages_);
        r.Field("startPage", &SandboxPages::start_);
        r.Field("tabColor", &SandboxPages::tabColor_);
        r.Field("selectedTabColor", &SandboxPages::selectedColor_);
        r.Method("Show", &SandboxPages::Show);
    }

private:
    std::vector<SandboxPage> pages_;
    int start_ = 0;
    eng::Color tabColor_{0.2f, 0.22f, 0.28f, 1};
    eng::Color selectedColor_{0.3f, 0.55f, 0.95f, 1};
    int current_ = -1;
};
