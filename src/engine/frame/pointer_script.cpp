/*
 * Reads a timed pointer script into a list of steps and plays them into the engine as the clock
 * advances. Load or Parse fills the list; Feed is then called once a frame with a time that does
 * not go back, and next_ marks the first step not yet played. A tap spans two calls, with its
 * release held in between. Steps that name an object need the locator, which every script shares,
 * to be set before they fall due.
 */
#include "engine/frame/pointer_script.h"

#include <sstream>

#include "engine/core/regular_file.h"
#include "engine/core/screen.h"
#include "engine/frame/engine.h"

namespace eng {

namespace {
// A function-local static is built on first use, so the locator can be set even while other
// globals are still being initialised.
PointerScript::ObjectLocator& Locator() {
    static PointerScript::ObjectLocator l;
    return l;
}
constexpr float kReferenceWidth = 1080.0f;
} // namespace

void PointerScript::SetObjectLocator(ObjectLocator locator) { Locator() = std::move(locator); }

Vec2 PointerScript::ReferenceToScreen(Vec2 r) {
    // Both axes use the width's factor, so shapes keep their proportions: on a screen 540 wide s
    // is 0.5, and (540, 1500) becomes (270, 750).
    float s = float(Screen::width()) / kReferenceWidth;
    return {r.x * s, r.y * s};
}

bool PointerScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    steps_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cut before anything is read, so a '#' inside an object path ends the path as well.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        ScriptStep s;
        std::string action;
        if (!(ls >> s.time)) {
            std::string rest;
            // The failed read leaves ls unusable, so a fresh stream tells a line with other text,
            // an error, from an empty one, which is skipped.
            if (std::istringstream(line) >> rest) {
                error = name + ":" + std::to_string(number) + ": expected a time in seconds";
                return false;
            }
            continue; // blank line
        }
        s.line = number;
        auto bad = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        if (s.time < 0) return bad("time must not be negative");
        // Feed stops at the first step not yet due, so the list must be in time order. Equal times
        // are fine and keep their script order.
        if (s.time < last) return bad("times must not go backwards");
        last = s.time;
        if (!(ls >> action)) return bad("missing action");
        if (action == "down" || action == "move" || action == "up" || action == "tap") {
            s.action = action == "down" ? ScriptStep::Action::Down
                       : action == "move" ? ScriptStep::Action::Move
                       : action == "up"   ? ScriptStep::Action::Up
                                          : ScriptStep::Action::Tap;
            if (!(ls >> s.reference.x >> s.reference.y)) return bad("expected x and y after '" + action + "'");
        } else if (action == "tap-object") {
            s.action = ScriptStep::Action::TapObject;
            // Takes the rest of the line, so object names may contain spaces; the trim below drops
            // trailing blanks and the carriage return of Windows line endings.
            std::getline(ls >> std::ws, s.path);
            while (!s.path.empty() && (s.path.back() == ' ' || s.path.back() == '\r')) s.path.pop_back();
            if (s.path.empty()) return bad("expected an object path after 'tap-object'");
        } else if (action == "quit") {
            s.action = ScriptStep::Action::Quit;
        } else {
            return bad("unknown action '" + action + "'");
        }
        steps_.push_back(std::move(s));
    }
    return true;
}

bool PointerScript::Load(const std::string& file, std::string& error) {
    // A script is a few hundred lines; anything far larger (a wrong file) is refused rather
    // than read without end, and a folder or FIFO is refused rather than played as nothing.
    constexpr size_t kMaxBytes = 1 << 20;
    std::string text, why;
    if (RegularFile::Read(file, text, why, kMaxBytes) != RegularFile::Status::Ok) {
        error = "cannot read the script (" + why + ")";
        return false;
    }
    return Parse(text, file, error);
}

bool PointerScript::Feed(Engine& engine, double now, std::string& error) {
    using T = PointerEvent::Type;
    // The release of the last tap goes out alone. With two taps both at 1.00, the calls queue
    // down, up, down, up.
    if (pendingUp_) {
        engine.QueuePointer({T::Up, pendingUpAt_});
        pendingUp_ = false;
        return true; // one event pair per frame keeps taps apart
    }
    // The small margin absorbs rounding in summed frame times: ten times 0.1 adds up to just under
    // 1.0, yet a step at 1.0 still plays.
    while (next_ < steps_.size() && steps_[next_].time <= now + 1e-9) {
        const ScriptStep& s = steps_[next_++];
        switch (s.action) {
        // Down, move and up do not end the loop, so several that are due go into the same frame in
        // order.
        case ScriptStep::Action::Down: engine.QueuePointer({T::Down, ReferenceToScreen(s.reference)}); break;
        case ScriptStep::Action::Move: engine.QueuePointer({T::Move, ReferenceToScreen(s.reference)}); break;
        case ScriptStep::Action::Up: engine.QueuePointer({T::Up, ReferenceToScreen(s.reference)}); break;
        case ScriptStep::Action::Tap:
        case ScriptStep::Action::TapObject: {
            Vec2 at;
            if (s.action == ScriptStep::Action::Tap) {
                at = ReferenceToScreen(s.reference);
            } else {
                std::string why;
                std::optional<Vec2> p;
                // Looked up when the step plays, not when the script is parsed, so the object need
                // not exist before then.
                if (Locator()) p = Locator()(s.path, why);
                else why = "no UI to find objects in";
                // An overlay or panel above the scene's UI would take the press first.
                if (p) {
                    if (std::string cover = engine.CoverAt(*p); !cover.empty()) {
                        why = "it is covered by " + cover;
                        p.reset();
                    }
                }
                // next_ has already moved on, so a failed step is not tried again by a later call.
                if (!p) {
                    error = "script line " + std::to_string(s.line) + ": cannot tap '" + s.path + "': " + why;
                    return false;
                }
                at = *p;
            }
            engine.QueuePointer({T::Down, at});
            pendingUp_ = true;
            // Keeps the press position, so the release lands on the same point even if the object
            // moves meanwhile.
            pendingUpAt_ = at;
            return true;
        }
        // Returns at once, so steps due after the quit are not played in this call.
        case ScriptStep::Action::Quit: engine.Quit(); return true;
        }
    }
    return true;
}

} // namespace eng
