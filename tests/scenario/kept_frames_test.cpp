// The real game drawn again with nothing changed, as a window or a browser page draws it
// (a renderer that keeps draws): from the menu through a run, every frame drawn a second and
// a third time without a step sends the same calls as the fresh one, and the third is sent
// from what the second kept.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/screen.h"
#include "engine/render/draw_recording.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "scenario/autoplay_fixture.h"

namespace {

class KeptFrames : public test::AutoplayFixture {
protected:
    void SetUp() override {
        eng::Screen::SetSize(360, 640); // a small picture: the frames are drawn in software
        AutoplayFixture::SetUp();
    }
    void TearDown() override {
        AutoplayFixture::TearDown();
        eng::Screen::SetSize(1080, 1920);
    }
};

bool SameCalls(const eng::DrawRecording& a, const eng::DrawRecording& b) {
    if (a.draws.size() != b.draws.size()) return false;
    for (size_t i = 0; i < a.draws.size(); ++i) {
        const eng::RecordedDraw &x = a.draws[i], &y = b.draws[i];
        if (x.kind != y.kind || x.texture != y.texture || x.indices != y.indices || x.vertices.size() != y.vertices.size())
            return false;
        for (size_t v = 0; v < x.vertices.size(); ++v) {
            const auto &p = x.vertices[v], &q = y.vertices[v];
            if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a || p.u != q.u || p.v != q.v)
                return false;
        }
    }
    return true;
}

} // namespace

TEST_F(KeptFrames, AFrameDrawnAgainUnchangedSendsWhatTheFreshOneSent) {
    StartWithPlayer(5);
    auto r = eng::Renderer::CreateSoftware(eng::Screen::width(), eng::Screen::height());
    ASSERT_TRUE(r);
    r->UsePreparedCopies(false); // as a window's renderer
    ASSERT_TRUE(r->CanKeep());
    int checked = 0;
    bool played = false;
    for (int second = 0; second < 40; ++second) {
        Step(30, 1.0 / 30);
        played = played || GameSystem::State() == GameState::Playing;
        eng::DrawRecording fresh, again;
        const uint64_t sentBefore = r->keptSent();
        r->Record(&fresh);
        eng::SceneRenderer::DrawWorld(*r, world());
        r->Record(nullptr);
        eng::SceneRenderer::DrawWorld(*r, world()); // keeps
        r->Record(&again);
        eng::SceneRenderer::DrawWorld(*r, world()); // sends what was kept
        r->Record(nullptr);
        EXPECT_GT(r->keptSent(), sentBefore) << "second " << second << " in " << eng::EnumName(GameSystem::State());
        EXPECT_TRUE(SameCalls(fresh, again)) << "second " << second << " in " << eng::EnumName(GameSystem::State());
        ++checked;
    }
    EXPECT_TRUE(played) << "the player never reached a run; stuck in " << eng::EnumName(GameSystem::State());
    EXPECT_EQ(checked, 40);
}
