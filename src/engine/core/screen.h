#pragma once
// Size of the picture in pixels (the window's drawable area inside the letterbox, or the
// emulated device of --screen), and whether the screen may sleep.
namespace eng {

namespace Screen {
int width();
int height();
void SetSize(int width, int height);
bool sleepAllowed();
void SetSleepAllowed(bool allowed);
} // namespace Screen

} // namespace eng
