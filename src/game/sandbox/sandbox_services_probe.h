#pragma once
// Sandbox only: shows three alert dialogs, a popup frame and one localized line per language.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class SandboxServicesProbe : public eng::Component {
public:
    void Start() override;

    template <class R> static void Reflect(R& r) { r.Field("languageTexts", &SandboxServicesProbe::languageTexts_); }

private:
    // One text per language, in LanguageType order.
    std::vector<eng::Handle<eng::Text>> languageTexts_;
};
