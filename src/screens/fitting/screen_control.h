#pragma once
// The tall-screen test behind the notch offsets: a screen at least 2.16 times as tall as it
// is wide (1080 x 2340 is, 1080 x 2280 is not).
class ScreenControl {
public:
    static constexpr float kTallRatio = 2.16f;

    // The current screen.
    static bool IsiPhoneX();
    static bool IsiPhoneX(int width, int height);
};
