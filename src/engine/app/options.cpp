/*
 * Turns the command line into an Options value and supplies the help text. ParseOptions walks the
 * arguments once from left to right, and options that need a value pull the next argument through
 * a shared lambda. The first bad argument stops the walk with a message in error. Fields set
 * before that point keep their new values, so the options count only when the result is true. When
 * an option is repeated, the last one wins.
 */
#include "engine/app/options.h"

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
// The whole text must be a number: strtol leaves end at the first character it could not use, so
// "12x" is refused. out is written only on success, and range checks are left to the caller.
bool ParseLong(const char* s, long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}
// Same rule as ParseLong. strtod also takes words such as "nan" and "inf", so the caller's range
// check has to deal with those.
bool ParseDouble(const char* s, double& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (*end != '\0') return false;
    out = v;
    return true;
}
} // namespace

std::string Usage(const char* program) {
    // argv[0] may be null, and building a string from a null pointer is undefined, hence the
    // fallback name.
    std::string p = program ? program : "ricochet";
    return "Usage: " + p + R"( [options]

  --headless          run without a display or sound device, at a fixed frame time
  --screen WxH        emulate a screen of W x H pixels (for example 1080x2340)
  --frames N          headless: run N frames, then exit
  --dt S              headless: frame time in seconds (default 0.016667)
  --seed N            seed of the random generator (default: the clock)
  --script FILE       headless: pointer script to play (see docs/CONTENT.md)
  --autoplay          let the built-in player play
  --shots DIR         headless: write PNG frames into DIR
  --shot-every N      write every Nth frame (default 1)
  --data-dir DIR      keep player data in DIR
  --offline           behave as if the network were unreachable
  --host desktop|pipe answer host calls on the desktop, or over standard input/output
  --dev               show the developer cheat panel and the frame-rate counter
  --lang CODE         language: zh_tw, zh_cn, en, jp
  --log FILE          also write the log to FILE
  --mute              start with sound off
  --open-urls         hand web addresses to the desktop instead of only logging them
  --scene NAME        start in scene NAME
  --content DIR       read game data from DIR
  --help              show this help
)";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the value of the current option and moves i past it, so the loop does not read
        // it as an option of its own. The next argument is taken whatever it looks like: after
        // "--log --mute" the log file is named "--mute" and the sound stays on.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value for " + a;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        // Help only sets a flag and parsing goes on, so a bad argument after it still makes the
        // call fail.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--open-urls") o.openUrls = true;
        else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            // All three conversions must succeed: "1080x2340" gives 1080, 'x' and 2340, while
            // "1080" stops after one. Each side must lie between 16 and 16384.
            if (std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
                w > 16384 || h > 16384) {
                error = "bad value for --screen: '" + std::string(v) + "' (expected WxH, e.g. 1080x2340)";
                return false;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseLong(v, n) || n < 0) {
                error = "bad value for --frames: '" + std::string(v) + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            double d = 0;
            // Written as a negated range because every comparison with NaN is false: "nan" fails
            // the inner test and is refused, which d <= 0 || d > 1 would let through.
            if (!ParseDouble(v, d) || !(d > 0 && d <= 1)) {
                error = "bad value for --dt: '" + std::string(v) + "' (seconds, above 0 and at most 1)";
                return false;
            }
            o.dt = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long long s = std::strtoull(v, &end, 10);
            // An empty value leaves end on the terminator just as a full match does, so it needs
            // its own test. strtoull accepts a minus sign and wraps the result to a huge number,
            // so a leading '-' is refused here.
            if (!*v || *end != '\0' || v[0] == '-') {
                error = "bad value for --seed: '" + std::string(v) + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--shot-every") {
            if (!value(v)) return false;
            if (!ParseLong(v, n) || n < 1) {
                error = "bad value for --shot-every: '" + std::string(v) + "'";
                return false;
            }
            o.shotEvery = int(n);
        } else if (a == "--host") {
            if (!value(v)) return false;
            o.host = v;
            // The test runs on the stored copy, so after a failure o.host holds the refused text.
            if (o.host != "desktop" && o.host != "pipe") {
                error = "bad value for --host: '" + o.host + "' (desktop or pipe)";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(v)) return false;
            o.lang = v;
            if (o.lang != "zh_tw" && o.lang != "zh_cn" && o.lang != "en" && o.lang != "jp") {
                error = "bad value for --lang: '" + o.lang + "' (zh_tw, zh_cn, en or jp)";
                return false;
            }
        } else if (a == "--script") { if (!value(v)) return false; o.script = v; }
        else if (a == "--shots") { if (!value(v)) return false; o.shotsDir = v; }
        else if (a == "--data-dir") { if (!value(v)) return false; o.dataDir = v; }
        else if (a == "--log") { if (!value(v)) return false; o.logFile = v; }
        else if (a == "--scene") { if (!value(v)) return false; o.scene = v; }
        else if (a == "--content") { if (!value(v)) return false; o.contentDir = v; }
        else {
            // Positional arguments end up here too, since every argument must be a known option or
            // the value of one.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

} // namespace eng
