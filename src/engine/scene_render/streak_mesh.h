#pragma once
// A streak as triangles: a ribbon through points from its tail to its head, each point with
// its own half-width and colour. A gentle turn shares one pair of vertices on the bisector;
// a sharp one (a bounce) ends both segments square on the outer side, bevels the corner
// between and joins the inner edges where they cross. No vertex lies further than its
// half-width from the way, so a reflection cannot throw a spike (the mitre is capped at the
// half-width), and no quad folds over itself when the points lie closer together than the
// ribbon is wide. Neighbouring triangles share whole edges: no pinholes in software.
#include <vector>

#include "engine/core/math.h"

namespace eng {

class ParticleEmitter;

struct StreakPoint {
    Vec2 position;
    float halfWidth = 0;
    Color color;
};

struct StreakVertex {
    Vec2 position;
    Color color;
    float across = 0.5f; // 0 on the left edge (looking to the head), 1 on the right, 0.5 in the middle
};

struct StreakMesh {
    std::vector<StreakVertex> vertices;
    std::vector<int> indices; // triangles, all wound counter-clockwise (y up)
    // Scratch, kept between builds: the points left after dropping repeats, their segments'
    // directions and lengths, and how far each turn pulls the inner edge back.
    std::vector<StreakPoint> kept;
    std::vector<Vec2> directions;
    std::vector<float> lengths, pulls;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Points closer than a ten-thousandth of a unit count as one (the later one kept); points
// that are not finite are left out. Empty when fewer than two places remain.
void BuildStreakMesh(const std::vector<StreakPoint>& points, StreakMesh& out);

// An emitter's streak: its live particles, oldest first, then the emitter itself while it
// emits, so the ribbon reaches right up to what leaves it.
void StreakPointsOf(const ParticleEmitter& emitter, std::vector<StreakPoint>& out);

} // namespace eng
