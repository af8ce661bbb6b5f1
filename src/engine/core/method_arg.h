#pragma once
// The one optional argument of a method called by name (data bindings, animation events,
// host messages): none, an integer, a float or a string, converted to what the method takes.
#include <string>

namespace eng {

struct MethodArg {
    enum class Kind { None, Int, Float, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    std::string s;

    MethodArg() = default;
    static MethodArg Int(int v) { MethodArg a; a.kind = Kind::Int; a.i = v; a.f = float(v); a.s = std::to_string(v); return a; }
    static MethodArg Float(float v);
    static MethodArg String(std::string v) { MethodArg a; a.kind = Kind::String; a.s = std::move(v); return a; }

    // Conversions used when the method's parameter differs from what was given. A string
    // that is not a number converts to 0 and sets ok to false.
    int AsInt(bool* ok = nullptr) const;
    float AsFloat(bool* ok = nullptr) const;
    std::string AsString() const;
    bool AsBool() const { return AsInt() != 0 || s == "true"; }
};

} // namespace eng
