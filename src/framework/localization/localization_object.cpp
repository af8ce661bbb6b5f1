/*
 * Switches its own scene object on or off by the status entry chosen for the current language. The
 * manager's search also covers inactive components, so an object hidden for one language can be
 * shown again by a later change.
 */
#include "framework/localization/localization_object.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "framework/localization/localization_manager.h"

namespace Zeph::Localization {

void LocalizationObject::SetObject() { sceneObject()->SetActive(GetStatus().Active()); }

LocalizationObjectStatus LocalizationObject::GetStatus() const {
    LanguageType current = LocalizationManager::Language();
    // The entry is returned by copy, so changing the result does not alter the list.
    for (const auto& s : _status)
        if (s._language == current) return s;
    for (auto it = _status.rbegin(); it != _status.rend(); ++it)
        if (it->_language == _defaultLanguage) return *it;
    return LocalizationObjectStatus{LanguageType::zh_tw, false};
}

} // namespace Zeph::Localization

using Zeph::Localization::LocalizationObject;
ENG_COMPONENT(LocalizationObject);
