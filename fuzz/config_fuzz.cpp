// The deployment and store configurations (content/config), read as the game reads them:
// from a file under the content root. The first byte picks which one.
#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/desktop_store.h"
#include "engine/platform/overlay.h"
#include "engine/platform/reachability.h"
#include "fuzz_target.h"

RICOCHET_FUZZ_TARGET(config) {
    fuzz::Quiet();
    if (size == 0) return 0;
    static const std::string root = [] {
        std::filesystem::create_directories(fuzz::Scratch() + "/content/config");
        return fuzz::Scratch() + "/content";
    }();
    const bool store = data[0] & 1;
    std::ofstream(root + (store ? "/config/store.json" : "/config/deploy.json"), std::ios::binary | std::ios::trunc)
        << fuzz::Text(data + 1, size - 1);
    const std::string saved = eng::Resources::ContentRoot();
    eng::Resources::SetContentRoot(root);
    if (store) {
        eng::OverlayStack overlays;
        eng::Reachability network;
        eng::DesktopStore shop(overlays, network);
    } else {
        eng::DeployConfig config = eng::DeployConfig::Load();
        config.Placement("video");
        config.Address("review");
    }
    eng::Resources::SetContentRoot(saved);
    return 0;
}
