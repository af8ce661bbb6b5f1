/*
 * Builds small canvas scenes, draws them with the software renderer and judges the outcome by
 * reading single pixels back. Scene positions are given in canvas units and turned into pixels by
 * ScreenOf, so a test picks a point where the right and the wrong result differ in colour. Other
 * tests go through the PNG writer, through whole engine frames, or through text measuring and log
 * counts instead of colours. The parameterised test at the end keeps one renderer through an
 * ordered list of scene changes, so anything stale from an earlier frame shows up as a wrong
 * pixel.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "../ui/ui_test_support.h"
#include "engine/core/log.h"
#include "engine/render/fonts.h"
#include "engine/render/renderer.h"
#include "engine/render/text_raster.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "support/pixel_rgb.h"

using namespace eng;

namespace {

// Takes pixels, not canvas units, and drops the fraction: a point at 27.9 reads column 27. Callers
// holding canvas positions must pass them through ScreenOf first.
test::Rgb At(Renderer& r, Vec2 p) { return test::PixelAt(r, int(p.x), int(p.y)); }

class FramePixelsTest : public test::EngineFixture {
protected:
    // Built with the fixture object, so the size is already in place when SetUp runs. The
    // renderers made in these tests repeat the same 108 by 192, and the two must agree for
    // ScreenOf to point at the right pixel.
    test::ScreenSize screen{108, 192}; // a tenth of the reference: 0.1 pixel per canvas unit
};

TEST_F(FramePixelsTest, TinyCanvasDrawsImagesGroupAlphaFillsAndText) {
    SceneObject* canvas = test::MakeCanvas(world());
    auto* bg = test::MakeRect(world(), canvas, "Bg", {0, 0}, {1080, 1920});
    bg->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    auto* box = test::MakeRect(world(), canvas, "Box", {-270, 480}, {400, 400});
    box->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    auto* faded = test::MakeRect(world(), canvas, "Faded", {270, 480}, {400, 400});
    faded->GetComponent<Image>()->SetColor({0, 1, 0, 1});
    // Half of full green over the full red background leaves about 128 in both channels, which the
    // check below reads with a margin of 3 for rounding.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* fill = test::MakeRect(world(), canvas, "Fill", {0, -200}, {800, 200});
    Image* fi = fill->GetComponent<Image>();
    fi->SetColor({1, 1, 1, 1});
    fi->type = ImageType::Filled;
    fi->fillMethod = FillMethod::Horizontal;
    // The bar is 800 wide around x = 0, from -400 to 400, so half a fill covers -400 to 0. The
    // probe at -200 must be white and the one at 200 must still be background; green tells them
    // apart, 255 against 0.
    fi->SetFillAmount(0.5f);
    auto* label = test::MakeRect(world(), canvas, "Label", {0, -600}, {1000, 300}, false);
    Text* t = label->AddComponent<Text>();
    t->SetText("HHHH");
    t->SetFontSize(250);
    t->alignment = TextAnchor::MiddleCenter;
    t->SetColor({1, 1, 0, 1});

    auto r = Renderer::CreateSoftware(108, 192);
    ASSERT_TRUE(r);
    SceneRenderer::DrawWorld(*r, world());

    test::Rgb blue = At(*r, test::ScreenOf({-270, 480}));
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.r, 0);
    test::Rgb half = At(*r, test::ScreenOf({270, 480}));
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.g, 128, 3);
    test::Rgb filled = At(*r, test::ScreenOf({-200, -200}));
    EXPECT_EQ(filled.g, 255);
    test::Rgb unfilled = At(*r, test::ScreenOf({200, -200}));
    EXPECT_EQ(unfilled.g, 0);
    // Some pixel of the text row is yellow-ish; the row above it is plain background.
    bool yellow = false;
    // Where the strokes fall depends on the font, so the whole middle of the row is searched
    // instead of one pixel. The background has no green and the white bar ends well above this
    // row, so only the label can pass both thresholds.
    for (int x = 20; x < 88; ++x) {
        test::Rgb p = At(*r, {float(x), test::ScreenOf({0, -600}).y});
        yellow = yellow || (p.g > 200 && p.r > 200);
    }
    EXPECT_TRUE(yellow);
    // Shows that the background reaches the screen's edge and that nothing else was drawn there.
    test::Rgb corner = At(*r, {1, 1});
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
}

TEST_F(FramePixelsTest, OneFrameWritesAPng) {
    SceneObject* canvas = test::MakeCanvas(world());
    test::MakeRect(world(), canvas, "Bg", {0, 0}, {1080, 1920});
    // The process id keeps test processes running at the same time from writing to the same file.
    auto file = std::filesystem::temp_directory_path() / ("ricochet_frame_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(RenderFrameToPng(world(), file.string()));
    // Reading the file back proves it is a decodable image, not just that a file was written. The
    // surface belongs to the test and is freed below.
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 108);
    EXPECT_EQ(s->h, 192);
    SDL_FreeSurface(s);
    std::filesystem::remove(file);
}

// A headless run draws only the frames it writes, or every frame when told to (--draw).
TEST(HeadlessDrawing, DrawsEveryFrameOnlyWhenAsked) {
    test::ScreenSize screen{108, 192};
    for (bool draw : {false, true}) {
        SCOPED_TRACE(draw);
        Options o;
        o.headless = true;
        o.draw = draw;
        Engine engine(o, false);
        auto owned = std::make_unique<RenderSystem>(engine);
        // Taken before the pointer is moved into the engine, which owns the system from then on;
        // the reference is good only while the engine lives.
        RenderSystem& render = *owned;
        engine.AddSystem(std::move(owned), 300);
        SceneObject* canvas = test::MakeCanvas(engine.world());
        test::MakeRect(engine.world(), canvas, "Bg", {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColor({1, 0, 0, 1});
        for (int frame = 0; frame < 2; ++frame) engine.Frame(1.0 / 60.0);
        // Without drawing, two frames must leave the system with no renderer at all, so there is
        // no pixel to read and the loop goes on.
        if (!draw) {
            EXPECT_EQ(render.renderer(), nullptr);
            continue;
        }
        ASSERT_NE(render.renderer(), nullptr);
        test::Rgb middle = test::PixelAt(*render.renderer(), 54, 96);
        EXPECT_EQ(middle.r, 255);
        EXPECT_EQ(middle.g, 0);
    }
}

TEST_F(FramePixelsTest, MissingGlyphsWarnOncePerString) {
    SceneObject* canvas = test::MakeCanvas(world());
    auto* label = test::MakeRect(world(), canvas, "Label", {0, 0}, {1000, 300}, false);
    Text* t = label->AddComponent<Text>();
    t->SetFont("latin");
    t->SetText("abc 你好");
    auto r = Renderer::CreateSoftware(108, 192);
    // Set up before the first draw and kept for all three, so the counts below are running totals:
    // two draws of the same string may add only one warning.
    LogCapture log;
    SceneRenderer::DrawWorld(*r, world());
    SceneRenderer::DrawWorld(*r, world());
    EXPECT_EQ(log.Count(LogLevel::Warning, "lacks glyphs"), 1);
    // The count must stay at 1 here, meaning that the same string in this font adds no warning of
    // its own.
    t->SetFont("cjk");
    SceneRenderer::DrawWorld(*r, world());
    EXPECT_EQ(log.Count(LogLevel::Warning, "lacks glyphs"), 1);
}

// Widths and spacings come from scenes and layouts: whatever they hold, the text is laid out
// within picture sizes (the sanitizer build stops at any float that overflows an int).
TEST_F(FramePixelsTest, WildTextRectanglesAndSpacingsStayInPictureSizes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TextStyle style;
    style.fontFile = Fonts::FileFor("");
    style.maxWidth = 0;
    // The reference height of the text on one line. If a wild width below made the words wrap, the
    // height would grow and differ from this.
    const Vec2 oneLine = MeasureText("wide words here", style);
    ASSERT_GT(oneLine.y, 0);
    // 3e9 is above the largest 32-bit int, 2147483647, and infinities and NaN have no int value at
    // all, so each would be undefined behaviour if converted unchecked.
    for (float width : {3e9f, inf, nan, -3e9f, -inf}) {
        style.maxWidth = width;
        // The inner loop leaves its last spacing, -3e9, in the shared style; without this reset
        // the next width would be measured with it.
        style.lineSpacing = 1;
        EXPECT_EQ(MeasureText("wide words here", style).y, oneLine.y) << "width " << width;
        for (float spacing : {3e9f, inf, nan, -3e9f}) {
            style.lineSpacing = spacing;
            Vec2 px = MeasureText("wide\nwords\nhere", style);
            // The upper bound is 1048576 pixels. A NaN height fails too, since both comparisons
            // are false for it.
            EXPECT_TRUE(px.y >= 0 && px.y <= float(1 << 20)) << "spacing " << spacing << ": " << px.y;
        }
    }

    // And through a text component drawn in a rectangle 3e9 wide.
    SceneObject* canvas = test::MakeCanvas(world());
    auto* label = test::MakeRect(world(), canvas, "Label", {0, 0}, {3e9f, 300}, false);
    Text* t = label->AddComponent<Text>();
    t->SetText("a text in a very wide box");
    auto r = Renderer::CreateSoftware(108, 192);
    SceneRenderer::DrawWorld(*r, world());
    // A positive width shows that the text was still measured, not dropped because of its huge
    // box.
    EXPECT_GT(t->preferredSize().x, 0);
}

} // namespace

// The renderer keeps what it found in the hierarchy, each object's place, and (where it can
// keep draws) what a canvas sent while nothing changed, between frames: every kind of change
// must still show in the very next frame, on the same renderer, kept draws or not.
class EachChangeTest : public FramePixelsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EachChangeTest, ShowsInTheNextFrame) {
    const bool keepsDraws = GetParam();
    SceneObject* canvas = test::MakeCanvas(world());
    test::MakeRect(world(), canvas, "Bg", {0, 0}, {1080, 1920})->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    SceneObject* box = test::MakeRect(world(), canvas, "Box", {-270, 480}, {400, 400});
    box->GetComponent<Image>()->SetColor({0, 0, 1, 1});
    SceneObject* under = test::MakeRect(world(), canvas, "Under", {270, -480}, {400, 400});
    under->GetComponent<Image>()->SetColor({0, 1, 0, 1});
    SceneObject* over = test::MakeRect(world(), canvas, "Over", {270, -480}, {200, 200});
    over->GetComponent<Image>()->SetColor({1, 1, 1, 1});
    auto* group = box->AddComponent<CanvasGroup>();
    SceneObject* added = nullptr;

    auto r = Renderer::CreateSoftware(108, 192);
    ASSERT_TRUE(r);
    // The parameter picks the drawing path: true turns prepared copies off, which lets the
    // renderer keep draws. The check after it makes sure the switch took effect; otherwise both
    // runs could test the same path.
    r->UsePreparedCopies(!keepsDraws);
    ASSERT_EQ(r->CanKeep(), keepsDraws);
    const test::Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
    // Good only until the step that destroys this image; later steps fetch or add the component
    // anew.
    Image* boxImage = box->GetComponent<Image>();
    struct Step {
        const char* change;
        std::function<void()> apply;
        Vec2 at; // canvas units
        test::Rgb expected;
    };
    // The steps build on each other, so their order matters: each starts from the scene the
    // previous one left. For example, the box moves to y = 0 with height 400, covering -200 to
    // 200, and only growing to 1400, which covers -700 to 700, brings y = 600 inside it. In the
    // last step the box stands before "Under" among the siblings, so its new child is drawn
    // earlier and green wins.
    const Step steps[] = {
        {"as built", [] {}, {-270, 480}, blue},
        {"moved", [&] { test::Rt(box)->SetAnchoredPosition({-270, 0}); }, {-270, 480}, red},
        {"moved, where it went", [] {}, {-270, 0}, blue},
        {"grown without moving", [&] { test::Rt(box)->SetSizeDelta({400, 1400}); }, {-270, 600}, blue},
        {"faded out by its group", [&] { group->alpha = 0; }, {-270, 0}, red},
        {"faded in again", [&] { group->alpha = 1; }, {-270, 0}, blue},
        {"group switched off", [&] { group->alpha = 0, group->SetEnabled(false); }, {-270, 0}, blue},
        {"deactivated", [&] { box->SetActive(false); }, {-270, 0}, red},
        {"activated", [&] { box->SetActive(true); }, {-270, 0}, blue},
        {"image switched off", [&] { box->GetComponent<Image>()->SetEnabled(false); }, {-270, 0}, red},
        {"image switched on", [&] { box->GetComponent<Image>()->SetEnabled(true); }, {-270, 0}, blue},
        {"recoloured", [&] { boxImage->SetColor({0, 1, 0, 1}); }, {-270, 0}, green},
        {"filled a quarter from the left",
         [&] {
             // A quarter of 400 is 100, so the fill covers x from -470 to -370 and the centre at
             // -270 shows the red background. Filling from the right in the next step moves it to
             // -170 to -70, which holds that step's probe at -150.
             boxImage->type = ImageType::Filled;
             boxImage->fillMethod = FillMethod::Horizontal;
             boxImage->SetFillAmount(0.25f);
         },
         {-270, 0}, red},
        {"filled from the right", [&] { boxImage->fillOrigin = FillOrigin::Right; }, {-150, 0}, green},
        {"filled whole", [&] { boxImage->SetFillAmount(1); }, {-270, 0}, green},
        {"half faded by its group", [&] { group->SetEnabled(true), group->alpha = 0.5f; }, {-270, 0}, test::Rgb{128, 128, 0}},
        {"group switched off again", [&] { group->SetEnabled(false); }, {-270, 0}, green},
        {"image destroyed",
         [&] {
             // This test draws without running engine frames, so the step ends the world's frame
             // itself for the destroy to be complete before the next draw.
             world().Destroy(box->GetComponent<Image>());
             world().EndFrame();
         },
         {-270, 0}, red},
        {"an image added",
         [&] { box->AddComponent<Image>()->SetColor({1, 1, 1, 1}); }, {-270, 0}, white},
        {"a child added",
         [&] {
             // The child is 200 wide around the box's centre, so it hides the white image at the
             // probe. The pointer is kept for the next step, which destroys the child and must
             // find white again.
             added = test::MakeRect(world(), box, "Child", {0, 0}, {200, 200});
             added->GetComponent<Image>()->SetColor({0, 0, 1, 1});
         },
         {-270, 0}, blue},
        {"the child destroyed",
         [&] {
             world().Destroy(added);
             world().EndFrame();
         },
         {-270, 0}, white},
        {"the top one sent under", [&] { over->SetAsFirstSibling(); }, {270, -480}, green},
        {"brought back over", [&] { over->SetAsLastSibling(); }, {270, -480}, white},
        {"moved to another parent", [&] { over->SetParent(box, false); }, {270, -480}, green},
    };
    for (const Step& s : steps) {
        s.apply();
        // The change's own frame, then two with nothing changed: the second of those keeps
        // the canvas's draws and the third sends them again.
        for (int frame = 0; frame < 3; ++frame) {
            SceneRenderer::DrawWorld(*r, world());
            test::Rgb got = At(*r, test::ScreenOf(s.at));
            // The margin of 1 covers rounding in the half-faded step, where the exact value is
            // 127.5; the other expected channels are 0 or 255.
            EXPECT_NEAR(got.r, s.expected.r, 1) << s.change << ", frame " << frame;
            EXPECT_NEAR(got.g, s.expected.g, 1) << s.change << ", frame " << frame;
            EXPECT_NEAR(got.b, s.expected.b, 1) << s.change << ", frame " << frame;
        }
    }
}

// Names the two runs after their drawing path, so a failure tells which one broke. The names must
// be unique and made of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(FramePixels, EachChangeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "KeepingDraws" : "PreparedCopies"; });
