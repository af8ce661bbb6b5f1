#pragma once
// The developer aids (cheat panel, analytics probe) exist only in runs started with --dev;
// release play never places them. The game's start-up calls PlaceDevAids once the engine
// exists; their objects persist, so they stay through every scene.
namespace eng {
class Engine;
}

// Places the aids when the engine runs in developer mode; returns whether it did. Placing
// twice does nothing the second time.
bool PlaceDevAids(eng::Engine& engine);
