#pragma once
// A polyline as one triangle strip: each point gets a pair of vertices offset along the
// bisector of its two segments (a mitred joint), so neighbouring segments share an edge and
// no joint gaps. Very sharp turns clamp the mitre so a spike cannot shoot off the line.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image_mesh.h"

namespace eng {

// points and width in the same units; repeated points are skipped. Empty when fewer than
// two distinct points remain or the width is not positive.
void BuildLineMesh(const std::vector<Vec2>& points, float width, Mesh& out);

} // namespace eng
