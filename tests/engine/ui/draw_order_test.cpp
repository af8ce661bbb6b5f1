#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "engine/anim/line_renderer.h"
#include "engine/anim/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_kinds.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_order.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

using namespace eng;

namespace {

class DrawOrderTest : public test::EngineFixture {};

// A type of our own below Image: its kind comes from what it derives from, and asking about
// it first must not give the plain Image's entry or the other way round.
class TintedImage : public Image {};
class Plain : public Component {};

TEST_F(DrawOrderTest, KindsFollowTheTypeAComponentIsOrDerivesFrom) {
    SceneObject* o = world().CreateObject("O", nullptr, std::make_unique<RectTransform>());
    struct Case {
        Component* c;
        uint16_t kinds;
    } cases[] = {
        {o->AddComponent<TintedImage>(), DrawKind::Image},
        {o->AddComponent<Image>(), DrawKind::Image},
        {o->AddComponent<Text>(), DrawKind::Text},
        {o->AddComponent<SpriteRenderer>(), DrawKind::Sprite},
        {o->AddComponent<ParticleEmitter>(), DrawKind::Particles},
        {o->AddComponent<LineRenderer>(), DrawKind::Line},
        {o->AddComponent<CanvasGroup>(), DrawKind::CanvasGroup},
        {o->AddComponent<Outline>(), DrawKind::Outline},
        {o->AddComponent<Canvas>(), DrawKind::Canvas},
        {o->AddComponent<Plain>(), 0},
    };
    for (int pass = 0; pass < 2; ++pass) // the second answer comes from what the first kept
        for (const Case& k : cases) EXPECT_EQ(DrawKindsOf(*k.c), k.kinds) << typeid(*k.c).name() << " pass " << pass;
}

TEST_F(DrawOrderTest, UnitsAreCanvasesBySortingOrderAndObjectsWithSomethingEnabledToDraw) {
    SceneObject* top = test::MakeCanvas(world(), "Top");
    top->GetComponent<Canvas>()->SetSortingOrder(5);
    SceneObject* under = test::MakeCanvas(world(), "Under");
    under->GetComponent<Canvas>()->SetSortingOrder(-1);
    test::MakeRect(world(), under, "InsideUnder", {0, 0}, {10, 10}); // drawn with its canvas

    SceneObject* sprite = world().CreateObject("Sprite");
    sprite->AddComponent<SpriteRenderer>();
    SceneObject* offSprite = world().CreateObject("OffSprite");
    offSprite->AddComponent<SpriteRenderer>()->SetEnabled(false);
    // A disabled emitter alone draws nothing; an enabled line after it does.
    SceneObject* trail = world().CreateObject("Trail");
    trail->AddComponent<ParticleEmitter>()->SetEnabled(false);
    SceneObject* offTrail = world().CreateObject("OffTrail");
    offTrail->AddComponent<ParticleEmitter>()->SetEnabled(false);
    trail->AddComponent<LineRenderer>();
    // A disabled canvas leaves its object to be drawn by its world drawables and its
    // children on their own.
    SceneObject* offCanvas = test::MakeCanvas(world(), "OffCanvas");
    offCanvas->GetComponent<Canvas>()->SetEnabled(false);
    SceneObject* child = world().CreateObject("Child", offCanvas);
    child->AddComponent<SpriteRenderer>();

    std::vector<std::pair<std::string, bool>> got;
    for (const DrawUnit& u : DrawUnits(world())) got.push_back({u.object->name(), u.canvas});
    std::vector<std::pair<std::string, bool>> want = {
        {"Under", true}, {"Sprite", false}, {"Trail", false}, {"Child", false}, {"Top", true}};
    EXPECT_EQ(got, want);
    // Asked again, the same (the walk keeps its list between frames).
    got.clear();
    for (const DrawUnit& u : DrawUnits(world())) got.push_back({u.object->name(), u.canvas});
    EXPECT_EQ(got, want);
}

} // namespace
