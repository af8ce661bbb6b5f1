/*
 * Writes a run to a record file while it is played. Open writes the header, Attach hooks the
 * recorder into the engine's frames and the platform's messages, and Finish adds the closing lines
 * and lets go of both. In between, BeforeFrame logs changes and input, and AfterFrame adds state
 * lines and flushes. Every line passes through one Write, which falls silent after the first
 * failure, so a full disk stops the recording but not the play.
 */
#include "engine/app/recorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/frame/engine.h"
#include "engine/platform/platform_system.h"

namespace eng {

// Detaches before closing, since the engine and the message observer both hold a pointer to this
// object.
Recorder::~Recorder() {
    Detach();
    if (file_) std::fclose(file_);
}

bool Recorder::Open(const std::string& file, const RecordHeader& header, std::string& error) {
    name_ = file;
    std::string why;
    file_ = RegularFile::OpenForWriting(file, false, why);
    if (!file_) {
        error = "cannot write the record (" + why + ")";
        return false;
    }
    // The header states these values, so BeforeFrame writes a line only once they differ.
    dt_ = header.dt;
    width_ = header.screenWidth;
    height_ = header.screenHeight;
    Write(FormatRecordHeader(header));
    Flush();
    if (failed_) {
        error = "cannot write the record '" + file + "'";
        return false;
    }
    return true;
}

void Recorder::Attach(Engine& engine) {
    engine_ = &engine;
    engine.SetFrameTap(this);
    PlatformSystem::ObserveMessages([this](const HostMessage& m) {
        RecordEvent e;
        e.kind = RecordEvent::Kind::Host;
        e.frame = frame_;
        e.seconds = seconds_;
        e.message = m;
        Write(e);
    });
}

void Recorder::Detach() {
    if (!engine_) return;
    engine_->SetFrameTap(nullptr);
    PlatformSystem::ObserveMessages(nullptr);
    engine_ = nullptr;
}

void Recorder::Finish(Engine& engine) {
    if (!file_) return;
    long frames = engine.frame();
    // The last frame played is frames - 1: after 1200 frames it is 1199. Its state is added unless
    // AfterFrame has already written it.
    if (frames > 0 && lastState_ != frames - 1) WriteState(frames - 1);
    RecordEvent end;
    end.kind = RecordEvent::Kind::End;
    end.frame = frames;
    end.seconds = Time::realtimeSinceStartup();
    Write(end);
    Flush();
    // The hooks go before the file does; the null pointer then makes a second Finish return at
    // once.
    Detach();
    std::fclose(file_);
    file_ = nullptr;
}

void Recorder::BeforeFrame(Engine&, long frame, double& rawSeconds, std::vector<PointerEvent>& queued) {
    // Set first because the message observer and WriteState stamp their lines with these.
    frame_ = frame;
    seconds_ = Time::realtimeSinceStartup();
    RecordEvent e;
    e.frame = frame;
    e.seconds = seconds_;
    if (rawSeconds != dt_) {
        dt_ = rawSeconds;
        e.kind = RecordEvent::Kind::Dt;
        e.dt = rawSeconds;
        Write(e);
    }
    // Goes ahead of the pointer lines, whose units depend on the screen width.
    if (Screen::width() != width_ || Screen::height() != height_) {
        width_ = Screen::width();
        height_ = Screen::height();
        e.kind = RecordEvent::Kind::Screen;
        e.width = width_;
        e.height = height_;
        Write(e);
    }
    e.kind = RecordEvent::Kind::Pointer;
    // The event is reused; only the fields of its kind are formatted.
    for (const PointerEvent& p : queued) {
        e.pointer = p.type;
        e.x = ToReference(p.screen.x);
        e.y = ToReference(p.screen.y);
        Write(e);
    }
}

void Recorder::AfterFrame(Engine&, long frame) {
    if (frame % kStateEvery == 0) WriteState(frame);
    // Flushing each frame means a killed process loses little more than the frame it was in.
    Flush();
}

bool Recorder::ExternalFocus(Engine& engine, bool focused) {
    RecordEvent e;
    e.kind = RecordEvent::Kind::Focus;
    // Asks the engine, as frame_ is only as recent as the last BeforeFrame.
    e.frame = engine.frame();
    e.seconds = Time::realtimeSinceStartup();
    e.focused = focused;
    Write(e);
    return true;
}

void Recorder::WriteState(long frame) {
    RecordEvent e;
    e.kind = RecordEvent::Kind::State;
    e.frame = frame;
    e.seconds = seconds_;
    e.state = StateDigest();
    Write(e);
    lastState_ = frame;
}

void Recorder::Write(const RecordEvent& event) { Write(FormatRecordEvent(event)); }

void Recorder::Write(const std::string& text) {
    if (!file_ || failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        // Set once and not cleared here, so the error is logged a single time.
        failed_ = true;
        Log::Error("Cannot write the record '" + name_ + "' (" + std::strerror(errno) + "); recording stopped");
    }
}

void Recorder::Flush() {
    if (!file_ || failed_) return;
    // Buffered text may fail only now, so the flush is checked like a write.
    if (std::fflush(file_) != 0) {
        failed_ = true;
        Log::Error("Cannot write the record '" + name_ + "' (" + std::strerror(errno) + "); recording stopped");
    }
}

} // namespace eng
