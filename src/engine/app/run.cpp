#include "engine/app/run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

#include "engine/app/play_record.h"
#include "engine/app/recorder.h"
#include "engine/app/replayer.h"
#include "engine/app/stop_signal.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "engine/core/screen.h"
#include "engine/frame/pointer_script.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/sqlite_kv_store.h"

namespace eng {

namespace {
// A local static is built on first use. The window driver registers itself during static
// initialization, when a plain global in this file might not be constructed yet.
WindowDriver& Driver() {
    static WindowDriver d;
    return d;
}
} // namespace

void SetWindowDriver(WindowDriver driver) { Driver() = std::move(driver); }

namespace {
ArgumentFilter& Filter() {
    static ArgumentFilter f;
    return f;
}
} // namespace

void SetArgumentFilter(ArgumentFilter filter) { Filter() = std::move(filter); }

namespace {

// A folder the user named for output: made when missing; an error message when it cannot be
// made or written, so the run stops before its first frame instead of failing every frame.
std::string WritableFolderError(const std::string& option, const std::string& dir) {
    namespace fs = std::filesystem;
    // The error_code forms report failure here instead of throwing. The result of
    // create_directories is not used, because it is also false when the folder already exists.
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string why;
    // Making files in a folder needs both write and search permission, hence W_OK and X_OK
    // together.
    if (ec) why = ec.message();
    else if (!fs::is_directory(dir, ec)) why = "not a folder";
    else if (access(dir.c_str(), W_OK | X_OK) != 0) why = "not writable";
    if (why.empty()) return {};
    return "cannot use the folder '" + dir + "' given to " + option + ": " + why;
}

// Asked before anything opens: a start with no display must say so first, not after the
// sound and video libraries have printed their own failures to reach one.
bool NoDisplay() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A named video driver (kmsdrm, say) may need neither; the window driver's own check
    // decides then.
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// A file the user named for output is written through, never replaced, so it must be a
// regular file or not yet there: a device or FIFO in its place is refused before play.
std::string OutputFileError(const std::string& option, const std::string& file) {
    std::string kind = RegularFile::NotRegular(file);
    if (kind.empty()) return {};
    return "cannot use '" + file + "' given to " + option + ": it is " + kind + ", not a regular file";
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
    // A negative frame count means no limit: the run then ends by a quit, a stop signal or a
    // failed script step. With 0 no frame runs at all.
    for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        if (StopSignal::Received()) return StopSignal::ExitCode();
        std::string error;
        // Time is multiplied out rather than summed, so rounding errors do not build up: with a dt
        // of 0.02, frame 25 is at 0.5 s. Feeding comes before Frame so that the steps due take
        // part in this frame.
        if (!script.Feed(engine, double(frame) * o.dt, error)) {
            Log::Error(error);
            return 3;
        }
        engine.Frame(o.dt);
        if (engine.quitRequested()) break;
    }
    return engine.exitCode();
}

int RunMain(int argc, char** argv, const GameSetup& setup) {
    std::vector<std::string> kept;
    std::vector<char*> keptArgv;
    if (Filter() && argc > 0) {
        kept = Filter()(std::vector<std::string>(argv + 1, argv + argc));
        keptArgv.push_back(argv[0]);
        for (auto& a : kept) keptArgv.push_back(a.data());
        keptArgv.push_back(nullptr);
        argc = int(keptArgv.size()) - 1;
        argv = keptArgv.data();
    }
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
    if (std::error_code ec; !options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, ec)) {
        std::fprintf(stderr, "cannot use the folder '%s' given to --content: %s\n", options.contentDir.c_str(),
                     std::filesystem::exists(options.contentDir, ec) ? "not a folder" : "no such folder");
        return 2;
    }
    for (auto [option, file] : {std::pair<const char*, const std::string*>{"--summary", &options.summary},
                                {"--record", &options.record}}) {
        if (file->empty()) continue;
        if (std::string why = OutputFileError(option, *file); !why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
    }
    // Opened before anything is logged, so the file has the whole run; one that cannot be
    // kept stops the run instead of leaving it without the log that was asked for.
    if (!options.logFile.empty()) {
        if (!Log::SetFile(options.logFile, &error)) {
            std::fprintf(stderr, "cannot use the log file given to --log: %s\n", error.c_str());
            return 2;
        }
    }
    // A replay starts as its record did: the record's seed, screen, frame time and options, and
    // the player data it began with in a store of its own (the player's own data is never
    // touched); files the services write go to a folder made for the replay.
    std::optional<PlayRecord> record;
    std::unique_ptr<Recorder> recorder;
    std::string replayDir;
    if (!options.replay.empty()) {
        record.emplace();
        if (!record->Load(options.replay, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            Log::SetFile("");
            return 2;
        }
        const RecordHeader& h = record->header;
        options.seed = h.seed;
        options.dt = h.dt;
        options.screenWidth = h.screenWidth;
        options.screenHeight = h.screenHeight;
        options.offline = h.offline;
        options.mute = h.mute;
        options.dev = h.dev;
        options.lang = h.lang;
        options.host = h.host;
        options.scene = h.scene;
        options.contentDir = h.content;
        if (options.dataDir.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "ricochet-replay-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::fprintf(stderr, "cannot make a folder for the replay under %s\n",
                             std::filesystem::temp_directory_path().c_str());
                Log::SetFile("");
                return 2;
            }
            replayDir = options.dataDir = pattern;
        }
    }
    if (!options.headless && Driver() && NoDisplay()) {
        Log::Error("no display found; use --headless");
        return 1;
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
    // The seed the play runs on, also when the clock chose it: a record must name it.
    if (!options.record.empty()) options.seed = Random::CurrentSeed();

    std::string dataDir = UserDataDir(options.dataDir);
    if (!options.headless && (!options.script.empty() || options.frames >= 0 || options.draw))
        Log::Warning("--script, --frames and --draw apply to headless runs only (add --headless); ignored in a window");
    if (record) {
        auto store = std::make_unique<MemoryKeyValueStore>();
        for (auto& [key, value] : record->header.store) store->SetInt(key, value);
        SetStore(std::move(store));
    } else {
        SetStore(SqliteKeyValueStore::Open(PlayerStorePath(dataDir)));
    }

    if (options.screenWidth > 0) Screen::SetSize(options.screenWidth, options.screenHeight);
    else if (options.headless) Screen::SetSize(1080, 1920);

    if (!options.record.empty()) {
        RecordHeader h;
        h.seed = *options.seed;
        h.dt = options.dt;
        h.screenWidth = Screen::width();
        h.screenHeight = Screen::height();
        h.offline = options.offline;
        h.mute = options.mute;
        h.dev = options.dev;
        h.lang = options.lang;
        h.host = options.host;
        h.scene = options.scene;
        h.content = options.contentDir;
        for (auto& [key, value] : Store().Entries()) h.store.emplace_back(key, value);
        recorder = std::make_unique<Recorder>();
        if (!recorder->Open(options.record, h, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            SetStore(nullptr);
            Log::SetFile("");
            return 2;
        }
    }

    int code = 0;
    {
        // On the heap: a browser page's driver returns while the page runs the frames on, and
        // then this is left to them.
        auto owned = std::make_unique<Engine>(options);
        Engine& engine = *owned;
        std::unique_ptr<Replayer> replayer;
        if (record) {
            replayer = std::make_unique<Replayer>(std::move(*record), options.replay);
            replayer->Attach(engine);
        }
        if (recorder) recorder->Attach(engine);
        if (setup.beforeScene) setup.beforeScene(engine);
        std::string scene = options.scene.empty() ? setup.firstScene : options.scene;
        if (!engine.world().LoadSceneNow(scene)) {
            Log::Error("The first scene '" + scene + "' could not be loaded");
            code = 1;
        } else if (options.headless) {
            code = RunHeadless(engine);
        } else if (Driver()) {
            code = Driver()(engine);
            if (code == kFramesGoOn) {
                (void)owned.release();
                (void)replayer.release();
                (void)recorder.release();
                return 0;
            }
        } else {
            Log::Error("This build has no window driver; run with --headless");
            code = 1;
        }
        if (recorder) recorder->Finish(engine);
    }
    SetStore(nullptr);
    if (!replayDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(replayDir, ec);
    }
    Log::SetFile("");
    // A stop request that arrived during shutdown or in the window still reports the signal.
    if (StopSignal::Received()) return StopSignal::ExitCode();
    return code;
}

} // namespace eng
