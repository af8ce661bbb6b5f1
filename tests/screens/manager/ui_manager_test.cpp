/*
 * Pins down the life of a screen (Ready, Opening, Opened, Closing, Closed) and how UIManager opens
 * and closes screens singly, in groups and in exchange for one another. RecordingUI screens write
 * their hooks into a shared event list, and callbacks add to it or count, so both order and number
 * can be compared. Step looks at a screen in mid-motion, while Settle lets the shipped clips
 * finish. The last test uses the scene's own screens to check a close that plays backwards.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/method_arg.h"
#include "engine/core/reflection.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "screens/manager/screen_test_support.h"

ENG_COMPONENT_AS(test::RecordingUI, "RecordingUI");

namespace {

using test::RecordingUI;
using Events = std::vector<std::string>;

// The manager on its own: only the recording screens are listed, not the scene's.
class UIManagerTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // Must follow the base SetUp, which fills the list while building the scene. The checks on
        // what is open, and on which types are reported as missing, rely on the list holding just
        // the screens a test adds.
        Manager()->_uis.clear();
    }
};

float Alpha(BaseUI* ui) { return ui->Group()->alpha; }

// Takes one screen through two rounds, the second cut short, and compares the whole event order at
// the end.
TEST_F(UIManagerTest, StatesThroughOpenCloseForceCloseAndReopen) {
    RecordingUI* menu = AddScreen(UIType::Menu);
    EXPECT_EQ(menu->State(), UIState::Ready);
    EXPECT_EQ(Alpha(menu), 0);
    EXPECT_FALSE(menu->Group()->blocksRaycasts);

    int opened = 0;
    // The callback writes to the same list as the hooks, which fixes its place relative to
    // OnOpend.
    menu->Open([&] {
        ++opened;
        menu->Note("opened");
    });
    EXPECT_EQ(menu->State(), UIState::Opening);
    // A screen counts as opened from the moment its opening starts, not when the clip ends.
    EXPECT_EQ(Manager()->GetOpenedUI(UIType::Menu), menu);
    // Opening already blocks what lies below; its own controls wait.
    EXPECT_TRUE(menu->Group()->blocksRaycasts);
    EXPECT_FALSE(menu->Group()->interactable);
    Step();
    EXPECT_EQ(Alpha(menu), 1); // first frame of "open"
    // The clip has only begun, so the callback is still due.
    EXPECT_EQ(opened, 0);
    Settle();
    EXPECT_EQ(menu->State(), UIState::Opened);
    EXPECT_TRUE(menu->Group()->interactable);
    EXPECT_EQ(opened, 1);

    int closed = 0;
    menu->Close([&] {
        ++closed;
        // Still listed and closing while the callback runs.
        EXPECT_EQ(menu->State(), UIState::Closing);
        EXPECT_EQ(Manager()->GetOpenedUI(UIType::Menu), menu);
        menu->Note("closed");
    });
    EXPECT_EQ(menu->State(), UIState::Closing);
    // Input passes through to what lies below as soon as closing starts, before the clip has faded
    // the screen out.
    EXPECT_FALSE(menu->Group()->blocksRaycasts);
    Settle();
    EXPECT_EQ(menu->State(), UIState::Closed);
    EXPECT_EQ(Alpha(menu), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Manager()->GetOpenedUI(UIType::Menu), nullptr);

    // Reopen, and force it shut while it is still opening.
    int reopened = 0;
    // A Closed screen can be opened again just like a Ready one.
    menu->Open([&] { ++reopened; }, {eng::MethodArg::String("Normal")});
    EXPECT_EQ(menu->State(), UIState::Opening);
    menu->Close(); // not open yet: ignored
    EXPECT_EQ(menu->State(), UIState::Opening);
    menu->CloseForce();
    // Unlike Close, the forced form also takes a screen that is still opening, and it too plays
    // through Closing before it ends in Closed.
    EXPECT_EQ(menu->State(), UIState::Closing);
    Settle();
    EXPECT_EQ(menu->State(), UIState::Closed);
    EXPECT_EQ(reopened, 0); // that open never finished
    EXPECT_EQ(Alpha(menu), 0);
    EXPECT_EQ(menu->args, std::vector<std::string>{"Normal"});

    // Each callback comes just before its matching hook: "opened" before OnOpend, "closed" before
    // OnClosed. The second round has no OnOpend, as its opening was cut off.
    EXPECT_EQ(events, (Events{"Menu.OnOpen", "Menu.opened", "Menu.OnOpend", "Menu.OnClose", "Menu.closed",
                              "Menu.OnClosed", "Menu.OnOpen", "Menu.OnClose", "Menu.OnClosed"}));
}

// A request that comes at the wrong time is dropped for good: it is not queued, and its callback
// does not run later.
TEST_F(UIManagerTest, RequestsInTheWrongStateAreIgnoredCallbacksIncluded) {
    RecordingUI* ui = AddScreen(UIType::Setting);
    int first = 0, second = 0, third = 0, closes = 0;
    ui->Open([&] { ++first; });
    // The first opening goes on undisturbed and keeps its own callback; the second one is not
    // added to it.
    ui->Open([&] { ++second; }); // opening
    Settle();
    ui->Open([&] { ++third; }); // open
    ui->Close([&] { ++closes; });
    ui->Close([&] { ++closes; }); // closing
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(closes, 1);
    ui->Close([&] { ++closes; }); // closed
    Settle();
    // Still 1 from the first Close; the calls made while closing and when closed added nothing.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Manager()->OpenedUIs().size(), 0u);
}

TEST_F(UIManagerTest, ClosedCallbackCannotReopenItsOwnScreenButOpensOthers) {
    RecordingUI* game = AddScreen(UIType::Game, "fade");
    RecordingUI* menu = AddScreen(UIType::Menu);
    game->Open();
    Settle();
    // The callback runs while the game screen is still Closing, so the request for that screen is
    // ignored, whereas the menu is Ready and accepts its own.
    game->Close([&] {
        Manager()->OpenUI(UIType::Game);
        Manager()->OpenUI(UIType::Menu);
    });
    // One wait covers both the game's close and the menu's opening that starts at its end.
    Settle();
    EXPECT_EQ(game->State(), UIState::Closed);
    EXPECT_EQ(menu->State(), UIState::Opened);
}

TEST_F(UIManagerTest, CloseUIsAndCloseUIAllCallBackOnceEverythingHasClosed) {
    RecordingUI* game = AddScreen(UIType::Game, "fade");
    RecordingUI* setting = AddScreen(UIType::Setting, "slide");
    RecordingUI* power = AddScreen(UIType::PowerUp, "pop");
    Manager()->OpenUIs({UIType::Game, UIType::Setting, UIType::PowerUp});
    Settle();

    int called = 0;
    Manager()->CloseUIs({UIType::Setting, UIType::PowerUp}, [&] {
        ++called;
        EXPECT_EQ(setting->State(), UIState::Closed);
        EXPECT_EQ(power->State(), UIState::Closed);
    });
    Step();
    // After one frame the two screens are still in their close clips.
    EXPECT_EQ(called, 0);
    Settle();
    EXPECT_EQ(called, 1);
    // The game was not in the list passed to CloseUIs, so it stays open.
    EXPECT_EQ(game->State(), UIState::Opened);

    // Closed most recent first; the callback waits for all of them.
    events.clear();
    int all = 0;
    Manager()->OpenUI(UIType::Setting);
    Settle();
    Manager()->CloseUIAll([&] { ++all; });
    // Setting was reopened after the game and so closes first; PowerUp is already closed and does
    // not appear. No frame has passed, so both closes start within the call and neither waits for
    // the other.
    EXPECT_EQ(events, (Events{"Setting.OnOpen", "Setting.OnOpend", "Setting.OnClose", "Game.OnClose"}));
    Settle();
    EXPECT_EQ(all, 1);
    EXPECT_TRUE(Manager()->OpenedUIs().empty());

    // With nothing open both call back before returning; CloseUIs reports each type.
    eng::LogCapture log;
    int now = 0;
    Manager()->CloseUIAll([&] { ++now; });
    EXPECT_EQ(now, 1);
    // Neither type is listed, so there is nothing to wait for and the count goes from 1 to 2
    // within the call.
    Manager()->CloseUIs({UIType::Revive, UIType::IAP}, [&] { ++now; });
    EXPECT_EQ(now, 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't get Revive ui."), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't get IAP ui."), 1);
    Manager()->CloseUIAll(); // no callback, no wait
    Step();
}

TEST_F(UIManagerTest, OpenUIAndCloseOtherDirectOrAfterTheOthersClosed) {
    RecordingUI* menu = AddScreen(UIType::Menu);
    RecordingUI* game = AddScreen(UIType::Game, "fade");
    RecordingUI* setting = AddScreen(UIType::Setting, "slide");

    // Not direct: the game opens only once the menu and its overlay are closed.
    Manager()->OpenUIs({UIType::Menu, UIType::Setting});
    Settle();
    int opened = 0, closed = 0;
    // The first callback belongs to the screen being opened, the second to the closing of the
    // others.
    Manager()->OpenUIAndCloseOther(
        false, UIType::Game, [&] { ++opened; }, [&] { ++closed; });
    EXPECT_EQ(game->State(), UIState::Ready);
    Step();
    // The others are still in their close clips, so the game has not been asked to open yet.
    EXPECT_EQ(game->State(), UIState::Ready);
    Settle();
    EXPECT_EQ(menu->State(), UIState::Closed);
    EXPECT_EQ(setting->State(), UIState::Closed);
    EXPECT_EQ(closed, 1);
    // A second wait, because the game's opening began only when the others had finished closing.
    Settle();
    EXPECT_EQ(game->State(), UIState::Opened);
    EXPECT_EQ(opened, 1);

    // Direct: the menu opens at once and the callback waits for it, too, to close.
    opened = closed = 0;
    Manager()->OpenUIAndCloseOther(
        true, UIType::Menu, [&] { ++opened; }, [&] { ++closed; });
    EXPECT_EQ(menu->State(), UIState::Opening);
    Settle();
    EXPECT_EQ(game->State(), UIState::Closed);
    EXPECT_EQ(menu->State(), UIState::Opened);
    EXPECT_EQ(opened, 1);
    // The game is closed by now, but the menu opened by the same call still holds the callback
    // back.
    EXPECT_EQ(closed, 0);
    Manager()->CloseUI(UIType::Menu);
    Settle();
    EXPECT_EQ(closed, 1);
}

TEST_F(UIManagerTest, MissingScreensAreReportedByName) {
    AddScreen(UIType::Menu);
    eng::LogCapture log;
    Manager()->OpenUI(UIType::Revive);
    // The callback must stay silent when the screen does not exist, so running it fails the test.
    Manager()->CloseUI(UIType::Revive, [] { FAIL() << "nothing was closed"; });
    Manager()->CloseUIForce(UIType::Menu, [] {}); // listed in the scene, not open
    Settle();
    // One report from OpenUI and one from CloseUI.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't get Revive ui."), 2);
    // Closing looks only among the opened screens, so a listed but Ready menu is reported as
    // missing too.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't get Menu ui."), 1);
    EXPECT_EQ(Manager()->GetUI<RecordingUI>(UIType::Menu)->State(), UIState::Ready);
    EXPECT_EQ(Manager()->GetUI(UIType::Revive), nullptr);
}

TEST_F(UIManagerTest, TallScreensGetTheNotchHookWhenCreated) {
    EXPECT_FALSE(AddScreen(UIType::Menu)->movedBelowNotch);
    // The size matters only while the screen is being added. It is put back by hand, as this
    // fixture's teardown does not do so.
    eng::Screen::SetSize(1080, 2340);
    RecordingUI* tall = AddScreen(UIType::Game, "fade");
    eng::Screen::SetSize(1080, 1920);
    EXPECT_TRUE(tall->movedBelowNotch);
    EXPECT_EQ(tall->State(), UIState::Ready);
}

TEST_F(UIManagerTest, CodeDrivenScreenMovesOnlyThroughItsHandlers) {
    // The empty style adds no AnimationPlayer, so no clip can end and move the state on.
    RecordingUI* power = AddScreen(UIType::PowerUp, "");
    int opened = 0;
    Manager()->OpenUI(UIType::PowerUp, [&] { ++opened; }, {eng::MethodArg::String("Teaching")});
    Settle();
    // Settle would have finished a shipped clip; here the state waits for the handlers.
    EXPECT_EQ(power->State(), UIState::Opening);
    power->OnOpenAnimationStartHandler();
    power->OnOpenAnimationFinishedHandler();
    EXPECT_EQ(power->State(), UIState::Opened);
    // The finish handler is what completes the opening, so it also runs the callback given to
    // OpenUI.
    EXPECT_EQ(opened, 1);
    power->CloseForce();
    // A motion that ends after the force-close changes nothing.
    power->OnOpenAnimationFinishedHandler();
    // The late finish handler must neither bring the screen back to Opened nor run the callback
    // again.
    EXPECT_EQ(power->State(), UIState::Closing);
    power->OnCloseAnimationFinishedHandler();
    EXPECT_EQ(power->State(), UIState::Closed);
    EXPECT_EQ(opened, 1);
}

} // namespace

namespace {

// The scene's own screens whose "close" is their "open" played backwards.
class BackwardsCloseTest : public test::MainSceneFixture {};

TEST_F(BackwardsCloseTest, CloseRunsFromTheClipsEndBackToItsStart) {
    for (UIType type : {UIType::Setting, UIType::Settlement}) {
        SCOPED_TRACE(eng::EnumName(type));
        // This fixture keeps the scene's list, so these are the real screens with their own clips.
        BaseUI* ui = Manager()->GetUI(type);
        ASSERT_TRUE(ui);
        ui->Open({}, UIArgs{eng::MethodArg::String("Normal")});
        Settle();
        ASSERT_EQ(ui->State(), UIState::Opened);
        ui->Close();
        eng::AnimationState* close = ui->AnimComp()->GetState(BaseUI::kCloseClip);
        ASSERT_TRUE(close);
        // At speed -1 the time runs down from the clip's length to 0.
        EXPECT_FLOAT_EQ(close->speed, -1);
        Step();
        // Strictly between the two ends after one frame: the close began at the end of the clip.
        // Starting at 0 would leave it nothing to play.
        EXPECT_LT(close->time, close->length());
        EXPECT_GT(close->time, 0);
        Settle();
        EXPECT_EQ(ui->State(), UIState::Closed);
        EXPECT_EQ(ui->Group()->alpha, 0);
    }
}

} // namespace
