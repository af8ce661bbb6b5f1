#pragma once
// Which font file a text uses. Texts name "latin", "cjk" or a file path; an empty name
// means the current language's font: DejaVu Sans for Latin scripts, WenQuanYi Micro Hei for
// Chinese (both scripts) and Japanese.
#include <string>

namespace eng::Fonts {

// "en", "zh-Hans", "zh-Hant", "ja" ... (also "zh", "zh-CN", "zh-TW", "jp", "cn").
void SetLanguage(const std::string& language);
const std::string& language();
bool IsCjkLanguage(const std::string& language);
// The file for a text's font name under the current language. A file path is a path under
// the content folder, or a file in the folders of the two system fonts above; it must be a
// regular file there (links followed). Anything else (climbing out with "..", /proc, a FIFO)
// is refused with one error line and the language's font is used.
std::string FileFor(const std::string& font);

} // namespace eng::Fonts
