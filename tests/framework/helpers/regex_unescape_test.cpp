#include <gtest/gtest.h>

#include "framework/helpers/regex_unescape.h"

TEST(RegexUnescape, DecodesEscapes) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"two\\nlines", "two\nlines"},
        {"a\\tb", "a\tb"},
        {"\\u00e9t\\u00E9", "été"},
        {"\\u4e2d", "中"},
        {"\\x41", "A"},
        {"\\\\n", "\\n"},   // an escaped backslash, then a plain n
        {"\\\"quoted\\\"", "\"quoted\""},
        {"end\\", "end\\"}, // lone trailing backslash kept
        {"\\u12", "\\u12"}, // short hex escape kept
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(Zeph::RegexUnescape(c.in), c.out) << c.in;
}
