/*
 * Tracks whether a button is held and runs its click handlers, testing interactability at the
 * press and again at the click.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(sceneObject());
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Turns false if a listener destroys the button, which ends the loop below.
    Handle<Component> self(this);
    SceneObject* owner = sceneObject();
    std::string where = "Button '" + owner->Path() + "'";
    for (auto& b : std::vector<MethodBinding>(onClick)) b.Invoke(owner, where);
    // Looping over a copy lets a listener add or remove listeners.
    for (auto& f : std::vector<std::function<void()>>(listeners_)) {
        if (!self) return;
        if (f) f();
    }
}

ENG_COMPONENT(Button);

} // namespace eng
