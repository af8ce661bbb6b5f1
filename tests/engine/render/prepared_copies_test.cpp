#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/copy_cache.h"
#include "engine/render/renderer.h"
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

// Draws the case twice (a copy is made on the second request) and returns the picture.
std::vector<uint32_t> DrawCase(Renderer& r, SDL_Texture* t, const QuadCase& c) {
    float a = c.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    Vec2 ex{cs * c.size.x / 2, sn * c.size.x / 2}, ey{-sn * c.size.y / 2, cs * c.size.y / 2};
    Vec2 q[4] = {c.centre - ex - ey, c.centre + ex - ey, c.centre + ex + ey, c.centre - ex + ey};
    Vec2 uv0{c.flipX ? 1.0f : 0.0f, c.flipY ? 1.0f : 0.0f}, uv1{c.flipX ? 0.0f : 1.0f, c.flipY ? 0.0f : 1.0f};
    std::vector<uint32_t> out;
    for (int pass = 0; pass < 2; ++pass) {
        r.BeginFrame(Color{0.2f, 0.3f, 0.4f, 1});
        r.DrawQuad(t, q, c.tint, uv0, uv1);
        r.Flush();
    }
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) out.push_back(r.ReadPixel(x, y));
    return out;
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
