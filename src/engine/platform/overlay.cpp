#include "engine/platform/overlay.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace eng {

TimedOverlay::TimedOverlay(Settings settings, Done done) : settings_(std::move(settings)), done_(std::move(done)) {
    Log::Info("Overlay: " + settings_.title + (settings_.detail.empty() ? "" : " (" + settings_.detail + ")"));
}

ScreenRect TimedOverlay::ControlRect() {
    float w = float(Screen::width()), h = float(Screen::height());
    return {w * 0.62f, h * 0.04f, w * 0.33f, h * 0.07f};
}

void TimedOverlay::Tick(float realSeconds) {
    if (closed_) return;
    elapsed_ += realSeconds;
    if (elapsed_ >= settings_.seconds) Finish(true);
}

void TimedOverlay::OnPointer(const PointerEvent& e) {
    if (closed_) return;
    bool inside = ControlRect().Contains(e.screen);
    if (e.type == PointerEvent::Type::Down) pressed_ = inside;
    else if (e.type == PointerEvent::Type::Up) {
        if (pressed_ && inside) PressControl();
        pressed_ = false;
    }
}

void TimedOverlay::PressControl() {
    if (!closed_ && controlReady()) Finish(false);
}

void TimedOverlay::Finish(bool finished) {
    closed_ = true;
    // The callback may open another overlay; the stack sweeps this one afterwards.
    if (done_) done_(finished);
}

void TimedOverlay::Draw() const {
    // Drawn by the immediate-mode GUI once the renderer provides it.
}

TimedOverlay* OverlayStack::Push(TimedOverlay::Settings settings, TimedOverlay::Done done) {
    overlays_.push_back(std::make_unique<TimedOverlay>(std::move(settings), std::move(done)));
    return overlays_.back().get();
}

void OverlayStack::Tick(float realSeconds) {
    // Only the top one counts down: one underneath waits until it shows again.
    if (!overlays_.empty()) overlays_.back()->Tick(realSeconds);
    Sweep();
}

bool OverlayStack::OnPointer(const PointerEvent& e) {
    if (overlays_.empty()) return false;
    overlays_.back()->OnPointer(e);
    Sweep();
    return true;
}

void OverlayStack::Draw() const {
    for (auto& o : overlays_) o->Draw();
}

void OverlayStack::Sweep() {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](auto& o) { return o->closed(); }),
                    overlays_.end());
}

} // namespace eng
