#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // No HOME (a bare service environment): the account's home from the password database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

} // namespace

std::string UserDataDir(const std::string& overrideDir) {
    std::string dir;
    if (!overrideDir.empty()) {
        dir = overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = (fs::path(xdg) / "ricochet").string();
    } else if (std::string home = HomeDir(); !home.empty()) {
        dir = (fs::path(home) / ".local" / "share" / "ricochet").string();
    } else {
        // Never the filesystem root: the current folder is the least surprising place left.
        dir = "ricochet-data";
        Log::Warning("Data folder: neither XDG_DATA_HOME nor HOME is usable; using ./" + dir);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Every service that keeps files asks for the folder; a bad one is reported once.
    static std::set<std::string> reported;
    if ((ec || !fs::is_directory(dir)) && reported.insert(dir).second)
        Log::Error("Data folder " + dir + " cannot be created (" +
                   (ec ? ec.message() : std::string("not a folder")) + ")");
    return dir;
}

std::string PlayerStorePath(const std::string& dataDir) {
    return (fs::path(dataDir) / "player.db").string();
}

} // namespace eng
