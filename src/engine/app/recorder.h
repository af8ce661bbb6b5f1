#pragma once
// --record FILE: writes the play as it goes (see play_record.h). Every line of a frame is in
// the file when the next frame starts, so a run that crashes leaves its record up to there.
#include <cstdio>
#include <string>

#include "engine/app/play_record.h"
#include "engine/frame/frame_tap.h"

namespace eng {

class Recorder : public FrameTap {
public:
    // Frames between two state lines.
    static constexpr long kStateEvery = 60;

    Recorder() = default;
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file and writes the header; false with a message when it cannot.
    bool Open(const std::string& file, const RecordHeader& header, std::string& error);
    // Starts taking the engine's input and host messages.
    void Attach(Engine& engine);
    // The last state and the end line; the engine must still hold its scene.
    void Finish(Engine& engine);

    void BeforeFrame(Engine& engine, long frame, double& rawSeconds, std::vector<PointerEvent>& queued) override;
    void AfterFrame(Engine& engine, long frame) override;
    bool ExternalFocus(Engine& engine, bool focused) override;

private:
    void Write(const RecordEvent& event);
    void Write(const std::string& text);
    void Flush();
    void WriteState(long frame);
    void Detach();

    std::FILE* file_ = nullptr;
    std::string name_;
    Engine* engine_ = nullptr;
    double dt_ = 0;
    int width_ = 0, height_ = 0;
    double seconds_ = 0; // when the present frame began
    long frame_ = 0;
    long lastState_ = -1;
    bool failed_ = false;
};

} // namespace eng
