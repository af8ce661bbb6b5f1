/*
 * Turns a JSON description of layered shapes into a sprite. Build checks the description from top
 * to bottom and stops at the first fault; on the way each entry of "shapes" becomes a layer
 * holding a signed distance function, the bounds it lies in, a fill and a stroke. The finished
 * layers move into a closure handed to the Sprite, which runs it when the pixels are first asked
 * for, so faults show up at load time and the drawing cost comes later. The closure composites row
 * by row in array order, so a later shape covers or cuts the earlier ones. Load adds file reading
 * and logging, and is registered as the loader for Sprite.
 */
#include "engine/render/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng::SpriteShapes {

namespace {

// Colour already multiplied by its alpha. Over can then add layers without dividing, and a cut can
// scale the four numbers alike without shifting the hue; the raster divides alpha out once at the
// end.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// A shape's signed distance and a fill's colour, evaluated along a row of pixel centres
// (x = x0 + i for i < n, at height y): one indirect call per row, with the shape's own code
// inlined in the loop over the pixels.
using Sdf = std::function<void(float y, float x0, int n, float* out)>;
using Paint = std::function<void(float y, float x0, int n, Color* out)>;

template <class F>
Sdf SdfRows(F f) {
    return [f](float y, float x0, int n, float* out) {
        // Each x is computed from x0 instead of stepped, so rounding does not build up along a
        // long row.
        for (int i = 0; i < n; ++i) out[i] = f(Vec2{x0 + float(i), y});
    };
}
template <class F>
Paint PaintRows(F f) {
    return [f](float y, float x0, int n, Color* out) {
        for (int i = 0; i < n; ++i) out[i] = f(Vec2{x0 + float(i), y});
    };
}

// The box a shape lies in (sprite units, y up); a shape whose size makes no sense gets the
// whole plane. Round shapes also keep the disc they lie in (radius >= 0) and the hole a ring
// leaves (inner > 0).
struct Bounds {
    // These defaults are the whole plane, kept when a size is negative. A circle of radius -3 has
    // distance length + 3, which a stroke of width 10 still reaches near the centre, so no box can
    // be taken from its radius.
    float minX = -1e30f, maxX = 1e30f, minY = -1e30f, maxY = 1e30f;
    Vec2 centre;
    float radius = -1, inner = -1;
    static Bounds Around(Vec2 c, float halfX, float halfY) {
        return {c.x - halfX, c.x + halfX, c.y - halfY, c.y + halfY, {}, -1, -1};
    }
    static Bounds Disc(Vec2 c, float r, float hole = -1) { return {c.x - r, c.x + r, c.y - r, c.y + r, c, r, hole}; }
    // The outside grows and the hole shrinks. A negative radius stays -1, or a box would turn into
    // a disc. A hole of 10 widened by 1.5 becomes 8.5; one of 1 becomes -0.5, which Row takes as
    // no hole.
    Bounds Widened(float by) const {
        return {minX - by, maxX + by, minY - by, maxY + by, centre, radius < 0 ? -1 : radius + by, inner - by};
    }
    // The stretches [from, to] of the row at height y inside the bounds (none, one or two).
    int Row(float y, float from[2], float to[2]) const {
        if (y < minY || y > maxY) return 0;
        from[0] = minX;
        to[0] = maxX;
        if (radius < 0) return 1;
        // (r - dy)(r + dy) in double: r * r - dy * dy in float loses the answer for large r.
        const double dy = std::fabs(double(y) - centre.y);
        // minY and maxY are rounded floats, so dy can pass radius by a hair; the clamp to zero
        // keeps the root from being NaN.
        const double half = std::sqrt(std::max((radius - dy) * (radius + dy), 0.0));
        from[0] = float(centre.x - half);
        to[0] = float(centre.x + half);
        if (inner <= 0 || dy >= inner) return 1;
        // The row crosses the hole and splits in two. With centre 0, radius 20, inner 13 and dy
        // 12, half is 16 and hole is 5, giving [-16, -5] and [5, 16].
        const double hole = std::sqrt((inner - dy) * (inner + dy));
        to[1] = to[0];
        to[0] = float(centre.x - hole);
        from[1] = float(centre.x + hole);
        return 2;
    }
    static Bounds Of(const std::vector<Vec2>& pts) {
        // Starts inside out, so the first point sets all four sides.
        Bounds b{1e30f, -1e30f, 1e30f, -1e30f, {}, -1, -1};
        for (Vec2 p : pts) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
        return b;
    }
};

// Reads typed values out of the description. The readers return false on a fault, with the message
// in the caller's error string, so calls can be chained with || and abandoned at the first false.
struct Reader {
    std::string& error;
    std::string where;
    // The first message wins and later ones are dropped, which is why Build clears error before it
    // starts. The result is false on both paths, so a caller can return it directly.
    bool Fail(const std::string& what) {
        if (error.empty()) error = where + what;
        return false;
    }
    // Sprites are at most 2048 pixels; numbers far beyond that only overflow the geometry.
    static constexpr double kLimit = 1e6;
    static constexpr const char* kRangeText = " (each within -1000000..1000000)";
    // Needs a number: callers test is_number first. The comparison is done in double, before the
    // value is narrowed to float.
    static bool InRange(const Json& v) { return std::fabs(v.get<double>()) <= kLimit; }
    bool Num(const Json& j, const char* key, float& out, bool required = false) {
        // A missing optional key succeeds and leaves out untouched, so whatever the caller put
        // there beforehand is the default.
        if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
        if (!j[key].is_number() || !InRange(j[key])) return Fail(std::string("\"") + key + "\" must be a number" + kRangeText);
        out = j[key].get<float>();
        return true;
    }
    bool Int(const Json& j, const char* key, int& out, bool required = false) {
        // Seeded with out so that a missing key gives the default back. Fractions are rounded, 4.6
        // to 5, and the range check in Num keeps the result within an int.
        float f = float(out);
        if (!Num(j, key, f, required)) return false;
        out = int(std::lround(f));
        return true;
    }
    bool V2(const Json& j, const char* key, Vec2& out, bool required = false) {
        if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
        const Json& v = j[key];
        // The order matters: the size is known before the elements are indexed, and each is known
        // to be a number before InRange converts it.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !InRange(v[0]) || !InRange(v[1]))
            return Fail(std::string("\"") + key + "\" must be [x, y]" + kRangeText);
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    bool Col(const Json& v, Color& out, const char* what) {
        if (!v.is_string() || !Color::Parse(v.get<std::string>().c_str(), out))
            return Fail(std::string(what) + " must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }
};

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 p, float deg) {
    float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float SegmentSqrDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    // h is how far along the segment the nearest point lies, held to its ends. The 1e-9 floor
    // covers a segment of no length, as a capsule with equal sides has: h is then 0 and the
    // distance is taken to a.
    float h = Clamp01(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-9f));
    return (pa - ba * h).SqrLength();
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) { return std::sqrt(SegmentSqrDistance(p, a, b)); }

Sdf PolygonSdf(std::vector<Vec2> pts) {
    return SdfRows([pts = std::move(pts)](Vec2 p) {
        // The nearest side's squared distance, one square root at the end: the root is
        // correctly rounded, so the root of the least is the least of the roots.
        float d2 = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d2 = std::min(d2, SegmentSqrDistance(p, pts[j], pts[i]));
            // Even-odd test: each side crossed to the right of p flips inside. A corner exactly at
            // p's height counts as not above it, so a border passing through it is counted once,
            // not twice. Sides that pass this test differ in y, so the division below has no zero
            // divisor.
            if (((pts[i].y > p.y) != (pts[j].y > p.y)) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        const float d = std::sqrt(d2);
        return inside ? -d : d;
    });
}

// The half extents of a box of half sides h turned by deg degrees.
Vec2 TurnedHalf(Vec2 h, float deg) {
    // The box round a turned box: half sides of 20 by 10 turned by 90 degrees give 10 by 20.
    float a = deg * kDeg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return {h.x * c + h.y * s, h.x * s + h.y * c};
}

// Reads one shape into a distance function, negative inside and positive outside, and its bounds.
// The raster skips pixels beyond the widened bounds, so a new shape type must give bounds that
// hold its whole inside, or leave the default plane; too small a box would clip it.
bool ReadShape(Reader& rd, const Json& j, Sdf& sdf, Bounds& bounds) {
    if (!j.contains("type") || !j["type"].is_string()) return rd.Fail("a shape needs a \"type\"");
    std::string type = j["type"].get<std::string>();
    Vec2 c;
    float rot = 0;
    if (!rd.V2(j, "center", c) || !rd.Num(j, "rotation", rot)) return false;
    if (type == "circle") {
        float r = 0;
        if (!rd.Num(j, "radius", r, true)) return false;
        sdf = SdfRows([c, r](Vec2 p) { return (p - c).Length() - r; });
        if (r >= 0) bounds = Bounds::Disc(c, r);
    } else if (type == "ring") {
        float r = 0, w = 0;
        if (!rd.Num(j, "radius", r, true) || !rd.Num(j, "width", w, true)) return false;
        // The radius is the outer edge and the width goes inward: radius 50 and width 10 put mid
        // at 45 and the band from 40 to 50. At 47 from the centre the distance is 2 - 5 = -3.
        float mid = r - w * 0.5f;
        sdf = SdfRows([c, mid, w](Vec2 p) { return std::fabs((p - c).Length() - mid) - w * 0.5f; });
        const float outer = std::fabs(mid) + std::fabs(w) * 0.5f;
        // A hole is passed on only for sizes that make sense. It may still be negative: radius 12
        // and width 16 give 4 - 8 = -4, a ring closed in the middle.
        bounds = w >= 0 && mid >= 0 ? Bounds::Disc(c, outer, mid - w * 0.5f) : Bounds::Disc(c, outer);
    } else if (type == "roundedBox" || type == "box") {
        Vec2 size;
        float r = 0;
        if (!rd.V2(j, "size", size, true) || !rd.Num(j, "radius", r)) return false;
        // Corners can't be rounder than half the shorter side: a 40 by 20 box asking for 30 gets
        // 10.
        r = std::min(r, std::min(size.x, size.y) * 0.5f);
        Vec2 half = size * 0.5f;
        sdf = SdfRows([c, rot, half, r](Vec2 p) {
            // The point is turned back instead of turning the box, then mirrored into one
            // quadrant. With half sides 20 and 10 and r 4, the point (23, 2) gives d = (7, -4) and
            // a distance of 7 - 4 = 3; the centre gives d = (-16, -6) and -6 - 4 = -10.
            Vec2 q = Rotate(p - c, -rot);
            Vec2 d{std::fabs(q.x) - half.x + r, std::fabs(q.y) - half.y + r};
            Vec2 out{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return out.Length() + std::min(std::max(d.x, d.y), 0.0f) - r;
        });
        if (half.x >= 0 && half.y >= 0 && r >= 0) {
            Vec2 e = TurnedHalf(half, rot);
            bounds = Bounds::Around(c, e.x, e.y);
        }
    } else if (type == "capsule") {
        Vec2 size;
        if (!rd.V2(j, "size", size, true)) return false;
        float r = std::min(size.x, size.y) * 0.5f;
        // The core segment runs along the longer side, shortened by r at each end so the caps stay
        // within size. A size of 60 by 20 gives r 10 and a segment from -20 to 20; equal sides
        // leave a point, hence a circle.
        Vec2 axis = size.x >= size.y ? Vec2{size.x * 0.5f - r, 0} : Vec2{0, size.y * 0.5f - r};
        sdf = SdfRows([c, rot, axis, r](Vec2 p) { return SegmentDistance(Rotate(p - c, -rot), -axis, axis) - r; });
        if (size.x >= 0 && size.y >= 0) {
            // The segment is symmetric about the centre, so one turned end is enough to find the
            // box.
            Vec2 e = Rotate(axis, rot);
            bounds = Bounds::Around(c, std::fabs(e.x) + r, std::fabs(e.y) + r);
        }
    } else if (type == "polygon" || type == "star") {
        int n = type == "star" ? 5 : 6;
        float r = 0, inner = 0;
        if (!rd.Int(j, type == "star" ? "points" : "sides", n) || !rd.Num(j, "radius", r, true)) return false;
        if (n < 3 || n > 64) return rd.Fail("a polygon or star needs 3 to 64 corners");
        if (type == "star") {
            // The default depends on the radius, so this has to come after the radius is read.
            inner = r * 0.45f;
            if (!rd.Num(j, "innerRadius", inner)) return false;
        }
        std::vector<Vec2> pts;
        // A star alternates outer and inner corners: 5 points make 10 corners, 36 degrees apart,
        // the odd ones on the inner radius.
        int count = type == "star" ? n * 2 : n;
        for (int i = 0; i < count; ++i) {
            // The first corner points up.
            float a = (90.0f + rot + 360.0f * float(i) / float(count)) * kDeg2Rad;
            float rr = (type == "star" && i % 2 == 1) ? inner : r;
            pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * rr);
        }
        // Its corners lie on circles round the centre.
        float reach = 0;
        // Measured from the corners and not taken from r, because innerRadius may be larger than
        // radius and either may be negative.
        for (Vec2 q : pts) reach = std::max(reach, (q - c).Length());
        bounds = Bounds::Disc(c, reach);
        sdf = PolygonSdf(std::move(pts));
    } else if (type == "arrow") {
        Vec2 from{-40, 0}, to{40, 0};
        float w = 12, hw = 36, hl = 30;
        if (!rd.V2(j, "from", from) || !rd.V2(j, "to", to) || !rd.Num(j, "width", w) || !rd.Num(j, "headWidth", hw) ||
            !rd.Num(j, "headLength", hl))
            return false;
        Vec2 d = (to - from).Normalized();
        if (d.SqrLength() == 0) return rd.Fail("an arrow needs distinct \"from\" and \"to\"");
        Vec2 n{-d.y, d.x};
        // The neck is where head and shaft meet, hl back from the tip. By default the tip is at x
        // = 40 and the neck at x = 10, with the shaft reaching 6 to each side and the head 18.
        Vec2 neck = to - d * hl;
        std::vector<Vec2> pts{from + n * (w / 2), neck + n * (w / 2), neck + n * (hw / 2), to, neck - n * (hw / 2),
                              neck - n * (w / 2), from - n * (w / 2)};
        // Taken before pts is moved into the distance function on the next line.
        bounds = Bounds::Of(pts);
        sdf = PolygonSdf(std::move(pts));
    } else {
        return rd.Fail("unknown shape type '" + type + "'");
    }
    return true;
}

// A string is a flat colour and an object a gradient. The paint holds copies of its colours and
// points, because it runs long after the description has been read.
bool ReadPaint(Reader& rd, const Json& j, Paint& paint) {
    if (j.is_string()) {
        Color c;
        if (!rd.Col(j, c, "\"fill\"")) return false;
        paint = [c](float, float, int n, Color* out) { std::fill(out, out + n, c); };
        return true;
    }
    if (!j.is_object()) return rd.Fail("\"fill\" must be a colour or a gradient");
    bool radial = j.contains("radial");
    // "radial" wins when both keys are present. With neither, the fill object itself is read as a
    // linear gradient.
    const Json& g = radial ? j["radial"] : j.contains("gradient") ? j["gradient"] : j;
    if (!g.contains("colors") || !g["colors"].is_array() || g["colors"].size() < 2)
        return rd.Fail("a gradient needs \"colors\" (two or more)");
    std::vector<Color> stops;
    for (auto& s : g["colors"]) {
        Color c;
        if (!rd.Col(s, c, "a gradient colour")) return false;
        stops.push_back(c);
    }
    auto at = [stops](float t) {
        // NaN is turned into 0 first, as converting it to an index is undefined. With three stops,
        // t = 0.75 becomes 1.5: halfway between stops 1 and 2.
        t = std::isnan(t) ? 0.0f : Clamp01(t) * float(stops.size() - 1);
        // At t = 1 the plain index would be the last stop and i + 1 would run past the end. Held
        // to size - 2, it blends fully into the last stop instead. This needs the two stops
        // checked for above.
        size_t i = std::min(size_t(t), stops.size() - 2);
        return Color::Lerp(stops[i], stops[i + 1], t - float(i));
    };
    if (radial) {
        Vec2 c;
        float r = 50;
        if (!rd.V2(g, "center", c) || !rd.Num(g, "radius", r, true)) return false;
        // The floor on the radius avoids dividing by zero; a zero radius gives nearly everything
        // the last colour.
        paint = PaintRows([at, c, r](Vec2 p) { return at((p - c).Length() / std::max(r, 1e-3f)); });
    } else {
        // Top to bottom when no points are given, as y is up here.
        Vec2 from{0, 50}, to{0, -50};
        if (!rd.V2(g, "from", from) || !rd.V2(g, "to", to)) return false;
        Vec2 d = to - from;
        float len2 = std::max(d.SqrLength(), 1e-6f);
        // Projects p onto the line from "from" to "to". With the defaults, a point at y = 25 gives
        // -25 * -100 / 10000 = 0.25, whatever its x; beyond the ends the colour stays that of the
        // end stop.
        paint = PaintRows([at, from, d, len2](Vec2 p) { return at(Vec2::Dot(p - from, d) / len2); });
    }
    return true;
}

// c has straight alpha and dst is premultiplied. Red with alpha 0.5 at coverage 0.5 over nothing
// leaves r = 0.25 and a = 0.25, which divides back to full red at the end.
void Over(Premul& dst, Color c, float coverage) {
    float a = c.a * coverage;
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}

} // namespace

// Returns null with error set at the first fault; on success error is left empty. No pixels are
// drawn here.
std::shared_ptr<Sprite> Build(const Json& j, std::string& error) {
    error.clear();
    Reader rd{error, ""};
    if (!j.is_object()) {
        rd.Fail("a sprite description must be an object");
        return nullptr;
    }
    Vec2 size;
    if (!rd.V2(j, "size", size, true)) return nullptr;
    // The limits are tested after rounding, so 2048.4 passes as 2048 and 0.4 fails as 0. V2 has
    // already kept both numbers small enough for an int.
    int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    if (w < 1 || h < 1 || w > 2048 || h > 2048) {
        rd.Fail("\"size\" must be 1 to 2048 pixels each way");
        return nullptr;
    }
    SpriteBorder border;
    if (j.contains("border")) {
        const Json& b = j["border"];
        if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const Json& v) { return v.is_number(); })) {
            rd.Fail("\"border\" must be [left, bottom, right, top]");
            return nullptr;
        }
        border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    }
    float ppu = 100;
    if (!rd.Num(j, "pixelsPerUnit", ppu)) return nullptr;
    if (!j.contains("shapes") || !j["shapes"].is_array()) {
        rd.Fail("missing \"shapes\" (an array)");
        return nullptr;
    }
    // An empty fill means none is drawn, and a strokeWidth of zero or less means no stroke.
    struct Layer {
        Sdf sdf;
        Bounds bounds;
        Paint fill;
        float strokeWidth = 0;
        Color stroke;
        bool cut = false;
    };
    std::vector<Layer> layers;
    int index = 0;
    for (const Json& s : j["shapes"]) {
        // Prefixes later messages, counting from 0, as in "shape 0: missing "radius"". Faults
        // found before the loop carry no prefix.
        rd.where = "shape " + std::to_string(index++) + ": ";
        Layer L;
        if (!s.is_object()) {
            rd.Fail("must be an object");
            return nullptr;
        }
        if (!ReadShape(rd, s, L.sdf, L.bounds)) return nullptr;
        if (s.contains("fill")) {
            if (!ReadPaint(rd, s["fill"], L.fill)) return nullptr;
        } else if (!s.contains("stroke")) {
            // With neither fill nor stroke a shape is solid white. With only a stroke the fill
            // stays empty, which leaves an outline.
            L.fill = [](float, float, int n, Color* out) { std::fill(out, out + n, Color::White()); };
        }
        if (s.contains("stroke")) {
            const Json& st = s["stroke"];
            if (!st.is_object() || !st.contains("color")) {
                rd.Fail("\"stroke\" must be {\"width\": w, \"color\": \"#RRGGBB\"}");
                return nullptr;
            }
            L.strokeWidth = 2;
            if (!rd.Num(st, "width", L.strokeWidth) || !rd.Col(st["color"], L.stroke, "\"stroke.color\"")) return nullptr;
        }
        if (s.contains("mode")) {
            if (!s["mode"].is_string() || (s["mode"] != "add" && s["mode"] != "cut")) {
                rd.Fail("\"mode\" must be \"add\" or \"cut\"");
                return nullptr;
            }
            // "add" is the same as leaving the mode out.
            L.cut = s["mode"] == "cut";
        }
        layers.push_back(std::move(L));
    }

    // A layer leaves the pixels whose distance from its shape is at least half a pixel (and
    // half its stroke) as they are: each row runs each layer only over the pixels its bounds,
    // widened by that and a pixel for rounding, reach.
    for (Layer& L : layers) {
        // A stroke straddles the outline, so half of it lies outside: width 4 gives 0.5 + 2 + 1 =
        // 3.5. A negative width counts as 0, or it would shrink the reach and clip the fill's soft
        // edge.
        const float reach = 0.5f + std::max(L.strokeWidth, 0.0f) * 0.5f + 1;
        L.bounds = L.bounds.Widened(reach);
    }

    // Checked now, drawn on first use: a description is cheap to read and costly to draw.
    auto raster = [w, h, layers = std::move(layers)]() {
        // Starts as zeros, so pixels too faint to get a colour below stay clear black until the
        // last pass.
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        std::vector<bool> empty(size_t(w) * size_t(h));
        // One row at a time: its sums, and one layer's distances and fill colours.
        std::vector<Premul> acc(static_cast<size_t>(w));
        // These buffers are reused from row to row. A stretch is clipped to the row, so w entries
        // are enough.
        std::vector<float> dist(static_cast<size_t>(w));
        std::vector<Color> fill(static_cast<size_t>(w));
        const float halfWidth = float(w) * 0.5f;
        // With h = 4 the rows lie at 1.5, 0.5, -0.5 and -1.5: the top row has the largest y.
        for (int y = 0; y < h; ++y) {
            // Pixel centres, origin at the sprite's centre, y up.
            const float py = float(h) * 0.5f - (float(y) + 0.5f);
            std::fill(acc.begin(), acc.end(), Premul{});
            // Layer by layer along the row: each pixel still takes the layers in order.
            for (const Layer& L : layers) {
                float from[2], to[2];
                const int stretches = L.bounds.Row(py, from, to);
                for (int k = 0; k < stretches; ++k) {
                    // Pixel i's centre is at i + 0.5 - halfWidth.
                    const float lo = std::ceil(std::max(from[k] + halfWidth - 0.5f, 0.0f));
                    // With w = 8 and a stretch from -2.2 to 1.3, lo is ceil(1.3) = 2 and hi is
                    // floor(4.8) = 4: the pixels centred at -1.5, -0.5 and 0.5.
                    const float hi = std::floor(std::min(to[k] + halfWidth - 0.5f, float(w - 1)));
                    // Drops stretches that miss the row or fall between two centres. Clamping to 0
                    // and w - 1 before the casts below matters for bounds of 1e30, which do not
                    // fit an int.
                    if (!(lo <= hi)) continue;
                    const int first = int(lo), n = int(hi) - first + 1;
                    const float x0 = float(first) + 0.5f - halfWidth;
                    L.sdf(py, x0, n, dist.data());
                    if (L.fill && !L.cut) L.fill(py, x0, n, fill.data());
                    for (int i = 0; i < n; ++i) {
                        Premul& px = acc[size_t(first + i)];
                        const float d = dist[size_t(i)];
                        if (L.cut) {
                            // c is the share that stays: 0 well inside the shape, 0.5 on its
                            // outline, 1 from half a pixel outside. Only what earlier layers left
                            // is removed, and a cut layer's own fill and stroke are not drawn.
                            float c = 1 - Clamp01(0.5f - d);
                            px.r *= c; px.g *= c; px.b *= c; px.a *= c;
                            continue;
                        }
                        if (L.fill) {
                            // A ramp one pixel wide smooths the edge: full at d = -0.5, half at 0,
                            // none at 0.5.
                            float cov = Clamp01(0.5f - d);
                            if (cov > 0) Over(px, fill[size_t(i)], cov);
                        }
                        if (L.strokeWidth > 0) {
                            // The same ramp on both sides of the outline. Width 4 gives 1 at a
                            // distance of 1.5, 0.5 at 2 and 0 at 2.5. It comes after the fill, so
                            // it covers the fill's edge.
                            float cov = Clamp01(0.5f - (std::fabs(d) - L.strokeWidth * 0.5f));
                            if (cov > 0) Over(px, L.stroke, cov);
                        }
                    }
                }
            }
            for (int x = 0; x < w; ++x) {
                const Premul& p = acc[size_t(x)];
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                float a = p.a;
                uint8_t* o = &pixels[i * 4];
                if (a == 1) { // most of a sprite; dividing by one changes nothing
                    o[0] = uint8_t(Clamp01(p.r) * 255 + 0.5f);
                    o[1] = uint8_t(Clamp01(p.g) * 255 + 0.5f);
                    o[2] = uint8_t(Clamp01(p.b) * 255 + 0.5f);
                } else if (a > 1e-4f) {
                    // Divides alpha back out, as Sprite takes straight alpha. Below the 1e-4
                    // threshold the alpha byte rounds to 0 anyway, so no colour is worked out.
                    o[0] = uint8_t(Clamp01(p.r / a) * 255 + 0.5f);
                    o[1] = uint8_t(Clamp01(p.g / a) * 255 + 0.5f);
                    o[2] = uint8_t(Clamp01(p.b / a) * 255 + 0.5f);
                }
                o[3] = uint8_t(Clamp01(a) * 255 + 0.5f);
                // Judged by the rounded byte, so a pixel with a trace of alpha also counts as
                // empty and can take a neighbour's colour below.
                empty[i] = o[3] == 0;
            }
        }

        // Clear pixels take their neighbours' colour so that filtering shows no dark fringe.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * size_t(w) + size_t(x);
                if (!empty[i]) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t n = size_t(ny) * size_t(w) + size_t(nx);
                        // The map is not updated in this pass, so borrowed colours are not passed
                        // on: only clear pixels touching a visible one change, whatever the scan
                        // order.
                        if (empty[n]) continue;
                        // Three bytes only: the alpha stays 0 and the pixel stays invisible.
                        std::copy_n(&pixels[n * 4], 3, &pixels[i * 4]);
                        // Ends both loops, so the first visible neighbour in scan order, from the
                        // top left, gives the colour.
                        dy = dx = 2;
                    }
            }
        return pixels;
    };
    // The closure owns the layers and the size, so it does not depend on the JSON still being
    // there when it runs.
    auto sprite = std::make_shared<Sprite>(w, h, std::function<std::vector<uint8_t>()>(std::move(raster)));
    sprite->SetBorder(border);
    sprite->SetPixelsPerUnit(ppu);
    return sprite;
}

std::shared_ptr<Sprite> Load(const std::string& path) {
    Json j;
    std::string error;
    if (!Resources::ReadJson(path, j, &error)) {
        // A failed read that left no message is reported as "not found". Either failure is logged
        // here and gives null.
        Log::Error("Sprite '" + path + "': " + (error.empty() ? "not found" : error));
        return nullptr;
    }
    auto s = Build(j, error);
    if (!s) Log::Error("Sprite '" + Resources::Locate(path) + "': " + error);
    return s;
}

namespace {
// Runs while this file's static objects are initialised, so nothing has to call a setup function.
// The bool exists only to have something to initialise.
const bool s_registered = [] {
    Resources::RegisterLoader<Sprite>(std::function<std::shared_ptr<Sprite>(const std::string&)>(&Load));
    return true;
}();
} // namespace

} // namespace eng::SpriteShapes
