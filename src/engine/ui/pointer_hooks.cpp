/*
 * Runs an event's handlers, first the methods bound in data and then the callbacks added from
 * code. The three overrides differ only in the lists and label they hand to Run.
 */
#include "engine/ui/pointer_hooks.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

void PointerHooks::Run(const std::vector<MethodBinding>& bound, const std::vector<Callback>& code, const char* what) {
    if (!isActiveAndEnabled() || !CanvasGroup::IsInteractable(sceneObject())) return;
    Handle<Component> self(this);
    std::string where = "PointerHooks on '" + sceneObject()->Path() + "' (" + what + ")";
    // Copies: a handler may add handlers or destroy this object.
    auto codeCopy = code;
    SceneObject* owner = sceneObject();
    for (auto& b : std::vector<MethodBinding>(bound)) b.Invoke(owner, where);
    for (auto& f : codeCopy) {
        // Checked before each callback because an earlier handler may have destroyed this
        // component; the rest are then dropped.
        if (!self) return;
        if (f) f();
    }
}

void PointerHooks::OnPointerDown(const PointerEventData&) { Run(onPointerDown, down_, "down"); }
void PointerHooks::OnPointerUp(const PointerEventData&) { Run(onPointerUp, up_, "up"); }
void PointerHooks::OnPointerClick(const PointerEventData&) { Run(onPointerClick, click_, "click"); }

ENG_COMPONENT(PointerHooks);

} // namespace eng
