#pragma once
// The program's entry: parses the command line, sets up the engine and its services, loads
// the first scene and runs the window or the headless driver.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/frame/engine.h"

namespace eng {

struct GameSetup {
    std::string firstScene;                    // unless --scene says otherwise
    std::function<void(Engine&)> beforeScene;  // game-wide set-up once the engine exists
};

int RunMain(int argc, char** argv, const GameSetup& setup);

// Runs frames with a fixed frame time until --frames or quit; returns the exit code.
int RunHeadless(Engine& engine);

// The window driver lives with the renderer; it registers itself here. It returns the exit
// code, or kFramesGoOn when the frames go on after it has returned (a browser page steps them
// from its animation frames): the engine and what it runs on are then left to them.
using WindowDriver = std::function<int(Engine&)>;
constexpr int kFramesGoOn = std::numeric_limits<int>::min(); // no exit code a game would give
void SetWindowDriver(WindowDriver driver);

// Where arguments come from somewhere a person cannot correct them (a page's address), the
// platform drops the bad ones itself, after saying so, and the run starts with the rest.
using ArgumentFilter = std::function<std::vector<std::string>(const std::vector<std::string>& arguments)>;
void SetArgumentFilter(ArgumentFilter filter);

} // namespace eng
