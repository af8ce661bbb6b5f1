#pragma once
// The full arena of a stage at load, as in the scene "Main": the boss (its walls, frame, halo,
// marks and HP bar, taking every bounce), 100 enemies drifting in and spinning, the cannon
// turning with its aiming line, 15 shells with trails, obstacle group 2 and the effects their
// contacts make. Needs nothing but the game, so the browser's bench page plays it too.
#include <cmath>
#include <memory>
#include <utility>

#include "arena/boss.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "arena_engine.h"
#include "flow/player_data/res_manager.h"
#include "framework/helpers/random_helper.h"

namespace arena_bench {

// The boss takes every hit and never dies; enemies die as in play and are replaced, so every
// frame holds a hundred.
struct FullArena : ArenaEngine {
    explicit FullArena(std::unique_ptr<eng::Renderer> target = nullptr)
        : ArenaEngine(R"({"objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "backgroundColor": "#141826"}]},
            {"name": "ResManager", "components": [{"type": "SimpleAnimator"},
                {"type": "ResManager", "_shell": "arena/Shell", "_enemy": "arena/Enemy"}]},
            {"name": "GameElement", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasControl", "_name": "GameElement"}],
             "children": [{"template": "arena/Boss"}, {"template": "arena/EnemyManager"},
                          {"name": "Arena", "template": "arena/Arena"}]}]})",
                      std::move(target)) {
        Boss::Instance()->ChangeBody();
        Boss::Instance()->ShowMarks();
        Boss::Instance()->Load(2);
        Boss::Instance()->SetCurHp(1e9f);
        EnemyManager::Instance()->SetCollisionAll(false);
        for (int i = 0; i < 100; ++i) AddEnemy(true);
        // Fill the arena to the limit and let the trails grow.
        for (int i = 0; i < 60 * 12 && ShellManager::Instance()->Count() < 15; ++i) Frame();
        for (int i = 0; i < 60; ++i) Frame();
    }
    // Anywhere in the arena away from the cannon at load; later from the edges.
    void AddEnemy(bool anywhere) {
        eng::Vec2 p;
        if (anywhere) {
            do p = {Zeph::RandomHelper::RandomValue(-5.0f, 5.0f), Zeph::RandomHelper::RandomValue(-9.0f, 9.0f)};
            while (std::hypot(p.x, p.y) < 3);
        } else {
            float a = Zeph::RandomHelper::RandomValue(0.0f, 6.2831853f);
            p = {std::cos(a) * 5.2f, std::sin(a) * 9.3f};
        }
        if (eng::SceneObject* o = ResManager::Instance()->CreateEnemy({p.x, p.y, 0})) {
            Enemy* e = o->GetComponent<Enemy>();
            e->SetBody(Boss::Instance()->Index(), false);
            e->Collision = false;
        }
    }
    void Frame() {
        // Enemies at the cannon leave; killed ones and those come back from the edges.
        for (Enemy* e : EnemyManager::Instance()->Enemies()) {
            eng::Vec3 p = e->transform()->position();
            if (std::hypot(p.x, p.y) < 1.0f) e->Broke(false);
        }
        while (EnemyManager::Instance()->Count() < 100) AddEnemy(false);
        FireAndStep();
    }
};

} // namespace arena_bench
