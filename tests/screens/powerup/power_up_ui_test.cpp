#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "arena/cannon_manager.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/sqlite_kv_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "screens/manager/screen_test_support.h"
#include "screens/powerup/cannon_select_button.h"
#include "screens/powerup/power_up_button.h"
#include "screens/powerup/power_up_ui.h"
#include "screens/powerup/tip_on_button.h"
#include "support/port_swaps.h"

// The power-up screen as placed in Main, over a player store on disk so a purchase can be
// read back by a fresh connection, as after a restart.
namespace {

// One row of the screen. The first price is what the row shows at level 1 and the second what it
// shows at level 2, while limit is the level at which it stops selling. For the shield that means
// 300, then 600, and the Max look at level 3.
struct PowerUpRowCase {
    CannonPowerUpType type;
    const char* row;     // object under the screen's rows
    const char* control; // the buy control's name, which the markers look for
    int32_t first, second, limit;
    void (*setLevel)(int32_t);
};

// Prices of the shipped cannon table: first purchase, second purchase, and the limit.
const PowerUpRowCase kPowerUpRows[] = {
    {CannonPowerUpType::Level, "Level", "Upgrade", 150, 270, 20, &DataSystem::SetSingleCannonLevel},
    {CannonPowerUpType::ShellCount, "ShellCount", "PowerUP", 80, 120, 15, &DataSystem::SetSingleCannonShellCount},
    {CannonPowerUpType::FireRate, "FireRate", "PowerUP", 100, 160, 10, &DataSystem::SetSingleCannonFireRateLevel},
    {CannonPowerUpType::Shield, "Shield", "PowerUP", 300, 600, 3, &DataSystem::SetSingleCannonShieldLevel},
    {CannonPowerUpType::Item_Chance, "Item_Chance", "PowerUP", 120, 210, 15, &DataSystem::SetItemChanceLevel},
    {CannonPowerUpType::Item_Boom, "Item_Boom", "PowerUP", 150, 260, 10, &DataSystem::SetItemBoomLevel},
    {CannonPowerUpType::Item_ShellRecover, "Item_ShellRecover", "PowerUP", 100, 160, 9,
     &DataSystem::SetItemShellRecoverLevel},
};

class PowerUpScreenTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() / ("ricochet-powerup-" + std::to_string(::getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
        MainSceneFixture::SetUp();
        eng::SetStore(eng::SqliteKeyValueStore::Open(path));
        DataSystem::Load();
    }
    void TearDown() override {
        Zeph::MessageCenter::Instance().RemoveAllListener();
        MainSceneFixture::TearDown();
        eng::SetStore(nullptr);
        std::filesystem::remove(path);
    }

    PowerUpUI* Screen() { return Manager()->GetUI<PowerUpUI>(UIType::PowerUp); }
    eng::SceneObject* Row(const PowerUpRowCase& c) {
        return world().FindObject(std::string("UI/PowerUp/Content/Container/Panel/Rows/") + c.row);
    }
    // Gives null when the row is missing, and TextOf turns null into "<no text>", so a renamed
    // object shows up as a readable mismatch.
    eng::SceneObject* Part(const PowerUpRowCase& c, const std::string& rel) {
        eng::SceneObject* row = Row(c);
        return row ? row->Find(rel) : nullptr;
    }
    std::string TextOf(eng::SceneObject* o) {
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    // Reads whether the control accepts presses, not how it looks; the Max look and the colour are
    // checked separately.
    bool Buyable(const PowerUpRowCase& c) {
        eng::SceneObject* control = Part(c, c.control);
        return control && control->GetComponent<eng::PointerHooks>()->enabled();
    }
    bool TipShown(const PowerUpRowCase& c) { return Part(c, "Tip")->activeSelf(); }
    void SetAllLevels(int32_t level) {
        for (const auto& c : kPowerUpRows) c.setLevel(level);
    }

    std::string path;
};

// The screen's template with its sliding panel unbound.
class BrokenPowerUpScreenTest : public PowerUpScreenTest {
protected:
    void EditScene(eng::Json& scene) override {
        for (auto& canvas : scene["objects"])
            if (canvas.contains("children"))
                for (auto& o : canvas["children"])
                    if (o.value("name", "") == "PowerUp") o["overrides"] = {{"PowerUpUI", {{"_container", nullptr}}}};
    }
    // A press and release where a finger would find the object.
    void Tap(const std::string& path) {
        std::string why;
        auto at = eng::PointerRouter::Locate(world(), path, why);
        ASSERT_TRUE(at) << path << ": " << why;
        engine->QueuePointer({eng::PointerEvent::Type::Down, *at});
        engine->QueuePointer({eng::PointerEvent::Type::Up, *at});
        Step();
    }
};

} // namespace

TEST_F(BrokenPowerUpScreenTest, WithoutItsPanelBoundTheScreenSaysSoOpensAtOnceAndItsCloseControlWorks) {
    eng::LogCapture log;
    Manager()->OpenUI(UIType::PowerUp);
    Step();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no container or animator"), 1);
    ASSERT_EQ(Screen()->State(), UIState::Opened);
    EXPECT_TRUE(eng::CanvasGroup::IsInteractable(Screen()->sceneObject()));
    StepSeconds(1); // past the guard on presses of a screen that has just come in
    Tap("UI/PowerUp/Content/Container/Panel/Header/Close");
    StepSeconds(0.5);
    EXPECT_EQ(Screen()->State(), UIState::Closed);
    EXPECT_FALSE(eng::CanvasGroup::BlocksRaycasts(Screen()->sceneObject())) << "the menu below is reachable again";
}

TEST_F(PowerUpScreenTest, EveryRowShowsItsPriceAtLevelsOneAndTwoAndTheMaxLookAtItsLimit) {
    ASSERT_NE(Screen(), nullptr);
    // Far above the dearest price in the table, 600, so a control disabled at the limit cannot be
    // put down to a lack of coins.
    DataSystem::SetCoin(100000);
    for (const auto& c : kPowerUpRows) {
        SCOPED_TRACE(c.row);
        ASSERT_NE(Row(c), nullptr);
        for (auto [level, price] : {std::pair{1, c.first}, std::pair{2, c.second}}) {
            c.setLevel(level);
            Screen()->Refresh();
            EXPECT_EQ(TextOf(Part(c, std::string(c.control) + "/NoMax/Cost")), std::to_string(price));
            EXPECT_EQ(TextOf(Part(c, "Level")), "Lv." + std::to_string(level));
            EXPECT_TRUE(Part(c, std::string(c.control) + "/NoMax")->activeSelf());
            EXPECT_FALSE(Part(c, std::string(c.control) + "/Max")->activeSelf());
            EXPECT_TRUE(Buyable(c));
        }
        c.setLevel(c.limit);
        Screen()->Refresh();
        EXPECT_TRUE(Part(c, std::string(c.control) + "/Max")->activeSelf());
        EXPECT_FALSE(Part(c, std::string(c.control) + "/NoMax")->activeSelf());
        EXPECT_FALSE(Buyable(c));
        // Back to level 1, so the next row is checked with the others at their starting level.
        c.setLevel(1);
    }
}

TEST_F(PowerUpScreenTest, APurchaseRunsOnRealTimeTakesThePriceOnceAndSurvivesARestart) {
    // Cases are picked by index in this test and the two after it, so reordering the table changes
    // which row they buy.
    const PowerUpRowCase& shield = kPowerUpRows[3];
    GameTool::SetTimeScale(0); // the menu and the stage-complete panel keep the game still
    // 300 + 37 = 337 coins pay for the first purchase, and the 37 left over cannot cover the 600
    // of the next one.
    DataSystem::SetCoin(shield.first + 37);
    Manager()->OpenUI(UIType::PowerUp);
    StepSeconds(0.5);
    ASSERT_TRUE(Buyable(shield));
    eng::SceneObject* rings = world().FindObject("UI/PowerUp/Content/Container/Panel/Cannon/Preview/Shields");
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->children().size(), 1u);

    PowerUpButton* row = Row(shield)->GetComponent<PowerUpButton>();
    // The press starts the animation and blocks the control at once; the price is taken by the
    // purchase frame, which has to fall within the 0.6 seconds stepped below.
    row->OnButtonClick();
    EXPECT_FALSE(Buyable(shield)) << "no second purchase while the animation runs";
    StepSeconds(0.6);
    EXPECT_EQ(DataSystem::Coin(), 37);
    EXPECT_EQ(DataSystem::SingleCannonShieldLevel(), 2);
    EXPECT_EQ(TextOf(world().FindObject("UI/PowerUp/Content/Container/Panel/Coins/Value")), "37");
    EXPECT_EQ(TextOf(Part(shield, "Level")), "Lv.2");
    EXPECT_FALSE(Buyable(shield)) << "the next level is not affordable";
    EXPECT_FLOAT_EQ(Part(shield, "IconBack/Icon")->GetComponent<eng::Image>()->alpha(), 0.5f);
    EXPECT_FALSE(Part(shield, "Burst")->activeSelf()) << "the burst hides itself";
    EXPECT_EQ(rings->children().size(), 2u) << "one ring per shield level";

    // A fresh connection to the same file, as after a restart.
    eng::SetStore(eng::SqliteKeyValueStore::Open(path));
    // Loading after the swap reads through the new connection, so the checks below are about what
    // reached the file, not what was still in memory.
    DataSystem::Load();
    EXPECT_EQ(DataSystem::Coin(), 37);
    EXPECT_EQ(DataSystem::SingleCannonShieldLevel(), 2);
}

TEST_F(PowerUpScreenTest, APurchaseIsRefusedWhenUnaffordableOrAtTheLimit) {
    const PowerUpRowCase& level = kPowerUpRows[0];
    auto buyColor = [&] { return Part(level, level.control)->GetComponent<eng::Image>()->color(); };
    // The colour at exactly the price, 150 coins, is the reference. With 149 the control must be
    // disabled and drawn in another colour.
    DataSystem::SetCoin(level.first);
    Screen()->Refresh();
    const eng::Color affordable = buyColor();
    DataSystem::SetCoin(level.first - 1);
    Screen()->Refresh();
    EXPECT_FALSE(Buyable(level));
    EXPECT_NE(buyColor(), affordable) << "an unaffordable control must not look pressable";
    // Even when the purchase frame arrives (the coins dropped after the press).
    Row(level)->GetComponent<PowerUpButton>()->OnPowerUpFrame();
    EXPECT_EQ(DataSystem::Coin(), level.first - 1);
    EXPECT_EQ(DataSystem::SingleCannonLevel(), 1);

    // With plenty of coins, only the limit is left to stop the purchase.
    DataSystem::SetCoin(100000);
    level.setLevel(level.limit);
    Screen()->Refresh();
    EXPECT_FALSE(Buyable(level));
    // Called directly, past the disabled control, so the purchase step itself has to refuse and
    // leave both coins and level alone.
    Row(level)->GetComponent<PowerUpButton>()->OnPowerUpFrame();
    EXPECT_EQ(DataSystem::Coin(), 100000);
    EXPECT_EQ(DataSystem::SingleCannonLevel(), level.limit);
}

TEST_F(PowerUpScreenTest, MarkersFollowEveryCoinChange) {
    auto* tips = Screen()->GetComponent<TipOnButton>();
    ASSERT_NE(tips, nullptr);
    // The buttons elsewhere that lead to this screen: the menu's and the stage-complete panel's.
    eng::SceneObject* menuMarker = world().FindObject("UI/Menu/Content/Bottom/PowerUp/Button/Tip");
    eng::SceneObject* panelMarker = world().FindObject("UI/Game/Content/Complete/Panel/Buttons/PowerUp/Tip");
    ASSERT_NE(menuMarker, nullptr);
    ASSERT_NE(panelMarker, nullptr);
    auto leadMarkers = [&] { return std::pair{menuMarker->activeSelf(), panelMarker->activeSelf()}; };
    world().FindObject("UI/Game/Content/Complete")->SetActive(true); // the panel as a stage ends
    Step();

    DataSystem::SetCoin(0);
    for (const auto& c : kPowerUpRows) EXPECT_FALSE(TipShown(c)) << c.row;
    EXPECT_FALSE(tips->isEnough);
    EXPECT_EQ(leadMarkers(), std::pair(false, false));

    const PowerUpRowCase& shells = kPowerUpRows[1];
    DataSystem::SetCoin(shells.first); // exactly the cheapest row
    for (const auto& c : kPowerUpRows) EXPECT_EQ(TipShown(c), c.type == CannonPowerUpType::ShellCount) << c.row;
    EXPECT_TRUE(tips->isEnough);
    EXPECT_EQ(leadMarkers(), std::pair(true, true));

    // Buying that row spends the coins: nothing is left to buy, on every button.
    Row(shells)->GetComponent<PowerUpButton>()->OnPowerUpFrame();
    ASSERT_EQ(DataSystem::Coin(), 0);
    EXPECT_FALSE(TipShown(shells));
    EXPECT_EQ(leadMarkers(), std::pair(false, false));

    // Every row at its limit: nothing to buy however rich. The lead markers also hear the
    // levels change, so they are right before the next coin change.
    for (const auto& c : kPowerUpRows) c.setLevel(c.limit);
    DataSystem::SetCoin(1000000);
    CannonManager::Instance()->CannonPowerUp(CannonType::Single, CannonPowerUpType::Level);
    EXPECT_EQ(leadMarkers(), std::pair(false, false));
    Screen()->Refresh();
    for (const auto& c : kPowerUpRows) EXPECT_FALSE(TipShown(c)) << c.row;
    EXPECT_FALSE(tips->isEnough);
}

TEST_F(PowerUpScreenTest, AnOwnedCannonIsNeverOfferedForSaleAgain) {
    eng::SceneObject* lock = world().FindObject("UI/PowerUp/Content/Container/Panel/Cannon/Select/Lock");
    eng::SceneObject* owned = world().FindObject("UI/PowerUp/Content/Container/Panel/Cannon/Select/Unlock");
    CannonSelectButton* select = Screen()->GetSelectButton(CannonType::Single);
    ASSERT_TRUE(lock && owned && select);
    // The screen came up before the player data said anything (the locked look of a button
    // that has not heard the stored flag yet).
    select->SetState(CannonSelectButtonState::Lock);
    ASSERT_TRUE(lock->activeSelf());

    // A new player: the single cannon is theirs and in use as soon as the screen opens.
    ASSERT_TRUE(DataSystem::IsNewPlayer());
    ASSERT_TRUE(DataSystem::SingleCannonIsUnlock());
    // Opening has to replace the locked look with the stored ownership, without a purchase.
    Manager()->OpenUI(UIType::PowerUp);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(owned->activeSelf());
    EXPECT_EQ(select->State(), CannonSelectButtonState::Selected);
    // No frames are stepped in this test, so the screen is closed by force instead of waiting for
    // its closing clip; the opening below needs it closed.
    Manager()->CloseUIForce(UIType::PowerUp);

    // A stored "locked" is kept as it is: the button offers the unlock, nothing is rewritten.
    eng::Store().SetInt(DataKey::single_cannon_unlock, 0);
    DataSystem::Load();
    select->SetState(CannonSelectButtonState::Lock);
    Manager()->OpenUI(UIType::PowerUp);
    EXPECT_TRUE(lock->activeSelf());
    // The default of -1 tells a stored 0 that was kept from a key that has gone missing.
    EXPECT_EQ(eng::Store().GetInt(DataKey::single_cannon_unlock, -1), 0);
}

TEST_F(PowerUpScreenTest, SlidesInOverFourTenthsOfARealSecondAndTellsTheTutorialOnlyWhenItOpenedIt) {
    int tutorialHeard = 0;
    test::PortSwaps ports;
    ports.Put(PowerUpUI::OnTeachingClosed, [&] { ++tutorialHeard; });
    GameTool::SetTimeScale(0);
    PowerUpUI* ui = Screen();
    eng::Transform* box = world().FindObject("UI/PowerUp/Content/Container")->transform();
    float rest = box->localPosition().y;

    for (const char* arg : {"", "Normal", PowerUpUI::kTeaching}) {
        SCOPED_TRACE(arg);
        UIArgs args;
        if (*arg) args.push_back(eng::MethodArg::String(arg));
        Manager()->OpenUI(UIType::PowerUp, args);
        EXPECT_LT(box->localPosition().y, rest - 1000) << "starts below the screen";
        StepSeconds(0.3);
        EXPECT_GT(box->localPosition().y, rest + 25) << "overshoots before settling";
        EXPECT_EQ(ui->State(), UIState::Opening);
        StepSeconds(0.12);
        EXPECT_EQ(ui->State(), UIState::Opened);
        EXPECT_NEAR(box->localPosition().y, rest, 0.01f);
        Manager()->CloseUI(UIType::PowerUp);
        StepSeconds(0.45);
        EXPECT_EQ(ui->State(), UIState::Closed);
    }
    EXPECT_EQ(tutorialHeard, 1);
}
