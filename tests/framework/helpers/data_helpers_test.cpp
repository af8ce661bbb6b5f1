/*
 * Checks the helpers that turn CSV, JSON and plain text into typed values and back. The sample
 * types list their fields in a static Reflect function, and the CSV and JSON code walks that list
 * to match names with members, so one listing serves both formats. Enum names come from a separate
 * registered table. Bad input is reported through the log and not by exceptions, so the tests look
 * at both the returned value and the captured lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/helpers/analysis_csv.h"
#include "framework/helpers/analysis_json.h"
#include "framework/helpers/enum_helper.h"
#include "framework/helpers/string_helper.h"

namespace data_test {

// The mixed order lets the enum tests tell listing order from numeric order.
enum class Kind { Small = 0, Huge = 5, Big = 1 }; // declared out of numeric order

struct Row {
    std::string Name;
    int Count = 0;
    float Rate = 0;
    bool On = false;
    Kind kind = Kind::Small;
    // The visitor `r` decides what happens with a field; this function only supplies names and
    // member pointers. The name given here is the one looked up in files, so the column is "Kind"
    // although the member is `kind`.
    template <class R> static void Reflect(R& r) {
        r.Field("Name", &Row::Name).Field("Count", &Row::Count).Field("Rate", &Row::Rate);
        r.Field("On", &Row::On).Field("Kind", &Row::kind);
    }
};

struct NameCount {
    std::string Name;
    int Count = 0;
    template <class R> static void Reflect(R& r) { r.Field("Name", &NameCount::Name).Field("Count", &NameCount::Count); }
};

struct Inner {
    eng::Vec2 at;
    template <class R> static void Reflect(R& r) { r.Field("at", &Inner::at); }
};

// Covers the nested cases: a list, a map and a reflected struct inside another. The order of the
// Field calls is the order in which JSON is written, and the initial values are what remains when
// a key is absent or unusable.
struct Save {
    int level = 1;
    // 0.1 has no exact float form, which makes it a good probe for how floats are printed.
    float volume = 0.1f;
    Kind kind = Kind::Small;
    std::vector<int> marks;
    std::map<std::string, int> counts;
    Inner inner;
    template <class R> static void Reflect(R& r) {
        r.Field("level", &Save::level).Field("volume", &Save::volume).Field("kind", &Save::kind);
        r.Field("marks", &Save::marks).Field("counts", &Save::counts).Field("inner", &Save::inner);
    }
};

} // namespace data_test

// Stands outside the namespaces and names the enum in full. The order of the entries is the order
// that GetEnumValues returns.
ENG_REFLECT_ENUM(data_test::Kind, {"Small", 0}, {"Huge", 5}, {"Big", 1});

using data_test::Kind;
using data_test::Row;
using data_test::Save;
using Zeph::AnalysisCSV;
using Zeph::AnalysisJson;
using Zeph::EnumHelper;
using Zeph::StringHelper;

namespace {

// Gives a test its own empty directory and a log capture that runs for the fixture's whole life,
// so errors from any step of the test are counted.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path, so tests with different names do not share files.
        dir = std::filesystem::temp_directory_path() /
              ("ricochet_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // Binary mode keeps line ends and odd bytes exactly as given. The temporary stream is
        // closed at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
    eng::LogCapture log;
};

} // namespace

TEST(AnalysisCSVTest, GetDataPairsKeysWithElements) {
    auto t = AnalysisCSV::GetData({"a", "b", "a"}, {"1", "2", "3", "4"});
    EXPECT_EQ(t, (AnalysisCSV::Table{{"a", "3"}, {"b", "2"}})); // later value, extra element ignored
    // A key with no matching element is left out of the table and not stored as empty text.
    EXPECT_EQ(AnalysisCSV::GetData({"a", "b"}, {"1"}), (AnalysisCSV::Table{{"a", "1"}}));
}

TEST_F(DataFileTest, LoadCSVFillsEveryFieldTypeFromTheHeaderAndValueLines) {
    auto simple = AnalysisCSV::LoadCSV<data_test::NameCount>(Write("simple.csv", "Name,Count\na,3"));
    EXPECT_EQ(simple.Name, "a");
    EXPECT_EQ(simple.Count, 3);

    Row all = AnalysisCSV::LoadCSV<Row>("file://" + Write("all.csv", "\xEF\xBB\xBFKind,On,Rate,Count,Name\r\nHuge,True,2.5,-4,b c\r\n"));
    EXPECT_EQ(all.kind, Kind::Huge);
    EXPECT_TRUE(all.On);
    EXPECT_FLOAT_EQ(all.Rate, 2.5f);
    EXPECT_EQ(all.Count, -4);
    EXPECT_EQ(all.Name, "b c");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFileTest, BadCSVValuesAreLoggedAndKeepTheirDefaults) {
    // Of the five values only x and 1e2 convert. 3.5 is not an integer, yes is not a truth value
    // and big differs in case from Big, which makes the three errors.
    Row r = AnalysisCSV::LoadCSV<Row>(Write("bad.csv", "Name,Count,Rate,On,Kind\nx,3.5,1e2,yes,big"));
    EXPECT_EQ(r.Name, "x");
    EXPECT_FLOAT_EQ(r.Rate, 100);
    EXPECT_EQ(r.Count, 0);
    EXPECT_FALSE(r.On);
    EXPECT_EQ(r.kind, Kind::Small); // member names are exact
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot convert"), 3);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "field 'Count': cannot convert '3.5'"), 1);

    // Cleared between the parts, so that each count covers one load.
    log.Clear();
    // 1e300 is a valid double but far above the largest float, about 3.4e38.
    Row huge = AnalysisCSV::LoadCSV<Row>(Write("huge.csv", "Name,Rate\nh,1e300"));
    EXPECT_FLOAT_EQ(huge.Rate, Row{}.Rate) << "too large for a float: reported, default kept";
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "field 'Rate': cannot convert '1e300'"), 1);

    log.Clear();
    // The header names Count but the value line stops before it, which is reported like a column
    // that is not there. The check names the field because this header lacks other fields of Row
    // as well.
    Row missing = AnalysisCSV::LoadCSV<Row>(Write("short.csv", "Name,Count\nonly"));
    EXPECT_EQ(missing.Name, "only");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no column for field 'Count'"), 1);

    log.Clear();
    AnalysisCSV::LoadCSV<Row>((dir / "absent.csv").string());
    EXPECT_TRUE(AnalysisCSV::LoadCSVToArray<Row>((dir / "absent.csv").string()).empty());
    // The single and the array loader report the absent file once each.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot read"), 2);
}

TEST_F(DataFileTest, LoadCSVToArrayReadsRowsInOrderUpToTheFirstEmptyLine) {
    auto rows = AnalysisCSV::LoadCSVToArray<Row>(Write("rows.csv", "Name,Count\r\na,1\r\nb,2\r\n\r\nc,3\r\n"));
    // The empty line ends the data, so the row c,3 after it is not read.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "a");
    EXPECT_EQ(rows[1].Count, 2);
    EXPECT_EQ(AnalysisCSV::LoadCSVToArray<Row>(Write("header.csv", "Name,Count\n")).size(), 0u);
}

TEST_F(DataFileTest, JsonWritesFieldsInListingOrderAndReadsThemBack) {
    Save s;
    s.level = 7;
    s.kind = Kind::Big;
    s.marks = {3, 1};
    s.counts = {{"a", 2}};
    s.inner.at = {1.5f, -2};
    // The float prints in its shortest form, 0.1, a whole float keeps a decimal part as -2.0, and
    // the enum is written by name.
    EXPECT_EQ(AnalysisJson::JSONConvertToString(s),
              R"({"level":7,"volume":0.1,"kind":"Big","marks":[3,1],"counts":{"a":2},"inner":{"at":[1.5,-2.0]}})");

    std::string path = (dir / "save.json").string();
    ASSERT_TRUE(AnalysisJson::SaveJSON(Save{}, path + "x")); // created when absent
    // 502 bytes of old content. If saving only overwrote the start, the leftover tail would follow
    // the new text.
    Write("save.json", std::string(500, ' ') + "{}");
    ASSERT_TRUE(AnalysisJson::SaveJSON(s, path)); // replaces longer content entirely
    auto back = AnalysisJson::LoadJSONFromFile<Save>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 7);
    EXPECT_FLOAT_EQ(back->volume, 0.1f);
    EXPECT_EQ(back->kind, Kind::Big);
    EXPECT_EQ(back->marks, (std::vector<int>{3, 1}));
    EXPECT_EQ(back->counts, (std::map<std::string, int>{{"a", 2}}));
    EXPECT_EQ(back->inner.at, (eng::Vec2{1.5f, -2}));
    // The log must still be empty: a complete round trip reports nothing.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataFileTest, JsonLoadsGiveNothingForAbsentEmptyOrMalformedText) {
    std::string absent = (dir / "absent.json").string();
    EXPECT_FALSE(AnalysisJson::LoadJSONFromFile<Save>(absent));
    // A failed load must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_FALSE(AnalysisJson::LoadJSONFromFile<Save>(Write("empty.json", "")));
    EXPECT_FALSE(AnalysisJson::LoadJsonFromString<Save>(""));
    // Absent and empty sources are ordinary cases and are not logged, unlike the broken text that
    // follows.
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(AnalysisJson::LoadJsonFromString<Save>("{\"level\":"));
    // Valid JSON, but an array where an object is needed, so it counts as an error too.
    EXPECT_FALSE(AnalysisJson::LoadJsonFromString<Save>("[1]"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

// A CSV is read as bytes; saving what it held as JSON must not fail on bytes that are not
// UTF-8, and JSON text too deep or with a number beyond double is one error, not an abort.
TEST_F(DataFileTest, HostileTextNeverStopsTheJsonHelpers) {
    auto row = AnalysisCSV::LoadCSV<data_test::NameCount>(Write("latin1.csv", "Name,Count\nCaf\xe9 \xff\xfe,3"));
    std::string json = AnalysisJson::JSONConvertToString(row);
    // Each of the three bytes that are not UTF-8 becomes the three-byte replacement character,
    // while the space between them survives.
    EXPECT_EQ(json, "{\"Name\":\"Caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd\",\"Count\":3}");
    ASSERT_TRUE(AnalysisJson::SaveJSON(row, (dir / "row.json").string()));
    EXPECT_TRUE(AnalysisJson::LoadJSONFromFile<data_test::NameCount>((dir / "row.json").string()));

    // 1e400 is beyond the double range of about 1.8e308, and 100000 open brackets would need as
    // many levels of nesting.
    for (const std::string& text : {std::string("{\"level\": 1e400}"), std::string(100000, '[')}) {
        log.Clear();
        EXPECT_FALSE(AnalysisJson::LoadJsonFromString<Save>(text));
        ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
        // The message stays short even for the 100000-character text, so the input is not copied
        // whole into the log.
        EXPECT_LT(log.lines()[0].text.size(), 400u);
    }
}

TEST_F(DataFileTest, JsonReadingIsLenientAboutKeysButLogsWrongTypes) {
    // The unknown key `extra` and the keys left out, such as `marks`, are passed over in silence;
    // only `level` is reported.
    auto s = AnalysisJson::LoadJsonFromString<Save>(R"({"level":"high","volume":0.5,"extra":1,"kind":7})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->level, 1); // wrong type: logged, default kept
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_EQ(static_cast<int>(s->kind), 7); // by number as scene data allows
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "field 'level'"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(EnumHelperTest, ReadsTheSharedMemberTable) {
    EXPECT_EQ(EnumHelper::GetEnumLength<Kind>(), 3);
    EXPECT_EQ(EnumHelper::GetEnumValues<Kind>(), (std::vector<std::string>{"Small", "Huge", "Big"}));
    EXPECT_EQ(EnumHelper::ConvertToEnumByString<Kind>("Huge"), Kind::Huge);

    eng::LogCapture log;
    // Names are case-sensitive. A failed lookup gives Small, which is both the first entry and the
    // one with value 0.
    EXPECT_EQ(EnumHelper::ConvertToEnumByString<Kind>("huge"), Kind::Small);
    EXPECT_EQ(EnumHelper::ConvertToEnumByString<Kind>("Giant"), Kind::Small);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "is not a member"), 2);
}

TEST(StringHelperTest, ConvertToVector2ByPieceCount) {
    struct Case {
        const char* text;
        const char* separator;
        eng::Vec2 expected;
        bool logged;
    };
    // A single piece fills both components, so 7 gives (7, 7), and spaces around a number are
    // ignored. Three pieces, a piece that is not a number or an empty piece give (0, 0) with an
    // error: "5|" has an empty second piece and does not become (5, 5).
    const Case cases[] = {
        {"50|100", "|", {50, 100}, false}, {"7", "|", {7, 7}, false},      {"1|2|3", "|", {0, 0}, true},
        {" 1.5 | -2 ", "|", {1.5f, -2}, false}, {"3~4", "~", {3, 4}, false}, {"a|2", "|", {0, 0}, true},
        {"", "|", {0, 0}, true},          {"5|", "|", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created inside the loop, so the count below belongs to one case.
        eng::LogCapture log;
        EXPECT_EQ(StringHelper::ConvertToVector2(c.text, c.separator), c.expected);
        EXPECT_EQ(log.Count(eng::LogLevel::Error) == 1, c.logged);
    }
}
