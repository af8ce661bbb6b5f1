#pragma once
// An object laid out in canvas units that follows the actual size of its canvas. The canvas
// control calls Rebuild once, on its first frame, with (actual / reference) per axis.
#include "engine/core/math.h"

class ICCObj {
public:
    virtual ~ICCObj() = default;
    virtual void Rebuild(eng::Vec2 ratio) = 0;
};
