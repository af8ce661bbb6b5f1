/*
 * Sets the font and, if wanted, the text of the Text component on the same object from the
 * manager's current language. Its own default language serves as the fallback for both lookups.
 */
#include "framework/localization/localization_text.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "framework/helpers/regex_unescape.h"
#include "framework/localization/localization_manager.h"

namespace Zeph::Localization {

void LocalizationText::SetText() {
    eng::Text* text = GetComponent<eng::Text>();
    if (!text) {
        eng::Log::Warning("LocalizationText on '" + sceneObject()->Path() + "' has no Text");
        return;
    }
    text->SetFont(LocalizationManager::GetFont(_defaultLanguage));
    // With only the font wanted, the key is never looked up, so an unset key causes no warning.
    if (!_onlyChangeFont) text->SetText(RegexUnescape(LocalizationManager::GetLocalizationText(_key, _defaultLanguage)));
}

} // namespace Zeph::Localization

using Zeph::Localization::LocalizationText;
ENG_COMPONENT(LocalizationText);
