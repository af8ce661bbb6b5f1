/*
 * Keeps a short stretch of mixed sound queued on an SDL device. Each Pump first checks that the
 * device still runs, then tops the queue up to a fixed lead. While the device is open its own
 * consumption sets the pace of the sources; without one, the frame time does, through the silent
 * fallback.
 */
#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Kept queued ahead of playback: enough to ride over a slow frame, short enough for effects
// to follow the picture.
constexpr double kAheadSeconds = 0.06;
constexpr double kRetrySeconds = 1.0;
} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound system (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    if (!out->OpenDevice()) {
        Log::Warning(std::string("Audio: cannot open the sound device (") + SDL_GetError() +
                     "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // The device has to be closed while the audio subsystem is still up.
    CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;
    // SDL converts if the hardware differs; the queue always takes our format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::CloseDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudioOutput::Pump(Mixer& mixer, double seconds) {
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        Log::Warning("Audio: the sound device was lost; trying to open it again");
        CloseDevice();
        // A failed attempt resets the count to 0, so the next one waits a full second.
        sinceRetry_ = kRetrySeconds; // try at once
    }
    if (device_ == 0) {
        sinceRetry_ += seconds;
        if (sinceRetry_ >= kRetrySeconds) {
            sinceRetry_ = 0;
            if (OpenDevice()) Log::Info("Audio: the sound device is back");
        }
        if (device_ == 0) {
            fallback_.Pump(mixer, seconds);
            return;
        }
    }
    const int frameBytes = int(sizeof(float)) * Mixer::kChannels;
    // SDL counts bytes, and a stereo float frame takes 8.
    int queued = int(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    int ahead = int(kAheadSeconds * AudioClip::kSampleRate);
    if (queued >= ahead) return;
    // The lead is 0.06 * 48000 = 2880 frames, so with 1000 still queued 1880 are mixed. The
    // frame's duration plays no part here.
    int frames = ahead - queued;
    buffer_.resize(size_t(frames) * Mixer::kChannels);
    mixer.Mix(buffer_.data(), frames);
    // SDL copies the data, so buffer_ can be reused next frame. Mix has already moved the sources
    // on, even if queueing fails.
    if (SDL_QueueAudio(device_, buffer_.data(), uint32_t(frames * frameBytes)) != 0)
        Log::Warning(std::string("Audio: cannot queue sound (") + SDL_GetError() + ")");
}

} // namespace eng
