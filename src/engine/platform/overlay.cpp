/*
 * Runs a stack of timed panels over the game, each closing when its countdown ends or its control
 * is pressed. The stack passes ticks and pointer events to the top panel, but draws all of them
 * from bottom to top. Both ways of closing meet in Finish, which marks the panel closed and
 * reports the outcome; the stack deletes it later, in Sweep. Texts are composed afresh at each
 * draw from the settings, the elapsed time and one lookup shared by all panels.
 */
#include "engine/platform/overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/gui.h"

namespace eng {

namespace {
OverlayWords::Lookup& WordLookup() {
    static OverlayWords::Lookup lookup;
    return lookup;
}
std::string Fill(std::string pattern, const std::string& arg) {
    if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, arg);
    return pattern;
}
} // namespace

void OverlayWords::SetLookup(Lookup lookup) { WordLookup() = std::move(lookup); }

// An empty answer from the lookup counts as a missing key and gives way to the fallback. Fill
// replaces the first {0} only, so a {0} inside arg is not expanded again.
std::string OverlayWords::Get(const std::string& key, const std::string& fallback, const std::string& arg) {
    std::string text;
    if (!key.empty() && WordLookup()) text = WordLookup()(key);
    return Fill(text.empty() ? fallback : text, arg);
}

std::string TimedOverlay::TitleText() const {
    return OverlayWords::Get(settings_.words.empty() ? "" : settings_.words + "_title", settings_.title);
}

std::string TimedOverlay::DetailText() const {
    if (settings_.detailKey.empty()) return settings_.detail;
    return OverlayWords::Get(settings_.detailKey, settings_.detail, settings_.detailArg);
}

std::string TimedOverlay::CountdownText() const {
    // Rounds up: with seconds 5 and 0.8 elapsed, the 4.2 left read as 5. The max keeps an overshot
    // countdown from going negative.
    const int left = int(std::ceil(std::max(0.0f, remaining())));
    return OverlayWords::Get(settings_.words.empty() ? "" : settings_.words + "_countdown",
                             settings_.countdown + "{0} s", std::to_string(left));
}

std::string TimedOverlay::ControlText() const {
    const std::string prefix = settings_.words.empty() ? "" : settings_.words;
    if (controlReady()) return OverlayWords::Get(prefix.empty() ? "" : prefix + "_control", settings_.control);
    // With a control set, not ready means elapsed_ is below controlAfter, so the wait is at least
    // 1: 3 and 1.5 give 2.
    const int wait = int(std::ceil(settings_.controlAfter - elapsed_));
    return OverlayWords::Get(prefix.empty() ? "" : prefix + "_waiting", settings_.control + " in {0} s",
                             std::to_string(wait));
}

TimedOverlay::TimedOverlay(Settings settings, Done done) : settings_(std::move(settings)), done_(std::move(done)) {
    Log::Info("Overlay: " + settings_.title + (settings_.detail.empty() ? "" : " (" + settings_.detail + ")"));
}

ScreenRect TimedOverlay::ControlRect() {
    float w = float(Screen::width()), h = float(Screen::height());
    return {w * 0.62f, h * 0.04f, w * 0.33f, h * 0.07f};
}

namespace {
// The dialog's card, in fractions of the screen.
ScreenRect CardRect() {
    float w = float(Screen::width()), h = float(Screen::height());
    return {w * 0.08f, h * 0.33f, w * 0.84f, h * 0.32f};
}
} // namespace

ScreenRect TimedOverlay::controlRect() const {
    if (!settings_.dialog) return ControlRect();
    ScreenRect card = CardRect();
    float h = float(Screen::height());
    // On a 1000 x 2000 screen the card is 840 x 640 at (80, 660), so the control is 336 x 120 at
    // (332, 1130), 50 pixels above the card's bottom edge.
    return {card.x + card.w * 0.3f, card.y + card.h - h * 0.085f, card.w * 0.4f, h * 0.06f};
}

void TimedOverlay::Tick(float realSeconds) {
    if (closed_) return;
    elapsed_ += realSeconds;
    if (elapsed_ >= settings_.seconds) Finish(true);
}

void TimedOverlay::OnPointer(const PointerEvent& e) {
    if (closed_) return;
    bool inside = controlRect().Contains(e.screen);
    // A press counts only if it starts and ends on the control. Readiness is checked at release,
    // in PressControl, so a press begun while the control still waits can succeed.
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
    // Set before the callback, so that a tick or press made from inside it returns early and done_
    // cannot run twice.
    closed_ = true;
    // The callback may open another overlay; the stack sweeps this one afterwards.
    if (done_) done_(finished);
}

void TimedOverlay::Draw() const {
    float w = float(Screen::width()), h = float(Screen::height());
    float text = h * 0.03f;
    // A simulated ad hides the game completely, as the real one would; a dialog dims it and
    // sits on a card so the game's own texts never show through its lines.
    ScreenRect area{0, h * 0.33f, w, h * 0.32f};
    if (settings_.dialog) {
        area = CardRect();
        Gui::Box({0, 0, w, h}, {0, 0, 0, 0.7f});
        Gui::Box({area.x, area.y, area.w, area.h}, {0.16f, 0.17f, 0.23f, 1});
    } else {
        Gui::Box({0, 0, w, h}, {0.04f, 0.04f, 0.07f, 1});
    }
    // Rows are placed down from y. The bar ends 0.203 of the screen height below the area's top
    // and a dialog's control starts at 0.235, so changed spacings must keep them apart.
    float y = area.y + h * 0.02f;
    Gui::Label({area.x, y, area.w, h * 0.06f}, TitleText(), text * 1.4f, Color::White(), TextAnchor::MiddleCenter);
    if (!settings_.detail.empty())
        Gui::Label({area.x, y + h * 0.065f, area.w, h * 0.04f}, DetailText(), text * 0.9f, {0.8f, 0.8f, 0.85f, 1},
                   TextAnchor::MiddleCenter);
    Gui::Label({area.x, y + h * 0.115f, area.w, h * 0.05f}, CountdownText(), text * 1.1f, {1, 0.85f, 0.3f, 1},
               TextAnchor::MiddleCenter);
    // The progress bar fills as the countdown runs.
    float progress = settings_.seconds > 0 ? std::clamp(elapsed_ / settings_.seconds, 0.0f, 1.0f) : 1;
    ScreenRect bar{area.x + area.w * 0.15f, y + h * 0.175f, area.w * 0.7f, h * 0.008f};
    Gui::Box({bar.x, bar.y, bar.w, bar.h}, {1, 1, 1, 0.15f});
    Gui::Box({bar.x, bar.y, bar.w * progress, bar.h}, {1, 0.85f, 0.3f, 1});
    if (settings_.control.empty()) return;
    ScreenRect r = controlRect();
    bool ready = controlReady();
    const std::string label = ControlText();
    Gui::Box({r.x, r.y, r.w, r.h}, ready ? Color{0.3f, 0.3f, 0.38f, 1} : Color{0.15f, 0.15f, 0.18f, 1});
    Gui::Label({r.x, r.y, r.w, r.h}, label, text, ready ? Color::White() : Color{0.6f, 0.6f, 0.6f, 1},
               TextAnchor::MiddleCenter);
}

TimedOverlay* OverlayStack::Push(TimedOverlay::Settings settings, TimedOverlay::Done done) {
    // The stack owns the overlay. The returned pointer survives later pushes, which move only the
    // unique_ptr, but dangles once the overlay is swept or cleared.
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
    // True even when this very event closed the last overlay, so the closing release still counts
    // as taken.
    return true;
}

void OverlayStack::Draw() const {
    for (auto& o : overlays_) o->Draw();
}

void OverlayStack::Sweep() {
    // Checks the whole stack, not just the top: a callback may have pushed a new overlay above the
    // one that closed.
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](auto& o) { return o->closed(); }),
                    overlays_.end());
}

} // namespace eng
