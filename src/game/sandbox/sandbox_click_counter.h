#pragma once
// Sandbox scene: counts the clicks of its button into a label.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class SandboxClickCounter : public eng::Component {
public:
    void Count();
    int clicks() const { return clicks_; }

    template <class R> static void Reflect(R& r) {
        r.Field("label", &SandboxClickCounter::label_);
        r.Method("Count", &SandboxClickCounter::Count);
    }

private:
    eng::Handle<eng::Text> label_;
    int clicks_ = 0;
};
