/*
 * Picks the sprite that matches the manager's current language and puts it on the Image of the
 * same object. A refresh enters through OnLocalize, which runs SetImg, and that asks GetTexture
 * for the choice.
 */
#include "framework/localization/localization_image.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "framework/localization/localization_manager.h"

namespace Zeph::Localization {

void LocalizationImage::SetImg() {
    eng::Image* image = GetComponent<eng::Image>();
    if (!image) {
        eng::Log::Warning("LocalizationImage on '" + sceneObject()->Path() + "' has no Image");
        return;
    }
    eng::Asset<eng::Sprite> texture = GetTexture();
    if (!texture.empty()) {
        image->SetSprite(texture.path());
    } else {
        // Clears the sprite, so the one from the previous language does not stay visible.
        image->SetSprite(std::shared_ptr<eng::Sprite>());
    }
    image->SetNativeSize();
}

eng::Asset<eng::Sprite> LocalizationImage::GetTexture() const {
    LanguageType current = LocalizationManager::Language();
    for (const auto& s : _status)
        if (s._language == current) return s._texture;
    // Walking backwards makes the last default-language entry win: with two "en" entries, the
    // second is used.
    for (auto it = _status.rbegin(); it != _status.rend(); ++it)
        if (it->_language == _defaultLanguage) return it->_texture;
    return {};
}

} // namespace Zeph::Localization

using Zeph::Localization::LocalizationImage;
ENG_COMPONENT(LocalizationImage);
