/*
 * Checks how command-line arguments and pointer scripts are read: which values are taken, where
 * the ranges end and what is refused with an error. Parse() turns a list of strings into the argc
 * and argv that ParseOptions expects, and the results are read from Options. The script test works
 * on PointerScript directly, from text in memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/frame/options.h"
#include "engine/frame/pointer_script.h"

using namespace eng;

namespace {

// args is taken by value because argv holds pointers into its strings, which must be writable and
// live through the call. The first entry fills the place of the program name, which is not read as
// a flag.
bool Parse(std::vector<std::string> args, Options& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("ricochet")};
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, ReadsEveryKindOfValue) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--screen", "1080x2340", "--frames", "120", "--dt", "0.02", "--seed", "7",
                       "--host", "pipe", "--lang", "jp", "--dev", "--shots", "out", "--shot-every", "5", "--draw",
                       "--autoplay-spend"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 2340);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.host, "pipe");
    EXPECT_EQ(o.lang, "jp");
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.shotEvery, 5);
    EXPECT_TRUE(o.draw);
    EXPECT_TRUE(o.autoplay) << "spending is a habit of the built-in player, so it plays too";
    EXPECT_TRUE(o.autoplaySpend);
}

TEST(CommandLine, RejectsBadFlagsAndValues) {
    // Numbers must be the whole value and fit their field: nothing wraps, nothing is cut short.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--screen", "wide"}, {"--screen", "10x10"}, {"--frames", "-1"}, {"--frames"},
        {"--dt", "0"}, {"--dt", "abc"}, {"--seed", "-3"}, {"--host", "cloud"}, {"--lang", "fr"},
        {"--shot-every", "0"},
        {"--frames", "99999999999999999999"}, {"--frames", "1000000001"}, {"--frames", "12x"},
        {"--frames", " 5"}, {"--frames", "+5"}, {"--frames", "1e3"}, {"--frames", ""},
        {"--screen", "4294968376x1920"}, {"--screen", "1080x1920x5"}, {"--screen", "1080x"},
        {"--screen", "x1920"}, {"--screen", "1080 x1920"}, {"--screen", "-1080x1920"},
        {"--shot-every", "4294967296"}, {"--shot-every", "2.5"},
        {"--seed", "18446744073709551616"}, {"--seed", "0x10"},
        {"--dt", "nan"}, {"--dt", "inf"}, {"--dt", "1.5"}, {"--dt", "0.5s"}, {"--dt", "1e-400"},
        // A replay takes these from its record.
        {"--replay", "r.txt", "--seed", "3"}, {"--autoplay", "--replay", "r.txt"},
        {"--autoplay-spend", "--replay", "r.txt"}, {"--replay", "r.txt", "--record", "s.txt"},
        {"--replay", ""}, {"--record"},
        // Empty is not "not given": an empty --data-dir would be the player's own folder.
        {"--data-dir", ""}, {"--shots", ""}, {"--scene", ""}, {"--content", ""}, {"--log", ""},
        {"--script", ""}, {"--summary", ""}, {"--record", ""},
    };
    // Some of these would pass if cut to 32 bits: 4294968376 is 2^32 + 1080 and would become 1080.
    // 18446744073709551616 is 2^64, one more than a 64-bit seed can hold, and 1e-400 is too small
    // for a double.
    for (auto& args : bad) {
        SCOPED_TRACE(args[0] + " '" + (args.size() > 1 ? args[1] : "") + "'");
        // Fresh for each case, so that a flag left from an earlier one cannot cause the refusal.
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, AcceptsTheEndsOfEachRange) {
    Options o;
    std::string error;
    // 1000000000 is the last count taken, as 1000000001 is refused above. The size may also be
    // written with a capital X.
    ASSERT_TRUE(Parse({"--frames", "1000000000", "--shot-every", "1000000000", "--seed", "18446744073709551615",
                       "--screen", "16X16384", "--dt", "1"},
                      o, error))
        << error;
    EXPECT_EQ(o.frames, 1000000000);
    EXPECT_EQ(o.shotEvery, 1000000000);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.screenWidth, 16);
    EXPECT_EQ(o.screenHeight, 16384);
    EXPECT_DOUBLE_EQ(o.dt, 1.0);
    ASSERT_TRUE(Parse({"--frames", "0", "--seed", "0"}, o, error)) << error;
    EXPECT_EQ(o.frames, 0);
}

TEST(PointerScriptTest, ParsesStepsAndNamesTheBadLine) {
    PointerScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("# a tap\n0.5 tap 540 1500\n\n1 tap-object Canvas/Menu/Play Button\n2 quit\n", "t", error)) << error;
    // Five lines give three steps, as the comment and the blank line make none. The object path
    // runs to the end of its line, spaces included.
    ASSERT_EQ(s.steps().size(), 3u);
    EXPECT_EQ(s.steps()[1].path, "Canvas/Menu/Play Button");
    EXPECT_EQ(s.steps()[0].reference, Vec2(540, 1500));
    // In turn: an unknown action, a missing coordinate, a time that is no number, a time earlier
    // than the line before, and a missing path.
    const char* bad[] = {"0.5 jump 1 2", "0.5 down 1", "x down 1 2", "1 up 1 1\n0.5 up 1 1", "1 tap-object"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(s.Parse(text, "script.txt", error));
        EXPECT_EQ(error.rfind("script.txt:", 0), 0u) << error;
    }
}

} // namespace
