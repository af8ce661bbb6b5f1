// The CSV and JSON record helpers: a record of every field kind read from CSV text, written
// back as JSON and read again.
#include <fstream>
#include <map>
#include <vector>

#include "framework/helpers/analysis_csv.h"
#include "framework/helpers/analysis_json.h"
#include "fuzz_target.h"

namespace {
enum class Kind { Small = 0, Big = 1 };

struct Inner {
    eng::Vec2 at;
    template <class R> static void Reflect(R& r) { r.Field("at", &Inner::at); }
};

// Reflect supplies the names that tie file fields to members. They can differ from the member's
// own name: "Kind" fills kind. A new member is exercised only once it is added there too.
struct Record {
    std::string Name;
    int Count = 0;
    float Rate = 0;
    bool On = false;
    Kind kind = Kind::Small;
    eng::Color tint;
    std::vector<int> marks;
    std::map<std::string, int> counts;
    Inner inner;
    template <class R> static void Reflect(R& r) {
        r.Field("Name", &Record::Name).Field("Count", &Record::Count).Field("Rate", &Record::Rate);
        r.Field("On", &Record::On).Field("Kind", &Record::kind).Field("tint", &Record::tint);
        r.Field("marks", &Record::marks).Field("counts", &Record::counts).Field("inner", &Record::inner);
    }
};
} // namespace

// The numbers repeat the enumerators' values, so change both together.
ENG_REFLECT_ENUM(Kind, {"Small", 0}, {"Big", 1});

// Results are not compared; the target only drives the readers and writers through their paths.
RICOCHET_FUZZ_TARGET(csv) {
    fuzz::Quiet();
    using Zeph::AnalysisCSV;
    using Zeph::AnalysisJson;
    std::string text = fuzz::Text(data, size);
    const std::string file = fuzz::Scratch() + "/record.csv";
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before LoadCSV opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    Record one = AnalysisCSV::LoadCSV<Record>(file);
    std::vector<Record> rows = AnalysisCSV::LoadCSVToArray<Record>(file);
    std::string json = AnalysisJson::JSONConvertToString(one);
    AnalysisJson::LoadJsonFromString<Record>(json);
    for (auto& r : rows) AnalysisJson::JSONConvertToString(r);
    // The same raw input also goes straight to the JSON reader, which otherwise sees only JSON
    // written by the helper itself.
    AnalysisJson::LoadJsonFromString<Record>(text);
    return 0;
}
