#pragma once
// The renderer's engine system: draws the world every frame in a window, or in headless runs
// only the frames that are written as PNGs (--shots DIR, every --shot-every N frames), or
// every frame with --draw.
#include <memory>
#include <string>

#include "engine/frame/engine.h"

namespace eng {

class Renderer;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The window driver hands over the renderer of its window.
    void UseRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* renderer() const { return renderer_.get(); }
    // Writes the next finished frame to this file as well.
    void RequestShot(std::string file) { requested_ = std::move(file); }

    void OnRender() override;
    void OnFrameEnd() override;

private:
    bool DrawsThisFrame() const;

    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    long frame_ = 0;
    bool drawn_ = false;
    std::string requested_;
};

} // namespace eng
