/*
 * Splits a frame's drawing over two callbacks. OnRender decides whether the frame is needed, makes
 * a software renderer if none fits, and draws the world; OnFrameEnd adds the GUI, saves the
 * pictures due and presents. drawn_ carries the outcome from one to the other, and frame_ advances
 * last so both see the same number.
 */
#include "engine/scene_render/render_system.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/fonts.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    const Options& o = engine.options();
    if (!o.lang.empty()) Fonts::SetLanguage(o.lang);
    if (!o.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.shotsDir, ec);
        if (ec) Log::Error("Cannot make the folder for frames '" + o.shotsDir + "': " + ec.message());
    }
}

// Frame dumps still being written finish before the run ends.
RenderSystem::~RenderSystem() { Png::FinishBackgroundWrites(); }

void RenderSystem::UseRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }

bool RenderSystem::DrawsThisFrame() const {
    const Options& o = engine_.options();
    if (!requested_.empty()) return true;
    // With shotEvery at 3, frames 0, 3 and 6 match; the lower bound of 1 avoids a modulo by zero.
    if (!o.shotsDir.empty() && frame_ % std::max(1, o.shotEvery) == 0) return true;
    // Headless runs draw only what they write, unless told to draw every frame; a window
    // draws every frame.
    if (o.headless) return o.draw;
    return renderer_ != nullptr;
}

void RenderSystem::OnRender() {
    drawn_ = false;
    if (!DrawsThisFrame()) return;
    // A headless picture follows the screen's size, so a mismatch replaces the renderer; outside
    // headless runs an existing one is kept.
    if (!renderer_ || (engine_.options().headless &&
                       (renderer_->pictureWidth() != Screen::width() || renderer_->pictureHeight() != Screen::height())))
        renderer_ = Renderer::CreateSoftware(Screen::width(), Screen::height());
    if (!renderer_) return;
    SceneRenderer::DrawWorld(*renderer_, engine_.world());
    drawn_ = true;
}

void RenderSystem::OnFrameEnd() {
    // Every system has queued its GUI by now (OnPresent runs before any OnFrameEnd).
    if (drawn_ && renderer_) {
        SceneRenderer::DrawGui(*renderer_);
        const Options& o = engine_.options();
        if (!o.shotsDir.empty() && frame_ % std::max(1, o.shotEvery) == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06ld.png", frame_);
            renderer_->SavePng((std::filesystem::path(o.shotsDir) / name).string(), /*inBackground=*/true);
        }
        if (!requested_.empty()) {
            // Cleared once handed over, so one request is saved once; until a frame is drawn it
            // stays pending.
            renderer_->SavePng(requested_);
            requested_.clear();
        }
        renderer_->Present();
    }
    // Runs on undrawn frames too, so unused GUI text pictures still age and get dropped.
    SceneRenderer::EndFrame();
    ++frame_;
}

ENG_ENGINE_MODULE("render", 300, [](Engine& e) { return std::make_unique<RenderSystem>(e); });

} // namespace eng
