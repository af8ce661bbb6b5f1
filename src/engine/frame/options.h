#pragma once
// Command-line options of the game (see --help).
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct Options {
    bool headless = false;
    int screenWidth = 0, screenHeight = 0; // 0: the window's own size (headless: 1080x1920)
    long frames = -1;                      // headless: frames to run, then exit (-1: until quit)
    double dt = 1.0 / 60.0;                // headless frame time
    std::optional<uint64_t> seed;
    std::string script;
    bool autoplay = false;
    bool autoplaySpend = false; // the built-in player also buys power-ups between runs
    std::string shotsDir;
    int shotEvery = 1;
    bool draw = false; // headless: draw every frame into the off-screen surface, writing none
    std::string dataDir;
    bool offline = false;
    std::string host = "desktop"; // desktop | pipe
    bool dev = false;
    std::string lang;
    std::string logFile;
    bool mute = false;
    bool openUrls = false;
    std::string scene;      // start scene instead of the game's own
    std::string contentDir; // content root instead of the built-in one
    std::string record;     // write the play to this file as it goes
    std::string replay;     // play this record back; it gives the seed, screen and options
    std::string summary;    // the game writes a JSON summary of its runs here
    long runs = 0;          // stop once this many runs have been settled (0: no limit)
    bool help = false;
};

// Parses argv; on a bad flag or value puts a message in error and returns false.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string Usage(const char* program);

} // namespace eng
