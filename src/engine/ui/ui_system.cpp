// The UI's engine system: fits canvases to the screen every frame and routes pointer events
// to the canvases (after the developer GUI and overlays had their turn).
#include "engine/frame/engine.h"
#include "engine/frame/pointer_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"

namespace eng {

namespace {

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {
        PointerScript::SetObjectLocator([this](const std::string& path, std::string& why) {
            return PointerRouter::Locate(engine_.world(), path, why);
        });
    }
    ~UiSystem() override { PointerScript::SetObjectLocator(nullptr); }
    void OnFrameStart() override { Canvas::RefreshAll(); }
    bool OnPointer(const PointerEvent& e) override { return routing_.Handle(engine_.world(), e); }
    void OnRender() override { Canvas::RefreshAll(); }

private:
    Engine& engine_;
    PointerRouting routing_;
};

} // namespace

ENG_ENGINE_MODULE("ui", 300, [](Engine& e) { return std::make_unique<UiSystem>(e); });

} // namespace eng
