/*
 * Checks how marked-up text becomes coloured runs and how bytes become code points. The parser
 * gets a string and a base colour and returns runs in text order; a tag vanishes only when it is
 * well formed and has its partner. The decoder is tested apart from it, on broken input and on a
 * round trip.
 */
#include <gtest/gtest.h>

#include "engine/render/rich_text.h"

using namespace eng;

namespace {

const Color kBase = Color::White();
const Color kRed{1, 0, 0, 1};

std::string Joined(const std::vector<TextRun>& runs) {
    std::string s;
    for (auto& r : runs) s += r.text;
    return s;
}

TEST(RichText, ColourRunsAndNesting) {
    auto runs = ParseRichText("a<color=#FF0000>b</color>c", kBase);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, kRed);
    EXPECT_EQ(runs[2].color, kBase);

    auto alpha = ParseRichText("<color=#00FF0080>x</color>", kBase);
    ASSERT_EQ(alpha.size(), 1u);
    // Eight digits carry alpha in the last two: hex 80 is 128.
    EXPECT_NEAR(alpha[0].color.a, 128 / 255.0f, 1e-4f);

    // The inner colour wins and the outer one comes back after it.
    auto nested = ParseRichText("<color=#FF0000>r<color=#0000FF>b</color>r</color>", kBase);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[0].color, kRed);
    EXPECT_EQ(nested[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(nested[2].color, kRed);
}

TEST(RichText, MalformedTagsStayAsPlainText) {
    const char* cases[] = {
        "<color=#FF0000>never closed",
        "closes nothing</color>",
        "<color=#GG0000>bad hex</color>",
        "<color=#FFF>short</color>",
        "<color=#FF0000 no bracket",
        "<b>unknown</b>",
        "<color=>empty</color>",
        "<<color=#FF0000>>",
        "<",
        "",
    };
    // Six or eight hex digits work in the test above, while three do not count as a colour here.
    for (const char* c : cases) {
        auto runs = ParseRichText(c, kBase);
        std::string text = Joined(runs);
        // Only matched tags are removed; every other byte is kept in order.
        EXPECT_EQ(text, std::string(c)) << c;
        // Joined text alone would miss a broken tag that stays visible but still tints what
        // follows it.
        for (auto& r : runs) EXPECT_EQ(r.color, kBase) << c;
    }
}

TEST(RichText, Utf8DecodingSurvivesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xE4\xBD\xA0"), (std::vector<char32_t>{'a', 0x4F60}));
    // A sequence cut short yields one replacement character per byte, here two.
    EXPECT_EQ(DecodeUtf8("\xE4\xBD"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<char32_t>{0xFFFD, 'b'}));
    std::string round;
    for (char32_t c : DecodeUtf8("日本語 ok")) AppendUtf8(round, c);
    EXPECT_EQ(round, "日本語 ok");
}

} // namespace
