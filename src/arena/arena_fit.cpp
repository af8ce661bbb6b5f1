/*
 * Looks the arena canvas up by name on each call, keeping no pointer, and falls back to a neutral
 * ratio without one.
 */
#include "arena/arena_fit.h"

#include "screens/fitting/canvas_control.h"
#include "screens/fitting/canvas_control_manager.h"
#include "screens/fitting/screen_control.h"

namespace ArenaFit {

CanvasControl* Control() { return CanvasControlManager::Instance().FindControl(kControlName); }

eng::Vec2 Ratio() {
    CanvasControl* control = Control();
    return control ? control->Ratio() : eng::Vec2{1, 1};
}

bool IsTallScreen() { return ScreenControl::IsiPhoneX(); }

} // namespace ArenaFit
