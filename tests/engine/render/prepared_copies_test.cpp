#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/copy_cache.h"
#include "engine/render/renderer.h"
#include "engine/ui/image_mesh.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class PreparedCopiesTest : public test::EngineFixture {};

// A 30x20 picture telling its corners apart: red grows to the right, green downwards, a clear
// top-left corner and a half-transparent bottom row, so that a turn, a flip or lost alpha
// shows.
SDL_Texture* UploadPattern(Renderer& r, TextureSlot& slot) {
    std::vector<uint32_t> texels(30 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint32_t a = x < 6 && y < 6 ? 0 : y >= 17 ? 128 : 255;
            texels[size_t(y * 30 + x)] = a << 24 | uint32_t(40 + y * 10) << 8 | uint32_t(30 + x * 7);
        }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 30, 20, 32, 30 * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* t = r.Upload(slot, s);
    SDL_FreeSurface(s);
    return t;
}

struct QuadCase {
    float degrees;
    Vec2 centre;
    Vec2 size;
    bool flipX, flipY;
    Color tint;
    bool onStep; // on a turn step, centred on a pixel corner
};

// The case's corners (turned clockwise on the screen, y down) and texture rectangle.
void Corners(const QuadCase& c, Vec2 q[4], Vec2& uv0, Vec2& uv1) {
    float a = c.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    Vec2 ex{cs * c.size.x / 2, sn * c.size.x / 2}, ey{-sn * c.size.y / 2, cs * c.size.y / 2};
    q[0] = c.centre - ex - ey;
    q[1] = c.centre + ex - ey;
    q[2] = c.centre + ex + ey;
    q[3] = c.centre - ex + ey;
    uv0 = {c.flipX ? 1.0f : 0.0f, c.flipY ? 1.0f : 0.0f};
    uv1 = {c.flipX ? 0.0f : 1.0f, c.flipY ? 0.0f : 1.0f};
}

std::vector<uint32_t> Picture(Renderer& r, int w, int h, int step = 1) {
    std::vector<uint32_t> out;
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step) out.push_back(r.ReadPixel(x, y));
    return out;
}

// Draws the case twice (a copy is kept from the second request on) and returns the picture.
std::vector<uint32_t> DrawCase(Renderer& r, SDL_Texture* t, const QuadCase& c) {
    Vec2 q[4], uv0, uv1;
    Corners(c, q, uv0, uv1);
    for (int pass = 0; pass < 2; ++pass) {
        r.BeginFrame(Color{0.2f, 0.3f, 0.4f, 1});
        r.DrawQuad(t, q, c.tint, uv0, uv1);
        r.Flush();
    }
    return Picture(r, 80, 80);
}

int Channel(uint32_t rgba, int k) { return int((rgba >> (8 * k)) & 255); }

// Turned, flipped, stretched and tinted quads from prepared copies look as SDL draws them:
// on a turn step with the centre on a pixel corner nearly pixel for pixel; between steps and
// pixels only the edges move, by the half step and half pixel the copy snaps to.
TEST_F(PreparedCopiesTest, CopiesDrawWhatSdlDraws) {
    auto ref = Renderer::CreateSoftware(80, 80);
    auto fast = Renderer::CreateSoftware(80, 80);
    ASSERT_TRUE(ref && fast);
    ref->UsePreparedCopies(false);
    ASSERT_EQ(ref->preparedCopies(), nullptr);
    ASSERT_NE(fast->preparedCopies(), nullptr);
    TextureSlot refSlot, fastSlot;
    SDL_Texture* refTex = UploadPattern(*ref, refSlot);
    SDL_Texture* fastTex = UploadPattern(*fast, fastSlot);
    ASSERT_TRUE(refTex && fastTex);

    const Color white{1, 1, 1, 1}, tint{1, 0.5f, 0.25f, 0.6f};
    const QuadCase cases[] = {
        {30, {40, 40}, {30, 20}, false, false, white, true},
        {122, {40, 40}, {30, 20}, false, false, tint, true},
        {-64, {40, 40}, {44, 30}, true, false, white, true}, // stretched
        {180, {40, 40}, {30, 20}, false, true, tint, true},  // upside down, then flipped back
        {90, {41, 39}, {30, 20}, true, true, white, true},
        {0, {40, 40}, {50, 36}, false, false, tint, true},   // upright and stretched
        {0, {40, 40}, {30, 20}, true, false, white, true},   // upright, mirrored
        {37.3f, {40.3f, 39.6f}, {30.4f, 19.7f}, false, false, white, false},
        {-141.1f, {39.5f, 40.8f}, {30, 20}, true, false, tint, false},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.degrees << " flips " << c.flipX << c.flipY);
        size_t madeBefore = fast->preparedCopies()->made();
        std::vector<uint32_t> want = DrawCase(*ref, refTex, c), got = DrawCase(*fast, fastTex, c);
        EXPECT_EQ(fast->preparedCopies()->made(), madeBefore + 1) << "drawn from a copy";
        // Off the steps, a pixel inside the quad moves by a texel at most, a gradient step
        // (10) here; only those on its edges (their number is about its perimeter) may
        // change more.
        int off = 0, worst = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            int d = 0;
            for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(Channel(want[i], k) - Channel(got[i], k)));
            worst = std::max(worst, d);
            if (d > (c.onStep ? 2 : 24)) ++off;
        }
        EXPECT_LE(off, c.onStep ? 0 : int(2 * (c.size.x + c.size.y))) << "worst difference " << worst;
    }
}

// A frame's pixels do not depend on what was drawn before it: the first draw of a quad, the
// second (which keeps its copy) and every later one give the same picture, for quads drawn
// from copies, quads too large for one, and quads overlapping each other.
TEST_F(PreparedCopiesTest, FirstDrawLooksLikeEveryLaterOne) {
    auto r = Renderer::CreateSoftware(80, 80);
    ASSERT_TRUE(r);
    TextureSlot slot;
    SDL_Texture* t = UploadPattern(*r, slot);
    ASSERT_TRUE(t);
    const Color white{1, 1, 1, 1}, tint{1, 0.5f, 0.25f, 0.6f};
    const QuadCase frame[] = {
        {30, {40, 40}, {30, 20}, false, false, white, true},
        {-141.1f, {39.5f, 40.8f}, {30, 20}, true, false, tint, false},
        {0, {20.3f, 60.6f}, {50.2f, 36}, false, true, tint, false}, // upright, stretched
        {12, {70, 10}, {44, 30}, false, false, white, false},       // partly off the picture
        {45, {40, 40}, {700, 500}, false, false, tint, false},      // too large for a copy
    };
    auto draw = [&] {
        r->BeginFrame(Color{0.2f, 0.3f, 0.4f, 1});
        for (const QuadCase& c : frame) {
            Vec2 q[4], uv0, uv1;
            Corners(c, q, uv0, uv1);
            r->DrawQuad(t, q, c.tint, uv0, uv1);
        }
        return Picture(*r, 80, 80);
    };
    const std::vector<uint32_t> cold = draw();
    EXPECT_EQ(r->preparedCopies()->entries(), 0u);
    const std::vector<uint32_t> second = draw();
    EXPECT_EQ(r->preparedCopies()->entries(), 4u) << "kept from the second request";
    const std::vector<uint32_t> warm = draw();
    EXPECT_EQ(r->preparedCopies()->made(), 4u);
    for (size_t i = 0; i < cold.size(); ++i) {
        ASSERT_EQ(cold[i], warm[i]) << "pixel " << i % 80 << "," << i / 80;
        ASSERT_EQ(second[i], warm[i]) << "pixel " << i % 80 << "," << i / 80;
    }
}

// Turned quads with sides past a thousand pixels over a 512-texel texture (light rays on a
// large tablet) keep their texture, drawn from a copy or straight by SDL: they look as SDL's
// own turned copy (SDL_RenderCopyExF) draws them.
TEST_F(PreparedCopiesTest, LargeTurnedQuadsKeepTheirTexture) {
    constexpr int kSide = 512, kPicture = 1600;
    std::vector<uint32_t> texels(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) texels[size_t(y * kSide + x)] = 0xFF000000u | uint32_t(x / 2) << 16 | uint32_t(y / 2) << 8 | 90;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    auto ours = Renderer::CreateSoftware(kPicture, kPicture);
    SDL_Surface* refSurface = SDL_CreateRGBSurfaceWithFormat(0, kPicture, kPicture, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ref = refSurface ? SDL_CreateSoftwareRenderer(refSurface) : nullptr;
    ASSERT_TRUE(ours && ref);
    TextureSlot slot;
    SDL_Texture* t = ours->Upload(slot, s);
    SDL_Texture* refTex = SDL_CreateTextureFromSurface(ref, s);
    ASSERT_TRUE(t && refTex);
    SDL_SetTextureBlendMode(refTex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(refTex, SDL_ScaleModeLinear);

    const Color white{1, 1, 1, 1};
    const QuadCase cases[] = {
        {30, {800, 800}, {420, 420}, false, false, white, true},     // from a copy
        {30, {800, 800}, {1100, 1100}, false, false, white, true},   // past the first failing size
        {-75, {800, 800}, {1500, 1500}, false, false, white, true},  // the largest tablet's
        {124, {800, 800}, {1400, 1000}, false, false, white, true},  // stretched
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.degrees << " size " << c.size.x << "x" << c.size.y);
        Vec2 q[4], uv0, uv1;
        Corners(c, q, uv0, uv1);
        for (int pass = 0; pass < 3; ++pass) { // cold, then from a kept copy where it gets one
            ours->BeginFrame(Color{0, 0, 0, 1});
            ours->DrawQuad(t, q, c.tint, uv0, uv1);
            ours->Flush();
        }
        SDL_SetRenderDrawColor(ref, 0, 0, 0, 255);
        SDL_RenderClear(ref);
        const SDL_FRect box{c.centre.x - c.size.x / 2, c.centre.y - c.size.y / 2, c.size.x, c.size.y};
        SDL_RenderCopyExF(ref, refTex, nullptr, &box, c.degrees, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(ref);
        // Every other pixel each way: wrong texels fill the inside, not a row or two.
        int off = 0, worst = 0, compared = 0;
        for (int y = 0; y < kPicture; y += 2)
            for (int x = 0; x < kPicture; x += 2) {
                uint32_t want = static_cast<const uint32_t*>(refSurface->pixels)[size_t(y) * size_t(refSurface->pitch / 4) + size_t(x)];
                uint32_t got = ours->ReadPixel(x, y); // RGBA
                want = want << 8 | want >> 24;
                int d = 0;
                for (int k = 1; k < 4; ++k) d = std::max(d, std::abs(Channel(want, k) - Channel(got, k)));
                worst = std::max(worst, d);
                if (d > 24) ++off;
                ++compared;
            }
        EXPECT_LE(off, int(2 * (c.size.x + c.size.y)) / 2) << "worst difference " << worst << " of " << compared;
    }
    SDL_DestroyRenderer(ref);
    SDL_FreeSurface(refSurface);
    SDL_FreeSurface(s);
}

// A turned sliced image (the settlement's new-best badge) is nine quads meeting at shared
// corners: drawn, it covers every pixel inside its outline, as SDL draws the same triangles,
// with no row or column of the picture behind showing through between the pieces.
TEST_F(PreparedCopiesTest, TurnedSlicedImagesHaveNoSeams) {
    constexpr int kPicture = 200;
    auto ours = Renderer::CreateSoftware(kPicture, kPicture);
    auto ref = Renderer::CreateSoftware(kPicture, kPicture);
    ASSERT_TRUE(ours && ref);
    ref->UsePreparedCopies(false);
    // An opaque texture with a gradient, so that a piece drawn from the wrong texels shows too.
    std::vector<uint32_t> texels(48 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) texels[size_t(y * 48 + x)] = 0xFF000000u | uint32_t(150 + x) << 16 | uint32_t(100 + y) << 8 | 20;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 48, 48, 32, 48 * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(s);
    TextureSlot oursSlot, refSlot;
    SDL_Texture* oursTex = ours->Upload(oursSlot, s);
    SDL_Texture* refTex = ref->Upload(refSlot, s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(oursTex && refTex);

    ImageShape shape;
    shape.rect = {-66.7f, -36.6f, 133.4f, 73.3f};
    shape.spriteSize = {48, 48};
    shape.border = {16, 16, 16, 16};
    shape.borderScale = 1.37f;
    shape.type = ImageType::Sliced;
    Mesh mesh;
    BuildImageMesh(shape, mesh);
    ASSERT_EQ(mesh.indices.size(), 9u * 6);
    const Color background{0.1f, 0.2f, 0.9f, 1};
    struct Turn {
        float degrees, scale;
        Vec2 centre;
    };
    const Turn turns[] = {{8, 1, {100, 100}}, {-11.3f, 1.3f, {100.4f, 99.7f}}, {30, 0.8f, {99.5f, 100.5f}}, {93.1f, 1, {100, 100}}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << "turned " << t.degrees << " scaled " << t.scale);
        const float a = t.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        // Canvas units (y up) to pixels (y down), turned clockwise on the screen.
        auto map = [&](Vec2 p) { return t.centre + Vec2{cs * p.x + sn * p.y, sn * p.x - cs * p.y} * t.scale; };
        std::vector<DrawVertex> verts;
        for (const MeshVertex& v : mesh.vertices) verts.push_back({map(v.position), Color{1, 1, 1, 1}, {v.uv.x, 1 - v.uv.y}});
        for (Renderer* r : {ours.get(), ref.get()})
            for (int pass = 0; pass < 2; ++pass) { // cold, then from kept copies where there are any
                r->BeginFrame(background);
                r->Draw(r == ours.get() ? oursTex : refTex, verts.data(), int(verts.size()), mesh.indices.data(),
                        int(mesh.indices.size()));
                r->Flush();
            }
        const Rect& box = shape.rect;
        const Vec2 corner[4] = {map(box.min()), map({box.x + box.width, box.y}), map(box.max()), map({box.x, box.y + box.height})};
        const Vec2 e1 = corner[1] - corner[0], e3 = corner[3] - corner[0];
        const float winding = e1.x * e3.y - e1.y * e3.x < 0 ? -1.0f : 1.0f;
        // How far a pixel centre lies inside the outline (negative outside).
        auto inside = [&](Vec2 p) {
            float d = 1e9f;
            for (int k = 0; k < 4; ++k) {
                Vec2 e = corner[(k + 1) % 4] - corner[k];
                Vec2 n = Vec2{e.y, -e.x} * (winding / e.Length());
                d = std::min(d, -(n.x * (p.x - corner[k].x) + n.y * (p.y - corner[k].y)));
            }
            return d;
        };
        int uncovered = 0, off = 0, worst = 0;
        for (int y = 0; y < kPicture; ++y)
            for (int x = 0; x < kPicture; ++x) {
                const float d = inside({x + 0.5f, y + 0.5f});
                const uint32_t got = ours->ReadPixel(x, y), want = ref->ReadPixel(x, y);
                if (d > 1.5f && Channel(got, 1) > 128) ++uncovered; // blue: the background between pieces
                int diff = 0;
                for (int k = 1; k < 4; ++k) diff = std::max(diff, std::abs(Channel(want, k) - Channel(got, k)));
                worst = std::max(worst, diff);
                if (d > 1.5f && diff > 8) ++off;
            }
        EXPECT_EQ(uncovered, 0) << "pixels inside the image showing the background";
        EXPECT_EQ(off, 0) << "inside pixels unlike SDL's, worst difference " << worst;
    }
}

// The cache keeps to its budget, dropping the copies used longest ago; a key asked for once
// is not copied; a source destroyed takes its copies with it, pending blits included.
TEST_F(PreparedCopiesTest, CacheStaysInItsBudget) {
    CopyCache cache(10000);
    auto copyOf = [](int side) {
        auto c = std::make_unique<PreparedCopy>();
        c->width = c->height = side;
        c->pixels.assign(size_t(side * side), 0xFF000000u);
        c->FindSpans();
        return c;
    };
    auto keyOf = [](int turn) {
        CopyKey k;
        k.source = reinterpret_cast<SDL_Texture*>(16);
        k.turn = turn;
        return k;
    };
    bool worth = true;
    EXPECT_EQ(cache.Find(keyOf(1), worth), nullptr);
    EXPECT_FALSE(worth);
    EXPECT_EQ(cache.Find(keyOf(1), worth), nullptr);
    EXPECT_TRUE(worth);
    for (int turn = 1; turn <= 10; ++turn) {
        cache.Insert(keyOf(turn), copyOf(20)); // 1,760 bytes each
        cache.Find(keyOf(1), worth);           // the first stays in use
        EXPECT_LE(cache.bytes(), cache.budget());
    }
    EXPECT_EQ(cache.entries(), 5u);
    EXPECT_NE(cache.Find(keyOf(1), worth), nullptr);
    EXPECT_NE(cache.Find(keyOf(10), worth), nullptr);
    EXPECT_EQ(cache.Find(keyOf(2), worth), nullptr);
    cache.Insert(keyOf(11), copyOf(60)); // over the budget alone: kept, the rest goes
    EXPECT_EQ(cache.entries(), 1u);
    cache.Forget(keyOf(11).source);
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);

    // Through a renderer with a small budget: a spinning sprite never holds more.
    auto r = Renderer::CreateSoftware(80, 80);
    ASSERT_TRUE(r);
    r->UsePreparedCopies(true, 200000);
    TextureSlot slot;
    SDL_Texture* t = UploadPattern(*r, slot);
    ASSERT_TRUE(t);
    r->BeginFrame(Color{0, 0, 0, 1});
    for (int turn = 0; turn < 360; turn += 2)
        for (int twice = 0; twice < 2; ++twice) {
            float a = float(turn) * 3.14159265f / 180, cs = std::cos(a) * 15, sn = std::sin(a) * 15;
            Vec2 q[4] = {{40 - cs + sn, 40 - sn - cs}, {40 + cs + sn, 40 + sn - cs}, {40 + cs - sn, 40 + sn + cs},
                         {40 - cs - sn, 40 - sn + cs}};
            r->DrawQuad(t, q, Color{1, 1, 1, 1});
            ASSERT_LE(r->preparedCopies()->bytes(), 200000u);
        }
    EXPECT_EQ(r->preparedCopies()->made(), 180u);
    EXPECT_LT(r->preparedCopies()->entries(), 180u);
    slot.Release(); // with blits pending
    EXPECT_EQ(r->preparedCopies()->entries(), 0u);
    r->Flush();
}

} // namespace
