/*
 * Starts the engine on the Launch scene, with a callback that sets the start language, places the
 * development aids, registers the state digest and adds the autoplayer and run summary when asked
 * for.
 */
#include "engine/app/frame_tap.h"
#include "engine/app/run.h"
#include "engine/core/enum_traits.h"
#include "flow/dev_aids.h"
#include "game/autoplayer.h"
#include "game/play_digest.h"
#include "game/run_summary.h"
#include "framework/localization/localization_manager.h"

int main(int argc, char** argv) {
    eng::GameSetup setup;
    setup.firstScene = "Launch";
    setup.beforeScene = [](eng::Engine& engine) {
        // --lang picks the language the game starts in; without it the game starts in English.
        using Zeph::Localization::LanguageType;
        // A name that matches no language leaves the start language untouched.
        if (auto lang = eng::EnumFromName<LanguageType>(engine.options().lang))
            Zeph::LocalizationManager::SetStartLanguage(*lang);
        PlaceDevAids(engine);
        eng::SetStateDigest(PlayDigest);
        Autoplayer::PlaceIfAsked(engine);
        RunSummary::PlaceIfAsked(engine);
    };
    return eng::RunMain(argc, argv, setup);
}
