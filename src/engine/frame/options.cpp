/*
 * Turns the command line into an Options value and supplies the help text. ParseOptions walks the
 * arguments once from left to right, stores each recognised option as it meets it, and gives up at
 * the first bad one with a message in error. Numbers go through ParseWhole, which leaves its
 * output alone unless the entire text is an acceptable number, while names and paths are kept as
 * typed. The conflict between --replay and what a record supplies depends on several options, so
 * it is checked after the last argument.
 */
#include "engine/frame/options.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/core/number_chars.h"

namespace eng {

namespace {

// The whole text must be the number and the number must be in [lo, hi]: "12x", "1e3" for a
// count, or a value that does not fit its field is an error, never wrapped or cut.
template <class T> bool ParseWhole(const char* s, T lo, T hi, T& out) {
    if (!s) return false;
    const char* end = s + std::strlen(s);
    T v{};
    auto [ptr, ec] = FromChars(s, end, v);
    // ptr must reach the terminator, so "12x" fails here although 12 was read; s == end refuses
    // empty text.
    if (ec != std::errc() || ptr != end || s == end) return false;
    if (!(v >= lo && v <= hi)) return false; // also refuses NaN
    // Written only after the checks pass, so callers may hand in an Options field directly and it
    // keeps its default on failure.
    out = v;
    return true;
}

// Also the upper limit of --runs. It fits a 32-bit long, so the limit holds where long is that
// narrow.
constexpr long kMaxFrames = 1'000'000'000;     // over 190 days at 60 frames a second
constexpr int kMaxShotEvery = 1'000'000'000;
constexpr int kMinSide = 16, kMaxSide = 16384;

// Splits at the first x of either case: "1080x2340" gives 1080 and 2340. A second x lands in the
// height text and is refused there as trailing characters, and "x2340" fails on its empty width. w
// may already be set when the height fails.
bool ParseScreen(const char* s, int& w, int& h) {
    const char* x = std::strpbrk(s, "xX");
    if (!x) return false;
    std::string left(s, x);
    return ParseWhole(left.c_str(), kMinSide, kMaxSide, w) && ParseWhole(x + 1, kMinSide, kMaxSide, h);
}

} // namespace

// A null program name falls back to a fixed one, since a std::string cannot be built from null.
std::string Usage(const char* program) {
    std::string p = program ? program : "ricochet";
    return "Usage: " + p + R"( [options]

  --headless          run without a display or sound device, at a fixed frame time
  --screen WxH        emulate a screen of W x H pixels (for example 1080x2340)
  --frames N          headless: run N frames, then exit
  --dt S              headless: frame time in seconds (default 0.016667)
  --seed N            seed of the random generator (default: the clock)
  --script FILE       headless: pointer script to play (see docs/CONTENT.md)
  --autoplay          let the built-in player play
  --autoplay-spend    let it play and spend its coins on power-ups (implies --autoplay)
  --shots DIR         headless: write PNG frames into DIR
  --shot-every N      write every Nth frame (default 1)
  --draw              headless: draw every frame into the off-screen picture, as a window
                      would, without writing it (to time drawing; --shots adds the PNGs)
  --data-dir DIR      keep player data in DIR (default ~/.local/share/ricochet)
  --offline           behave as if the network were unreachable
  --host desktop|pipe answer host calls on the desktop, or over standard input/output
  --dev               show the developer cheat panel and the frame-rate counter
  --lang CODE         language of every text: zh_tw, zh_cn, en or jp (default en)
  --log FILE          also write the log to FILE (a relative FILE: from the current folder)
  --mute              start with sound off
  --open-urls         hand web addresses to the desktop instead of only logging them
  --scene NAME        start in scene NAME
  --content DIR       read game data from DIR
  --record FILE       write the play to FILE as it goes, to replay it later
  --replay FILE       play a record back, headless or in a window; the record gives the
                      seed, screen, frame times and options, and the player data it began with
  --summary FILE      keep a JSON summary of each run in FILE (see docs/CONTENT.md)
  --runs N            stop once N runs have ended in a settlement
  --help              show this help

Relative paths (--script, --shots, --data-dir, --log, --content, --record, --replay,
--summary) are taken from the folder you run the command in.

Exit codes: 0 finished, 1 could not start, 2 bad command line or unusable file or folder,
3 a pointer-script step failed, 4 a replay differed from its record,
5 headless: a scene the game moved to could not be loaded (broken game data),
128+N stopped by signal N (130 for Ctrl+C).
)";
}

// Options may come in any order, and when one is repeated the last value wins. After a false
// return, o still holds whatever was stored before the error, so the caller should not run with
// it.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // What a record already says: given next to --replay they could only contradict it.
    static const char* const kFromRecord[] = {"--screen", "--dt",  "--seed",  "--script", "--autoplay", "--offline",
                                              "--host",   "--dev", "--lang", "--mute",   "--scene",    "--content",
                                              "--record", "--autoplay-spend"};
    // The first option seen that a record also supplies. It is only remembered here, because
    // --replay may still follow; one name is enough for the message.
    std::string fromRecord;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Only option names reach this test: value() moves i past the argument it takes, so a file
        // called "--seed" given to --log does not count as the option.
        for (const char* name : kFromRecord)
            if (a == name && fromRecord.empty()) fromRecord = a;
        // Takes the next argument whatever it looks like, so "--log --mute" names a file "--mute"
        // and leaves the sound on. It advances the loop's own i, so call it once per option.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value for " + a;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // Help only sets a flag and parsing goes on, so a bad option elsewhere on the line is
        // still reported as an error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--draw") o.draw = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-spend") o.autoplay = o.autoplaySpend = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--open-urls") o.openUrls = true;
        else if (a == "--screen") {
            if (!value(v)) return false;
            // Parsed into locals because ParseScreen can set the width and then fail on the
            // height; o gets both sides or neither.
            int w = 0, h = 0;
            if (!ParseScreen(v, w, h)) {
                error = "bad value for --screen: '" + std::string(v) + "' (expected WxH, each from " +
                        std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + ", e.g. 1080x2340)";
                return false;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // The L suffix makes both bounds long, like the field, which the single template type
            // needs. 0 is accepted but -1 is not, so "until quit" can be had only by leaving the
            // option out.
            if (!ParseWhole(v, 0L, kMaxFrames, o.frames)) {
                error = "bad value for --frames: '" + std::string(v) + "' (a whole number from 0 to " +
                        std::to_string(kMaxFrames) + ")";
                return false;
            }
        } else if (a == "--dt") {
            if (!value(v)) return false;
            double d = 0;
            // ParseWhole's range includes both ends, so zero has to be refused separately; "1"
            // passes, "0" and "1.5" do not.
            if (!ParseWhole(v, 0.0, 1.0, d) || d == 0) {
                error = "bad value for --dt: '" + std::string(v) + "' (seconds, above 0 and at most 1)";
                return false;
            }
            o.dt = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Goes through a local because the field is an optional: it stays empty unless the
            // option is given, which keeps seed 0 distinct from no seed.
            uint64_t seed = 0;
            if (!ParseWhole(v, uint64_t(0), UINT64_MAX, seed)) {
                error = "bad value for --seed: '" + std::string(v) + "' (a whole number from 0 to " +
                        std::to_string(UINT64_MAX) + ")";
                return false;
            }
            o.seed = seed;
        } else if (a == "--shot-every") {
            if (!value(v)) return false;
            // The least interval is 1, which writes every frame; 0 would be no interval at all.
            if (!ParseWhole(v, 1, kMaxShotEvery, o.shotEvery)) {
                error = "bad value for --shot-every: '" + std::string(v) + "' (a whole number from 1 to " +
                        std::to_string(kMaxShotEvery) + ")";
                return false;
            }
        } else if (a == "--runs") {
            if (!value(v)) return false;
            // 0 means no limit in Options and is refused here, so leaving the option out is the
            // way to ask for that.
            if (!ParseWhole(v, 1L, kMaxFrames, o.runs)) {
                error = "bad value for --runs: '" + std::string(v) + "' (a whole number from 1 to " +
                        std::to_string(kMaxFrames) + ")";
                return false;
            }
        } else if (a == "--host") {
            if (!value(v)) return false;
            // Stored before it is checked, so a refused value stays in o.host and the message
            // quotes it from there.
            o.host = v;
            if (o.host != "desktop" && o.host != "pipe") {
                error = "bad value for --host: '" + o.host + "' (desktop or pipe)";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(v)) return false;
            o.lang = v;
            // The match is exact and case-sensitive: "EN" is refused. Without the option the field
            // stays empty.
            if (o.lang != "zh_tw" && o.lang != "zh_cn" && o.lang != "en" && o.lang != "jp") {
                error = "bad value for --lang: '" + o.lang + "' (zh_tw, zh_cn, en or jp)";
                return false;
            }
        } else if (std::string* text = a == "--script"     ? &o.script
                                        : a == "--shots"    ? &o.shotsDir
                                        : a == "--data-dir" ? &o.dataDir
                                        : a == "--log"      ? &o.logFile
                                        : a == "--scene"    ? &o.scene
                                        : a == "--content"  ? &o.contentDir
                                        : a == "--record"   ? &o.record
                                        : a == "--replay"   ? &o.replay
                                        : a == "--summary"  ? &o.summary
                                                            : nullptr) {
            // text points at the field chosen by the option's name, so these options share one
            // body. A new text option needs a line in that chain, and one in kFromRecord too if a
            // record supplies it.
            if (!value(v)) return false;
            // Empty is not "not given": for --data-dir that would be the player's own folder.
            if (!*v) {
                const char* what = a == "--scene" ? "a scene name" : a == "--shots" || a == "--data-dir" || a == "--content"
                                                                         ? "a folder name"
                                                                         : "a file name";
                error = "bad value for " + a + ": " + what + " is needed";
                return false;
            }
            *text = v;
        } else {
            // Reached when the chain above yields null. Bare words without dashes end up here too,
            // as there are no positional arguments.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // An empty replay means the option was not given, which holds because empty values are refused
    // above. "--seed 5 --replay f" and "--replay f --seed 5" fail alike, both naming --seed.
    if (!o.replay.empty() && !fromRecord.empty()) {
        error = fromRecord + " cannot be used with --replay (a replay takes its seed, screen, frame times, " +
                "input and options from the record)";
        return false;
    }
    return true;
}

} // namespace eng
