/*
 * Handles the type-independent work of the JSON helpers: whole-file text in and out, parsing, and
 * logging of collected errors. Failures come back as false or nothing.
 */
#include "framework/helpers/analysis_json.h"

#include <cstdio>

#include "engine/core/regular_file.h"
#include "engine/core/resources.h"

namespace Zeph::Common::JSON::detail {

void ReportErrors(const eng::LoadContext& ctx) {
    for (const std::string& e : ctx.errors()) eng::Log::Error(e);
}

bool ReadFile(const std::string& path, std::string& text, bool& exists) {
    std::string error;
    eng::RegularFile::Status status = eng::RegularFile::Read(path, text, error);
    // A missing file is signalled through exists alone and not logged, so a caller can treat it as
    // an ordinary case.
    exists = status != eng::RegularFile::Status::Missing;
    if (status != eng::RegularFile::Status::Ok && exists) eng::Log::Error("AnalysisJson: " + error);
    return status == eng::RegularFile::Status::Ok;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string error;
    std::FILE* out = eng::RegularFile::OpenForWriting(path, false, error);
    if (out) {
        bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // fclose stands first so the file is closed even after a short write; buffered bytes may
        // also fail only at that point.
        if (std::fclose(out) != 0 || !written) error = "cannot write '" + path + "'";
    }
    if (!error.empty()) {
        eng::Log::Error("AnalysisJson: " + error);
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
