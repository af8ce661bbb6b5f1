#pragma once
// The real scene "Main" with its start-up, for the tutorial: the boss arrives, the menu opens,
// and the menu's start hands a new player to the tutorial. The player's store is a file, so
// a test can restart the program half-way and read what was kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/sqlite_kv_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/gift_system.h"
#include "framework/helpers/engine_bridge.h"
#include "framework/message/message_center.h"
#include "framework/singleton/routine_host.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/game/hud_flow.h"
#include "screens/gift/get_coin_page.h"
#include "screens/manager/screen_test_support.h"
#include "screens/menu/menu_ui.h"
#include "screens/menu/run_flow.h"
#include "screens/powerup/power_up_ui.h"
#include "screens/tutorial/teach_manager.h"
#include "support/engine_fixture.h"

namespace test {

inline void ResetTeachSingletons() {
    ResetSceneSingletons();
    PurchaseMgr::ResetForTesting();
    Zeph::RoutineHost::ResetForTesting();
    TeachManager::ResetForTesting();
    GameSystem::Reset();
    GetCoinPage::ResetForTesting();
    ShopListener::ResetForTesting();
    GameTool::SetTimeScale(1);
    eng::Time::SetTimeScale(1);
}

class TeachFixture : public EngineFixture {
protected:
    TeachFixture() { withModules = true; }
    void SetUp() override {
        store = (std::filesystem::temp_directory_path() / ("ricochet-teach-" + std::to_string(::getpid()) + ".db"))
                    .string();
        std::filesystem::remove(store);
        Launch();
    }
    void TearDown() override {
        Quit();
        std::filesystem::remove(store);
        std::filesystem::remove(store + "-wal");
        std::filesystem::remove(store + "-shm");
    }

    // Starts the program on the store file: the scene's start-up, until the menu is open.
    void Launch() {
        ResetTeachSingletons();
        eng::SetStore(nullptr);
        EngineFixture::SetUp();
        eng::SetStore(eng::SqliteKeyValueStore::Open(store));
        GiftSystem::ResetForTesting();
        eng::Random::Seed(5);
        ASSERT_TRUE(world().LoadSceneNow("Main"));
        for (int i = 0; i < 240 && !MenuOpen(); ++i) Step();
        ASSERT_TRUE(MenuOpen()) << "the menu never opened";
    }
    void Quit() {
        EngineFixture::TearDown();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        ResetTeachSingletons();
        eng::SetStore(nullptr);
    }

    UIManager* Manager() { return UIManager::Instance(); }
    BaseUI* Ui(UIType type) { return Manager() ? Manager()->GetUI(type) : nullptr; }
    bool MenuOpen() { return Ui(UIType::Menu) && Ui(UIType::Menu)->State() == UIState::Opened; }
    TeachManager* Teach() { return TeachManager::InstanceIfCreated(); }
    TeachStatus Status() { return Teach() ? Teach()->Status() : TeachStatus::None; }
    eng::SceneObject* Part(const char* path) {
        eng::SceneObject* overlay = Teach() ? Teach()->Overlay() : nullptr;
        return overlay ? overlay->Find(path) : nullptr;
    }
    float Alpha(const char* path) {
        eng::SceneObject* o = Part(path);
        eng::CanvasGroup* g = o ? o->GetComponent<eng::CanvasGroup>() : nullptr;
        return g ? g->alpha.get() : -1.0f;
    }

    // The screen pixel at the centre of a UI object.
    eng::Vec2 Centre(eng::SceneObject* o) {
        EXPECT_NE(o, nullptr);
        auto* rect = o ? dynamic_cast<eng::RectTransform*>(o->transform()) : nullptr;
        if (!rect) return {0, 0};
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        eng::Vec3 p = Zeph::Helpers::EngineBridge::WorldToScreen((corners[0] + corners[2]) * 0.5f);
        return {p.x, p.y};
    }
    // A finger's press and release at a screen pixel, through the engine's pointer input.
    void Tap(eng::Vec2 at) {
        engine->QueuePointer({eng::PointerEvent::Type::Down, at, 0});
        Step();
        engine->QueuePointer({eng::PointerEvent::Type::Up, at, 0});
        Step();
    }
    // The menu's start, pressed as a player would; the tutorial begins once the menu is out.
    void PressMenuStart() {
        if (auto* menu = dynamic_cast<MenuUI*>(Ui(UIType::Menu))) menu->OnStartButtonClick();
        for (int i = 0; i < 120 && !Teach(); ++i) Step();
    }
    // Steps until the tutorial reaches a status (or ends); false after the time is up.
    bool StepUntil(TeachStatus status, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (Status() == status) return true;
            Step();
        }
        return Status() == status;
    }

    std::string store;
};

} // namespace test
