#pragma once
// Texts of the current language by key, a font per language, and switching every localized
// component of the loaded scenes to the current language.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/localization/language_type.h"

namespace Zeph::Localization {

class LocalizationBase;

class LocalizationManager {
public:
    using TextTable = std::unordered_map<std::string, std::string>;

    // The engine's built-in font, used when no language has one.
    static constexpr const char* BuiltinFont = "Arial.ttf";

    // Loads the fonts, then the start language (English unless the player chose another on
    // the command line).
    static void Init();
    static void SetStartLanguage(LanguageType language) { _startLanguage = language; }
    static LanguageType StartLanguage() { return _startLanguage; }
    static void LoadFonts();
    // Makes `language` current and parses its table; components are not refreshed.
    static void SetLanguage(LanguageType language);
    // SetLanguage, then Localize.
    static void ChangeLanguage(LanguageType language);

    static LanguageType Language() { return _language; }
    // The property's write: stores the value, then ChangeLanguage with it.
    static void Language(LanguageType language);

    // The table at "Localization/<language>"; empty when there is no such resource.
    static TextTable AnalysisLocalizationDict(LanguageType language);

    // Every localization component in the loaded scenes, active or not, in hierarchy order.
    static std::vector<LocalizationBase*> FindLocalizationUIs();
    static void Localize();

    // The current table's text; else the default language's (parsed afresh); else "" with a
    // warning.
    static std::string GetLocalizationText(const std::string& key, LanguageType defaultLanguage = LanguageType::en);
    // The current table's text, or "" without a warning (for callers with words of their own).
    static std::string FindText(const std::string& key);
    // A UI text's font name: the current language's, else the default language's, else the
    // built-in font with a warning.
    static std::string GetFont(LanguageType defaultLanguage = LanguageType::en);

    // Tests only: back to the state before Init.
    static void ResetForTesting();

private:
    inline static TextTable _localizationTextDict;
    inline static std::map<LanguageType, std::string> _localizationTextFontDict;
    inline static LanguageType _language = LanguageType::zh_tw;
    inline static LanguageType _startLanguage = LanguageType::en;
};

} // namespace Zeph::Localization

namespace Zeph {
using Localization::LocalizationManager;
} // namespace Zeph
