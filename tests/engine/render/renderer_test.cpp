#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/render/draw_recording.h"
#include "engine/render/kept_draws.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class RendererTest : public test::EngineFixture {};

// An upright quad covers the pixels whose centres are inside it (a centre on the top or left
// edge counts), wherever its corners fall; and a texture drawn at its own size on whole
// pixels lands texel for texel, in both triangles of the quad.
TEST_F(RendererTest, UprightQuadsCoverThePixelsInsideAndCopyTexelsExactly) {
    auto r = Renderer::CreateSoftware(40, 40);
    ASSERT_TRUE(r);
    struct Case {
        float x0, x1;
        int first, last; // columns drawn
    } cases[] = {{10, 20, 10, 19}, {10.5f, 20.5f, 10, 19}, {10.6f, 20.4f, 11, 19}, {9.4f, 20.6f, 9, 20}};
    for (const Case& c : cases) {
        r->BeginFrame(Color{0, 0, 0, 1});
        Vec2 q[4] = {{c.x0, 5.5f}, {c.x1, 5.5f}, {c.x1, 15.5f}, {c.x0, 15.5f}};
        r->DrawQuad(nullptr, q, Color{1, 1, 1, 1});
        for (int x = 5; x < 25; ++x) {
            bool inside = x >= c.first && x <= c.last;
            EXPECT_EQ(r->ReadPixel(x, 10) >> 24, inside ? 255u : 0u) << "x0 " << c.x0 << " x1 " << c.x1 << " column " << x;
        }
        EXPECT_EQ(r->ReadPixel(15, 4) >> 24, 0u);
        EXPECT_EQ(r->ReadPixel(15, 5) >> 24, 255u); // the top edge at 5.5 takes row 5
        EXPECT_EQ(r->ReadPixel(15, 15) >> 24, 0u);
    }

    // A 16x16 texture whose red channel is the column and green the row, drawn at (8, 8).
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texels[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(y * 16) << 8 | uint32_t(x * 16);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(s);
    TextureSlot slot;
    SDL_Texture* t = r->Upload(slot, s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(t);
    r->BeginFrame(Color{0, 0, 0, 1});
    Vec2 q[4] = {{8, 8}, {24, 8}, {24, 24}, {8, 24}};
    r->DrawQuad(t, q, Color{1, 1, 1, 1});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t rgba = r->ReadPixel(8 + x, 8 + y);
            ASSERT_EQ(rgba >> 24, uint32_t(x * 16)) << x << "," << y;
            ASSERT_EQ((rgba >> 16) & 255, uint32_t(y * 16)) << x << "," << y;
        }
}

// A recording keeps, in order, what reaches the target: the clear, the triangles as sent to
// SDL, and a prepared copy blended by the renderer with its pixels, tint and the quad it
// stands for; nothing once it is detached.
TEST_F(RendererTest, RecordingKeepsWhatReachesTheTargetInOrder) {
    auto r = Renderer::CreateSoftware(40, 40);
    ASSERT_TRUE(r);
    std::vector<uint32_t> texels(8 * 8, 0xFFFFFFFFu);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 8, 8, 32, 8 * 4, SDL_PIXELFORMAT_ABGR8888);
    TextureSlot slot;
    SDL_Texture* t = r->Upload(slot, s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(t);
    const Vec2 box[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    const Vec2 turned[4] = {{20, 10}, {30, 20}, {20, 30}, {10, 20}}; // a square turned by 45 degrees
    const Color tint{1, 0.5f, 0, 1};
    DrawRecording rec;
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 1) r->Record(&rec); // the copy is made on the second frame's request
        if (frame == 2) r->Record(nullptr);
        r->BeginFrame(Color{0, 0, 1, 1});
        r->DrawQuad(nullptr, box, Color{1, 0, 0, 1});
        r->DrawQuad(t, turned, tint);
        r->Flush();
    }
    using K = RecordedDraw::Kind;
    ASSERT_EQ(rec.draws.size(), 3u);
    EXPECT_EQ(rec.draws[0].kind, K::Clear);
    EXPECT_EQ(rec.draws[0].b, 255);
    const RecordedDraw& fill = rec.draws[1];
    EXPECT_EQ(fill.kind, K::Geometry);
    EXPECT_EQ(fill.texture, nullptr);
    EXPECT_EQ(fill.vertices.size(), 4u);
    EXPECT_EQ(fill.indices.size(), 6u);
    EXPECT_EQ(fill.vertices[0].r, 255);
    const RecordedDraw& blit = rec.draws[2];
    ASSERT_EQ(blit.kind, K::Blit);
    EXPECT_EQ(blit.texture, t);
    ASSERT_TRUE(blit.pixels);
    EXPECT_EQ(blit.pixels->size(), size_t(blit.width) * size_t(blit.height));
    EXPECT_EQ(blit.r, 255);
    EXPECT_EQ(blit.g, 128);
    EXPECT_EQ(blit.b, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(blit.quad[k].position.x, turned[k].x) << k;
    // The copy lands where the quad is: its centre on the quad's.
    EXPECT_EQ(blit.x + blit.width / 2, 20);
    EXPECT_EQ(blit.y + blit.height / 2, 20);
}

// Kept draws are sent again as they were sent, only kept ones are not sent at all, and a
// renderer refuses kept draws that may name a texture it has freed since, or that another
// renderer kept.
TEST_F(RendererTest, KeptDrawsAreSentAgainOnlyWhileTheirTexturesLive) {
    auto r = Renderer::CreateSoftware(40, 40);
    ASSERT_TRUE(r);
    r->UsePreparedCopies(false);
    ASSERT_TRUE(r->CanKeep());
    std::vector<uint32_t> texels(8 * 8, 0xFF00FF00u); // green
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 8, 8, 32, 8 * 4, SDL_PIXELFORMAT_ABGR8888);
    TextureSlot slot;
    SDL_Texture* t = r->Upload(slot, s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(t);
    const Vec2 left[4] = {{0, 0}, {20, 0}, {20, 40}, {0, 40}}, right[4] = {{20, 0}, {40, 0}, {40, 40}, {20, 40}};
    auto drawBoth = [&] {
        r->DrawQuad(nullptr, left, Color{1, 0, 0, 1});
        r->DrawQuad(t, right, Color{1, 1, 1, 1});
    };
    const uint32_t black = 0x000000FFu, red = 0xFF0000FFu, green = 0x00FF00FFu;

    KeptDraws kept, unsent;
    EXPECT_FALSE(r->SendKept(kept)) << "nothing kept yet";
    r->BeginFrame(Color{0, 0, 0, 1});
    r->Keep(unsent, false);
    drawBoth();
    r->StopKeeping();
    EXPECT_EQ(r->ReadPixel(10, 20), black);
    r->Keep(kept);
    drawBoth();
    r->StopKeeping();
    EXPECT_EQ(r->ReadPixel(10, 20), red);
    EXPECT_EQ(r->ReadPixel(30, 20), green);
    EXPECT_EQ(kept.batches.size(), 2u);
    EXPECT_TRUE(unsent.SameDrawsAs(kept));

    r->BeginFrame(Color{0, 0, 0, 1});
    ASSERT_TRUE(r->SendKept(kept));
    EXPECT_EQ(r->ReadPixel(10, 20), red);
    EXPECT_EQ(r->ReadPixel(30, 20), green);

    auto other = Renderer::CreateSoftware(40, 40);
    ASSERT_TRUE(other);
    other->UsePreparedCopies(false);
    EXPECT_FALSE(other->SendKept(kept));

    Renderer::Release(slot);
    r->BeginFrame(Color{0, 0, 0, 1});
    EXPECT_FALSE(r->SendKept(kept));
    EXPECT_EQ(r->ReadPixel(10, 20), black);
}

} // namespace
