/*
 * Wires the ports, then hands the engine a first scene and a hook to run before it; the engine's
 * result becomes the exit code.
 */
#include "engine/app/run.h"
#include "engine/core/enum_traits.h"
#include "engine/frame/frame_tap.h"
#include "flow/platform_bridge/dev_aids.h"
#include "framework/localization/localization_manager.h"
#include "game/assembly/game_wiring.h"
#include "game/autoplay/autoplayer.h"
#include "game/run_reports/play_digest.h"
#include "game/run_reports/run_summary.h"

int main(int argc, char** argv) {
    ConnectGame();
    eng::GameSetup setup;
    setup.firstScene = "Launch";
    setup.beforeScene = [](eng::Engine& engine) {
        // --lang picks the language the game starts in; without it the game starts in English.
        using Zeph::Localization::LanguageType;
        // A name that matches no language gives an empty result and leaves the start language
        // alone, just as if no option were given.
        if (auto lang = eng::EnumFromName<LanguageType>(engine.options().lang))
            Zeph::LocalizationManager::SetStartLanguage(*lang);
        PlaceDevAids(engine);
        eng::SetStateDigest(PlayDigest);
        Autoplayer::PlaceIfAsked(engine);
        RunSummary::PlaceIfAsked(engine);
    };
    return eng::RunMain(argc, argv, setup);
}
