/*
 * Draws a column of developer buttons and turns each press into a change to the stored player
 * data. Most actions go through WithPlayerData, which wraps one setter call between a full load
 * and a full save. Init instead empties the store and lets the load supply the defaults.
 */
#include "flow/platform_bridge/cheat_function.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/kv_store.h"
#include "engine/render/gui.h"
#include "flow/player_data/data_system.h"

ENG_COMPONENT(CheatFunction);

namespace {

// Cheats stack up quickly; keep the sums inside 32 bits instead of wrapping.
int32_t SaturatedAdd(int32_t a, int32_t b) {
    // Added in 64 bits, because a 32-bit signed overflow would be undefined before any clamp could
    // act.
    int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

template <class Change>
void WithPlayerData(Change change) {
    // Load replaces the values in memory, so the change starts from what the store holds.
    DataSystem::Load();
    change();
    DataSystem::Save();
}

} // namespace

void CheatFunction::Awake() { sceneObject()->SetPersistent(true); }

void CheatFunction::OnGUI() {
    // The order must match the switch below: a text's index is both its row and its case number.
    static const char* const kTexts[] = {"Init", "ClearMoney", "AddMoney", "AddStage", "ReduceStage", "To99"};
    for (int row = 0; row < 6; ++row) {
        if (!eng::Gui::Button(ButtonRect(row), kTexts[row], 16)) continue;
        switch (row) {
        case 0: Init(); break;
        case 1: ClearMoney(); break;
        case 2: AddMoney(); break;
        case 3: AddStage(); break;
        case 4: ReduceStage(); break;
        case 5: To99(); break;
        }
    }
}

void CheatFunction::Init() {
    // Load has to come between the wipe and Save. Without it, Save would write the old values
    // still in memory back into the emptied store.
    eng::Store().DeleteAll();
    DataSystem::Load();
    DataSystem::Save();
    // Through the setter, so memory agrees with the store: the tutorial is skipped.
    DataSystem::SetTeaching(true);
}

void CheatFunction::ClearMoney() {
    WithPlayerData([] { DataSystem::SetCoin(0); });
}

void CheatFunction::AddMoney() {
    // SetCoin applies its own cap as well: 999,995,000 + 10,000 fits 32 bits but is stored as
    // 999,999,999.
    WithPlayerData([this] { DataSystem::SetCoin(SaturatedAdd(DataSystem::Coin(), addMoneyCount)); });
}

void CheatFunction::AddStage() {
    WithPlayerData([] { DataSystem::SetStage(SaturatedAdd(DataSystem::Stage(), 10)); });
}

void CheatFunction::ReduceStage() {
    WithPlayerData([] {
        if (DataSystem::Stage() > 1) DataSystem::SetStage(DataSystem::Stage() - 1);
    });
}

void CheatFunction::To99() {
    WithPlayerData([] { DataSystem::SetStage(99); });
}
