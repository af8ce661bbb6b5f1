#pragma once
// A UI image whose sprite depends on the language.
#include <vector>

#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "framework/localization/localization_base.h"

namespace Zeph::Localization {

struct LocalizationImageStatus {
    LanguageType _language = LanguageType::zh_tw;
    eng::Asset<eng::Sprite> _texture;

    LanguageType Language() const { return _language; }
    const eng::Asset<eng::Sprite>& Texture() const { return _texture; }

    template <class R> static void Reflect(R& r) {
        r.Field("language", &LocalizationImageStatus::_language);
        r.Field("texture", &LocalizationImageStatus::_texture);
    }
};

class LocalizationImage : public LocalizationBase {
public:
    void OnLocalize() override { SetImg(); }
    void SetImg();
    // The first entry's sprite for the current language; else the last for the default
    // language; else none.
    eng::Asset<eng::Sprite> GetTexture() const;

    std::vector<LocalizationImageStatus>& status() { return _status; }

    template <class R> static void Reflect(R& r) {
        LocalizationBase::Reflect(r);
        r.Field("status", &LocalizationImage::_status);
    }

private:
    std::vector<LocalizationImageStatus> _status;
};

} // namespace Zeph::Localization
