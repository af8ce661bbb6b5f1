/*
 * On start, fills one label per language by switching the localization manager through them in
 * turn, then returns to the start language and raises three alerts and a popup in it.
 */
#include "game/sandbox/sandbox_services_probe.h"

#include "engine/core/reflection.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/alert_dialog_manager.h"
#include "framework/ui/popup_frame_manager.h"

using namespace Zeph::Localization;

ENG_COMPONENT(SandboxServicesProbe);

void SandboxServicesProbe::Start() {
    LocalizationManager::Init();
    for (size_t i = 0; i < languageTexts_.size() && i < 4; ++i) {
        eng::Text* text = languageTexts_[i].get();
        if (!text) continue;
        // The slot number is the language: slot 2 takes LanguageType(2), and an empty slot is
        // passed over without shifting the others.
        auto language = LanguageType(int(i));
        auto table = LocalizationManager::AnalysisLocalizationDict(language);
        LocalizationManager::SetLanguage(language);
        text->SetFont(LocalizationManager::GetFont());
        text->SetText(table["language_name"] + ": " + table["teaching_step1_1"]);
    }
    // Must come before the dialogs, whose texts are looked up in the current language, which would
    // otherwise be the last one set by the loop.
    LocalizationManager::SetLanguage(LocalizationManager::StartLanguage());
    LocalizationManager::Localize();

    Zeph::AlertDialogManager::Create(LocalizationManager::GetLocalizationText("no_bullet"));
    Zeph::AlertDialogManager::Create(LocalizationManager::GetLocalizationText("gift_ui_take_tip"));
    Zeph::AlertDialogManager::Create(LocalizationManager::GetLocalizationText("ad_tip"));
    Zeph::PopupFrameManager::Create(Zeph::UI::PopupFrameSetting(
        LocalizationManager::GetLocalizationText("dialog_title"), LocalizationManager::GetLocalizationText("ad_tip"),
        std::vector<std::string>{LocalizationManager::GetLocalizationText("dialog_cancel"),
                                 LocalizationManager::GetLocalizationText("dialog_watch")}));
}
