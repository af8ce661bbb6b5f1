/*
 * Feeds a recorded play back into the engine frame by frame and ends the run at the first frame
 * whose outcome differs. Attach hooks the replayer in as frame tap and as observer of host
 * messages. BeforeFrame then walks the record with one forward index, setting the frame's inputs
 * and collecting what it should produce; AfterFrame compares that with what was delivered and with
 * the state digest.
 */
#include "engine/app/replayer.h"

#include <map>
#include <memory>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/frame/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/test_host.h"

namespace eng {

namespace {

std::string Shown(const HostMessage& m) {
    return m.object + "." + m.method + "(" + (m.argument ? "\"" + *m.argument + "\"" : "") + ")";
}

std::string ShownAll(const std::vector<HostMessage>& all) {
    if (all.empty()) return "none";
    std::string out;
    for (auto& m : all) out += (out.empty() ? "" : ", ") + Shown(m);
    return out;
}

// Order counts, and so does fromGame, which Shown leaves out of its text.
bool SameMessages(const std::vector<HostMessage>& a, const std::vector<HostMessage>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].object != b[i].object || a[i].method != b[i].method || a[i].argument != b[i].argument ||
            a[i].fromGame != b[i].fromGame)
            return false;
    return true;
}

// "key=value" words in their order; a word without '=' is its own key.
std::vector<std::pair<std::string, std::string>> StateWords(const std::string& state) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(state);
    for (std::string w; in >> w;) {
        // Split at the first '=' only: "a=b=c" gives key "a" and value "b=c".
        size_t eq = w.find('=');
        if (eq == std::string::npos) out.emplace_back(w, "");
        else out.emplace_back(w.substr(0, eq), w.substr(eq + 1));
    }
    return out;
}

std::string Cut(const std::string& s) {
    constexpr size_t kShown = 160;
    return s.size() <= kShown ? s : s.substr(0, kShown) + "...";
}

} // namespace

// Recorded "score=120 lives=3" against replayed "score=118 combo=2" gives "score 118, the record
// has 120; lives missing, the record has 3; combo 2 is not in the record". Words are matched by
// key, so a mere change of order gives an empty result.
std::string StateDifference(const std::string& recorded, const std::string& replayed) {
    auto want = StateWords(recorded), got = StateWords(replayed);
    std::map<std::string, std::string> gotByKey(got.begin(), got.end());
    std::map<std::string, std::string> wantByKey(want.begin(), want.end());
    std::string out;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
    for (auto& [key, value] : want) {
        auto it = gotByKey.find(key);
        if (it == gotByKey.end()) add(key + " missing, the record has " + Cut(value));
        else if (it->second != value) add(key + " " + Cut(it->second) + ", the record has " + Cut(value));
    }
    for (auto& [key, value] : got)
        if (!wantByKey.count(key)) add(key + " " + Cut(value) + " is not in the record");
    return out;
}

// The header is read from record_, since the parameter has been moved from by then; record_ must
// stay declared before the members set from it.
Replayer::Replayer(PlayRecord record, std::string name)
    : record_(std::move(record)), name_(std::move(name)), dt_(record_.header.dt),
      width_(record_.header.screenWidth), height_(record_.header.screenHeight), injectHost_(record_.header.host != "desktop") {}

// The tap and the observer both hold this object's address, so the engine must outlive it.
Replayer::~Replayer() {
    if (engine_) {
        engine_->SetFrameTap(nullptr);
        PlatformSystem::ObserveMessages(nullptr);
    }
}

void Replayer::Attach(Engine& engine) {
    engine_ = &engine;
    engine.SetFrameTap(this);
    // The desktop host plays its part again from the same frame times; an outside host is not
    // asked again: the record says what it sent.
    if (injectHost_) Platform::SetHost(std::make_unique<TestHost>());
    PlatformSystem::ObserveMessages([this](const HostMessage& m) { delivered_.push_back(m); });
    if (!record_.ended)
        Log::Warning("The record '" + name_ + "' was cut short (it has no end line); replaying its " +
                     std::to_string(record_.frames) + " frames");
}

void Replayer::BeforeFrame(Engine& engine, long frame, double& rawSeconds, std::vector<PointerEvent>& queued) {
    queued.clear(); // the window's own input has no part in a replay
    expected_.clear();
    delivered_.clear();
    state_ = nullptr;
    Screen::SetSize(width_, height_);
    using K = RecordEvent::Kind;
    // Events must be in frame order, as next_ never goes back. A frame time or screen size holds
    // until a later event changes it.
    for (; next_ < record_.events.size() && record_.events[next_].frame <= frame; ++next_) {
        const RecordEvent& e = record_.events[next_];
        switch (e.kind) {
        case K::Dt: dt_ = e.dt; break;
        case K::Screen:
            width_ = e.width;
            height_ = e.height;
            Screen::SetSize(width_, height_);
            break;
        case K::Focus: engine.SetFocus(e.focused); break;
        case K::Pointer: queued.push_back({e.pointer, {FromReference(e.x), FromReference(e.y)}, 0}); break;
        case K::Host:
            // Expected even when not sent from here: AfterFrame also checks the messages that the
            // game or the desktop host produces again.
            expected_.push_back(e.message);
            // What the game sent itself it sends again on its own.
            if (injectHost_ && !e.message.fromGame)
                Platform::Host().Send(e.message.object, e.message.method, e.message.argument);
            break;
        case K::State: state_ = &e; break;
        case K::End: break;
        }
    }
    rawSeconds = dt_;
}

void Replayer::AfterFrame(Engine& engine, long frame) {
    // Once diverged, nothing below may run, or the Quit(0) at the end could follow the kDiverged
    // one.
    if (!divergence_.empty()) return;
    if (!SameMessages(expected_, delivered_)) {
        Diverge(engine, frame,
                "host messages " + ShownAll(delivered_) + ", the record has " + ShownAll(expected_));
        return;
    }
    if (state_) {
        std::string now = StateDigest();
        if (now != state_->state) {
            std::string what = StateDifference(state_->state, now);
            // Empty when the lines hold the same words in another order or spacing.
            Diverge(engine, frame, what.empty() ? "the state line differs" : what);
            return;
        }
    }
    // Frames count from 0: a record of 600 frames ends after frame 599, once that frame has passed
    // its checks.
    if (frame + 1 >= record_.frames) engine.Quit(0);
}

void Replayer::Diverge(Engine& engine, long frame, const std::string& what) {
    divergence_ = "the replay of '" + name_ + "' diverged at frame " + std::to_string(frame) + ": " + what;
    Log::Error(divergence_);
    engine.Quit(kDiverged);
}

} // namespace eng
