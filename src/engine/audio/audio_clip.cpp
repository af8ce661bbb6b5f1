/*
 * Serves a clip's samples from one of three sources: a vector given at construction, a render
 * function run on first use, or a stream read in blocks. AddTo mixes a stretch into a running sum,
 * while Read copies one out. Both go through Held unless the clip is streamed, when a reader does
 * the work.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace eng {

namespace {
void AddScaled(float* __restrict out, const float* __restrict src, int n, float gain) {
    for (int i = 0; i < n; ++i) out[i] += src[i] * gain;
}
} // namespace

// length_ is declared before samples_, so the size is taken before the vector is moved away.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), length_(int64_t(samples.size())), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int64_t length, std::function<std::vector<float>()> render)
    : name_(std::move(name)), length_(std::max<int64_t>(length, 0)), render_(std::move(render)) {}

AudioClip::AudioClip(std::string name, int64_t length, std::shared_ptr<const ClipStream> stream)
    : name_(std::move(name)), length_(std::max<int64_t>(length, 0)), stream_(std::move(stream)) {}

// Fills mutable members from a const method, so two threads must not make the first read together.
const std::vector<float>& AudioClip::Held() const {
    if (render_) {
        samples_ = render_();
        render_ = nullptr;
        samples_.resize(size_t(length_), 0.0f); // the length was promised before rendering
    }
    return samples_;
}

void AudioClip::AddTo(float* out, int64_t from, int n, float gain, std::unique_ptr<ClipReader>& reader) const {
    if (n <= 0 || from < 0 || from >= length_) return;
    n = int(std::min<int64_t>(n, length_ - from));
    if (!stream_) {
        AddScaled(out, Held().data() + from, n, gain);
        return;
    }
    // A source given another clip starts afresh.
    if (!reader || reader->source != stream_) {
        reader = stream_->Open();
        reader->source = stream_;
    }
    // Read overwrites its target, so the block lands in scratch_ first and is then added to what
    // out already holds.
    scratch_.resize(size_t(n));
    reader->Read(from, n, scratch_.data());
    AddScaled(out, scratch_.data(), n, gain);
}

std::vector<float> AudioClip::Read(int64_t from, int64_t n) const {
    from = std::clamp<int64_t>(from, 0, length_);
    n = std::clamp<int64_t>(n, 0, length_ - from);
    if (!stream_) {
        const auto& s = Held();
        return std::vector<float>(s.begin() + from, s.begin() + from + n);
    }
    std::vector<float> out(static_cast<size_t>(n));
    // A reader of its own leaves the places of playing sources untouched. Reads run in order, so
    // 100000 samples come as 65536 and then 34464.
    auto reader = stream_->Open();
    constexpr int64_t kBlock = 1 << 16;
    for (int64_t done = 0; done < n; done += kBlock)
        reader->Read(from + done, int(std::min(kBlock, n - done)), out.data() + done);
    return out;
}

} // namespace eng
