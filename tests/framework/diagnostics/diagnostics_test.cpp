/*
 * Checks the text that DebugExtension makes from values and collections, and the frame rate that
 * FPSCounter measures and draws. The text tests compare strings directly or through a log capture.
 * The counter test feeds frames of chosen length into the engine and then reads both the counter
 * and the queued GUI commands.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gui_queue.h"
#include "framework/diagnostics/debug_extension.h"
#include "framework/diagnostics/fps_counter.h"
#include "support/engine_fixture.h"

using Zeph::DebugExtension;
using Zeph::FPSCounter;

TEST(DebugExtensionTest, BracketsElementsAndPairs) {
    int array[] = {1, 2, 3};
    EXPECT_EQ(DebugExtension::ConvertToString(array), "[1], [2], [3]");
    EXPECT_EQ(DebugExtension::ConvertToString(std::vector<std::string>{"a", "b"}, "|"), "[a]|[b]");
    EXPECT_EQ(DebugExtension::ConvertToString(std::vector<float>{1.5f, 2}), "[1.5], [2]");
    EXPECT_EQ(DebugExtension::ConvertToString(std::vector<int>{}), "");
    // A null collection gives the same empty text as an empty one, so callers need no check of
    // their own.
    const std::vector<int>* absent = nullptr;
    EXPECT_EQ(DebugExtension::ConvertToString(absent), "");

    std::map<std::string, std::vector<int>> table{{"a", {1, 2}}};
    // The value is converted by the same rules as a plain list, so brackets nest and the inner
    // separator is also ", ".
    EXPECT_EQ(DebugExtension::ConvertToString(table), "[Key: a, Value:[1], [2]]");
    // A table keeps its own order; values that are not collections are their own text.
    std::vector<std::pair<std::string, int>> ordered{{"b", 1}, {"a", 2}};
    EXPECT_EQ(DebugExtension::ConvertToString(ordered, " "), "[Key: b, Value:1] [Key: a, Value:2]");
    // An empty optional counts as absent and gives no text.
    EXPECT_EQ(DebugExtension::ConvertToString(std::optional<int>{}), "");
    EXPECT_EQ(DebugExtension::ConvertToString(42), "42");
}

TEST(DebugExtensionTest, DebugLogWritesAtInformationLevel) {
    eng::LogCapture log;
    DebugExtension::DebugLog(std::vector<int>{7, 8}, "; ");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "[7]; [8]");
}

namespace {
class FPSCounterTest : public test::EngineFixture {};
} // namespace

TEST_F(FPSCounterTest, ShowsFramesOverMeasuredTimeInTheLowerRightCorner) {
    FPSCounter* counter = world().CreateObject("FPS")->AddComponent<FPSCounter>();
    // 120 frames in 2.05 s: the window closes on the 120th frame.
    Step(119, 1.0 / 60.0);
    // 119 frames of 1/60 s make about 1.983 s, not yet enough to close the window, so the rate is
    // still 0.
    EXPECT_EQ(counter->fps(), 0);
    // Emptied so that the last command read below comes from the closing frame.
    eng::GuiQueue::Reset();
    // This one long frame of about 0.067 s brings the total to 2.05 s; 120 / 2.05 is 58.54, shown
    // as 58.5.
    Step(1, 2.05 - 119.0 / 60.0);
    EXPECT_NEAR(counter->fps(), 120 / 2.05, 1e-3);
    EXPECT_EQ(counter->LabelText(), "FPS: 58.5");

    ASSERT_FALSE(eng::GuiQueue::commands().empty());
    const auto& label = eng::GuiQueue::commands().back();
    EXPECT_EQ(label.kind, eng::GuiQueue::Command::Kind::Label);
    EXPECT_EQ(label.text, "FPS: 58.5");
    EXPECT_EQ(label.align, eng::TextAnchor::LowerRight);
    EXPECT_EQ(label.size, 30);
    EXPECT_EQ(label.color, (eng::Color{1, 0, 0, 1}));

    // Inactive: neither counts nor draws.
    counter->Active = false;
    eng::GuiQueue::Reset();
    Step(200);
    EXPECT_TRUE(eng::GuiQueue::commands().empty());
    // The last measured rate is kept, not cleared, while the counter is inactive.
    EXPECT_NEAR(counter->fps(), 120 / 2.05, 1e-3);
}
