#pragma once
// The first size of the game's window, and where the picture goes in a drawable area.

namespace eng {

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The wanted size, shrunk (never grown) so that it fits an area of areaW x areaH with its
// shape kept; an empty area leaves the wanted size as it is.
WindowSize FitWindowSize(WindowSize wanted, int areaW, int areaH);

struct PictureRect {
    int x = 0, y = 0, w = 1, h = 1;
};

// The picture in a drawable area of dw x dh: the widest is 9:16, centred with bars at the
// sides; taller areas keep their full height.
PictureRect FitPicture(int dw, int dh);

} // namespace eng
