#pragma once
// Draws a world: canvases by sorting order and world sprites in hierarchy order, each canvas
// tree in hierarchy order with group alpha; then the immediate-mode GUI on top.
#include <string>

namespace eng {

class Renderer;
class World;

namespace SceneRenderer {
void DrawWorld(Renderer& renderer, World& world);
void DrawGui(Renderer& renderer);
// Drops cached GUI text pictures not used for a while (once a frame).
void EndFrame();
} // namespace SceneRenderer

// Renders the world once into an off-screen picture of the screen's size and writes it as a
// PNG; false (logged) on failure. For tests and tools.
bool RenderFrameToPng(World& world, const std::string& file);

} // namespace eng
