#pragma once
// Pointer down, up and click handlers for an object: bound in data to methods by name, or
// added from code. Handlers run only while the component is enabled and the groups above
// it are interactable.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/method_binding.h"
#include "engine/ui/pointer_receiver.h"

namespace eng {

class PointerHooks : public Component, public PointerReceiver {
public:
    using Callback = std::function<void()>;

    std::vector<MethodBinding> onPointerDown, onPointerUp, onPointerClick;

    void AddDown(Callback f) { down_.push_back(std::move(f)); }
    void AddUp(Callback f) { up_.push_back(std::move(f)); }
    void AddClick(Callback f) { click_.push_back(std::move(f)); }
    void ClearCallbacks() { down_.clear(); up_.clear(); click_.clear(); }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

    template <class R> static void Reflect(R& r) {
        r.Field("onPointerDown", &PointerHooks::onPointerDown);
        r.Field("onPointerUp", &PointerHooks::onPointerUp);
        r.Field("onPointerClick", &PointerHooks::onPointerClick);
    }

private:
    void Run(const std::vector<MethodBinding>& bound, const std::vector<Callback>& code, const char* what);
    std::vector<Callback> down_, up_, click_;
};

} // namespace eng
