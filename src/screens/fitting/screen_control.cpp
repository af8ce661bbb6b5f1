/*
 * Classes a screen as tall by its height-to-width ratio; a non-positive width gives false.
 */
#include "screens/fitting/screen_control.h"

#include "engine/core/screen.h"

bool ScreenControl::IsiPhoneX() { return IsiPhoneX(eng::Screen::width(), eng::Screen::height()); }

bool ScreenControl::IsiPhoneX(int width, int height) {
    if (width <= 0) return false;
    return float(height) / float(width) >= kTallRatio;
}
