#pragma once
// A built-in player for headless runs, soaks and scenario tests. It looks at the screen as a
// player would (which controls are shown and not covered, where the barrel points, where the
// enemies are) and acts only through the engine's pointer input at screen positions, playing
// loop after loop:
//   menu: presses start;  game screen: taps to start, fires when the aiming line runs past a
//   live enemy or it has waited long enough;  stage complete: sometimes watches the bonus
//   video, then takes the next stage;  revive screen: watches the video or gives up (a seeded
//   choice, likelier on early losses; it gives up after a few videos that did not start);
//   settlement: sometimes watches the bonus video, then goes home;  settings over a paused
//   run: back;  a full gift in view: takes it;  the coin page: taps it closed;  the
//   tutorial: plays it through (AutoplayTutorial).
// With the spending habit (--autoplay-spend) it also buys power-ups: in the menu, before
// each run, it opens the power-up screen when the banked coins reach the cheapest price it
// saw there last (or it has not looked yet); on the stage-complete panel it takes the
// panel's power-up shortcut with a set chance under the same condition. On the screen it
// presses the buy control of the cheapest row it can press (a tie goes to shells, then
// level, fire rate, shield, shell recovery, item chance, blast), again and again, and
// closes the screen when no row can be pressed.
// Simulated videos are watched to their end; an interstitial is closed once its control
// allows it. It logs what it does, what the menu shows when it starts a run, and the banked
// coins and best stage whenever they change, so a run can be followed and checked from its
// log (the last such line is what the player data holds at exit). Its own generator is
// seeded from --seed, so a run replays exactly and the game's draws are left as they are.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "flow/player_data/game_state.h"
#include "game/autoplay/autoplay_tutorial.h"

namespace eng {
class Engine;
}

class Autoplayer : public eng::Component {
public:
    template <class R> static void Reflect(R&) {}

    // How this player tends to choose. Chances are from 0 (never) to 1 (always).
    struct Habits {
        // Chance of watching the revive video, by the revives the run has used so far; the
        // last entry holds for every later loss. Empty: always gives up.
        std::vector<float> revive{0.85f, 0.6f, 0.4f, 0.25f, 0.15f};
        // Chance of watching the bonus video on the stage-complete display and on settlement.
        float bonusVideo = 0.3f;
        // Buys power-ups (above); off, the player never opens the power-up screen itself.
        bool spend = false;
        // Chance of taking the stage-complete panel's power-up shortcut.
        float shortcut = 0.5f;
    };

    // Places the player on a persistent object when the run was started with --autoplay;
    // returns whether it did.
    static bool PlaceIfAsked(eng::Engine& engine);

    void Seed(uint64_t seed) { _rng.seed(seed); }
    void SetHabits(Habits habits) { _habits = std::move(habits); }
    int Taps() const { return _taps; }
    int Shots() const { return _shots; }
    int Runs() const { return _runs; } // presses of the menu's start

    void Update() override;
    void LateUpdate() override;

    // The screen pixel at the centre of a shown control bound to this handler, if any: on a
    // screen that has finished opening, visible, on the screen and not covered by anything
    // that would take the press (another screen, a simulated video).
    static std::optional<eng::Vec2> FindControl(const std::string& method);
    // Whether the barrel's line from the cannon passes a live enemy.
    static bool AimingAtEnemy();

private:
    void Tap(eng::Vec2 screen);
    void Press(eng::Vec2 screen);
    float Draw(float min, float max);
    bool Chance(float p) { return Draw(0, 1) < p; }
    bool WatchOverlay();
    bool TakeGift();
    bool BonusVideoFirst(float lookMin, float lookMax);
    void OnStageComplete();
    void AfterLoss();
    bool Shop();
    bool OpenPowerUps(const char* from);

    Habits _habits;
    std::mt19937_64 _rng{1};
    std::optional<eng::Vec2> _releaseAt; // a press to lift next frame
    float _wait = 0;                     // seconds before the next look at the screen
    float _sinceShot = 0;
    float _patience = 1.5f;
    int _taps = 0;
    int _shots = 0;
    int _runs = 0;
    // Choices made once per state entered (a new stage-complete display, loss, settlement).
    GameState _seenState = GameState::None;
    bool _decided = false;
    bool _wantVideo = false;
    int _videoTries = 0;
    bool _shopChecked = false;   // the power-up screen considered in this state
    bool _shopSeen = false;      // the open power-up screen has been taken in
    int32_t _cheapestSeen = -1;  // the lowest price on the power-up screen at the last look
    int32_t _loggedCoins = -1, _loggedStage = -1;
    AutoplayTutorial _tutorial; // plays the tutorial while it is on screen
};
