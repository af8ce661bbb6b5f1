#pragma once
// Headless pointer scripts: one event a line, "<seconds> <action> ...", '#' starts a comment.
//   0.50 down 540 1500      press at reference coordinates (1080 units across, origin top-left)
//   0.55 move 560 1400
//   0.60 up 560 1400
//   1.00 tap 540 1500       down now, up one frame later
//   2.00 tap-object Canvas/Menu/Play   press the centre of a UI object as a player would
//   9.00 quit
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Engine;

struct ScriptStep {
    enum class Action { Down, Move, Up, Tap, TapObject, Quit };
    double time = 0;
    Action action = Action::Down;
    Vec2 reference; // reference coordinates
    std::string path;
    int line = 0;
};

class PointerScript {
public:
    // Parses a script; false with a message naming the line on a bad one.
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    bool Load(const std::string& file, std::string& error);
    const std::vector<ScriptStep>& steps() const { return steps_; }

    // Queues every step due by 'now' (seconds since the run began) into the engine. False
    // when a step failed (a tap on an object that is not visible or reachable); the reason
    // is in error.
    bool Feed(Engine& engine, double now, std::string& error);
    bool finished() const { return next_ >= steps_.size() && !pendingUp_; }

    // Screen pixels for reference coordinates: the canvas matches the screen's width.
    static Vec2 ReferenceToScreen(Vec2 reference);

    // Finds the on-screen centre of a UI object by scene path; set by the UI module.
    using ObjectLocator = std::function<std::optional<Vec2>(const std::string& path, std::string& why)>;
    static void SetObjectLocator(ObjectLocator locator);

private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    bool pendingUp_ = false;
    Vec2 pendingUpAt_;
};

} // namespace eng
