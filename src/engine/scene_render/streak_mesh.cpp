#include "engine/scene_render/streak_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_emitter.h"

namespace eng {

namespace {

constexpr float kSamePlace = 1e-4f;
// Turns up to 60 degrees share a pair on the bisector; its width there is cos(30) = 87 % of
// the ribbon's, which no one sees. Sharper turns get the square ends and the wedge.
constexpr float kGentleCos = 0.866f;

Vec2 LeftOf(Vec2 d) { return {-d.y, d.x}; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The vertices across the ribbon at one point: its left and right edges.
struct Rung {
    int left = -1, right = -1;
};

struct Builder {
    StreakMesh& out;
    int Vertex(Vec2 at, Color color, float across) {
        out.vertices.push_back({at, color, across});
        return int(out.vertices.size()) - 1;
    }
    Rung At(const StreakPoint& p, Vec2 offset) {
        return {Vertex(p.position + offset, p.color, 0), Vertex(p.position - offset, p.color, 1)};
    }
    void Tri(int a, int b, int c) { out.indices.insert(out.indices.end(), {a, b, c}); }
    float Area2(int a, int b, int c) const {
        Vec2 pa = out.vertices[size_t(a)].position, ab = out.vertices[size_t(b)].position - pa,
             ac = out.vertices[size_t(c)].position - pa;
        return ab.x * ac.y - ab.y * ac.x;
    }
    // Split on the diagonal that keeps both halves facing up: an inner edge pulled in at a
    // sharp turn can make the quad concave, and the other diagonal would fold one over.
    void Quad(const Rung& f, const Rung& t) {
        if (f.left < 0) return;
        if (Area2(f.left, f.right, t.left) >= 0 && Area2(f.right, t.right, t.left) >= 0) {
            Tri(f.left, f.right, t.left);
            Tri(f.right, t.right, t.left);
        } else {
            Tri(f.left, f.right, t.right);
            Tri(f.left, t.right, t.left);
        }
    }
};

} // namespace

void BuildStreakMesh(const std::vector<StreakPoint>& points, StreakMesh& out) {
    out.Clear();
    std::vector<StreakPoint>& pts = out.kept;
    pts.clear();
    for (StreakPoint p : points) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.halfWidth)) continue;
        p.halfWidth = std::max(p.halfWidth, 0.0f);
        if (!pts.empty() && Length(p.position - pts.back().position) < kSamePlace) pts.back() = p;
        else pts.push_back(p);
    }
    const size_t n = pts.size();
    if (n < 2) return;

    // Each turn pulls the inner edge back along both its segments (the bisector by
    // h * sin(half the turn), crossing inner edges by h * tan of it). Two turns must not pull
    // past each other within one segment, or the quad between them folds over: where they
    // would, both give way in proportion, to nine tenths of the segment.
    std::vector<Vec2>& dir = out.directions;
    std::vector<float>& len = out.lengths;
    std::vector<float>& pull = out.pulls;
    dir.assign(n - 1, {});
    len.assign(n - 1, 0);
    pull.assign(n, 0);
    for (size_t j = 0; j + 1 < n; ++j) {
        Vec2 d = pts[j + 1].position - pts[j].position;
        len[j] = Length(d);
        dir[j] = d * (1 / len[j]);
    }
    auto halfTurn = [&](size_t i, float& cosHalf, float& sinHalf) {
        cosHalf = Length(LeftOf(dir[i - 1]) + LeftOf(dir[i])) * 0.5f;
        sinHalf = std::sqrt(std::max(0.0f, 1 - cosHalf * cosHalf));
    };
    for (size_t i = 1; i + 1 < n; ++i) {
        float c, sn;
        halfTurn(i, c, sn);
        const float h = pts[i].halfWidth;
        pull[i] = c >= kGentleCos ? h * sn : std::min(h * sn / std::max(c, 1e-6f), 1e9f);
    }
    auto room = [&](size_t j) { // the share of segment j its two ends may take
        float want = pull[j] + pull[j + 1];
        return want > 0.9f * len[j] ? 0.9f * len[j] / want : 1.0f;
    };

    Builder b{out};
    Rung from; // where the next segment starts
    for (size_t i = 0; i < n; ++i) {
        const StreakPoint& p = pts[i];
        const float h = p.halfWidth;
        if (i == 0 || i + 1 == n) {
            Rung r = b.At(p, LeftOf(i == 0 ? dir[0] : dir[n - 2]) * h);
            b.Quad(from, r);
            from = r;
            continue;
        }
        float cosHalf, sinHalf;
        halfTurn(i, cosHalf, sinHalf);
        const Vec2 n1 = LeftOf(dir[i - 1]), n2 = LeftOf(dir[i]), sum = n1 + n2;
        const float share = std::min(room(i - 1), room(i));
        if (cosHalf >= kGentleCos && share >= 1) {
            // Gentle: one pair on the bisector, at the half-width (no mitre past it).
            Rung r = b.At(p, sum * (h / (2 * cosHalf)));
            b.Quad(from, r);
            from = r;
            continue;
        }
        // A sharp turn: the outer edge ends square on both segments and the corner between
        // is bevelled; the inner edges meet where they cross, or nearer the point when the
        // segments are too short for that.
        const float turn = dir[i - 1].x * dir[i].y - dir[i - 1].y * dir[i].x;
        const float side = turn >= 0 ? 1.0f : -1.0f; // the inner side: the left on a left turn
        float reach = 0;                               // from the point along the inner bisector
        if (cosHalf > 1e-4f) reach = std::min(h / cosHalf, sinHalf > 1e-6f ? pull[i] * share / sinHalf : h / cosHalf);
        const Vec2 innerAt = cosHalf > 1e-4f ? p.position + sum * (side * reach / (2 * cosHalf)) : p.position;
        const float depth = h > 0 ? std::min(reach * cosHalf / h, 1.0f) : 0; // of the half-width
        int inner = b.Vertex(innerAt, p.color, 0.5f - 0.5f * side * depth);
        int outIn = b.Vertex(p.position - n1 * (side * h), p.color, side > 0 ? 1.0f : 0.0f);
        int outOut = b.Vertex(p.position - n2 * (side * h), p.color, side > 0 ? 1.0f : 0.0f);
        b.Quad(from, side > 0 ? Rung{inner, outIn} : Rung{outIn, inner});
        if (side > 0) b.Tri(inner, outIn, outOut);
        else b.Tri(inner, outOut, outIn);
        from = side > 0 ? Rung{inner, outOut} : Rung{outOut, inner};
    }
}

void StreakPointsOf(const ParticleEmitter& emitter, std::vector<StreakPoint>& out) {
    out.clear();
    for (const Particle& p : emitter.particles()) out.push_back({p.position, p.size * 0.5f, p.color});
    Particle head;
    if (emitter.isEmitting() && emitter.StreakHead(head)) out.push_back({head.position, head.size * 0.5f, head.color});
}

} // namespace eng
