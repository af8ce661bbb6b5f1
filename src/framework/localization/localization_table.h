#pragma once
// The key=value text table format shared by the manager and the key tool.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zeph::Localization {

struct LocalizationTable {
    std::unordered_map<std::string, std::string> texts;
    std::vector<std::string> keys; // in file order, each once
};

// Parses a whole table. Lines split at line feeds only, so a carriage-return-plus-line-feed
// file keeps the carriage return at the end of every text. Skipped: empty lines, a lone
// carriage return, and any line holding "//" (comments). A line that does not split into
// exactly two pieces at "=" is passed to onBadLine with its 1-based number and not used.
// A repeated key keeps its first text.
LocalizationTable ParseLocalizationTable(std::string_view text, const std::function<void(int line)>& onBadLine);

} // namespace Zeph::Localization
