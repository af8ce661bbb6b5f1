#include "engine/browser/web_host.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/browser/page.h"

namespace eng {

namespace {
WebHost* s_host = nullptr;
}

WebHost::WebHost() { s_host = this; }
WebHost::~WebHost() {
    if (s_host == this) s_host = nullptr;
}
WebHost* WebHost::Current() { return s_host; }

void WebHost::CallHost(const std::string& method) { Page::CallHost(method); }

} // namespace eng

// The page's answers; delivered at the start of the next frame like any host message.
extern "C" EMSCRIPTEN_KEEPALIVE void ricochet_host_send(const char* object, const char* method, const char* argument) {
    eng::WebHost* host = eng::WebHost::Current();
    if (!host || !object || !method) {
        eng::Log::Warning("Page host: a message with no host to take it was dropped");
        return;
    }
    if (argument) host->Send(object, method, std::string(argument));
    else host->Send(object, method);
}
