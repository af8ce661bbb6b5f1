/*
 * Runs the real localization loader over the content directory and compares the results across
 * languages. One test gathers a single set of keys from a fixed list, a scan of the source tree
 * and the JSON files, then adds the keys of each loaded table before it checks any table against
 * the set. The other switches through the languages and checks the font each one gets. Both use a
 * fixture that points the engine's content root at the shipped directory, which has to happen
 * before a table or font is loaded.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/localization/localization_manager.h"

// The tables shipped in content/: every language holds every key that another language, the
// game's code or a scene text uses, and parses without errors.

using namespace Zeph::Localization;
namespace fs = std::filesystem;

namespace {

// The source scan takes the parent of this path, so it must have no trailing slash: the parent of
// a/content is a, but that of a/content/ is a/content.
const fs::path kContent = RICOCHET_CONTENT_DIR;

// A file that cannot be opened gives an empty string, in which the key scan finds nothing and
// which the JSON parser discards.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keys named by the game's code, looked up through GetLocalizationText.
const char* const kCodeKeys[] = {
    "no_bullet", "item_effect_boom", "item_effect_getshell", "item_effect_getcoin", "ad_tip", "game_ui_level",
    "menu_ui_level", "menu_ui_best", "powerup_ui_lv", "settlement_ui_level", "settlement_ui_best",
    "gift_ui_tip_before", "gift_ui_tip_after", "gift_ui_take_tip", "teaching_step1_1", "teaching_step1_2",
    "teaching_step1_3", "teaching_step1_4", "teaching_step4_1", "teaching_step4_2", "teaching_step4_3",
    "teaching_step6_1", "teaching_step6_2_1", "iap_transaction",
};

// Literal keys passed to GetLocalizationText anywhere in the sources. A plain scan: GCC 12
// warns falsely inside <regex> at the sanitizer build's optimisation level.
void CollectSourceKeys(std::set<std::string>& keys) {
    const std::string call = "GetLocalizationText(";
    for (auto& e : fs::recursive_directory_iterator(kContent.parent_path() / "src")) {
        if (!e.is_regular_file()) continue;
        std::string text = ReadFile(e.path());
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            // A literal wrapped onto the next line is still found. The cast is needed because
            // isspace is undefined for negative values, which UTF-8 bytes give where char is
            // signed.
            size_t i = at + call.size();
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            // An argument that is not a literal cannot be resolved from the text. The loop's step
            // still runs after continue, so the scan goes on to the next call.
            if (i >= text.size() || text[i] != '"') continue;
            size_t end = text.find('"', i + 1);
            // Leaves out the empty literal. For "ad_tip" with its opening quote at i, end is i + 7
            // and six characters are taken.
            if (end != std::string::npos && end > i + 1) keys.insert(text.substr(i + 1, end - i - 1));
        }
    }
}

// Keys of every LocalizationText in the scenes and templates.
void CollectDataKeys(const nlohmann::json& j, std::set<std::string>& keys) {
    if (j.is_object()) {
        if (j.value("type", "") == "LocalizationText" && j.contains("key") && j["key"].is_string())
            keys.insert(j["key"].get<std::string>());
        // Children are searched even when the object itself matched, so nesting depth does not
        // matter.
        for (auto& [k, v] : j.items()) CollectDataKeys(v, keys);
    } else if (j.is_array()) {
        for (auto& v : j) CollectDataKeys(v, keys);
    }
}

// The content root is static state shared with other tests, so the old value is kept and put back.
class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::Resources::ContentRoot();
        eng::Resources::SetContentRoot(kContent.string());
    }
    void TearDown() override { eng::Resources::SetContentRoot(saved_); }
    std::string saved_;
};

} // namespace

TEST_F(ShippedTables, EveryLanguageHoldsEveryKeyInUse) {
    std::map<LanguageType, LocalizationManager::TextTable> tables;
    std::set<std::string> used(std::begin(kCodeKeys), std::end(kCodeKeys));
    CollectSourceKeys(used);
    for (auto& e : fs::recursive_directory_iterator(kContent)) {
        if (e.path().extension() != ".json") continue;
        // The false turns exceptions off: malformed JSON gives a discarded value instead of ending
        // the test.
        auto j = nlohmann::json::parse(ReadFile(e.path()), nullptr, false);
        if (!j.is_discarded()) CollectDataKeys(j, used);
    }

    eng::LogCapture log;
    for (const eng::EnumMember& m : eng::EnumMembers<LanguageType>()) {
        // The entry is made even if loading yields nothing, so such a language stays in the map
        // and fails the key check below.
        auto& table = tables[LanguageType(m.value)];
        table = LocalizationManager::AnalysisLocalizationDict(LanguageType(m.value));
        for (auto& [key, text] : table) {
            used.insert(key);
            EXPECT_FALSE(text.empty()) << m.name << ": " << key;
            EXPECT_EQ(text.find('\r'), std::string::npos) << m.name << ": " << key << " has a carriage return";
        }
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

    // A separate loop, because the set is complete only after the last table is loaded: a key
    // found only there is demanded of the first language too.
    for (auto& [language, table] : tables)
        for (const std::string& key : used)
            EXPECT_TRUE(table.count(key)) << LanguageName(language) << " lacks \"" << key << "\"";

    // The first tutorial text is shown without escape decoding.
    for (auto& [language, table] : tables)
        EXPECT_EQ(table["teaching_step1_1"].find('\\'), std::string::npos) << LanguageName(language);
}

TEST_F(ShippedTables, EveryLanguageHasAFont) {
    LocalizationManager::ResetForTesting();
    eng::LogCapture log;
    LocalizationManager::Init();
    for (const eng::EnumMember& m : eng::EnumMembers<LanguageType>()) {
        LocalizationManager::SetLanguage(LanguageType(m.value));
        EXPECT_NE(LocalizationManager::GetFont(), LocalizationManager::BuiltinFont) << m.name;
    }
    // Stricter than the error count in the other test: a line of any level fails.
    EXPECT_EQ(log.lines().size(), 0u);
    LocalizationManager::ResetForTesting();
}
