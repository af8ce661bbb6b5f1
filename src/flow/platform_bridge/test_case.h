#pragma once
// Developer probe of the analytics service; not part of play, placed only in --dev runs.
#include "engine/core/component.h"
#include "engine/core/math.h"

class TestCase : public eng::Component {
public:
    template <class R> static void Reflect(R&) {}

    void Start() override;
    void OnGUI() override;

    // Where the probe's "Event" button sits, in screen pixels (above the cheat panel).
    static eng::Rect EventButtonRect() { return {0, 330, 100, 50}; }
    // The user level the last "Event" press asked for (0 before any press).
    int userLevel() const { return _userLevel; }

private:
    int _userLevel = 0;
};
