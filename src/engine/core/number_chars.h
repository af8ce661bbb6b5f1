#pragma once
// std::from_chars / std::to_chars for every arithmetic type. The browser build's standard
// library has them for integers only; there floats are parsed by fast_float (the same rules:
// no leading blanks or '+', the C locale) and written with printf, shortest first.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#include <fast_float/fast_float.h>
#define ENG_FLOAT_CHARS_FALLBACK 1
#endif

namespace eng {

template <class T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef ENG_FLOAT_CHARS_FALLBACK
    if constexpr (std::is_floating_point_v<T>) {
        auto r = fast_float::from_chars(first, last, value);
        return {r.ptr, r.ec};
    } else
#endif
        return std::from_chars(first, last, value);
}

// The shortest text that reads back as the same value.
template <class T> std::to_chars_result ToChars(char* first, char* last, T value) {
#ifdef ENG_FLOAT_CHARS_FALLBACK
    if constexpr (std::is_floating_point_v<T>) {
        constexpr int kMost = std::is_same_v<T, float> ? 9 : 17;
        for (int digits = 1; digits <= kMost; ++digits) {
            int n = std::snprintf(first, size_t(last - first), "%.*g", digits, double(value));
            if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
            T back{};
            fast_float::from_chars(first, first + n, back);
            if (back == value || digits == kMost) return {first + n, std::errc()};
        }
    }
#endif
    return std::to_chars(first, last, value);
}

// Fixed notation with 'precision' digits after the point.
template <class T> std::to_chars_result ToCharsFixed(char* first, char* last, T value, int precision) {
#ifdef ENG_FLOAT_CHARS_FALLBACK
    int n = std::snprintf(first, size_t(last - first), "%.*f", precision, double(value));
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    return {first + n, std::errc()};
#else
    return std::to_chars(first, last, value, std::chars_format::fixed, precision);
#endif
}

} // namespace eng
