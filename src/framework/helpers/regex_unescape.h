#pragma once
#include <string>
#include <string_view>

namespace Zeph::Helpers {

// Decodes backslash escapes the way regular-expression unescaping does: \n, \t, \r, \f, \v,
// \a, \e, \xHH, \uHHHH (written as UTF-8), and a backslash before any other character gives
// that character. A lone trailing backslash or a short hex escape is kept as written.
std::string RegexUnescape(std::string_view text);

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::RegexUnescape;
} // namespace Zeph
