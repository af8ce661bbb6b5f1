#include "engine/ui/draw_kinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"

namespace eng {

uint16_t DrawKindsOf(const Component& c) {
    // The answer depends on the dynamic type alone, so one lookup per type serves every
    // object of it. Per thread, so that worlds on other threads need no lock.
    thread_local std::unordered_map<const std::type_info*, uint16_t> known;
    const std::type_info* type = &typeid(c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    uint16_t k = 0;
    if (dynamic_cast<const Image*>(&c)) k |= DrawKind::Image;
    if (dynamic_cast<const Text*>(&c)) k |= DrawKind::Text;
    if (dynamic_cast<const SpriteRenderer*>(&c)) k |= DrawKind::Sprite;
    if (dynamic_cast<const ParticleEmitter*>(&c)) k |= DrawKind::Particles;
    if (dynamic_cast<const LineRenderer*>(&c)) k |= DrawKind::Line;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= DrawKind::CanvasGroup;
    if (dynamic_cast<const Outline*>(&c)) k |= DrawKind::Outline;
    if (dynamic_cast<const Canvas*>(&c)) k |= DrawKind::Canvas;
    known.emplace(type, k);
    return k;
}

} // namespace eng
