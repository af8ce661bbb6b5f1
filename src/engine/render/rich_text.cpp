/*
 * Splits text with colour tags into runs of one colour each, and converts between UTF-8 and code
 * points. ParseRichText works in three passes: ReadTag helps cut the text into tokens, a stack
 * pairs opening with closing tags, and a second stack of colours turns the tokens into runs. A tag
 * that is malformed or has no partner comes out as ordinary text.
 */
#include "engine/render/rich_text.h"

namespace eng {

namespace {

struct Token {
    enum Kind { Text, Open, Close } kind = Text;
    // A view into the caller's text, kept for tags as well so that an unpaired one can be printed
    // exactly as written.
    std::string_view source;
    Color color;
    bool matched = false;
};

// A tag at text[pos] ('<'): sets kind and length; false when it is not one of ours.
bool ReadTag(std::string_view text, size_t pos, Token& t, size_t& length) {
    static constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    if (text.substr(pos, kClose.size()) == kClose) {
        t.kind = Token::Close;
        length = kClose.size();
        return true;
    }
    if (text.substr(pos, kOpen.size()) != kOpen) return false;
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return false;
    std::string value(text.substr(pos + kOpen.size(), end - pos - kOpen.size()));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    Color c;
    // A colour that does not parse leaves the whole tag as plain text.
    if (!Color::Parse(value.c_str(), c)) return false;
    t.kind = Token::Open;
    t.color = c;
    length = end - pos + 1;
    return true;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<Token> tokens;
    size_t start = 0, pos = 0;
    while (pos < text.size()) {
        Token t;
        size_t len = 0;
        if (text[pos] == '<' && ReadTag(text, pos, t, len)) {
            if (pos > start) tokens.push_back({Token::Text, text.substr(start, pos - start), {}});
            t.source = text.substr(pos, len);
            tokens.push_back(t);
            pos += len;
            start = pos;
        } else {
            ++pos;
        }
    }
    if (start < text.size()) tokens.push_back({Token::Text, text.substr(start), {}});

    // Pair opens with closes; what stays unpaired is plain text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) open.push_back(i);
        else if (tokens[i].kind == Token::Close && !open.empty()) {
            // A close takes the nearest open still waiting: after opens A and B and one close, B
            // is paired and A stays text.
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, because each matched close follows its own
    // matched open.
    std::vector<Color> stack{base};
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text.append(s);
        else runs.push_back({std::string(s), stack.back()});
    };
    for (auto& t : tokens) {
        if (t.kind == Token::Text || !t.matched) emit(t.source);
        else if (t.kind == Token::Open) stack.push_back(t.color);
        else stack.pop_back();
    }
    return runs;
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes, read from the lead byte's top bits; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, then each continuation byte adds six: E2 82 AC gives
        // 2, 0x82, 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) { ok = false; break; }
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after a broken sequence still
            // decodes; a cut-off E2 82 yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The size of cp picks the length: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
    else { out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
}

} // namespace eng
