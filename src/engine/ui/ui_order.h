#pragma once
// The order canvases and world sprites draw in: by sorting order (world sprites count as 0),
// then in hierarchy order. The pointer tests them in the same order (last is on top).
#include <vector>

namespace eng {

class SceneObject;
class World;

struct DrawUnit {
    SceneObject* object;
    bool canvas; // a root canvas and its tree; else one object's sprites, particles and lines
};

std::vector<DrawUnit> DrawUnits(World& world);
std::vector<SceneObject*> CanvasesInDrawOrder(World& world);

} // namespace eng
