#pragma once
// The look of a shell fired at one cannon level: body sprite and colour (trail, impacts,
// breaking).
#include <cstdint>
#include <string>

#include "engine/core/math.h"

struct ShellStatus {
    int32_t _level = 0;
    std::string _texture; // sprite path
    eng::Color _color = eng::Color::White();

    const std::string& Texture() const { return _texture; }
    eng::Color MainColor() const { return _color; }
    bool IsThis(int32_t level) const { return _level == level; }

    template <class R> static void Reflect(R& r) {
        r.Field("_level", &ShellStatus::_level);
        r.Field("_texture", &ShellStatus::_texture);
        r.Field("_color", &ShellStatus::_color);
    }
};
