#include "engine/scene_render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include <SDL.h>

#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/core/picture_changes.h"
#include "engine/core/resources.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/fonts.h"
#include "engine/render/gui_queue.h"
#include "engine/render/kept_draws.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_raster.h"
#include "engine/scene_render/draw_list.h"
#include "engine/scene_render/line_mesh.h"
#include "engine/scene_render/streak_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_kinds.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_mapping.h"
#include "engine/ui/text.h"
#include "engine/ui/text_cache.h"
#include "engine/ui/ui_order.h"

namespace eng {

namespace {

struct DrawContext {
    Renderer& r;
    View view;
    float textScale; // screen pixels per canvas unit, for rasterising texts
    Mesh mesh;
    std::vector<DrawVertex> verts;
    std::vector<Vec2> points;
    std::vector<StreakPoint> streakPoints;
    StreakMesh streak;
};

// World units to screen pixels. Canvases are placed so that their children's world
// positions are world units in either render mode, so effects under a canvas use it too.
ScreenMapping WorldMapping(const View& view) {
    ScreenMapping m;
    m.origin = view.WorldToScreen({0, 0, 0});
    m.ex = view.WorldToScreen({1, 0, 0}) - m.origin;
    m.ey = view.WorldToScreen({0, 1, 0}) - m.origin;
    return m;
}

// Particle sprites by path, kept once looked up (a missing one too, so it logs once).
Sprite* ParticleSprite(const std::string& path) {
    if (path.empty()) return Sprite::SoftDot().get();
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, Resources::Load<Sprite>(path)).first;
    return it->second ? it->second.get() : Sprite::SoftDot().get();
}

void DrawMesh(DrawContext& dc, SDL_Texture* tex, const Mesh& m, const ScreenMapping& map, Color color, Vec2 shift = {}) {
    if (m.indices.empty() || color.a <= 0) return;
    dc.verts.clear();
    for (auto& v : m.vertices) dc.verts.push_back({map(v.position + shift), color, {v.uv.x, 1 - v.uv.y}});
    dc.r.Draw(tex, dc.verts.data(), int(dc.verts.size()), m.indices.data(), int(m.indices.size()));
}

// ol: the object's first outline, if it has one.
template <class F>
void WithOutline(const Outline* ol, float alpha, F&& draw) {
    if (ol && ol->enabled()) {
        Color c = ol->effectColor;
        c.a *= alpha;
        Vec2 d = ol->effectDistance;
        for (Vec2 s : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}}) draw(c, s, true);
    }
}

// rect: the image's rectangle in its own units (RectTransform::rect()).
void DrawImage(DrawContext& dc, const Outline* ol, const Image& img, const Rect& rect, const ScreenMapping& map, float alpha) {
    Sprite* sprite = img.sprite();
    if (!sprite) sprite = Sprite::White().get();
    SDL_Texture* tex = dc.r.TextureOf(*sprite);
    ImageShape s;
    s.rect = rect;
    s.spriteSize = sprite->nativeSize();
    s.border = sprite->border();
    s.borderScale = 100.0f / sprite->pixelsPerUnit();
    s.type = img.type;
    s.preserveAspect = img.preserveAspect;
    s.fillMethod = img.fillMethod;
    s.fillOrigin = img.fillOrigin;
    s.clockwise = img.fillClockwise;
    s.fillAmount = img.fillAmount();
    BuildImageMesh(s, dc.mesh);
    Color c = img.color();
    c.a *= alpha;
    WithOutline(ol, alpha, [&](Color oc, Vec2 shift, bool) {
        oc.a *= img.color().a;
        DrawMesh(dc, tex, dc.mesh, map, oc, shift);
    });
    DrawMesh(dc, tex, dc.mesh, map, c);
}

void DrawText(DrawContext& dc, const Outline* ol, const Text& text, const Rect& r, const ScreenMapping& map, float alpha) {
    if (text.text().empty()) return;
    const Text::Cache& c = text.Prepare(dc.r, dc.textScale, r.width);
    SDL_Texture* tex = dc.r.TextureIn(c.slot);
    if (!tex || c.width == 0) return;
    float tw = float(c.width) / dc.textScale, th = float(c.height) / dc.textScale;
    float ax = AnchorX(text.alignment), ay = AnchorY(text.alignment);
    float x = r.x + (r.width - tw) * ax;
    float top = r.y + r.height - (r.height - th) * ay;
    Mesh& m = dc.mesh;
    m.Clear();
    m.AddQuad({x, top - th}, {x + tw, top}, {0, 0}, {1, 1});
    ScreenMapping snapped = map;
    if (std::fabs(map.ex.y) < 1e-4f && std::fabs(map.ey.x) < 1e-4f) {
        // Axis-aligned: put the picture on whole pixels so that glyphs stay crisp.
        Vec2 tl = map({x, top});
        snapped.origin += Vec2{std::round(tl.x) - tl.x, std::round(tl.y) - tl.y};
    }
    WithOutline(ol, alpha, [&](Color oc, Vec2 shift, bool) {
        oc.a *= text.color().a;
        DrawMesh(dc, tex, m, snapped, oc, shift);
    });
    DrawMesh(dc, tex, m, snapped, Color{1, 1, 1, text.color().a * alpha});
}

void DrawSpriteRenderer(DrawContext& dc, const SpriteRenderer& sr, float alpha) {
    Sprite* sprite = sr.sprite();
    if (!sprite) return;
    Vec2 size = sprite->nativeSize() / sprite->pixelsPerUnit();
    ScreenMapping map = ScreenMapping::Of(*sr.transform(), dc.view);
    Mesh& m = dc.mesh;
    m.Clear();
    Vec2 uv0{sr.flipX ? 1.0f : 0.0f, sr.flipY ? 1.0f : 0.0f}, uv1{sr.flipX ? 0.0f : 1.0f, sr.flipY ? 0.0f : 1.0f};
    m.AddQuad(size * -0.5f, size * 0.5f, uv0, uv1);
    Color c = sr.color;
    c.a *= alpha;
    DrawMesh(dc, dc.r.TextureOf(*sprite), m, map, c);
}

// One ribbon, the sprite's middle column across its width (the soft dot: a solid core with
// soft edges).
void DrawStreak(DrawContext& dc, const ParticleEmitter& pe, float alpha) {
    StreakPointsOf(pe, dc.streakPoints);
    BuildStreakMesh(dc.streakPoints, dc.streak);
    if (dc.streak.indices.empty()) return;
    ScreenMapping map = WorldMapping(dc.view);
    dc.verts.clear();
    bool seen = false;
    for (const StreakVertex& v : dc.streak.vertices) {
        Color c = v.color;
        c.a *= alpha;
        seen = seen || c.a * 255 >= 0.5f;
        dc.verts.push_back({map(v.position), c, {0.5f, v.across}});
    }
    if (!seen) return;
    dc.r.DrawColumnTriangles(*ParticleSprite(pe.sprite()), dc.verts.data(), int(dc.verts.size()),
                             dc.streak.indices.data(), int(dc.streak.indices.size()));
}

void DrawParticles(DrawContext& dc, const ParticleEmitter& pe, float alpha) {
    if (pe.particles().empty()) return;
    if (pe.renderMode() == ParticleRenderMode::Streak) return DrawStreak(dc, pe, alpha);
    SDL_Texture* tex = dc.r.TextureOf(*ParticleSprite(pe.sprite()));
    ScreenMapping map = WorldMapping(dc.view);
    dc.verts.clear();
    static std::vector<int> indices;
    indices.clear();
    constexpr float kDegToRad = 3.14159265f / 180;
    // The software renderer pays for every quad it is given, seen or not: fading particles
    // whose alpha rounds to nothing and those wholly off the screen are left out.
    const float ppu = dc.view.pixelsPerUnit();
    for (const Particle& p : pe.particles()) {
        Color c = p.color;
        c.a *= alpha;
        if (c.a * 255 < 0.5f || p.size <= 0) continue;
        float h = p.size * 0.5f;
        Vec2 at = map(p.position);
        float reach = h * 1.4143f * ppu; // a turned quad's corner
        if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > dc.view.screenWidth ||
            at.y - reach > dc.view.screenHeight)
            continue;
        // Most particles are not turned: no cosine and sine for those (the same numbers).
        const bool turned = p.rotation != 0;
        float cs = turned ? std::cos(p.rotation * kDegToRad) * h : h, sn = turned ? std::sin(p.rotation * kDegToRad) * h : 0;
        Vec2 ax{cs, sn}, ay{-sn, cs};
        int base = int(dc.verts.size());
        // Top-left first, as Mesh::AddQuad: unturned particles are copied as rectangles.
        dc.verts.push_back({map(p.position - ax + ay), c, {0, 0}});
        dc.verts.push_back({map(p.position + ax + ay), c, {1, 0}});
        dc.verts.push_back({map(p.position + ax - ay), c, {1, 1}});
        dc.verts.push_back({map(p.position - ax - ay), c, {0, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!indices.empty()) dc.r.Draw(tex, dc.verts.data(), int(dc.verts.size()), indices.data(), int(indices.size()));
}

void DrawLine(DrawContext& dc, const LineRenderer& line, float alpha) {
    dc.points.clear();
    for (const Vec3& p : line.positions()) dc.points.push_back(p.xy());
    BuildLineMesh(dc.points, line.width(), dc.mesh);
    Color c = line.color();
    c.a *= alpha;
    DrawMesh(dc, nullptr, dc.mesh, WorldMapping(dc.view), c);
}

// The world-unit drawables on one object, in component order.
bool DrawWorldComponent(DrawContext& dc, Component* c, uint16_t kinds, float alpha) {
    if (kinds & DrawKind::Sprite) DrawSpriteRenderer(dc, *static_cast<SpriteRenderer*>(c), alpha);
    else if (kinds & DrawKind::Particles) DrawParticles(dc, *static_cast<ParticleEmitter*>(c), alpha);
    else if (kinds & DrawKind::Line) {
        if (auto* lr = static_cast<LineRenderer*>(c); lr->visible()) DrawLine(dc, *lr, alpha);
    } else return false;
    return true;
}

void DrawWorldObject(DrawContext& dc, SceneObject* o) {
    for (auto& comp : o->components()) {
        Component* c = comp.get();
        if (!c->destroyed() && c->enabled()) DrawWorldComponent(dc, c, DrawKindsOf(*c), 1);
    }
}

#ifndef NDEBUG
// A debug build's checks of what is kept between frames stop the program on a difference: on
// standard error as well as in the log, which a test may be capturing.
[[noreturn]] void StopOnStaleKeeping(const std::string& what) {
    Log::Error("SceneRenderer: " + what);
    std::fprintf(stderr, "SceneRenderer: %s\n", what.c_str());
    std::abort();
}
#endif

bool SameView(const View& a, const View& b) {
    return a.center == b.center && a.halfHeight == b.halfHeight && a.screenWidth == b.screenWidth &&
           a.screenHeight == b.screenHeight;
}

// The counts a frame was drawn at: while none moves, every canvas looks as it did.
struct Stamp {
    uint64_t hierarchy = 0, transforms = 0, pictures = 0;
    View view;
    bool valid = false;
    static Stamp Now(const View& view) {
        return {SceneObject::hierarchyChanges(), Transform::changeCount(), PictureChanges::count(), view, true};
    }
    bool operator==(const Stamp& o) const {
        return valid && o.valid && hierarchy == o.hierarchy && transforms == o.transforms && pictures == o.pictures &&
               SameView(view, o.view);
    }
};

// What is kept of each canvas between frames: its draw list while the hierarchy stands,
// each node's screen mapping and rectangle while no transform changes
// (Transform::changeCount()) and the view stays, and what it sent to the renderer while
// nothing changes at all.
struct KeptCanvas {
    DrawList list;
    std::vector<ScreenMapping> maps;
    std::vector<Rect> rects;         // empty where the object's transform is not a RectTransform
    std::vector<uint8_t> hasRect;
    std::vector<uint64_t> mappedAt; // the change count each map was made at
    std::vector<float> alphas;
    bool current = false; // made at the frame's hierarchy
    Stamp drawnAt;        // the frame it was last drawn at
    KeptDraws draws;      // kept once it was drawn twice the same
};
struct KeptFrame {
    World* world = nullptr;
    uint64_t hierarchy = ~uint64_t(0);
    View view;
    std::vector<std::pair<SceneObject*, KeptCanvas>> canvases;
};

KeptCanvas& Kept(KeptFrame& kept, SceneObject* canvas) {
    for (auto& [o, k] : kept.canvases)
        if (o == canvas && k.current) {
#ifndef NDEBUG
            // A change to the hierarchy that did not count would leave the list drawing what
            // is no longer there: every debug frame checks the kept list against a new one.
            DrawList fresh;
            BuildDrawList(canvas, fresh);
            if (!(fresh == k.list)) {
                StopOnStaleKeeping("the kept draw list of '" + canvas->Path() +
                                   "' no longer matches its hierarchy, which changed without counting");
            }
#endif
            return k;
        }
    // Made in the storage of one no longer current, if there is one.
    auto stale = std::find_if(kept.canvases.begin(), kept.canvases.end(), [](const auto& e) { return !e.second.current; });
    if (stale == kept.canvases.end()) stale = kept.canvases.emplace(kept.canvases.end(), nullptr, KeptCanvas{});
    stale->first = canvas;
    KeptCanvas& k = stale->second;
    k.current = true;
    BuildDrawList(canvas, k.list);
    const size_t n = k.list.nodes.size();
    k.maps.assign(n, ScreenMapping{});
    k.rects.assign(n, Rect{});
    k.hasRect.assign(n, 0);
    k.mappedAt.assign(n, ~uint64_t(0));
    k.alphas.assign(n, 1.0f);
    k.drawnAt = {};
    k.draws.Clear();
    return k;
}

void DrawCanvas(DrawContext& dc, KeptCanvas& k) {
    const DrawList& list = k.list;
    const uint64_t moved = Transform::changeCount();
    const int n = int(list.nodes.size());
    for (int i = 0; i < n;) {
        const DrawListNode& node = list.nodes[size_t(i)];
        float alpha = node.parent < 0 ? 1.0f : k.alphas[size_t(node.parent)];
        for (int g = 0; g < node.groupCount; ++g) {
            const CanvasGroup* group = list.groups[size_t(node.firstGroup + g)];
            if (group->enabled()) alpha = (group->ignoreParentGroups ? 1.0f : alpha) * Clamp01(group->alpha);
        }
        k.alphas[size_t(i)] = alpha;
        if (alpha <= 0.001f) {
            i = node.end;
            continue;
        }
        for (int j = 0; j < node.itemCount; ++j) {
            const DrawListItem& item = list.items[size_t(node.firstItem + j)];
            Component* c = item.component;
            if (c->destroyed() || !c->enabled()) continue;
            if (item.kinds & (DrawKind::Image | DrawKind::Text)) {
                if (k.mappedAt[size_t(i)] != moved) {
                    const Transform* t = node.object->transform();
                    k.maps[size_t(i)] = ScreenMapping::Of(*t, dc.view);
                    k.hasRect[size_t(i)] = t->isRectTransform();
                    k.rects[size_t(i)] = t->isRectTransform() ? static_cast<const RectTransform*>(t)->rect() : Rect{};
                    k.mappedAt[size_t(i)] = moved;
                }
                if (!k.hasRect[size_t(i)]) continue; // images and texts are laid out in rectangles
                const ScreenMapping& map = k.maps[size_t(i)];
                const Rect& rect = k.rects[size_t(i)];
                if (item.kinds & DrawKind::Image) DrawImage(dc, node.outline, *static_cast<Image*>(c), rect, map, alpha);
                else DrawText(dc, node.outline, *static_cast<Text*>(c), rect, map, alpha);
            } else {
                DrawWorldComponent(dc, c, item.kinds, alpha);
            }
        }
        ++i;
    }
}

// A canvas drawn at the same counts as the frame before looks as it did then: the second
// such frame keeps what it sends, the ones after send that again without walking it.
void DrawKeptCanvas(DrawContext& dc, const SceneObject* canvas, KeptCanvas& k, const Stamp& now) {
    Renderer& r = dc.r;
    const bool unchanged = r.CanKeep() && k.drawnAt == now;
    k.drawnAt = now;
    if (!unchanged) {
        k.draws.Clear();
        DrawCanvas(dc, k);
        return;
    }
    if (r.SendKept(k.draws)) {
#ifndef NDEBUG
        // A change to what a component draws that did not count would leave the canvas
        // showing what it was: every debug frame draws it again, unsent, and compares.
        KeptDraws fresh;
        r.Keep(fresh, false);
        DrawCanvas(dc, k);
        r.StopKeeping();
        if (!fresh.SameDrawsAs(k.draws)) {
            StopOnStaleKeeping("the kept draws of '" + canvas->Path() +
                               "' no longer match it, a change to what it draws did not count (PictureChanges)");
        }
#endif
        return;
    }
    r.Keep(k.draws);
    DrawCanvas(dc, k);
    r.StopKeeping();
}

// Pictures of GUI labels by text and style, dropped when unused for a while.
struct GuiText {
    TextureSlot slot;
    int width = 0, height = 0;
    long lastUsed = 0;
};
std::map<std::tuple<std::string, int, uint32_t, int>, GuiText>& GuiTexts() {
    static std::map<std::tuple<std::string, int, uint32_t, int>, GuiText> m;
    return m;
}
long g_guiFrame = 0;

} // namespace

namespace SceneRenderer {

void DrawWorld(Renderer& r, World& world) {
    Canvas::RefreshAll();
    Camera* cam = Camera::main();
    r.BeginFrame(cam ? cam->backgroundColor : Color{0.08f, 0.09f, 0.12f, 1});
    DrawContext dc{r, View::Main(), float(Screen::width()) / kReferenceWidth, {}, {}, {}, {}, {}};
    // Per thread, as worlds on other threads draw on their own.
    thread_local KeptFrame kept;
    if (kept.world != &world || kept.hierarchy != SceneObject::hierarchyChanges()) {
        kept.world = &world;
        kept.hierarchy = SceneObject::hierarchyChanges();
        // Made again as they are drawn, in the storage they had.
        for (auto& [o, k] : kept.canvases) k.current = false;
    } else if (!SameView(kept.view, dc.view)) {
        for (auto& [o, k] : kept.canvases) k.mappedAt.assign(k.mappedAt.size(), ~uint64_t(0));
    }
    kept.view = dc.view;
    const Stamp now = Stamp::Now(dc.view);
    for (const DrawUnit& u : DrawUnits(world)) {
        if (u.canvas) DrawKeptCanvas(dc, u.object, Kept(kept, u.object), now);
        else DrawWorldObject(dc, u.object);
    }
    r.Flush();
}

void DrawGui(Renderer& r) {
    for (const GuiQueue::Command& c : GuiQueue::commands()) {
        if (c.kind == GuiQueue::Command::Kind::Box) {
            Vec2 q[4] = {{c.rect.x, c.rect.y}, {c.rect.x + c.rect.width, c.rect.y},
                         {c.rect.x + c.rect.width, c.rect.y + c.rect.height}, {c.rect.x, c.rect.y + c.rect.height}};
            r.DrawQuad(nullptr, q, c.color);
            continue;
        }
        if (c.text.empty()) continue;
        int px = std::max(1, int(std::lround(c.size)));
        Color opaque = c.color.WithAlpha(1);
        auto key = std::make_tuple(c.text, px, opaque.ToRGBA8(), int(c.align));
        GuiText& gt = GuiTexts()[key];
        gt.lastUsed = g_guiFrame;
        if (!r.TextureIn(gt.slot)) {
            TextStyle style;
            style.fontFile = Fonts::FileFor("");
            style.pixelSize = px;
            style.color = opaque;
            style.align = c.align;
            style.wrap = false;
            style.richText = true;
            TextRasterResult res = RasterizeText(c.text, style);
            if (!res.surface) continue;
            r.Upload(gt.slot, res.surface);
            gt.width = res.width;
            gt.height = res.height;
            SDL_FreeSurface(res.surface);
        }
        float x = std::round(c.rect.x + (c.rect.width - float(gt.width)) * AnchorX(c.align));
        float y = std::round(c.rect.y + (c.rect.height - float(gt.height)) * AnchorY(c.align));
        Vec2 q[4] = {{x, y}, {x + float(gt.width), y}, {x + float(gt.width), y + float(gt.height)}, {x, y + float(gt.height)}};
        r.DrawQuad(r.TextureIn(gt.slot), q, Color{1, 1, 1, c.color.a});
    }
    r.Flush();
}

void EndFrame() {
    ++g_guiFrame;
    auto& m = GuiTexts();
    for (auto it = m.begin(); it != m.end();) {
        if (g_guiFrame - it->second.lastUsed > 120) it = m.erase(it);
        else ++it;
    }
}

} // namespace SceneRenderer

bool RenderFrameToPng(World& world, const std::string& file) {
    auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
    if (!r) return false;
    SceneRenderer::DrawWorld(*r, world);
    SceneRenderer::DrawGui(*r);
    return r->SavePng(file);
}

} // namespace eng
