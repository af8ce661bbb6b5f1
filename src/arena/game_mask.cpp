/*
 * Tints the bands around the arena and, on tall screens, moves the top and bottom ones by an
 * amount that follows the boss's height. The fit runs from a canvas callback if a control exists
 * when the mask wakes, otherwise from the first frame. Both paths lead to OnRebuild, where _fitted
 * limits the fit to a single run.
 */
#include "arena/game_mask.h"

#include "animation/simple_animator.h"
#include "arena/arena_fit.h"
#include "arena/boss.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/value_define.h"
#include "screens/fitting/canvas_control.h"

ENG_COMPONENT(GameMask);

void GameMask::OnAwake() {
    // Fit once, when the arena canvas has measured itself; without a control, on our first frame.
    if (CanvasControl* control = ArenaFit::Control()) {
        eng::Handle<GameMask> self(this);
        _rebuildId = control->AddRebuild([self] {
            if (GameMask* mask = self.get()) mask->OnRebuild();
        });
    }
}

void GameMask::OnStart() {
    // The id is still 0 when OnAwake found no control to register with.
    if (_rebuildId == 0) OnRebuild();
}

void GameMask::SetColor(eng::Color color) {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    if (!animator) return;
    for (auto& h : _imgs)
        if (eng::Image* img = h.get()) animator->PlayColorAnim(img, color, 0.5f, 5, TimeType::UnScale);
}

void GameMask::SetActive(bool active) {
    eng::SceneObject* go = _go ? _go.get() : sceneObject();
    if (go) go->SetActive(active);
}

void GameMask::OnRebuild() {
    if (_fitted) return;
    _fitted = true;
    if (ArenaFit::IsTallScreen()) iPhoneX();
    if (_rebuildId != 0)
        if (CanvasControl* control = ArenaFit::Control()) control->RemoveRebuild(_rebuildId);
}

void GameMask::iPhoneX() {
    // Without a boss y stays 0 and the fixed offsets apply alone.
    float y = 0;
    if (_boss)
        y = _boss->localPosition().y;
    else if (Boss* boss = sceneObject()->world()->FindFirstActive<Boss>())
        y = boss->transform()->localPosition().y;
    // The two moves mirror each other: with y = 100 the top gets -50 besides its fixed offset and
    // the bottom +50.
    if (eng::RectTransform* top = _topRT.get())
        GameTool::MoveAnchorPosition(*top, {0, -ValueDefine::iPhoneXOffsetTop - y * 0.5f});
    if (eng::RectTransform* bottom = _bottomRT.get())
        GameTool::MoveAnchorPosition(*bottom, {0, y * 0.5f + ValueDefine::iPhoneXOffsetBottom});
}
