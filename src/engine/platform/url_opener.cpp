/*
 * Passes a requested address through two checks, prefix then exact listing, and records it before
 * any handover, so the result reports acceptance, not a page opened.
 */
#include "engine/platform/url_opener.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

UrlOpener::UrlOpener(std::vector<std::string> allowed, bool handToSystem)
    : allowed_(std::move(allowed)), handToSystem_(handToSystem) {}

bool UrlOpener::Open(const std::string& url) {
    // The address may come from anywhere.
    Log::Info("Open address requested: '" + Log::Shown(url) + "'");
    if (url.compare(0, 8, "https://") != 0) {
        Log::Warning("Open address refused: only https addresses are opened");
        return false;
    }
    if (std::find(allowed_.begin(), allowed_.end(), url) == allowed_.end()) {
        Log::Warning("Open address refused: not one of the configured addresses");
        return false;
    }
    // Repeats are kept, one entry per accepted request.
    accepted_.push_back(url);
    if (!handToSystem_) {
        Log::Info("Open address: not handed to the system (run with --open-urls to open it)");
        return true;
    }
    // A failure here only adds a warning; the caller still gets true.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("Open address: the system refused (") + SDL_GetError() + ")");
    return true;
}

} // namespace eng
