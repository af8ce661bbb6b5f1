#pragma once
// The game's languages. Member names double as the resource names of each language's text
// table and font, so they are spelled as the files are.
#include <cstdint>
#include <string>

#include "engine/core/enum_traits.h"

namespace Zeph::Localization {

enum class LanguageType : int32_t { zh_tw = 0, zh_cn = 1, en = 2, jp = 3 };

// "zh_tw", "zh_cn", "en", "jp" (the number as text for a value with no member).
std::string LanguageName(LanguageType language);

} // namespace Zeph::Localization

ENG_REFLECT_ENUM(Zeph::Localization::LanguageType, {"zh_tw", 0}, {"zh_cn", 1}, {"en", 2}, {"jp", 3});
