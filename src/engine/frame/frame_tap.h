#pragma once
// A frame tap sees what comes into each frame from outside the simulation (frame time, pointer
// events, window focus) and may replace it: a record writes it down, a replay puts the
// recorded input back. The engine holds at most one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace eng {

class Engine;

class FrameTap {
public:
    virtual ~FrameTap() = default;
    // At the start of frame 'frame' (0 first), before anything of it runs: the frame time and
    // the pointer events queued for it, both of which may be changed.
    virtual void BeforeFrame(Engine& engine, long frame, double& rawSeconds, std::vector<PointerEvent>& queued) {}
    // After the frame, destructions included.
    virtual void AfterFrame(Engine& engine, long frame) {}
    // A focus change from outside any frame (the window); false ignores it.
    virtual bool ExternalFocus(Engine& engine, bool focused) { return true; }
};

// A short text of the game's state ("key=value" words) that a record keeps every so often and
// a replay compares; set by the game. Empty when nothing is set.
void SetStateDigest(std::function<std::string()> digest);
std::string StateDigest();

} // namespace eng
