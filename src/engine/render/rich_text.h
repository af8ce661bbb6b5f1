#pragma once
// Rich text: "<color=#RRGGBB>...</color>" and "<color=#RRGGBBAA>...</color>" runs. Tags may
// nest (the inner colour wins); a tag that is malformed, unknown, unclosed or closes
// nothing is kept as plain text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct TextRun {
    std::string text;
    Color color;
};

// Runs in order; neighbouring runs of one colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);

} // namespace eng
