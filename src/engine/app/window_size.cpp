#include "engine/app/window_size.h"

#include <algorithm>
#include <cstdint>

namespace eng {

WindowSize FitWindowSize(WindowSize wanted, int areaW, int areaH) {
    if (wanted.w <= 0 || wanted.h <= 0 || areaW <= 0 || areaH <= 0) return wanted;
    if (wanted.w <= areaW && wanted.h <= areaH) return wanted;
    // In whole numbers, rounded down, so that the result never leaves the area.
    int64_t w = wanted.w, h = wanted.h;
    if (w * areaH <= int64_t(areaW) * h) return {std::max(1, int(w * areaH / h)), areaH};
    return {areaW, std::max(1, int(h * areaW / w))};
}

PictureRect FitPicture(int dw, int dh) {
    PictureRect p;
    p.w = std::max(dw, 1);
    p.h = std::max(dh, 1);
    if (p.w * 16 > p.h * 9) {
        p.w = std::max(1, p.h * 9 / 16);
        p.x = (dw - p.w) / 2;
    }
    return p;
}

} // namespace eng
