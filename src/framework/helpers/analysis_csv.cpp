/*
 * Breaks a text file into lines, a line into pieces, and pairs two piece lists into a table from
 * name to text. The header's templates chain these steps, and no state is kept between calls.
 * Quotes have no special meaning, so a separator inside them still splits.
 */
#include "framework/helpers/analysis_csv.h"

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace Zeph::Common::CSV {

AnalysisCSV::Table AnalysisCSV::GetData(const std::vector<std::string>& keys, const std::vector<std::string>& elements) {
    Table table;
    for (size_t i = 0; i < elements.size() && i < keys.size(); ++i) table[keys[i]] = elements[i];
    return table;
}

std::vector<std::string> AnalysisCSV::Split(std::string_view line, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The piece after the last separator is also added, so "a,,b" gives "a", "", "b" and an empty
    // line gives one empty piece.
    for (;;) {
        size_t at = line.find(separator, start);
        pieces.emplace_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

bool AnalysisCSV::ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string local = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
    std::string all, error;
    if (eng::RegularFile::Read(local, all, error) != eng::RegularFile::Status::Ok) {
        eng::Log::Error("AnalysisCSV: " + error);
        return false;
    }
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3); // a byte-order mark is not a key
    // Cleared only after a successful read, so a failure leaves the caller's lines untouched.
    lines.clear();
    std::string_view rest(all);
    // A final line end adds no extra empty line.
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return true;
}

} // namespace Zeph::Common::CSV
