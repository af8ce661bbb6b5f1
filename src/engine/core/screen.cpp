/*
 * Holds the picture size and the sleep flag as plain globals; a width or height below 1 is stored
 * as 1.
 */
#include "engine/core/screen.h"

namespace eng::Screen {

namespace {
int g_width = 1080, g_height = 1920;
bool g_sleep = true;
} // namespace

int width() { return g_width; }
int height() { return g_height; }
void SetSize(int w, int h) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}
bool sleepAllowed() { return g_sleep; }
void SetSleepAllowed(bool allowed) { g_sleep = allowed; }

} // namespace eng::Screen
