// The launch scene as it ships: platform services started at once, the logo shown on the
// first frame, the main scene loaded after the logo's delay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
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

// Broken game data must not look like a long logo: the launch screen says the game cannot
// start, and the run reports it (a headless run stops with its own exit code).
TEST_F(LaunchLogicTest, AMainSceneThatCannotLoadIsShownOnTheLaunchScreen) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ricochet-launch-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(eng::Resources::ContentRoot(), root, fs::copy_options::recursive);
    std::ofstream(root / "scenes" / "Main.json") << R"({"objects": [{"name": "Broken")"; // cut short
    const std::string saved = eng::Resources::ContentRoot();
    eng::Resources::SetContentRoot(root.string());
    eng::LogCapture log;
    ASSERT_TRUE(world().LoadSceneNow("Launch"));
    StepSeconds(2.2);
    eng::Resources::SetContentRoot(saved);
    fs::remove_all(root);

    EXPECT_EQ(world().sceneName(), "Launch");
    EXPECT_EQ(world().failedScene(), "Main");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "The scene 'Main' could not be loaded"), 1);
    eng::SceneObject* message = world().FindObject("LoadError/Message");
    ASSERT_NE(message, nullptr);
    auto* text = message->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), LaunchLogic::kLoadErrorText);
    EXPECT_TRUE(message->activeInHierarchy());
}
