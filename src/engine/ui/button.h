#pragma once
// A button: on a click it calls its onClick bindings and listeners, when it is interactable
// and the groups above it are. While held it darkens the image on its object.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/method_binding.h"
#include "engine/ui/pointer_receiver.h"

namespace eng {

class Button : public Component, public PointerReceiver {
public:
    bool interactable = true;
    std::vector<MethodBinding> onClick;

    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Interactable itself and under interactable groups.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override { pressed_ = false; }
    bool AcceptsPress() const override { return interactable; }

    template <class R> static void Reflect(R& r) {
        r.Field("interactable", &Button::interactable);
        r.Field("onClick", &Button::onClick);
    }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace eng
