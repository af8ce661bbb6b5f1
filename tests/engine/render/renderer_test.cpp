#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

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

} // namespace
