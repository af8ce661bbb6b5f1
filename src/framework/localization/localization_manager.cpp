/*
 * Holds the current language, its parsed text table and the font names as static state shared by
 * all callers. Init reads the fonts first, then the start language's table. A language switch
 * replaces the table before any component is told, so an OnLocalize that asks for texts or fonts
 * already gets the new language. Lookups try the current language first and then the caller's
 * default, and before the first SetLanguage the table is empty, so GetLocalizationText goes
 * straight to that default.
 */
#include "framework/localization/localization_manager.h"

#include "engine/core/log.h"
#include "engine/render/fonts.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "framework/helpers/field_text.h"
#include "framework/localization/locailzation_path.h"
#include "framework/localization/localization_base.h"
#include "framework/localization/localization_table.h"

namespace Zeph::Localization {

void LocalizationManager::Init() {
    LoadFonts();
    SetLanguage(_startLanguage);
}

void LocalizationManager::LoadFonts() {
    for (const eng::EnumMember& m : eng::EnumMembers<LanguageType>()) {
        // A font resource holds the font name a UI text understands ("latin", "cjk" or a file).
        std::optional<std::string> text = eng::Resources::ReadText(std::string(LocailzationPath::FontDirPath) + m.name);
        // A language with a missing or blank font resource gets no entry, which is what lets
        // GetFont move on to the default language. Entries from an earlier load are not cleared
        // here.
        if (!text) continue;
        std::string font(Helpers::TrimBlanks(*text));
        if (font.empty()) continue;
        _localizationTextFontDict[LanguageType(m.value)] = font;
    }
}

void LocalizationManager::SetLanguage(LanguageType language) {
    _language = language;
    // Texts that name no font of their own follow the language too.
    static const char* const kFontLanguages[] = {"zh-Hant", "zh-Hans", "en", "ja"};
    // The array is indexed by the enum's number, so its order must follow LanguageType: jp = 3
    // picks "ja". A number outside 0 .. 3 takes "en" instead of reading past the end.
    int index = int(language);
    eng::Fonts::SetLanguage(index >= 0 && index < 4 ? kFontLanguages[index] : "en");
    // The whole table is replaced, so a language without a resource leaves it empty and no text of
    // the previous language lingers.
    _localizationTextDict = AnalysisLocalizationDict(language);
}

void LocalizationManager::ChangeLanguage(LanguageType language) {
    SetLanguage(language);
    Localize();
}

void LocalizationManager::Language(LanguageType language) {
    _language = language;
    ChangeLanguage(language);
}

LocalizationManager::TextTable LocalizationManager::AnalysisLocalizationDict(LanguageType language) {
    std::string name = LanguageName(language);
    std::optional<std::string> text = eng::Resources::ReadText(std::string(LocailzationPath::DirPath) + name);
    if (!text) return {};
    LocalizationTable table = ParseLocalizationTable(*text, [&](int line) {
        eng::Log::Error("Error: LocalizationManager analysis data [" + name + "] - line " + std::to_string(line));
    });
    return std::move(table.texts);
}

std::vector<LocalizationBase*> LocalizationManager::FindLocalizationUIs() {
    eng::World* world = eng::World::Current();
    if (!world) return {};
    return world->FindAll<LocalizationBase>(true);
}

void LocalizationManager::Localize() {
    // Handles, so a component destroyed by another's refresh is skipped rather than touched.
    std::vector<eng::Handle<LocalizationBase>> all;
    for (LocalizationBase* ui : FindLocalizationUIs()) all.emplace_back(ui);
    for (auto& ui : all)
        if (LocalizationBase* live = ui.get()) live->OnLocalize();
}

std::string LocalizationManager::GetLocalizationText(const std::string& key, LanguageType defaultLanguage) {
    if (auto it = _localizationTextDict.find(key); it != _localizationTextDict.end()) return it->second;
    // This table is local and dropped on return, so every key missing from the current table costs
    // another resource read and parse, and logs the default table's bad lines again.
    TextTable fallback = AnalysisLocalizationDict(defaultLanguage);
    if (auto it = fallback.find(key); it != fallback.end()) return it->second;
    eng::Log::Warning("LocalizationManager can't get (" + key + ") text.");
    return "";
}

std::string LocalizationManager::FindText(const std::string& key) {
    auto it = _localizationTextDict.find(key);
    return it != _localizationTextDict.end() ? it->second : std::string();
}

std::string LocalizationManager::GetFont(LanguageType defaultLanguage) {
    // Looks up by _language, so the answer changes as soon as SetLanguage has run, without
    // reloading the fonts.
    if (auto it = _localizationTextFontDict.find(_language); it != _localizationTextFontDict.end()) return it->second;
    if (auto it = _localizationTextFontDict.find(defaultLanguage); it != _localizationTextFontDict.end())
        return it->second;
    eng::Log::Warning("LocalizationManager can't get (" + LanguageName(defaultLanguage) + ") font.");
    return BuiltinFont;
}

void LocalizationManager::ResetForTesting() {
    _localizationTextDict.clear();
    _localizationTextFontDict.clear();
    _language = LanguageType::zh_tw;
    _startLanguage = LanguageType::en;
}

} // namespace Zeph::Localization
