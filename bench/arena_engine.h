#pragma once
// The arena as the frame benchmarks play it: the real engine and content at 1080x1920 with a
// scene built, the cannon loaded with shells to spare and obstacle group 2, playing. Shared by
// the desktop benchmarks and the browser's bench page, so it needs nothing but the game.
#include <SDL.h>

#include <memory>
#include <utility>

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/frame/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"

namespace arena_bench {

constexpr float kStep = 0.02f; // one physics step a frame

struct ArenaEngine {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Renderer> renderer;

    // Draws into target (a window's renderer), or into a 1080x1920 off-screen surface.
    explicit ArenaEngine(const char* sceneJson, std::unique_ptr<eng::Renderer> target = nullptr) {
        eng::Log::SetConsole(false);
        eng::Screen::SetSize(1080, 1920);
        eng::Random::Seed(3);
        eng::Options o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o, true);
        renderer = target ? std::move(target) : eng::Renderer::CreateSoftware(1080, 1920);
        eng::SceneLoader::BuildScene(engine->world(), eng::Json::parse(sceneJson), "bench");
        DataSystem::Load();
        DataSystem::SetShellCount(1000000);
        DataSystem::SetSingleCannonFireRateLevel(10);
        CannonManager::Instance()->Init();
        CannonManager::Instance()->LoadCannon(false);
        CannonManager::Instance()->ShowCannon();
        GameSystem::SetLevel(2); // no thorns: the 15 shells stay
        ObstacleManager::Instance()->Load();
        GameSystem::SetState(GameState::Playing);
    }
    long frames = 0; // stepped so far
    void FireAndStep() {
        ++frames;
        if (BaseCannon* c = CannonManager::Instance()->CurCannon(); c && !ShellManager::Instance()->ReachedLimit())
            c->Fire();
        engine->Frame(kStep);
    }
    void Draw() {
        eng::SceneRenderer::DrawWorld(*renderer, engine->world());
        SDL_RenderFlush(renderer->sdl());
    }
};

} // namespace arena_bench
