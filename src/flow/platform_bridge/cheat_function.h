#pragma once
// Developer cheat panel: six buttons at the left edge that reset or change the player's data.
// Placed only in developer runs (see dev_aids.h).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class CheatFunction : public eng::Component {
public:
    template <class R> static void Reflect(R& r) { r.Field("addMoneyCount", &CheatFunction::addMoneyCount); }

    // Survives scene loads, like the panel it stands for.
    void Awake() override;
    void OnGUI() override;

    // The buttons' actions. Each reloads the player data first and writes all of it last.
    void Init();
    void ClearMoney();
    void AddMoney();
    void AddStage();
    void ReduceStage();
    void To99();

    // The button rectangle, in screen pixels, of the button at row 0..5.
    static eng::Rect ButtonRect(int row) { return {0, 400.0f + 60.0f * row, 100, 50}; }

    int32_t addMoneyCount = 10000;
};
