#pragma once
// A UI text that takes its font, and unless only the font is wanted its text, from the
// current language. Table texts are escape-decoded here, so "\n" in a table breaks the line.
#include <string>

#include "framework/localization/localization_base.h"

namespace Zeph::Localization {

class LocalizationText : public LocalizationBase {
public:
    void OnLocalize() override { SetText(); }
    void SetText();

    const std::string& Key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    bool OnlyChangeFont() const { return _onlyChangeFont; }
    void SetOnlyChangeFont(bool only) { _onlyChangeFont = only; }

    template <class R> static void Reflect(R& r) {
        LocalizationBase::Reflect(r);
        r.Field("key", &LocalizationText::_key);
        r.Field("onlyChangeFont", &LocalizationText::_onlyChangeFont);
    }

private:
    std::string _key;
    bool _onlyChangeFont = false;
};

} // namespace Zeph::Localization
