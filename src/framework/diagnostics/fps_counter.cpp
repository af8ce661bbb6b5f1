/*
 * Averages the frame rate over short windows and draws the latest result in the lower right corner
 * of the screen. Update measures, OnGUI draws, and both do nothing while Active is false.
 */
#include "framework/diagnostics/fps_counter.h"

#include <charconv>

#include "engine/core/number_chars.h"
#include "engine/core/reflection.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/gui.h"

namespace Zeph::Diagnostics {

void FPSCounter::Start() { _timePassed = 0; }

void FPSCounter::Update() {
    if (!Active) return;
    _frameCount += 1;
    _timePassed += eng::Time::deltaTime();
    if (_timePassed > _fpsMeasuringDelta) {
        // Divides by the time that really passed, not the nominal window: 30 frames over 0.6
        // seconds give 50.
        _fps = float(_frameCount) / _timePassed;
        _frameCount = 0;
        _timePassed = 0;
    }
}

std::string FPSCounter::LabelText() const {
    char buf[32];
    auto res = eng::ToCharsFixed(buf, buf + sizeof buf, _fps, 1);
    // The end pointer bounds the text, so no terminating zero is needed.
    return "FPS: " + std::string(buf, res.ptr);
}

void FPSCounter::OnGUI() {
    if (!Active) return;
    eng::Rect screen{0, 0, float(eng::Screen::width()), float(eng::Screen::height())};
    eng::Gui::Label(screen, LabelText(), float(_fontSize), _fontColor, eng::TextAnchor::LowerRight);
}

} // namespace Zeph::Diagnostics

using Zeph::Diagnostics::FPSCounter;
// The using declaration above lets the macro take the class name without its namespace.
ENG_COMPONENT(FPSCounter);
