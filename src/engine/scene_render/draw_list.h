#pragma once

// The part of one canvas's tree that draws, flattened in drawing order: the active objects
// that draw something or fade what is under them, each with its components that do. It is
// kept between frames and made again when the hierarchy changes
// (SceneObject::hierarchyChanges()); what the components hold is read again every frame.

#include <cstdint>
#include <vector>

namespace eng {

class CanvasGroup;
class Component;
class Outline;
class SceneObject;

struct DrawListNode {
    SceneObject* object = nullptr;
    int parent = -1;      // the nearest ancestor in the list; -1 under the canvas itself
    int end = 0;          // one past the last node under this one
    int firstGroup = 0;   // its canvas groups, in component order, in DrawList::groups
    int groupCount = 0;
    int firstItem = 0;    // its drawing components, in component order, in DrawList::items
    int itemCount = 0;
    const Outline* outline = nullptr; // its first outline
    bool operator==(const DrawListNode&) const = default;
};

struct DrawListItem {
    Component* component = nullptr;
    uint16_t kinds = 0; // DrawKindsOf(*component)
    bool operator==(const DrawListItem&) const = default;
};

struct DrawList {
    std::vector<DrawListNode> nodes;
    std::vector<CanvasGroup*> groups;
    std::vector<DrawListItem> items;
    bool operator==(const DrawList&) const = default;
};

// The list of the tree under root (root included) as it stands.
void BuildDrawList(SceneObject* root, DrawList& out);

} // namespace eng
