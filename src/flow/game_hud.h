#pragma once
// What the run's phases ask of the in-game HUD. The game screen implements it; GameManager
// finds it through the screen manager, so neither side registers with the other.
#include <functional>
#include <vector>

class IGameHud {
public:
    using Callback = std::function<void()>;
    virtual ~IGameHud() = default;

    // Play is over: fire area hidden, pause button disabled.
    virtual void GameEnd() = 0;
    // The tap-to-start tip.
    virtual void ShowTip() = 0;
    // The stage-complete display in the colours of this boss body.
    virtual void ShowComplete(int bossIndex) = 0;
    // The stage counter rolls to this stage.
    virtual void NextLevelAnim(int level) = 0;

    // One-shot slots: run once at the next end of the display's show clip, and at the middle
    // of its hide clip; the HUD empties each after running it.
    std::vector<Callback> completeAnimShowFinished;
    std::vector<Callback> completeAnimHideMidWay;
};
