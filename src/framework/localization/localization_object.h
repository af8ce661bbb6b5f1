#pragma once
// Shows or hides its own scene object by language.
#include <vector>

#include "framework/localization/localization_base.h"

namespace Zeph::Localization {

struct LocalizationObjectStatus {
    LanguageType _language = LanguageType::zh_tw;
    bool _active = false;

    LanguageType Language() const { return _language; }
    bool Active() const { return _active; }

    template <class R> static void Reflect(R& r) {
        r.Field("language", &LocalizationObjectStatus::_language);
        r.Field("active", &LocalizationObjectStatus::_active);
    }
};

class LocalizationObject : public LocalizationBase {
public:
    void OnLocalize() override { SetObject(); }
    void SetObject();
    // The first entry for the current language; else the last for the default language;
    // else hidden.
    LocalizationObjectStatus GetStatus() const;

    std::vector<LocalizationObjectStatus>& status() { return _status; }

    template <class R> static void Reflect(R& r) {
        LocalizationBase::Reflect(r);
        r.Field("status", &LocalizationObject::_status);
    }

private:
    std::vector<LocalizationObjectStatus> _status;
};

} // namespace Zeph::Localization
