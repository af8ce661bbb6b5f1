#pragma once
// The real scene "Main" with the HUD and the coin page as shipped, the run and gift state
// reset, the flow hooks recorded, and helpers to press on-screen objects through the real
// pointer routing.
#include <string>
#include <vector>

#include "arena/arena_flow.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "screens/game/game_ui.h"
#include "screens/game/hud_flow.h"
#include "screens/gift/get_coin_page.h"
#include "screens/manager/screen_test_support.h"
#include "support/port_swaps.h"

namespace test {

class HudFixture : public MainSceneFixture {
protected:
    void SetUp() override {
        ResetRun();
        MainSceneFixture::SetUp();
        DataSystem::Load();
        GameSystem::Init();
        GiftSystem::Init();
        ports.Put(HudFlow::OnGameStart, [this] { flow.push_back("GameStart"); });
        ports.Put(HudFlow::OnGamePause, [this] { flow.push_back("GamePause"); });
        hud = GameUI::Instance();
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        ports.Clear();
        MainSceneFixture::TearDown();
        ResetRun();
    }
    static void ResetRun() {
        GameSystem::Reset();
        GiftSystem::ResetForTesting();
        Zeph::SceneSingleton<GetCoinPage>::ResetForTesting();
        GetCoinPage::InShow = false;
    }

    PortSwaps ports;

    eng::SceneObject* Find(const std::string& path) const { return hud->sceneObject()->Find(path); }
    std::string TextOf(const std::string& path) const {
        eng::SceneObject* o = Find(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    void OpenHud() {
        Manager()->OpenUI(UIType::Game);
        StepSeconds(1); // the open clip, then the tip's
    }
    eng::Vec2 CentreOf(eng::SceneObject* o) const {
        eng::Vec3 c[4];
        static_cast<eng::RectTransform*>(o->transform())->GetWorldCorners(c);
        return eng::View::Main().WorldToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    }
    // Down and up on the object's centre; the press goes wherever the routing sends it.
    void Tap(eng::SceneObject* o) {
        eng::Vec2 at = CentreOf(o);
        engine->QueuePointer({eng::PointerEvent::Type::Down, at});
        engine->QueuePointer({eng::PointerEvent::Type::Up, at});
        Step();
    }
    bool Reaches(eng::SceneObject* target) const {
        eng::SceneObject* hit = eng::PointerRouter::Raycast(const_cast<HudFixture*>(this)->world(), CentreOf(target));
        return hit && (hit == target || hit->IsDescendantOf(target));
    }

    GameUI* hud = nullptr;
    std::vector<std::string> flow;
};

} // namespace test
