/*
 * Gives a language its text name through the engine's enum reflection.
 */
#include "framework/localization/language_type.h"

namespace Zeph::Localization {

std::string LanguageName(LanguageType language) { return eng::EnumName(language); }

} // namespace Zeph::Localization
