#pragma once
// Sandbox: writes the clip events it receives to the log.
#include <string>

#include "engine/core/component.h"

class SandboxClipLogger : public eng::Component {
public:
    void LogEvent(const std::string& text);
    template <class R> static void Reflect(R& r) { r.Method("LogEvent", &SandboxClipLogger::LogEvent); }
};
