#pragma once
// Base of the components that switch with the language. With `auto` set, the language is
// applied on the component's first frame.
#include "engine/core/component.h"
#include "framework/localization/language_type.h"

namespace Zeph::Localization {

class LocalizationBase : public eng::Component {
public:
    void Start() override;
    void Localize() { OnLocalize(); }

    virtual void OnStart() {}
    virtual void OnLocalize() {}

    bool Auto() const { return _auto; }
    void SetAuto(bool value) { _auto = value; }
    LanguageType DefaultLanguage() const { return _defaultLanguage; }
    void SetDefaultLanguage(LanguageType language) { _defaultLanguage = language; }

    template <class R> static void Reflect(R& r) {
        r.Field("auto", &LocalizationBase::_auto);
        r.Field("defaultLanguage", &LocalizationBase::_defaultLanguage);
        r.Method("Localize", &LocalizationBase::Localize);
    }

protected:
    bool _auto = false;
    LanguageType _defaultLanguage = LanguageType::en;
};

} // namespace Zeph::Localization
