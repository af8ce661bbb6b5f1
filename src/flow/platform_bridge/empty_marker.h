#pragma once
// A position marker for scene editing; it draws nothing and does nothing in the running game.
#include "engine/core/component.h"
#include "engine/core/math.h"

class EmptyMarker : public eng::Component {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("_debug", &EmptyMarker::_debug);
        r.Field("_radius", &EmptyMarker::_radius);
        r.Field("_debugColor", &EmptyMarker::_debugColor);
    }

    bool _debug = true;
    float _radius = 0.1f;
    eng::Color _debugColor{0, 0, 1, 1};
};
