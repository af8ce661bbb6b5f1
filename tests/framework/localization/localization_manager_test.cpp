/*
 * Checks text tables, fonts, language switches and the scene components that follow them, using
 * files each test writes into a scratch content root. Init and SetLanguage load the current
 * language's table, so a test writes its files before calling them. A text missing there is looked
 * up in English and then becomes an empty string with a warning; fonts end at a built-in one
 * instead. The manager's state is global, so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "framework/localization/localization_manager.h"
#include "framework/localization/localization_object.h"
#include "framework/localization/localization_text.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_tool.h"
#include "support/engine_fixture.h"

using namespace Zeph::Localization;
namespace fs = std::filesystem;

namespace {

// An engine whose content root is a scratch folder holding only what a test writes.
class LocalizationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The content root is global too, so the old one is kept for TearDown to put back.
        saved_ = eng::Resources::ContentRoot();
        // The test's name gives each test a folder of its own.
        root_ = fs::temp_directory_path() /
                ("ricochet_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short can leave its folder behind, and old tables in it would be read
        // as this test's.
        fs::remove_all(root_);
        // Write opens files but creates no folders, so both levels must exist beforehand.
        fs::create_directories(root_ / "Localization" / "Fonts");
        eng::Resources::SetContentRoot(root_.string());
        LocalizationManager::ResetForTesting();
    }
    // The manager drops its state first, and the old root returns before the folder goes, so the
    // engine isn't left pointing at a deleted folder.
    void TearDown() override {
        LocalizationManager::ResetForTesting();
        eng::Resources::SetContentRoot(saved_);
        fs::remove_all(root_);
        EngineFixture::TearDown();
    }
    // Binary mode writes line ends exactly as given, which the carriage return test relies on. The
    // temporary stream closes at the end of the statement, so the file is complete before the next
    // call reads it.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::binary) << text;
    }

    fs::path root_;
    std::string saved_;
};

} // namespace

TEST_F(LocalizationTest, TableLinesAreParsedOrRejectedWithTheirNumber) {
    Write("Localization/en.txt",
          "greeting=Hello\n"     // 1
          "\n"                   // 2 empty
          "bad=a=b\n"            // 3 two '='
          "// note=comment\n"    // 4 comment, although it has a key and '='
          "url=see //here\n"     // 5 '//' anywhere makes a comment
          "noequals\n"           // 6
          " spaced = kept \n"    // 7 no trimming
          "greeting=Again\n");   // 8 repeat keeps the first
    eng::LogCapture log;
    auto table = LocalizationManager::AnalysisLocalizationDict(LanguageType::en);

    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table["greeting"], "Hello");
    EXPECT_EQ(table[" spaced "], " kept ");
    EXPECT_FALSE(table.count("url"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Error: LocalizationManager analysis data [en] - line 3"));
    EXPECT_TRUE(log.Contains("Error: LocalizationManager analysis data [en] - line 6"));
}

TEST_F(LocalizationTest, CarriageReturnLineEndsStayInTheTexts) {
    Write("Localization/jp.txt", "a=one\r\n\r\nb=two\r\n");
    eng::LogCapture log;
    auto table = LocalizationManager::AnalysisLocalizationDict(LanguageType::jp);
    // Lines are split at the line feed alone, so the carriage return before it becomes the last
    // character of the text.
    EXPECT_EQ(table["a"], "one\r");
    EXPECT_EQ(table["b"], "two\r");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(log.lines().size(), 0u); // the lone carriage return is skipped silently
}

TEST_F(LocalizationTest, LookupFallsBackToTheDefaultLanguageThenToEmpty) {
    Write("Localization/en.txt", "only_en=English text\nboth=English both\n");
    Write("Localization/jp.txt", "both=日本語\n");
    // This loads the Japanese table, so the files have to be written by now.
    LocalizationManager::SetLanguage(LanguageType::jp);
    eng::LogCapture log;

    EXPECT_EQ(LocalizationManager::GetLocalizationText("both"), "日本語");
    EXPECT_EQ(LocalizationManager::GetLocalizationText("only_en"), "English text");
    // Falling back to English is silent; a warning comes only when both tables lack the key.
    EXPECT_EQ(log.lines().size(), 0u);

    EXPECT_EQ(LocalizationManager::GetLocalizationText("nowhere"), "");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "LocalizationManager can't get (nowhere) text."), 1);

    // The fallback table is read afresh, so it follows the file.
    Write("Localization/en.txt", "only_en=Changed\n");
    EXPECT_EQ(LocalizationManager::GetLocalizationText("only_en"), "Changed");
}

TEST_F(LocalizationTest, MissingTableIsEmptyAndSilent) {
    eng::LogCapture log;
    // A language without a table isn't an error, since lookups can still fall back.
    EXPECT_TRUE(LocalizationManager::AnalysisLocalizationDict(LanguageType::zh_cn).empty());
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(LocalizationTest, FontsFallBackToTheDefaultLanguageThenToTheBuiltInFont) {
    eng::LogCapture log;
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::GetFont(), "Arial.ttf");
    EXPECT_EQ(LocalizationManager::GetFont(LanguageType::jp), "Arial.ttf");
    // Each lookup warns once, under the language asked for. The Japanese one also tries English,
    // but adds no second English warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "LocalizationManager can't get (en) font."), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "LocalizationManager can't get (jp) font."), 1);

    Write("Localization/Fonts/en.txt", "latin\n");
    Write("Localization/Fonts/jp.txt", "cjk\n");
    LocalizationManager::Init(); // English current
    log.Clear();
    // The current language's font wins over the one asked for: English has a font, so asking for
    // Japanese gives latin although jp.txt exists.
    EXPECT_EQ(LocalizationManager::GetFont(LanguageType::jp), "latin");
    // When the current language has no font, the language asked for decides.
    LocalizationManager::SetLanguage(LanguageType::zh_tw); // no font of its own
    EXPECT_EQ(LocalizationManager::GetFont(LanguageType::jp), "cjk");
    EXPECT_EQ(LocalizationManager::GetFont(LanguageType::en), "latin");
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(LocalizationTest, InitStartsInEnglish) {
    Write("Localization/en.txt", "k=English\n");
    Write("Localization/zh_tw.txt", "k=中文\n");
    // The language already reads zh_tw here, but its table isn't loaded until Init or SetLanguage
    // runs. The next lookup therefore gives the English text although zh_tw.txt has the key.
    EXPECT_EQ(LocalizationManager::Language(), LanguageType::zh_tw);
    EXPECT_EQ(LocalizationManager::GetLocalizationText("k"), "English"); // before Init: fallback
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::Language(), LanguageType::en);
    LocalizationManager::SetLanguage(LanguageType::zh_tw);
    EXPECT_EQ(LocalizationManager::GetLocalizationText("k"), "中文");
}

TEST_F(LocalizationTest, InitStartsInTheLanguageChosenOnTheCommandLine) {
    Write("Localization/en.txt", "k=English\n");
    Write("Localization/jp.txt", "k=日本語\n");
    // This must come before Init, which then starts in this language instead of English.
    LocalizationManager::SetStartLanguage(LanguageType::jp);
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::Language(), LanguageType::jp);
    EXPECT_EQ(LocalizationManager::GetLocalizationText("k"), "日本語");
    LocalizationManager::ResetForTesting(); // the next run starts in English again
    LocalizationManager::Init();
    EXPECT_EQ(LocalizationManager::GetLocalizationText("k"), "English");
}

TEST_F(LocalizationTest, ObjectsFollowTheLanguageEvenWhenInactive) {
    auto* root = world().CreateObject("Root", nullptr);
    // Builds a child of the root and fills its status list in place, before the first Step.
    auto add = [&](const char* name, std::vector<LocalizationObjectStatus> status) {
        auto* o = world().CreateObject(name, root);
        o->AddComponent<LocalizationObject>()->status() = std::move(status);
        return o;
    };
    // With no entry for either the current or the default language, the object is switched off.
    auto* cnOnly = add("CnOnly", {{LanguageType::zh_cn, true}});
    // For the current language the first matching entry counts, so English gives true here despite
    // the later false.
    auto* firstOfCurrent = add("FirstOfCurrent", {{LanguageType::jp, false}, {LanguageType::en, true}, {LanguageType::en, false}});
    // The same two entries give different results: false while English is current and the first
    // counts, true when English is only the fallback and the last counts.
    auto* lastOfDefault = add("LastOfDefault", {{LanguageType::en, false}, {LanguageType::en, true}});
    firstOfCurrent->SetActive(false);
    root->SetActive(false); // inactive parents too
    Step();

    // With the root inactive, a search limited to active objects would find none of the three.
    EXPECT_EQ(LocalizationManager::FindLocalizationUIs().size(), 3u);
    LocalizationManager::ChangeLanguage(LanguageType::en);
    EXPECT_FALSE(cnOnly->activeSelf());
    // activeSelf is the object's own flag, so it reads true even under the inactive root.
    EXPECT_TRUE(firstOfCurrent->activeSelf());
    EXPECT_FALSE(lastOfDefault->activeSelf());

    // Setting the language this way also updates the objects; no further call is needed.
    LocalizationManager::Language(LanguageType::jp);
    EXPECT_EQ(LocalizationManager::Language(), LanguageType::jp);
    EXPECT_FALSE(cnOnly->activeSelf());
    EXPECT_FALSE(firstOfCurrent->activeSelf());
    EXPECT_TRUE(lastOfDefault->activeSelf()); // no jp entry: the default's last
}

TEST_F(LocalizationTest, GetKeysReadsTheFirstTableInFileOrder) {
    fs::remove_all(root_ / "Localization");
    // Without tables the list still holds one entry, None.
    EXPECT_EQ(LocalizationTool::GetKeys(), std::vector<std::string>{"None"});

    fs::create_directories(root_ / "Localization" / "Fonts");
    Write("Localization/zh_tw.txt", "z=1\n");
    Write("Localization/en.txt", "b=1\na=2\n// c=3\nbroken\nb=again\n");
    eng::LogCapture log;
    // Keys keep the order of their lines and aren't sorted. The repeated b appears once, and z is
    // absent because only the English table is read.
    EXPECT_EQ(LocalizationTool::GetKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(log.Contains("Error: LocalizationManager GetKeys - line 4"));
}

TEST_F(LocalizationTest, SceneTextsDecodeEscapesAndCodeGetsTheStoredText) {
    // The file holds a backslash and an n, not a line break. The scene text turns the pair into a
    // break, while the manager returns both characters as stored.
    Write("Localization/en.txt", "two_lines=first\\nsecond\n");
    auto* object = world().CreateObject("Label", nullptr);
    auto* text = object->AddComponent<eng::Text>();
    auto* loc = object->AddComponent<LocalizationText>();
    loc->SetKey("two_lines");
    loc->SetAuto(true);
    // Init has to load the table before the Step that applies it.
    LocalizationManager::Init();
    eng::LogCapture log;
    Step(); // auto: applied on the first frame

    EXPECT_EQ(text->text(), "first\nsecond");
    EXPECT_EQ(LocalizationManager::GetLocalizationText("two_lines"), "first\\nsecond");

    // Only the font: the text stays as it was.
    text->SetText("kept");
    loc->SetOnlyChangeFont(true);
    // If the font-only flag were ignored, this call would put the table's text back in place of
    // the kept one.
    LocalizationManager::Localize();
    EXPECT_EQ(text->text(), "kept");
}

TEST_F(LocalizationTest, WithoutFontsEveryTextGetsTheBuiltInFontAndOneWarning) {
    Write("Localization/en.txt", "a=A\n");
    std::vector<eng::Text*> texts;
    for (int i = 0; i < 3; ++i) {
        auto* object = world().CreateObject("Label", nullptr);
        texts.push_back(object->AddComponent<eng::Text>());
        object->AddComponent<LocalizationText>()->SetKey("a");
    }
    LocalizationManager::Init();
    eng::LogCapture log;
    // No Step runs in this test, so this call alone applies the texts and fonts.
    LocalizationManager::Localize();
    for (eng::Text* t : texts) {
        EXPECT_EQ(t->font(), "Arial.ttf");
        EXPECT_EQ(t->text(), "A");
    }
    // Each text looks up the font for itself, so three texts give three warnings.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "LocalizationManager can't get (en) font."), 3);
}
