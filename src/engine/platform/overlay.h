#pragma once
// Full-screen panels of the desktop stand-ins (simulated videos, the store's confirmation).
// While any is shown it takes every pointer event and the game has lost the app focus.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace eng {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// A titled panel with a countdown, a progress bar and one control (Skip, Close, Cancel).
// A simulated ad fills the screen opaquely with its control in the top-right corner; a
// dialog (the store's confirmation) is a card over the dimmed game with its control inside.
// The overlays' words in the player's language. The game installs a lookup by key; without
// one, or for a key it lacks, the English words of the settings show.
class OverlayWords {
public:
    using Lookup = std::function<std::string(const std::string& key)>;
    static void SetLookup(Lookup lookup);
    // The looked-up text for key, else fallback; "{0}" in either becomes arg.
    static std::string Get(const std::string& key, const std::string& fallback, const std::string& arg = {});
};

class TimedOverlay {
public:
    struct Settings {
        std::string title;              // "Simulated video"
        std::string detail;             // a second line, may be empty
        // Key prefix of the translated words: <words>_title, _control, _countdown ("{0}" is
        // the seconds left), _waiting (the control not usable yet); empty: English only.
        std::string words;
        std::string detailKey;          // translated pattern of the detail line, "{0}" = detailArg
        std::string detailArg;
        float seconds = 5;              // countdown; at its end the overlay closes by itself
        std::string control = "Skip";   // empty: no control
        float controlAfter = 0;         // seconds before the control can be used
        std::string countdown;          // words before the seconds left ("Reward in ")
        bool dialog = false;            // a card over the game instead of a full screen

        // The two stand-in ads, shown alike by the desktop host and the simulated network.
        static Settings RewardVideo(float seconds, std::string detail) {
            Settings s;
            s.title = "Simulated video";
            s.words = "overlay_video";
            s.detail = std::move(detail);
            s.seconds = seconds;
            s.control = "Skip";
            s.countdown = "Reward in ";
            return s;
        }
        // The desktop store's confirmation card.
        static Settings StoreConfirmation(float seconds, std::string detail) {
            Settings s;
            s.title = "Simulated store";
            s.words = "overlay_store";
            s.detail = std::move(detail);
            s.seconds = seconds;
            s.control = "Cancel";
            s.countdown = "Confirming in ";
            s.dialog = true;
            return s;
        }
        static Settings Interstitial(float seconds, float closeAfter, std::string detail = {}) {
            Settings s;
            s.title = "Simulated interstitial";
            s.words = "overlay_interstitial";
            s.detail = std::move(detail);
            s.seconds = seconds;
            s.control = "Close";
            s.countdown = "Ends in ";
            s.controlAfter = closeAfter;
            return s;
        }
    };
    // finished: true when the countdown ran out, false when the control was used.
    using Done = std::function<void(bool finished)>;

    TimedOverlay(Settings settings, Done done);

    void Tick(float realSeconds);
    void OnPointer(const PointerEvent& e);
    // Presses the control as a pointer would (the sandbox and tests).
    void PressControl();
    void Draw() const;

    bool closed() const { return closed_; }
    float remaining() const { return settings_.seconds - elapsed_; }
    bool controlReady() const { return !settings_.control.empty() && elapsed_ >= settings_.controlAfter; }
    const Settings& settings() const { return settings_; }
    // What Draw shows, in the player's language.
    std::string TitleText() const;
    std::string DetailText() const;
    std::string CountdownText() const;
    std::string ControlText() const;
    // Where a full-screen overlay's control sits on the present screen, in pixels.
    static ScreenRect ControlRect();
    // Where this overlay's control sits (inside the card for a dialog).
    ScreenRect controlRect() const;

private:
    void Finish(bool finished);
    Settings settings_;
    Done done_;
    float elapsed_ = 0;
    bool pressed_ = false; // went down on the control
    bool closed_ = false;
};

class OverlayStack {
public:
    TimedOverlay* Push(TimedOverlay::Settings settings, TimedOverlay::Done done);
    void Tick(float realSeconds);
    // True when an overlay is shown (the event is then taken).
    bool OnPointer(const PointerEvent& e);
    void Draw() const;
    bool shown() const { return !overlays_.empty(); }
    TimedOverlay* top() const { return overlays_.empty() ? nullptr : overlays_.back().get(); }
    void Clear() { overlays_.clear(); }

private:
    void Sweep();
    std::vector<std::unique_ptr<TimedOverlay>> overlays_;
};

} // namespace eng
