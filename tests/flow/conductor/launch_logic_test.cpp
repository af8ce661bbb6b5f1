// The launch scene as it ships: platform services started at once, the logo shown on the
// first frame, the main scene loaded after the logo's delay.
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"
#include "flow/conductor/launch_logic.h"
#include "screens/manager/screen_test_support.h"

namespace {

class LaunchLogicTest : public test::EngineFixture {
protected:
    LaunchLogicTest() { withModules = true; }
    void SetUp() override {
        test::ResetSceneSingletons();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        test::ResetSceneSingletons();
        eng::Screen::SetSleepAllowed(true);
    }
};

} // namespace

TEST_F(LaunchLogicTest, StartsServicesShowsTheLogoThenLoadsMain) {
    eng::Time::SetTargetFrameRate(30);
    eng::Screen::SetSleepAllowed(true);
    ASSERT_TRUE(world().LoadSceneNow("Launch"));
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    EXPECT_FALSE(eng::Screen::sleepAllowed());
    EXPECT_TRUE(eng::Platform::Analytics().started());

    eng::SceneObject* logo = world().FindObject("Canvas/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->activeSelf());
    auto* launch = world().FindObject("LaunchLogic")->GetComponent<LaunchLogic>();
    ASSERT_NE(launch, nullptr);
    EXPECT_FLOAT_EQ(launch->LogoDelay(), 2);

    Step();
    EXPECT_TRUE(logo->activeSelf());
    StepSeconds(1.9);
    EXPECT_EQ(world().sceneName(), "Launch");
    StepSeconds(0.2);
    EXPECT_EQ(world().sceneName(), "Main");
    EXPECT_EQ(world().FindObject("Canvas/Logo"), nullptr);
}
