/*
 * Loads the Sandbox scene and checks which root objects are active as its tabs are tapped. A tap
 * goes in as queued pointer events at a located point, and the result is read back from the scene
 * by path. The two dialog managers follow a different rule from the page roots: off the Services
 * page they stay active while their canvas is disabled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_router.h"
#include "game/sandbox/sandbox_pages.h"
#include "support/engine_fixture.h"

namespace {

// The Sandbox scene with every module, its tabs tapped through the real pointer routing.
class SandboxPagesTest : public test::EngineFixture {
protected:
    // Set in the constructor so that the flag is already in place when EngineFixture::SetUp runs.
    SandboxPagesTest() { withModules = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
        Step();
    }
    // A tab that can't be located ends this helper with its reason, but the calling test runs on,
    // since a gtest ASSERT returns just from its own function.
    void Tap(const std::string& path) {
        std::string why;
        auto at = eng::PointerRouter::Locate(world(), path, why);
        ASSERT_TRUE(at) << why;
        engine->QueuePointer({eng::PointerEvent::Type::Down, *at});
        engine->QueuePointer({eng::PointerEvent::Type::Up, *at});
        Step(2);
    }
    bool Active(const char* path) {
        eng::SceneObject* o = world().FindObject(path);
        return o && o->activeInHierarchy();
    }
    // False for a missing object, a missing Canvas or a disabled one, whatever the object's active
    // state.
    bool Drawn(const char* path) {
        eng::SceneObject* o = world().FindObject(path);
        auto* c = o ? o->GetComponent<eng::Canvas>() : nullptr;
        return c && c->enabled();
    }
};

TEST_F(SandboxPagesTest, OnePageShowsAtATime) {
    struct Page {
        const char* tab;
        std::vector<const char*> shown;
    };
    const std::vector<const char*> roots{"Canvas", "PhysicsDemo", "AnimationDemo", "ServicesSandbox", "PlatformDemo"};
    const Page pages[] = {
        {"SandboxTabs/Physics", {"PhysicsDemo"}},
        {"SandboxTabs/Animation", {"AnimationDemo"}},
        {"SandboxTabs/Services", {"ServicesSandbox", "PlatformDemo"}},
        {"SandboxTabs/UI", {"Canvas"}},
    };
    EXPECT_TRUE(Active("Canvas"));
    EXPECT_FALSE(Active("PhysicsDemo"));
    EXPECT_FALSE(Drawn("AlertDialogManager"));
    for (const Page& p : pages) {
        SCOPED_TRACE(p.tab);
        Tap(p.tab);
        for (const char* r : roots) {
            // Wrapping r in std::string makes the search compare text, not pointer values. After
            // the Services tap, ServicesSandbox and PlatformDemo are wanted active and the other
            // three roots inactive.
            bool want = std::find(p.shown.begin(), p.shown.end(), std::string(r)) != p.shown.end();
            EXPECT_EQ(Active(r), want) << r;
        }
        bool services = std::string(p.tab) == "SandboxTabs/Services";
        EXPECT_EQ(Drawn("AlertDialogManager"), services);
        EXPECT_EQ(Drawn("PopupFrameManager"), services);
        EXPECT_TRUE(Active("AlertDialogManager")); // hidden managers keep their timers running
    }
}

TEST_F(SandboxPagesTest, ServicesDialogsWaitForTheirPage) {
    eng::SceneObject* popups = world().FindObject("PopupFrameManager");
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->children().empty());
    Tap("SandboxTabs/Services");
    EXPECT_FALSE(popups->children().empty());
}

TEST_F(SandboxPagesTest, AnIndexPastThePagesWarnsAndKeepsThePage) {
    auto* pages = world().FindObject("SandboxTabs")->GetComponent<SandboxPages>();
    eng::LogCapture log;
    pages->Show(9);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "no page 9"), 1);
    // No tab was tapped, so the page to keep is 0, the one the scene opens with.
    EXPECT_EQ(pages->current(), 0);
}

} // namespace
