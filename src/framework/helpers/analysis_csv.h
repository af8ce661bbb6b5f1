#pragma once
// Records from comma-separated text: the first line names the fields, each following line
// holds one record's values in the same order. Fields are found through the record's
// Reflect listing; enumerations convert by member name, everything else from the invariant
// text form. Bad input is logged (file, field, value) and the field keeps its default.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "framework/helpers/field_text.h"
#include "framework/helpers/record_fields.h"

namespace Zeph::Common::CSV {

class AnalysisCSV {
public:
    static constexpr char Separator = ',';
    using Table = std::map<std::string, std::string>;

    // keys[i] -> elements[i]; a repeated key keeps the later value, elements past the last
    // key are ignored.
    static Table GetData(const std::vector<std::string>& keys, const std::vector<std::string>& elements);

    // A new T with every listed field set from the entry of its name.
    template <class T>
    static T GetCSVObject(const Table& dicData) {
        return Fill<T>(dicData, "AnalysisCSV");
    }

    // The first line gives the keys, the second the values. A file that cannot be read or
    // has no value line gives a default T (logged).
    template <class T>
    static T LoadCSV(const std::string& path) {
        std::vector<std::string> lines;
        if (!ReadLines(path, lines)) return T{};
        if (lines.size() < 2) {
            eng::Log::Error("AnalysisCSV: " + path + ": no value line under the header");
            return T{};
        }
        return Fill<T>(GetData(Split(lines[0]), Split(lines[1])), "AnalysisCSV: " + path + ": line 2");
    }

    // One record per line after the header, in file order, up to the first empty line.
    template <class T>
    static std::vector<T> LoadCSVToArray(const std::string& path) {
        std::vector<T> out;
        std::vector<std::string> lines;
        if (!ReadLines(path, lines) || lines.empty()) return out;
        std::vector<std::string> keys = Split(lines[0]);
        for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
            out.push_back(Fill<T>(GetData(keys, Split(lines[i])), "AnalysisCSV: " + path + ": line " + std::to_string(i + 1)));
        return out;
    }

    // The text split at every separator (empty pieces kept).
    static std::vector<std::string> Split(std::string_view line, char separator = Separator);
    // The file's lines without their line ends; false (logged) when it cannot be read. A
    // "file://" prefix is accepted.
    static bool ReadLines(const std::string& path, std::vector<std::string>& lines);

private:
    template <class T>
    static T Fill(const Table& data, const std::string& where) {
        T record{};
        Helpers::ForEachField(record, [&](const char* name, auto& field) {
            using M = std::remove_reference_t<decltype(field)>;
            auto it = data.find(name);
            if (it == data.end()) {
                eng::Log::Error(where + ": no column for field '" + name + "'");
                return;
            }
            if constexpr (!Helpers::kTextConvertible<M>) {
                eng::Log::Error(where + ": field '" + name + "' cannot be read from text");
            } else if (!Helpers::FromText(it->second, field)) {
                eng::Log::Error(where + ": field '" + name + "': cannot convert '" + it->second + "'");
            }
        });
        return record;
    }
};

} // namespace Zeph::Common::CSV

namespace Zeph {
using Common::CSV::AnalysisCSV;
} // namespace Zeph
