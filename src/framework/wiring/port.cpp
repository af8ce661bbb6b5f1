#include "framework/wiring/port.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace Zeph {

namespace {

std::vector<PortBase*>& Registry() {
    // Ports are static members that live as long as the program; the list is never freed so
    // that a port made or called during static destruction still finds it.
    static auto* all = new std::vector<PortBase*>();
    return *all;
}

} // namespace

PortBase::PortBase(const char* name) : name_(name) { Registry().push_back(this); }

void PortBase::ReportUnconnected() const {
    eng::Log::Error(std::string("wiring: ") + name_ + " was called but is not connected (game/assembly/game_wiring.cpp)");
}

namespace Ports {

const std::vector<PortBase*>& All() { return Registry(); }

std::vector<std::string> Unconnected() {
    std::vector<std::string> names;
    for (const PortBase* p : Registry())
        if (!p->connected()) names.emplace_back(p->name());
    return names;
}

bool Verify(std::string_view where) {
    std::vector<std::string> missing = Unconnected();
    std::string report;
    for (const std::string& name : missing) {
        std::string line = std::string("wiring: ") + std::string(where) + " started with " + name +
                           " not connected; connect it in game/assembly/game_wiring.cpp";
        eng::Log::Error(line);
        report += line + "\n";
    }
#ifndef NDEBUG
    if (!missing.empty()) {
        // Said on stderr too: the log may be going nowhere in a program that stops here.
        std::fputs(report.c_str(), stderr);
        std::abort();
    }
#endif
    return missing.empty();
}

} // namespace Ports

} // namespace Zeph
