#pragma once
// What the pointer router calls. A component that derives from PointerReceiver (as well as
// from Component) takes the pointer for its object and the objects under it: the router
// hands each event to the nearest receiver on the hit element or its parents. Down and up
// go to the receiver that got the down; a click follows an up over that same receiver.
#include "engine/core/math.h"

namespace eng {

struct PointerEventData {
    Vec2 screen;     // pixels, origin top-left
    int pointer = 0;
};

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Whether a press beginning now may act on it at all (a switched-off button says no, so
    // the press's release cannot click it once it is switched on again).
    virtual bool AcceptsPress() const { return true; }
};

} // namespace eng
