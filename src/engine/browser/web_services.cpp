// The browser platform's services: the page's host and store in place of the desktop ones,
// the player's files copied to lasting storage after each write, the page's network state,
// and the options from the page's address checked one by one, so that a bad one is refused
// with a message and the game starts without it.
#include <emscripten.h>

#include <filesystem>
#include <memory>

#include "engine/frame/options.h"
#include "engine/app/run.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/sqlite_kv_store.h"
#include "engine/browser/page.h"
#include "engine/browser/web_host.h"
#include "engine/browser/web_store.h"

namespace eng {

namespace {

// The store also keeps unfinished purchases in a file: it goes to lasting storage too.
class PageStore : public WebStore {
public:
    using WebStore::WebStore;

protected:
    void SaveUnfinished(const std::vector<Unfinished>& purchases) override {
        WebStore::SaveUnfinished(purchases);
        Page::Persist();
    }
};

void InstallPageServices(const Options&, const DeployConfig&, const std::string& dataDir) {
    Platform::SetHost(std::make_unique<WebHost>());
    Platform::SetStore(std::make_unique<PageStore>(Platform::Overlays(), Platform::Reachability(), "config/store",
                                                   (std::filesystem::path(dataDir) / "store_unfinished.json").string()));
}

bool ParsesAlone(const std::vector<std::string>& option, std::string& error) {
    std::vector<std::string> words{"ricochet"};
    words.insert(words.end(), option.begin(), option.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Options ignored;
    return ParseOptions(int(words.size()), argv.data(), ignored, error);
}

// Each option with its value (the next word, unless it is an option itself) is tried alone.
std::vector<std::string> KeepGoodOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < arguments.size();) {
        size_t n = i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0 ? 2 : 1;
        std::vector<std::string> option(arguments.begin() + long(i), arguments.begin() + long(i + n));
        std::string error;
        if (ParsesAlone(option, error)) {
            kept.insert(kept.end(), option.begin(), option.end());
        } else {
            Log::Warning("Page address: " + error + "; the game starts with the default");
            Page::Tell(error + "; the game starts with the default");
        }
        i += n;
    }
    return kept;
}

const bool s_servicesRegistered = [] {
    PlatformSystem::InstallServicesWith(InstallPageServices);
    SqliteKeyValueStore::OnCommitted(Page::Persist);
    SetArgumentFilter(KeepGoodOptions);
    return true;
}();
} // namespace

} // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void ricochet_page_online(int online) {
    eng::Platform::Reachability().SetReachable(online != 0);
}
