#include "engine/app/run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <unistd.h>

#include "engine/app/pointer_script.h"
#include "engine/app/stop_signal.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/screen.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_kv_store.h"

namespace eng {

namespace {
WindowDriver& Driver() {
    static WindowDriver d;
    return d;
}
} // namespace

void SetWindowDriver(WindowDriver driver) { Driver() = std::move(driver); }

namespace {

// A folder the user named for output: made when missing; an error message when it cannot be
// made or written, so the run stops before its first frame instead of failing every frame.
std::string WritableFolderError(const std::string& option, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string why;
    if (ec) why = ec.message();
    else if (!fs::is_directory(dir, ec)) why = "not a folder";
    else if (access(dir.c_str(), W_OK | X_OK) != 0) why = "not writable";
    if (why.empty()) return {};
    return "cannot use the folder '" + dir + "' given to " + option + ": " + why;
}

} // namespace

int RunHeadless(Engine& engine) {
    const Options& o = engine.options();
    PointerScript script;
    if (!o.script.empty()) {
        std::string error;
        if (!script.Load(o.script, error)) {
            Log::Error(error);
            return 2;
        }
    }
    for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        if (StopSignal::Received()) return StopSignal::ExitCode();
        std::string error;
        if (!script.Feed(engine, double(frame) * o.dt, error)) {
            Log::Error(error);
            return 3;
        }
        engine.Frame(o.dt);
        if (engine.quitRequested()) break;
    }
    return 0;
}

int RunMain(int argc, char** argv, const GameSetup& setup) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n\n%s", error.c_str(), Usage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage(argv[0]).c_str(), stdout);
        return 0;
    }
    for (auto [option, dir] : {std::pair<const char*, const std::string*>{"--shots", &options.shotsDir},
                               {"--data-dir", &options.dataDir}}) {
        if (dir->empty()) continue;
        if (std::string why = WritableFolderError(option, *dir); !why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
    }
    StopSignal::Catch();
    if (options.headless) {
        // No display and no sound device: SDL's dummy drivers, and a software renderer.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (!options.contentDir.empty()) Resources::SetContentRoot(options.contentDir);
    if (options.seed) Random::Seed(*options.seed);
    else Random::SeedFromClock();

    std::string dataDir = UserDataDir(options.dataDir);
    if (!options.logFile.empty()) {
        if (!Log::SetFile(options.logFile)) Log::Warning("Cannot open the log file '" + options.logFile + "'");
    }
    if (!options.headless && (!options.script.empty() || options.frames >= 0))
        Log::Warning("--script and --frames apply to headless runs only (add --headless); ignored in a window");
    SetStore(SqliteKeyValueStore::Open(PlayerStorePath(dataDir)));

    if (options.screenWidth > 0) Screen::SetSize(options.screenWidth, options.screenHeight);
    else if (options.headless) Screen::SetSize(1080, 1920);

    int code = 0;
    {
        Engine engine(options);
        if (setup.beforeScene) setup.beforeScene(engine);
        std::string scene = options.scene.empty() ? setup.firstScene : options.scene;
        if (!engine.world().LoadSceneNow(scene)) {
            Log::Error("The first scene '" + scene + "' could not be loaded");
            code = 1;
        } else if (options.headless) {
            code = RunHeadless(engine);
        } else if (Driver()) {
            code = Driver()(engine);
        } else {
            Log::Error("This build has no window driver; run with --headless");
            code = 1;
        }
    }
    SetStore(nullptr);
    Log::SetFile("");
    // A stop request that arrived during shutdown or in the window still reports the signal.
    if (StopSignal::Received()) return StopSignal::ExitCode();
    return code;
}

} // namespace eng
