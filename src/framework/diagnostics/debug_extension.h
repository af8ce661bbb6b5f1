/*
 * Converts a value to log text by choosing a branch at compile time from its type. ConvertToString
 * unwraps pointers and optionals, walks tables and lists by calling itself on each element, and
 * passes single values to OwnText. The separator travels down the recursion, so nested collections
 * use the same one. DebugLog sends the result to the info log.
 */
#pragma once
// Log text for collections: lists as "[a], [b]", key/value tables as
// "[Key: k, Value:v]" (values converted recursively), anything else as its own text.
// An absent (null) or empty collection gives "".
#include <concepts>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_traits.h"
#include "engine/core/log.h"
#include "framework/helpers/float_format.h"

namespace Zeph::Diagnostics {

namespace detail {
// Strings can be iterated too, so they are recognised here and kept out of Collection; otherwise
// "ab" would print as "[a], [b]".
template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept Collection = !Text<T> && requires(const T& t) {
    std::begin(t);
    std::end(t);
};
// Judged by the element's first and second members, so a vector of pairs is also printed as a
// table.
template <class T>
concept Table = Collection<T> && requires(const T& t) {
    std::begin(t)->first;
    std::begin(t)->second;
};
template <class T>
concept HasToString = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& o, const T& t) { o << t; };
} // namespace detail

class DebugExtension {
public:
    static constexpr std::string_view kSeparator = ", ";

    // The order of the branches matters: each Table is also a Collection, so it must be tested
    // first. A null pointer or empty optional gives "", which inside a list shows as "[]".
    template <class T>
    static std::string ConvertToString(const T& obj, std::string_view separator = kSeparator) {
        if constexpr (std::is_pointer_v<T> && !detail::Text<T>) {
            return obj ? ConvertToString(*obj, separator) : std::string();
        } else if constexpr (requires { obj.has_value(); *obj; }) {
            return obj ? ConvertToString(*obj, separator) : std::string();
        } else if constexpr (detail::Table<T>) {
            std::string out;
            bool first = true;
            for (const auto& [key, value] : obj) {
                if (!first) out += separator;
                first = false;
                // With 1 mapped to "a" and 2 to "b" the result is "[Key: 1, Value:a], [Key: 2,
                // Value:b]".
                out += "[Key: " + ConvertToString(key, separator) + ", Value:" + ConvertToString(value, separator) + "]";
            }
            return out;
        } else if constexpr (detail::Collection<T>) {
            std::string out;
            bool first = true;
            // Brackets mark the nesting: {{1, 2}, {3}} gives "[[1], [2]], [[3]]".
            for (const auto& e : obj) {
                if (!first) out += separator;
                first = false;
                out += '[';
                out += ConvertToString(e, separator);
                out += ']';
            }
            return out;
        } else {
            return OwnText(obj);
        }
    }

    template <class T>
    static void DebugLog(const T& obj, std::string_view separator = kSeparator) {
        eng::Log::Info(ConvertToString(obj, separator));
    }

private:
    template <class T>
    static std::string OwnText(const T& obj) {
        if constexpr (detail::Text<T>) {
            // Bool and char are tested before the integral branch, which would otherwise print
            // true as 1 and 'A' as 65.
            return std::string(std::string_view(obj));
        } else if constexpr (std::is_same_v<T, bool>) {
            return obj ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, obj);
        } else if constexpr (std::is_floating_point_v<T>) {
            // A double is narrowed to float first, so digits beyond float precision are lost.
            return Utilities::FormatGeneral(float(obj));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(obj);
        } else if constexpr (eng::ReflectedEnum<T>) {
            // Must come before the plain enum branch, which accepts reflected enums as well and
            // would print their number.
            return eng::EnumName(obj);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(obj));
        } else if constexpr (detail::HasToString<T>) {
            return obj.ToString();
        } else {
            // Stops the build with this message for a type that no branch can print.
            static_assert(detail::Streamable<T>, "give the type a ToString() or an operator<<");
            std::ostringstream s;
            s << obj;
            return s.str();
        }
    }
};

} // namespace Zeph::Diagnostics

namespace Zeph {
using Diagnostics::DebugExtension;
} // namespace Zeph
