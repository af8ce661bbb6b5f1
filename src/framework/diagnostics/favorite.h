#pragma once
// A bookmark list of scene objects kept in scene data for whoever edits the scene; it does
// nothing while the game runs.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace Zeph::Diagnostics {

class Favorite : public eng::Component {
public:
    template <class R>
    static void Reflect(R& r) {
        r.Field("_favoriteList", &Favorite::_favoriteList);
    }

    const std::vector<eng::Handle<eng::SceneObject>>& favoriteList() const { return _favoriteList; }

private:
    std::vector<eng::Handle<eng::SceneObject>> _favoriteList;
};

} // namespace Zeph::Diagnostics

namespace Zeph {
using Diagnostics::Favorite;
} // namespace Zeph
