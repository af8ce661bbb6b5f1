/*
 * Holds the four tints that EnemyManager picks for a body index and Enemy::SetBody applies to its
 * image layers.
 */
#pragma once
// The four colours of one enemy palette. Stored shadow first; built body first.
#include "engine/core/math.h"

class EnemyBodyInf {
public:
    EnemyBodyInf() = default;
    // All four parameters have the same type, so swapping body and shadow still compiles and shows
    // up only as wrong tints on screen.
    EnemyBodyInf(eng::Color body, eng::Color shadow, eng::Color center, eng::Color arrow)
        : _shadowColor(shadow), _bodyColor(body), _centerColor(center), _arrowColor(arrow) {}

    eng::Color ShadowColor() const { return _shadowColor; }
    eng::Color BodyColor() const { return _bodyColor; }
    eng::Color CenterColor() const { return _centerColor; }
    eng::Color ArrowColor() const { return _arrowColor; }
    void SetShadowColor(eng::Color c) { _shadowColor = c; }
    void SetBodyColor(eng::Color c) { _bodyColor = c; }
    void SetCenterColor(eng::Color c) { _centerColor = c; }
    void SetArrowColor(eng::Color c) { _arrowColor = c; }

private:
    eng::Color _shadowColor;
    eng::Color _bodyColor;
    eng::Color _centerColor;
    eng::Color _arrowColor;
};
