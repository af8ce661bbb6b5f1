/*
 * Lists the regular files directly inside the localization folder on disk, parses the first one by
 * path and returns its keys, logging malformed lines.
 */
#include "framework/localization/localization_tool.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "framework/localization/locailzation_path.h"
#include "framework/localization/localization_table.h"

namespace Zeph::Localization {

std::vector<std::string> LocalizationTool::GetKeys() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(eng::Resources::ContentRoot()) / LocailzationPath::DirPath;
    std::vector<fs::path> tables;
    // With the error code a missing folder does not throw: the loop is never entered and the
    // result is {"None"}.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) tables.push_back(it->path());
    if (tables.empty()) return {"None"};
    // Directory iteration has no specified order, so sorting keeps the chosen table the same
    // between runs.
    std::sort(tables.begin(), tables.end());

    std::string text, error;
    if (eng::RegularFile::Read(tables.front().string(), text, error) != eng::RegularFile::Status::Ok) {
        eng::Log::Error("LocalizationTool: " + error);
        return {"None"};
    }
    LocalizationTable table = ParseLocalizationTable(text, [](int line) {
        eng::Log::Error("Error: LocalizationManager GetKeys - line " + std::to_string(line));
    });
    // A table that was read but holds no valid line gives an empty list, not {"None"}.
    return table.keys;
}

} // namespace Zeph::Localization
