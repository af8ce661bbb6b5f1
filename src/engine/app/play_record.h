#pragma once
// A play record (--record, --replay): what a run needs to be played again frame for frame. It
// is a pointer script (docs/CONTENT.md) that starts with a header and ends each line with the
// frame it belongs to:
//   ricochet-record 1              the format; a build reads only its own
//   seed 42
//   dt 0.016666666666666666        the frame time until a 'dt' line changes it
//   screen 1080x1920               the screen when the first scene loads
//   option lang en                 start-up options that change the play
//   store coin 120                 the player's stored values at the start
//   0.5 down 540 1500 @30          pointer events in reference units
//   0.6 host Obj Method =arg @36   a host message, as the game heard it
//   0.6 game-host Obj Method @36   one the game sent itself (its desktop store); not sent
//                                  again on replay, where the game sends it once more
//   1 state stage=1 score=3 @60    the game's state after that frame
//   20 end @1200                   frames played; missing when the run was cut short
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/platform/host.h"

namespace eng {

struct RecordHeader {
    static constexpr int kFormat = 1;
    uint64_t seed = 0;
    double dt = 1.0 / 60.0;
    int screenWidth = 1080, screenHeight = 1920;
    bool offline = false, mute = false, dev = false;
    std::string lang, host = "desktop", scene, content;
    std::vector<std::pair<std::string, int>> store;
};

struct RecordEvent {
    enum class Kind { Pointer, Dt, Screen, Focus, Host, State, End };
    Kind kind = Kind::Pointer;
    long frame = 0;
    double seconds = 0;                                      // since the run began, for readers
    PointerEvent::Type pointer = PointerEvent::Type::Down;
    double x = 0, y = 0;                                     // reference units (1080 across)
    double dt = 0;
    int width = 0, height = 0;
    bool focused = true;
    HostMessage message;
    std::string state;
    int line = 0;
};

struct PlayRecord {
    RecordHeader header;
    std::vector<RecordEvent> events; // in frame order
    bool ended = false;              // the last event is the end line
    long frames = 0;                 // frames the record covers

    // False with a message naming the file (and line) for a damaged record or one of another
    // format.
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    bool Load(const std::string& file, std::string& error);
};

// One line each, with its end.
std::string FormatRecordHeader(const RecordHeader& header);
std::string FormatRecordEvent(const RecordEvent& event);

// Reference units for a pointer position on the present screen, and back; in double, so the
// round trip gives the same float pixels.
double ToReference(float pixels);
float FromReference(double reference);

} // namespace eng
