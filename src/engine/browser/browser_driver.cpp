// The window driver in a browser page: the game's window is the page's canvas, and the page
// calls one step per animation frame (a page cannot loop). The page also tells the engine
// when it is hidden or covered by its host, which is a loss of focus as on a phone.
#include <emscripten.h>

#include <memory>

#include "engine/app/run.h"
#include "engine/app/window_run.h"
#include "engine/core/log.h"
#include "engine/browser/page.h"

namespace eng {

namespace {

WindowRun* s_window = nullptr;
bool s_drawn = false;

void StepFrame() {
    if (!s_window->Step()) {
        emscripten_cancel_main_loop();
        int code = s_window->Close();
        Log::Info("The game has ended (exit code " + std::to_string(code) + ")");
        return;
    }
    if (!s_drawn) {
        s_drawn = true;
        Page::FirstFrame();
    }
}

int RunInPage(Engine& engine) {
    // Lives as long as the page: the main loop outlives this call.
    s_window = new WindowRun(engine);
    // The page's animation frames already pace the loop.
    if (!s_window->Open(false)) return 1;
    // The page calls StepFrame from now on. This returns at once rather than unwinding the
    // stack for good: an unwinding would run the destructors on its way (WebAssembly's
    // exceptions catch it), and the engine must outlive them.
    emscripten_set_main_loop(StepFrame, 0, 0);
    return kFramesGoOn;
}

const bool s_driverRegistered = [] {
    SetWindowDriver(RunInPage);
    return true;
}();

} // namespace

} // namespace eng

// visible: the page is shown; covered: the host's video, interstitial or store is over it.
extern "C" EMSCRIPTEN_KEEPALIVE void ricochet_page_focus(int visible, int covered) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    bool focused = visible && !covered;
    if (focused != engine->focused())
        eng::Log::Info(std::string("Page: ") + (visible ? "shown" : "hidden") + (covered ? ", covered by the host" : "") +
                       (focused ? "; the game has the focus again" : "; the game loses the focus"));
    engine->SetFocus(focused);
    // Nothing ran while the page was hidden; that time is not played on return.
    if (visible && eng::s_window) eng::s_window->SkipElapsed();
}
