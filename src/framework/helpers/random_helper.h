#pragma once
// Random values, vectors, directions, rotations, choices and positions. Every draw comes from
// the engine's global generator: integer ranges exclude their upper bound, float ranges
// include both. Vector components are drawn x, then y, then z, so a seeded run replays.
#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/enum_traits.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "framework/helpers/border_2d.h"

namespace Zeph::Helpers {

class RandomHelper {
public:
    static int RandomValue(int min, int max);
    static float RandomValue(float min, float max);

    // One draw for both components.
    static eng::Vec2 RandomVector2(float min, float max);
    static eng::Vec2 RandomVector2(float minX, float minY, float maxX, float maxY);
    static eng::Vec2 RandomVector2(eng::Vec2 min, eng::Vec2 max);
    static eng::Vec2 RandomVector2Int(int min, int max);
    static eng::Vec2 RandomVector2Int(int minX, int minY, int maxX, int maxY);
    // Bounds truncated toward zero.
    static eng::Vec2 RandomVector2Int(eng::Vec2 min, eng::Vec2 max);
    static eng::Vec3 RandomVector3(float min, float max);
    static eng::Vec3 RandomVector3(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
    static eng::Vec3 RandomVector3(eng::Vec3 min, eng::Vec3 max);
    static eng::Vec3 RandomVector3Int(int min, int max);
    static eng::Vec3 RandomVector3Int(int minX, int minY, int minZ, int maxX, int maxY, int maxZ);
    static eng::Vec3 RandomVector3Int(eng::Vec3 min, eng::Vec3 max);

    // Normalised draws from a square or half square (not uniform over angles).
    static eng::Vec2 RandomDirection2D();
    static eng::Vec2 RandomDirection2DUp();
    static eng::Vec2 RandomDirection2DBottom();
    static eng::Vec2 RandomDirection2DLeft();
    static eng::Vec2 RandomDirection2DRight();
    static eng::Quat RandomRotation2D();
    static eng::Quat RandomRotation2D(float angle, float angle2);
    static eng::Vec3 Random3DDirection();
    static eng::Quat Random3DRotation();

    // +1 or -1, in whole percent.
    static int RandomRotateDir();
    // True with trueRatio in whole percent: 0 never, 1 always, below 0.01 never.
    static bool RandomBool(float trueRatio = 0.5f);

    static eng::Color RandomColor();
    static eng::Color RandomColor(eng::Color color1, eng::Color color2);

    // A value of T picked uniformly from its members, taken in ascending numeric order. The
    // members come from T's reflected member table, or from the caller: a list (any order)
    // or, for enums numbered 0 .. count-1, their count. A non-enum T gives T{} without drawing.
    template <typename T>
    static T RandomEnum() { return PickReflected<T>(0, "RandomEnum"); }
    template <typename T>
    static T RandomEnum(std::span<const T> members) { return PickEnum<T>(members, 0, "RandomEnum"); }
    template <typename T>
    static T RandomEnum(int count) { return PickContiguous<T>(count, 0, "RandomEnum"); }
    // As RandomEnum, never the lowest member. With fewer than two members there is nothing to
    // pick: logs a warning and returns the lowest member (T{} when there is none).
    template <typename T>
    static T RandomEnumIgnoreFirst() { return PickReflected<T>(1, "RandomEnumIgnoreFirst"); }
    template <typename T>
    static T RandomEnumIgnoreFirst(std::span<const T> members) {
        return PickEnum<T>(members, 1, "RandomEnumIgnoreFirst");
    }
    template <typename T>
    static T RandomEnumIgnoreFirst(int count) { return PickContiguous<T>(count, 1, "RandomEnumIgnoreFirst"); }

    // World point inside the screen (inset by half of size, in pixels) through the main camera.
    static eng::Vec2 RandomPosition2DInScreen();
    static eng::Vec2 RandomPosition2DInScreen(eng::Vec2 size);
    static eng::Vec2 RandomPosition2DInScreenAwayFromTarget(eng::Vec2 size, eng::Vec2 targetPos, float distance);
    static eng::Vec2 RandomPosition2DInBorder(const Utilities::Border2D& border);
    static eng::Vec2 RandomPosition2DInBorder(const Utilities::Border2D& border, eng::Vec2 offset);
    // size is a half extent kept clear of every edge.
    static eng::Vec2 RandomPosition2DInBorder(const Utilities::Border2D& border, eng::Vec2 offset, eng::Vec2 size);
    // The distance asked for is capped at border.maxDistance().
    static eng::Vec2 RandomPosition2DInBorderAwayFromTarget(const Utilities::Border2D& border, eng::Vec2 targetPos,
                                                            float distance);
    // A point on one of the screen's edges, in screen pixels (origin top-left, y down; no
    // camera mapping: EngineBridge::ScreenToWorld takes it to the world). Sides by draw:
    // 0 right, 1 bottom, 2 left, 3 top. Each offset moves its line with its sign: right and
    // top offsets outwards, left and bottom offsets inwards (a negative topOffset moves the
    // top line down).
    static eng::Vec2 RandomPosition2DInScreenEdge();
    static eng::Vec2 RandomPosition2DInScreenEdge(eng::Vec2 size, float topOffset, float rightOffset,
                                                  float bottomOffset, float leftOffset);

    // The away-from-target searches give up after this many draws (logging an error and
    // returning the last draw) rather than hang on an area with no qualifying point.
    static constexpr int kMaxPositionTries = 100000;

private:
    template <typename T>
    static T PickReflected(int first, const char* what) {
        if constexpr (eng::ReflectedEnum<T>) {
            std::vector<T> members;
            for (const eng::EnumMember& m : eng::EnumMembers<T>()) members.push_back(static_cast<T>(m.value));
            return PickEnum<T>(std::span<const T>(members), first, what);
        } else {
            static_assert(!std::is_enum_v<T>, "RandomEnum<T>() needs a member table (ENG_REFLECT_ENUM)");
            return T{};
        }
    }

    template <typename T>
    static T PickEnum(std::span<const T> members, int first, const char* what) {
        if constexpr (!std::is_enum_v<T>) {
            return T{};
        } else {
            if (int(members.size()) <= first) return TooFew<T>(members.empty() ? T{} : Lowest(members), what);
            std::vector<T> sorted(members.begin(), members.end());
            std::sort(sorted.begin(), sorted.end(), [](T a, T b) { return Number(a) < Number(b); });
            return sorted[size_t(eng::Random::Range(first, int(sorted.size())))];
        }
    }

    template <typename T>
    static T PickContiguous(int count, int first, const char* what) {
        if constexpr (!std::is_enum_v<T>) {
            return T{};
        } else {
            if (count <= first) return TooFew<T>(T{}, what);
            return static_cast<T>(eng::Random::Range(first, count));
        }
    }

    template <typename T>
    static auto Number(T value) { return static_cast<std::underlying_type_t<T>>(value); }

    template <typename T>
    static T Lowest(std::span<const T> members) {
        return *std::min_element(members.begin(), members.end(), [](T a, T b) { return Number(a) < Number(b); });
    }

    template <typename T>
    static T TooFew(T fallback, const char* what) {
        std::string message = what;
        message += ": the enumeration has too few members to pick from";
        eng::Log::Warning(message);
        return fallback;
    }
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::RandomHelper;
} // namespace Zeph
