#pragma once
// The arena's calls into the run's flow, the screens, the tutorial and the arena objects
// that live in other files (boss, enemies). Each is a replaceable hook: the owner installs
// it when it starts (GameManager, the HUD, the tutorial, the enemy and boss classes), and
// tests set recorders. A flow call whose hook is not installed is logged and does nothing;
// a contact with no boss or enemy handler is ignored, so the arena also runs on its own.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "flow/game_state.h"
#include "framework/helpers/two_d_direction.h"

namespace eng {
class SceneObject;
}

struct ArenaFlow {
    // The run is lost (GameManager.GameEnd).
    inline static std::function<void(GameEndState)> OnGameEnd;
    // The cannon died while set up for the tutorial (TeachManager.CannonDie).
    inline static std::function<void()> OnTeachCannonDie;
    // The boss died: the stage is won (GameManager.NextLevel).
    inline static std::function<void()> OnNextLevel;
    // The boss's HP reached 0: the HUD hides the fire area and locks pause (GameUI.GameEnd).
    inline static std::function<void()> OnHudGameEnd;
    // The tutorial's boss died (TeachManager.BossDie).
    inline static std::function<void()> OnTeachBossDie;
    // A short toast with this text (PopupManager.Create(text, true)); returns its object so
    // the caller can tell whether it is still shown.
    inline static std::function<eng::SceneObject*(const std::string& text)> OnToast;

    // What a shell's contact did to an enemy.
    struct EnemyHit {
        bool alive = false;  // still alive after the hit
        eng::Color mainColor; // the enemy's colour, for the impact effect
    };
    // A shell touched an "Enemy"-tagged object: hurt the enemy component on it. Empty
    // when the object carries no enemy component.
    inline static std::function<std::optional<EnemyHit>(eng::SceneObject& other, float damage)> OnEnemyHit;
    // A shell touched a "Boss"-tagged object: hurt the boss component on it or its parents.
    // False when no boss component was found.
    inline static std::function<bool(eng::SceneObject& other, float damage, Zeph::TwoDDirection side)> OnBossHit;

    static void GameEnd(GameEndState state);
    static void TeachCannonDie();
    static void NextLevel();
    static void HudGameEnd();
    static void TeachBossDie();
    static eng::SceneObject* Toast(const std::string& text);
    static std::optional<EnemyHit> EnemyTakeDamage(eng::SceneObject& other, float damage);
    static bool BossTakeDamage(eng::SceneObject& other, float damage, Zeph::TwoDDirection side);

    // Every hook back to not installed (tests).
    static void Reset();
};
