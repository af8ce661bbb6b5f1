/*
 * Keeps the table of fuzz targets by name, and the log and folder setup they share, each done once
 * per process on first use.
 */
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "fuzz_target.h"

namespace fuzz {

// A local static, because Register runs during static initialisation of other files, when a global
// map might not be constructed yet.
std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

bool Register(const char* name, Target target) {
    // A second target with the same name replaces the first.
    Targets()[name] = target;
    return true;
}

void Quiet() {
    static const bool done = [] {
        eng::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}

const std::string& Scratch() {
    static const std::string dir = [] {
        // The process id keeps programs running at the same time out of each other's files.
        auto p = std::filesystem::temp_directory_path() / ("ricochet-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

} // namespace fuzz
