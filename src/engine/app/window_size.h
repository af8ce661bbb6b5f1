#pragma once
// The first size of the game's window.

namespace eng {

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The wanted size, shrunk (never grown) so that it fits an area of areaW x areaH with its
// shape kept; an empty area leaves the wanted size as it is.
WindowSize FitWindowSize(WindowSize wanted, int areaW, int areaH);

} // namespace eng
