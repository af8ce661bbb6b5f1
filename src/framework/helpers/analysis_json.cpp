/*
 * Holds the non-template file, parsing and logging steps behind the JSON record templates. Loading
 * goes through ReadFile, Parse and finally ReportErrors, which logs the mismatches gathered while
 * the fields were filled. Saving needs only WriteFile.
 */
#include "framework/helpers/analysis_json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/resources.h"

namespace Zeph::Common::JSON::detail {

void ReportErrors(const eng::LoadContext& ctx) {
    for (const std::string& e : ctx.errors()) eng::Log::Error(e);
}

bool ReadFile(const std::string& path, std::string& text, bool& exists) {
    std::error_code ec;
    exists = std::filesystem::is_regular_file(path, ec);
    // A missing file, or a path that is not a regular file, returns false without logging; only a
    // file that exists but will not open is an error.
    if (!exists) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::Log::Error("AnalysisJson: cannot read '" + path + "'");
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (!out) {
        eng::Log::Error("AnalysisJson: cannot write '" + path + "'");
        return false;
    }
    return true;
}

std::optional<Json> Parse(const std::string& text, const std::string& where) {
    Json j;
    std::string error;
    if (!eng::Resources::ParseJson(text, j, where, &error)) {
        eng::Log::Error(error);
        return std::nullopt;
    }
    return j;
}

} // namespace Zeph::Common::JSON::detail
