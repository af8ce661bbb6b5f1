/*
 * Writes and reads the text form of a recorded run. The two Format functions produce the header
 * and the event lines, and PlayRecord::Parse takes them back, so a change to one side needs the
 * same change on the other. Parse goes line by line: the format line first, then header lines,
 * then events in frame order, with an optional end line that closes the record. Numbers are
 * written with enough digits to come back exactly, except the seconds, and free text is encoded so
 * that it stays one token.
 */
#include "engine/app/play_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/number_chars.h"
#include "engine/core/regular_file.h"
#include "engine/core/screen.h"

namespace eng {

namespace {

constexpr double kRecordReferenceWidth = 1080.0;
constexpr int kMaxSideOfRecord = 16384;
// A long window play writes a line a frame (its frame times vary): about 2 MB an hour.
constexpr std::streamsize kMaxRecordBytes = std::streamsize(256) << 20;

// Succeeds only if the number fills the whole token, so "12x" and an empty token fail, as does a
// value out of range for T. Floating-point results must also be finite, which keeps NaN and
// infinity from slipping past later range checks. out is untouched on failure.
template <class T> bool WholeToken(const std::string& s, T& out) {
    if (s.empty()) return false;
    T v{};
    auto [ptr, ec] = FromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// 17 significant digits are enough for any double to read back as the same value; fewer could make
// a replay drift from the recorded run.
std::string Double(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Host texts may hold anything; spaces, '#', '@' and '%' would break a line, so those and
// every byte outside printable ASCII are written as %XX.
std::string Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned so that those from 0x80 up compare as large values and c >>
    // 4 stays within the hex table. A space, 0x20, becomes "%20".
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f || c == '%' || c == '#' || c == '@') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Undoes Encode. out is cleared first and may hold a partial text when the result is false.
bool Decode(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must be there: in "%41" the last index is 2 and the test passes, giving 'A',
        // while "%4" is too short.
        if (i + 2 >= s.size()) return false;
        int v = 0;
        auto [ptr, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (ec != std::errc() || ptr != s.data() + i + 3) return false;
        out += char(v);
        i += 2;
    }
    return true;
}

// Splits at the first 'x', and both halves must be whole numbers from 1 to 16384, so "1080x1920"
// passes and "1080x19x20" does not.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return WholeToken(s.substr(0, x), w) && WholeToken(s.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= kMaxSideOfRecord && h <= kMaxSideOfRecord;
}

// Splits on runs of whitespace, so a token is never empty, a blank line gives none, and a carriage
// return at the end of a line disappears.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// These words must match the actions that Parse accepts.
const char* PointerName(PointerEvent::Type t) {
    switch (t) {
    case PointerEvent::Type::Down: return "down";
    case PointerEvent::Type::Move: return "move";
    case PointerEvent::Type::Up: return "up";
    }
    return "down";
}

} // namespace

// Both axes are scaled by the width, which keeps distances in proportion: on a screen 720 wide,
// 360 pixels become 540 units. The width is read at the time of the call, so a screen change has
// to be applied before the pointer events that follow it.
double ToReference(float pixels) { return double(pixels) * kRecordReferenceWidth / double(Screen::width()); }
float FromReference(double reference) { return float(reference * double(Screen::width()) / kRecordReferenceWidth); }

// Seed, dt and screen are always written because Parse insists on them. Flags appear only when on.
// Empty texts are left out, since Encode would give no token for them and Parse would refuse the
// line.
std::string FormatRecordHeader(const RecordHeader& h) {
    std::string out = "ricochet-record " + std::to_string(RecordHeader::kFormat) + "\n";
    out += "# A recorded play: replay it with --replay FILE (see docs/CONTENT.md).\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "dt " + Double(h.dt) + "\n";
    out += "screen " + std::to_string(h.screenWidth) + "x" + std::to_string(h.screenHeight) + "\n";
    if (h.offline) out += "option offline\n";
    if (h.mute) out += "option mute\n";
    if (h.dev) out += "option dev\n";
    if (!h.lang.empty()) out += "option lang " + Encode(h.lang) + "\n";
    out += "option host " + Encode(h.host) + "\n";
    if (!h.scene.empty()) out += "option scene " + Encode(h.scene) + "\n";
    if (!h.content.empty()) out += "option content " + Encode(h.content) + "\n";
    for (auto& [key, value] : h.store) out += "store " + Encode(key) + " " + std::to_string(value) + "\n";
    return out;
}

std::string FormatRecordEvent(const RecordEvent& e) {
    char seconds[32];
    // Four decimals are enough here, because the frame number at the end of the line gives the
    // order and the seconds are for readers.
    std::snprintf(seconds, sizeof seconds, "%.4f", e.seconds);
    std::string out = seconds;
    out += ' ';
    using K = RecordEvent::Kind;
    switch (e.kind) {
    case K::Pointer: out += std::string(PointerName(e.pointer)) + " " + Double(e.x) + " " + Double(e.y); break;
    case K::Dt: out += "dt " + Double(e.dt); break;
    case K::Screen: out += "screen " + std::to_string(e.width) + "x" + std::to_string(e.height); break;
    case K::Focus: out += e.focused ? "focus on" : "focus off"; break;
    case K::Host:
        out += std::string(e.message.fromGame ? "game-host " : "host ") + Encode(e.message.object) + " " +
               Encode(e.message.method);
        // The '=' keeps an empty argument apart from none: the first is written as a lone "=", the
        // second as no token at all.
        if (e.message.argument) out += " =" + Encode(*e.message.argument);
        break;
    // The state goes out unencoded because Parse joins its tokens again with single spaces; it
    // must therefore not contain '#' or line breaks.
    case K::State: out += "state " + e.state; break;
    case K::End: out += "end"; break;
    }
    out += " @" + std::to_string(e.frame) + "\n";
    return out;
}

// Starts from a fresh record, so nothing of an earlier load remains. After a failure the record
// may be partly filled and should not be used.
bool PlayRecord::Parse(const std::string& text, const std::string& name, std::string& error) {
    *this = PlayRecord{};
    // A run killed while writing may leave half a line at the end: the record stops before it.
    std::string whole = text;
    // Cuts after the last line break: "0.5 up 1 1 @30\n0.6 do" keeps only the first line. A text
    // with no line break at all becomes empty and is reported as such below.
    if (!whole.empty() && whole.back() != '\n') whole.erase(whole.rfind('\n') == std::string::npos ? 0 : whole.rfind('\n') + 1);
    std::istringstream in(whole);
    std::string line;
    int number = 0;
    bool versionSeen = false, seedSeen = false, dtSeen = false, screenSeen = false;
    auto bad = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // The line is counted before its comment is cut, so messages give the number an editor
        // shows.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> t = Tokens(line);
        if (t.empty()) continue;
        // The format is settled before any other line is looked at, so a record of another format
        // gets its own message instead of a complaint about some line it contains.
        if (!versionSeen) {
            int format = 0;
            if (t[0] != "ricochet-record" || t.size() != 2 || !WholeToken(t[1], format)) {
                error = "'" + name + "' is not a play record (it should begin with 'ricochet-record " +
                        std::to_string(RecordHeader::kFormat) + "')";
                return false;
            }
            if (format != RecordHeader::kFormat) {
                error = "'" + name + "' is a play record of format " + std::to_string(format) + " from " +
                        (format > RecordHeader::kFormat ? "a newer" : "an older") + " build; this build reads format " +
                        std::to_string(RecordHeader::kFormat) + " only (record the play again)";
                return false;
            }
            versionSeen = true;
            continue;
        }
        if (ended) return bad("nothing may follow the 'end' line");
        double seconds = 0;
        // A line that starts with a number is an event and any other is a header line, so header
        // keys must not be readable as numbers.
        if (!WholeToken(t[0], seconds)) {
            // The header, before the first event.
            if (!events.empty()) return bad("'" + t[0] + "' after the first event (header lines come first)");
            const std::string& key = t[0];
            if (key == "seed") {
                if (seedSeen || t.size() != 2 || !WholeToken(t[1], header.seed)) return bad("expected 'seed N' once");
                seedSeen = true;
            } else if (key == "dt") {
                if (dtSeen || t.size() != 2 || !WholeToken(t[1], header.dt) || header.dt <= 0 || header.dt > 1)
                    return bad("expected 'dt S' once, S above 0 and at most 1");
                dtSeen = true;
            } else if (key == "screen") {
                if (screenSeen || t.size() != 2 || !ParseSize(t[1], header.screenWidth, header.screenHeight))
                    return bad("expected 'screen WxH' once");
                screenSeen = true;
            } else if (key == "option") {
                if (t.size() < 2) return bad("expected an option name");
                const std::string& o = t[1];
                std::string value;
                // Flags take no value and the others exactly one, so "option mute 1" is refused.
                if ((o == "offline" || o == "mute" || o == "dev") && t.size() == 2) {
                    (o == "offline" ? header.offline : o == "mute" ? header.mute : header.dev) = true;
                } else if ((o == "lang" || o == "host" || o == "scene" || o == "content") && t.size() == 3 &&
                           Decode(t[2], value)) {
                    if (o == "lang") header.lang = value;
                    else if (o == "host") header.host = value;
                    else if (o == "scene") header.scene = value;
                    else header.content = value;
                    if (o == "host" && value != "desktop" && value != "pipe")
                        return bad("unknown host '" + value + "' (desktop or pipe)");
                } else {
                    return bad("unknown option line '" + line + "'");
                }
            } else if (key == "store") {
                std::string storeKey;
                int value = 0;
                if (t.size() != 3 || !Decode(t[1], storeKey) || storeKey.empty() || !WholeToken(t[2], value))
                    return bad("expected 'store KEY N' (N a whole number)");
                // Entries are kept in file order, and a repeated key is kept as a second entry.
                header.store.emplace_back(storeKey, value);
            } else {
                return bad("unknown header line '" + key + "'");
            }
            continue;
        }
        // Header lines are refused once an event is stored, so whatever is absent at the first
        // event could not be supplied later.
        if (!seedSeen || !dtSeen || !screenSeen)
            return bad(std::string("the header has no '") + (!seedSeen ? "seed" : !dtSeen ? "dt" : "screen") +
                       "' line before the first event");
        RecordEvent e;
        e.line = number;
        e.seconds = seconds;
        if (seconds < 0) return bad("time must not be negative");
        // The shortest event is seconds, action and frame. The frame token needs '@' and at least
        // one digit after it.
        if (t.size() < 3 || t.back().size() < 2 || t.back()[0] != '@' || !WholeToken(t.back().substr(1), e.frame) ||
            e.frame < 0)
            return bad("expected '<seconds> <action> ... @<frame>'");
        // Several events may share a frame, so only a lower number is an error.
        if (!events.empty() && e.frame < events.back().frame) return bad("frames must not go backwards");
        const std::string& action = t[1];
        // "0.5 down 540 1500 @30" has 5 tokens and so 2 arguments. The check above guarantees at
        // least 3 tokens, so the unsigned subtraction cannot wrap.
        const size_t args = t.size() - 3; // between the action and the frame
        using K = RecordEvent::Kind;
        if (action == "down" || action == "move" || action == "up") {
            e.kind = K::Pointer;
            e.pointer = action == "down" ? PointerEvent::Type::Down
                        : action == "move" ? PointerEvent::Type::Move
                                           : PointerEvent::Type::Up;
            if (args != 2 || !WholeToken(t[2], e.x) || !WholeToken(t[3], e.y))
                return bad("expected x and y after '" + action + "'");
        } else if (action == "dt") {
            e.kind = K::Dt;
            if (args != 1 || !WholeToken(t[2], e.dt) || e.dt <= 0 || e.dt > 1)
                return bad("expected a frame time above 0 and at most 1 after 'dt'");
        } else if (action == "screen") {
            e.kind = K::Screen;
            if (args != 1 || !ParseSize(t[2], e.width, e.height)) return bad("expected WxH after 'screen'");
        } else if (action == "focus") {
            e.kind = K::Focus;
            if (args != 1 || (t[2] != "on" && t[2] != "off")) return bad("expected 'on' or 'off' after 'focus'");
            e.focused = t[2] == "on";
        } else if (action == "host" || action == "game-host") {
            e.kind = K::Host;
            e.message.fromGame = action == "game-host";
            // The count is tested first, so t[2] and t[3] are certain to lie before the frame
            // token when they are decoded.
            if (args < 2 || args > 3 || !Decode(t[2], e.message.object) || !Decode(t[3], e.message.method) ||
                e.message.object.empty() || e.message.method.empty())
                return bad("expected '" + action + " OBJECT METHOD [=ARGUMENT]'");
            if (args == 3) {
                std::string arg;
                if (t[4][0] != '=' || !Decode(t[4].substr(1), arg)) return bad("expected '=ARGUMENT' after the method");
                e.message.argument = arg;
            }
        } else if (action == "state") {
            e.kind = K::State;
            // Stops one short of the end, because the last token is the frame.
            for (size_t i = 2; i + 1 < t.size(); ++i) e.state += (e.state.empty() ? "" : " ") + t[i];
        } else if (action == "end") {
            e.kind = K::End;
            if (args != 0) return bad("nothing may follow 'end' but the frame");
            ended = true;
        } else {
            return bad("unknown action '" + action + "'");
        }
        events.push_back(std::move(e));
    }
    if (!versionSeen) {
        error = "'" + name + "' is not a play record (it is empty)";
        return false;
    }
    if (!seedSeen || !dtSeen || !screenSeen) {
        error = "'" + name + "': the header is incomplete (it needs 'seed', 'dt' and 'screen')";
        return false;
    }
    // Frames count from 0. The end line carries the count itself, so "@1200" means 1200 frames; a
    // record cut short after an event in frame 36 covers 37, and one without events covers none.
    frames = ended ? events.back().frame : events.empty() ? 0 : events.back().frame + 1;
    return true;
}

// Reads the file under the size limit and passes its name on for messages. If reading fails, the
// record keeps what it held before.
bool PlayRecord::Load(const std::string& file, std::string& error) {
    std::string text, why;
    if (RegularFile::Read(file, text, why, size_t(kMaxRecordBytes)) != RegularFile::Status::Ok) {
        error = "cannot read the record (" + why + ")";
        return false;
    }
    return Parse(text, file, error);
}

} // namespace eng
