#pragma once
// --replay FILE: plays a record back (see play_record.h). Before each frame it puts back the
// recorded frame time, screen size, window focus and pointer events (input from the window is
// ignored meanwhile) and, when the play ran on an outside host, that host's messages. After
// the frame it compares the host messages delivered and, where the record has one, the
// game's state line; the first difference stops the run with exit code kDiverged and a
// message naming the frame and what differs.
#include <string>
#include <vector>

#include "engine/app/play_record.h"
#include "engine/frame/frame_tap.h"

namespace eng {

class Replayer : public FrameTap {
public:
    static constexpr int kDiverged = 4;

    Replayer(PlayRecord record, std::string name);
    ~Replayer() override;
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Takes over the engine's input; replaces an outside host by a silent one whose messages
    // come from the record.
    void Attach(Engine& engine);

    void BeforeFrame(Engine& engine, long frame, double& rawSeconds, std::vector<PointerEvent>& queued) override;
    void AfterFrame(Engine& engine, long frame) override;
    bool ExternalFocus(Engine&, bool) override { return false; }

    const std::string& divergence() const { return divergence_; }

private:
    void Diverge(Engine& engine, long frame, const std::string& what);

    PlayRecord record_;
    std::string name_;
    Engine* engine_ = nullptr;
    size_t next_ = 0;
    double dt_;
    int width_, height_; // the recorded screen, kept whatever the window does
    bool injectHost_;
    std::vector<HostMessage> expected_, delivered_;
    const RecordEvent* state_ = nullptr; // the state line of the present frame
    std::string divergence_;
};

// What differs between two state lines, word by word ("score 118, the record has 120").
std::string StateDifference(const std::string& recorded, const std::string& replayed);

} // namespace eng
