// The desktop's window driver: the window's loop runs until the game quits or is stopped.
#include "engine/app/run.h"
#include "engine/app/window_run.h"

namespace eng {

namespace {

int RunWindow(Engine& engine) {
    WindowRun window(engine);
    if (!window.Open(true)) return 1;
    while (window.Step()) {
    }
    return window.Close();
}

const bool s_registered = [] {
    SetWindowDriver(RunWindow);
    return true;
}();

} // namespace

} // namespace eng
