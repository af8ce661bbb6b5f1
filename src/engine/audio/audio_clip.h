#pragma once
// A sound: mono float samples at the mixer's rate, shared by every source that plays it.
// A clip is held in memory, rendered in full the first time it is heard, or streamed: a
// long music loop is rendered block by block as the mixer asks for it, so nothing is
// synthesised or kept for a device that plays nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ClipStream;

// Renders a streamed clip in order; a read anywhere else than where the last one ended
// starts again from there.
class ClipReader {
public:
    virtual ~ClipReader() = default;
    // Overwrites out with samples [from, from + n) of the clip (from + n <= its length).
    virtual void Read(int64_t from, int n, float* out) = 0;
    // What it reads; kept alive by the reader, so a source never reads freed data.
    std::shared_ptr<const ClipStream> source;
};

class ClipStream {
public:
    virtual ~ClipStream() = default;
    virtual std::unique_ptr<ClipReader> Open() const = 0;
};

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);
    // Rendered by 'render' (which must give 'length' samples) the first time it is read.
    AudioClip(std::string name, int64_t length, std::function<std::vector<float>()> render);
    // Read through readers of 'stream', never held whole.
    AudioClip(std::string name, int64_t length, std::shared_ptr<const ClipStream> stream);

    const std::string& name() const { return name_; }
    int frequency() const { return kSampleRate; }
    int channels() const { return 1; }
    int64_t samples() const { return length_; }
    float length() const { return float(double(length_) / kSampleRate); }
    bool streamed() const { return stream_ != nullptr; }
    // Whether the samples are in memory now (a streamed clip never is).
    bool resident() const { return !render_ && !stream_; }

    // Adds samples [from, from + n) times gain into out. 'reader' is the playing source's
    // place in a streamed clip (made here when it is missing or belongs to another clip).
    void AddTo(float* out, int64_t from, int n, float gain, std::unique_ptr<ClipReader>& reader) const;
    // A copy of samples [from, from + n), clipped to the clip (tests, tools).
    std::vector<float> Read(int64_t from, int64_t n) const;
    std::vector<float> ReadAll() const { return Read(0, length_); }

private:
    const std::vector<float>& Held() const;

    std::string name_;
    int64_t length_ = 0;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> render_;
    std::shared_ptr<const ClipStream> stream_;
    mutable std::vector<float> scratch_;
};

} // namespace eng
