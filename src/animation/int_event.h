#pragma once
// An event that passes one integer: listeners added from code, and calls bound in data to a
// method by name (on the bound object, or the event owner's when none is given) that take
// the integer as their argument.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/method_binding.h"

class IntEvent {
public:
    void AddListener(std::function<void(int)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() {
        listeners_.clear();
        calls.clear();
    }
    bool empty() const { return listeners_.empty() && calls.empty(); }

    void Invoke(int value, eng::SceneObject* self) const {
        // Copies: a listener may change the event it is called from.
        auto listeners = listeners_;
        for (auto& f : listeners) f(value);
        for (const eng::MethodBinding& b : std::vector<eng::MethodBinding>(calls)) {
            eng::MethodBinding withValue = b;
            withValue.arg = eng::MethodArg::Int(value);
            withValue.Invoke(self, "frame animation event");
        }
    }

    std::vector<eng::MethodBinding> calls;

    template <class R> static void Reflect(R& r) { r.Field("calls", &IntEvent::calls); }

private:
    std::vector<std::function<void(int)>> listeners_;
};
