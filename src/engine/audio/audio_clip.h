#pragma once
// A sound held in memory: mono float samples at the mixer's rate. Clips are made once at
// start-up by the synthesiser and shared by every source that plays them.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}

    const std::string& name() const { return name_; }
    int frequency() const { return kSampleRate; }
    int channels() const { return 1; }
    int64_t samples() const { return int64_t(samples_.size()); }
    float length() const { return float(double(samples_.size()) / kSampleRate); }
    const float* data() const { return samples_.data(); }
    const std::vector<float>& sampleData() const { return samples_; }

private:
    std::string name_;
    std::vector<float> samples_;
};

} // namespace eng
