/*
 * Turns a JSON sound description into a clip: fields are checked as they are read, voices are laid
 * out as Soundings measured in samples, and Play sums them. Build picks the path. An effect gives
 * its clip a function that renders the layers in one go, while music gives it a stream whose
 * readers mix block by block. Soundings hold bare pointers to their voices, so whatever carries
 * them to playback must also keep those voices alive and in place. ChainNoise must run once the
 * sample counts are final, because a sounding's noise depends on the counts ahead of it.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/reflection.h"

namespace eng::SoundSynth {

namespace {

using Json = nlohmann::json;
constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Louder than this after summing voices is scaled down: a clip must never clip on its own.
constexpr float kPeakCeiling = 0.98f;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release are in seconds; sustain is a level from 0 to 1, held until the release
// begins.
struct Envelope {
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
};

// The defaults here are what an absent JSON field means, because Reader::Number leaves its target
// untouched when the key is missing. For an instrument the two frequencies are ratios of the
// note's pitch, not Hz.
struct Voice {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double freqStart = 440, freqEnd = 440;
    bool exponential = true;
    double vibratoRate = 0, vibratoDepth = 0;
    Envelope env;
    double noise = 0;
    double volume = 1;
    double start = 0, duration = 0.2;
};

// Noise is a signal, not a game draw: a private generator seeded by the sound's name keeps
// every clip identical across runs and leaves the game's seeded random sequence untouched.
struct NoiseSource {
    uint32_t state;
    explicit NoiseSource(const std::string& seed) : state(2166136261u) {
        // Hashes the name byte by byte (FNV-1a). Reading bytes as unsigned keeps those above 127
        // from being sign-extended, which would make the seed depend on the platform's char.
        for (unsigned char c : seed) state = (state ^ c) * 16777619u;
        // Zero is the one state the xorshift steps cannot leave, so it would give a constant
        // instead of noise.
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(double(state) / 2147483647.5 - 1.0);
    }
};

class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}
    // Keeps the first message only, so an outer failure cannot hide the precise one. The false
    // result lets a caller report and leave in one statement; those that return pointers add ",
    // nullptr".
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }
    // Run before the fields of an object are read, so that a misspelt name is an error and does
    // not quietly leave a default in force.
    bool CheckKeys(const Json& j, const std::string& where, const std::set<std::string>& allowed) {
        if (!j.is_object()) return Fail(where, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) return Fail(where, "unknown field '" + it.key() + "'");
        return true;
    }
    bool Number(const Json& j, const char* key, const std::string& where, double& out, double lo, double hi) {
        if (!j.contains(key)) return true;
        const Json& v = j.at(key);
        if (!v.is_number()) return Fail(where + "." + key, "expected a number");
        double d = v.get<double>();
        // The negated form also rejects NaN, which fails both comparisons.
        if (!(d >= lo && d <= hi))
            return Fail(where + "." + key, "value " + JsonBrief(v) + " outside " + Fmt(lo) + ".." + Fmt(hi));
        out = d;
        return true;
    }
    static std::string Fmt(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }

private:
    std::string& error_;
};

const std::set<std::string> kVoiceKeys = {"wave",  "duty",  "frequency", "sweep",  "vibrato", "envelope",
                                          "noise", "volume", "start",    "duration"};

// Overwrites only the fields the JSON names, so v must arrive holding its defaults; after a
// failure it may be half filled. With instrument set, pitch, start and length come from the notes,
// so those keys are refused and "slide" is accepted in their place.
bool ReadVoice(Reader& r, const Json& j, const std::string& where, Voice& v, bool instrument) {
    std::set<std::string> keys = kVoiceKeys;
    if (instrument) {
        keys.erase("frequency");
        keys.erase("start");
        keys.erase("duration");
        keys.insert("slide");
    }
    if (!r.CheckKeys(j, where, keys)) return false;
    if (instrument) v.freqStart = v.freqEnd = 1; // the note gives the pitch
    if (j.contains("wave")) {
        static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},         {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
        const Json& w = j.at("wave");
        auto it = w.is_string() ? waves.find(w.get<std::string>()) : waves.end();
        if (it == waves.end())
            return r.Fail(where + ".wave", "expected sine, square, triangle, saw or noise, found " + JsonBrief(w));
        v.wave = it->second;
    }
    if (!r.Number(j, "duty", where, v.duty, 0.01, 0.99)) return false;
    if (j.contains("frequency")) {
        const Json& f = j.at("frequency");
        auto ok = [](const Json& x) { return x.is_number() && x.get<double>() >= 1 && x.get<double>() <= 20000; };
        if (ok(f)) {
            // Equal ends are what tells Play that there is no sweep to compute.
            v.freqStart = v.freqEnd = f.get<double>();
        } else if (f.is_array() && f.size() == 2 && ok(f[0]) && ok(f[1])) {
            v.freqStart = f[0].get<double>();
            v.freqEnd = f[1].get<double>();
        } else {
            return r.Fail(where + ".frequency", "expected Hz (1..20000) or [start, end], found " + JsonBrief(f));
        }
    }
    if (j.contains("slide")) { // instruments: end pitch as a ratio of the note's pitch
        double ratio = 1;
        if (!r.Number(j, "slide", where, ratio, 0.01, 100)) return false;
        // With a ratio of 2, an A4 note glides from 440 to 880 Hz.
        v.freqStart = 1;
        v.freqEnd = ratio;
    }
    if (j.contains("sweep")) {
        const Json& s = j.at("sweep");
        // A JSON value of another type compares unequal to a string, so a number or null falls
        // through to the error.
        if (s == "linear") v.exponential = false;
        else if (s == "exponential") v.exponential = true;
        else return r.Fail(where + ".sweep", "expected linear or exponential, found " + JsonBrief(s));
    }
    if (j.contains("vibrato")) {
        const Json& vib = j.at("vibrato");
        if (!r.CheckKeys(vib, where + ".vibrato", {"rate", "depth"})) return false;
        if (!r.Number(vib, "rate", where + ".vibrato", v.vibratoRate, 0, 100)) return false;
        if (!r.Number(vib, "depth", where + ".vibrato", v.vibratoDepth, 0, 1)) return false;
    }
    if (j.contains("envelope")) {
        const Json& e = j.at("envelope");
        std::string w = where + ".envelope";
        if (!r.CheckKeys(e, w, {"attack", "decay", "sustain", "release"})) return false;
        if (!r.Number(e, "attack", w, v.env.attack, 0, 30)) return false;
        if (!r.Number(e, "decay", w, v.env.decay, 0, 30)) return false;
        if (!r.Number(e, "sustain", w, v.env.sustain, 0, 1)) return false;
        if (!r.Number(e, "release", w, v.env.release, 0, 30)) return false;
    }
    if (!r.Number(j, "noise", where, v.noise, 0, 1)) return false;
    if (!r.Number(j, "volume", where, v.volume, 0, 1)) return false;
    if (!r.Number(j, "start", where, v.start, 0, 60)) return false;
    if (!r.Number(j, "duration", where, v.duration, 0.001, 60)) return false;
    return true;
}

// One sounding of a voice: a note of a track or a layer of an effect.
struct Sounding {
    const Voice* voice = nullptr;
    int64_t start = 0;  // first sample in the clip
    int64_t count = 0;  // samples it adds, release included
    float f0 = 0, f1 = 0; // pitch at the start and at the end of its sweep, Hz
    float length = 0;   // seconds before the release begins
    float gain = 1;     // the voice's volume times the track's and the clip's
    float logRatio = 0; // log2(f1 / f0), for exponential sweeps
    bool drawsNoise = false;
    uint32_t noise = 1; // the noise generator's state at the first sample
};

// Stores the address of v, so the voice must stay where it is for as long as the sounding is used.
// The pitch multiplies both frequencies: effects pass 1 and keep Hz in the voice, music passes Hz
// and keeps ratios there. The length leaves out the release, which is added only to the sample
// count.
Sounding MakeSounding(const Voice& v, double pitch, double length, int64_t start, double gain) {
    Sounding s;
    s.voice = &v;
    s.start = start;
    s.count = int64_t(std::ceil((length + v.env.release) * kRate));
    s.f0 = float(pitch * v.freqStart);
    s.f1 = float(pitch * v.freqEnd);
    s.length = float(length);
    s.gain = float(v.volume * gain);
    s.logRatio = s.f0 > 0 && s.f1 > 0 ? std::log2(s.f1 / s.f0) : 0.0f;
    s.drawsNoise = v.wave == Wave::Noise || v.noise > 0;
    return s;
}

// Envelope level at t seconds of a sound whose release begins at releaseAt.
float EnvelopeAt(const Envelope& e, float t, float releaseAt) {
    const float attack = float(e.attack), decay = float(e.decay), sustain = float(e.sustain);
    auto held = [&](float x) {
        // With strict comparisons a zero attack or decay never reaches its division.
        if (x < attack) return x / attack;
        x -= attack;
        if (x < decay) return 1.0f - (1.0f - sustain) * (x / decay);
        return sustain;
    };
    if (t < releaseAt) return held(t);
    if (e.release <= 0) return 0.0f;
    float k = 1.0f - (t - releaseAt) / float(e.release);
    // The fade starts from the level reached, not from sustain, so a note let go during its attack
    // does not jump. With an attack of 0.1 s, a release of 0.2 s and the release starting at 0.05
    // s, the level there is 0.5, and at 0.15 s it is 0.5 * 0.5 = 0.25.
    return k > 0 ? held(releaseAt) * k : 0.0f;
}

// Where a sounding is: samples done, its wave's phase and its noise generator.
struct Playhead {
    const Sounding* s = nullptr;
    int64_t done = 0;
    float phase = 0;
    uint32_t noise = 1;
};

// Moves the caller's state on by exactly one step, which is what lets ChainNoise work out later
// states by counting samples. The scale maps the 32-bit range to about -1..1.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) * (1.0f / 2147483647.5f) - 1.0f;
}

// Adds the next n samples of a sounding into out (null: only moves it on) and advances it.
void Play(Playhead& h, int n, float* out) {
    const Sounding& s = *h.s;
    const Voice& v = *s.voice;
    const float duty = float(v.duty), mix = float(v.noise), depth = float(v.vibratoDepth);
    const float vibrato = float(kTwoPi * v.vibratoRate), twoPi = float(kTwoPi), rate = float(kRate);
    const bool sweep = s.f0 != s.f1, exponential = v.exponential;
    float phase = h.phase;
    uint32_t noise = h.noise;
    for (int k = 0; k < n; ++k) {
        float t = float(h.done + k) / rate;
        float f = s.f0;
        if (sweep) {
            // u reaches 1 when the release begins and stays there, so the tail holds f1. Halfway
            // from 440 to 880 Hz an exponential sweep is at about 622 Hz, a linear one at 660 Hz.
            float u = s.length > 0 ? std::min(1.0f, t / s.length) : 1.0f;
            f = exponential ? s.f0 * std::exp2(s.logRatio * u) : s.f0 + (s.f1 - s.f0) * u;
        }
        // A depth of 0.5 on 440 Hz swings the pitch between 220 and 660 Hz.
        if (depth > 0) f *= 1.0f + depth * std::sin(vibrato * t);
        if (out) {
            float x;
            switch (v.wave) {
            case Wave::Sine: x = std::sin(twoPi * phase); break;
            case Wave::Square: x = phase < duty ? 1.0f : -1.0f; break;
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back.
            case Wave::Triangle: x = 1.0f - 4.0f * std::fabs(phase - 0.5f); break;
            case Wave::Saw: x = 2.0f * phase - 1.0f; break;
            default: x = NextNoise(noise); break;
            }
            // A noise wave has already drawn its value above, so it is left out here. That keeps
            // it to one draw per sample, the same number as the silent branch below and ChainNoise
            // make.
            if (mix > 0 && v.wave != Wave::Noise) x = x * (1.0f - mix) + NextNoise(noise) * mix;
            out[k] += x * EnvelopeAt(v.env, t, s.length) * s.gain;
        } else if (s.drawsNoise) {
            NextNoise(noise);
        }
        phase += f / rate;
        phase -= std::floor(phase);
    }
    h.phase = phase;
    h.noise = noise;
    h.done += n;
}

// Gives each sounding, in the order they are listed, the noise state the one before left.
void ChainNoise(std::vector<Sounding>& list, const std::string& seed) {
    NoiseSource source(seed);
    uint32_t state = source.state;
    for (Sounding& s : list) {
        s.noise = state;
        if (!s.drawsNoise) continue;
        for (int64_t i = 0; i < s.count; ++i) NextNoise(state);
    }
}

// One factor for the whole buffer keeps the balance between samples: a peak of 1.96 gives 0.98 /
// 1.96 = 0.5. Silence stays below the ceiling and so never reaches the division.
void LimitPeak(std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    if (peak > kPeakCeiling) {
        float k = kPeakCeiling / peak;
        for (float& x : s) x *= k;
    }
}

// Accepts two forms. With "layers", the object may otherwise hold only "kind" and a "volume" that
// scales them all; without it, the object is itself a single voice and "volume" belongs to that
// voice.
std::shared_ptr<AudioClip> BuildEffect(const std::string& name, const Json& j, Reader& r) {
    // The soundings made below point into this vector, so it must not grow after that. The render
    // function captures the shared pointer to keep it alive for as long as the clip may call it.
    auto voices = std::make_shared<std::vector<Voice>>();
    double master = 1;
    if (j.contains("layers")) {
        if (!r.CheckKeys(j, name, {"kind", "layers", "volume"})) return nullptr;
        const Json& layers = j.at("layers");
        if (!layers.is_array() || layers.empty()) return r.Fail(name + ".layers", "expected a list of voices"), nullptr;
        for (size_t i = 0; i < layers.size(); ++i) {
            Voice v;
            if (!ReadVoice(r, layers[i], name + ".layers[" + std::to_string(i) + "]", v, false)) return nullptr;
            voices->push_back(v);
        }
        if (!r.Number(j, "volume", name, master, 0, 1)) return nullptr;
    } else {
        Json voice = j;
        // ReadVoice would refuse "kind" as an unknown field, so it is removed from a copy.
        voice.erase("kind");
        Voice v;
        if (!ReadVoice(r, voice, name, v, false)) return nullptr;
        voices->push_back(v);
    }
    double total = 0;
    for (auto& v : *voices) total = std::max(total, v.start + v.duration);
    int64_t length = int64_t(std::ceil(total * kRate));
    // The release fits inside the voice's duration, so the clip ends in silence.
    for (auto& v : *voices) v.env.release = std::min(v.env.release, v.duration);
    std::vector<Sounding> layers;
    for (auto& v : *voices) {
        // For a duration of 0.2 s and a release of 0.05 s, the release starts at 0.15 s and ends
        // at 0.2 s.
        double sounding = std::max(0.0, v.duration - v.env.release);
        Sounding s = MakeSounding(v, 1.0, sounding, int64_t(v.start * kRate), master);
        // Rounding in MakeSounding could otherwise let Play write beyond the buffer.
        s.count = std::min(s.count, length - s.start); // nothing past the clip's end
        layers.push_back(s);
    }
    ChainNoise(layers, name);
    // Short: rendered whole, and only once something plays it on a device.
    auto render = [voices, layers, length] {
        std::vector<float> samples(size_t(length), 0.0f);
        for (const Sounding& s : layers) {
            if (s.count <= 0) continue;
            // Starting from a new head with the stored noise state makes a repeated render give
            // the same samples.
            Playhead h{&s, 0, 0, s.noise};
            Play(h, int(s.count), samples.data() + s.start);
        }
        LimitPeak(samples);
        return samples;
    };
    return std::make_shared<AudioClip>(name, length, std::function<std::vector<float>()>(render));
}

struct Note {
    double hz = 0; // 0: rest
    double beats = 1;
};

// Tokens are separated by white space: a note name or "-" for a rest, then optionally a colon and
// a length in beats. "A4:2" lasts two beats, "-:0.5" rests for half a beat and "C4" lasts one. On
// failure, out may already hold the earlier notes.
bool ParsePattern(Reader& r, const std::string& where, const std::string& text, std::vector<Note>& out) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        Note n;
        std::string pitch = token;
        auto colon = token.find(':');
        if (colon != std::string::npos) {
            pitch = token.substr(0, colon);
            std::string len = token.substr(colon + 1);
            char* end = nullptr;
            n.beats = std::strtod(len.c_str(), &end);
            // strtod stops at the first character it cannot use, so "2x" leaves a tail and is
            // refused. An empty length leaves no tail and needs its own test.
            if (len.empty() || *end != '\0' || !(n.beats > 0 && n.beats <= 64))
                return r.Fail(where, "bad note length in '" + token + "'");
        }
        if (pitch != "-" && !NoteFrequency(pitch, n.hz)) return r.Fail(where, "bad note '" + token + "'");
        out.push_back(n);
    }
    return true;
}

// A music loop rendered as it plays: the notes are laid out once, and a reader sums the
// ones sounding in each block. Releases past the loop's end wrap to its start, so the loop
// is seamless (also the first time through).
class MusicStream : public ClipStream {
public:
    MusicStream(std::map<std::string, Voice> instruments, std::vector<Sounding> notes, int64_t length)
        : instruments_(std::move(instruments)), notes_(std::move(notes)), length_(length) {
        // MusicReader walks the notes with a single index and stops at the first that starts too
        // late, which works only in start order.
        std::stable_sort(notes_.begin(), notes_.end(), [](const Sounding& a, const Sounding& b) { return a.start < b.start; });
    }
    std::unique_ptr<ClipReader> Open() const override;

    const std::map<std::string, Voice>& instruments() const { return instruments_; }
    const std::vector<Sounding>& notes() const { return notes_; }
    int64_t length() const { return length_; }

private:
    std::map<std::string, Voice> instruments_; // the notes point at these
    std::vector<Sounding> notes_;               // by start
    int64_t length_;
};

// Keeps its own position and heads, so several readers can play one stream independently. It
// refers to the stream without owning it, so the stream must outlive it. heads_ and starts_ are
// parallel: an entry added to or removed from one needs the same in the other.
class MusicReader : public ClipReader {
public:
    explicit MusicReader(const MusicStream& m) : m_(m) {}

    // A read that follows on from the last one continues the current heads; another position
    // rebuilds them through Seek. The wrap is handled only between reads, so a block must not run
    // past the loop's end, or the notes at the loop's start would be absent from its last part.
    void Read(int64_t from, int n, float* out) override {
        std::fill(out, out + n, 0.0f);
        if (from != next_) Seek(from);
        const auto& notes = m_.notes();
        while (nextNote_ < notes.size() && notes[nextNote_].start < from + n) {
            heads_.push_back({&notes[nextNote_], 0, 0, notes[nextNote_].noise});
            // A note starting at sample 1100, met in a block read from 1024, begins 76 samples
            // into that block.
            starts_.push_back(notes[nextNote_].start - from);
            ++nextNote_;
        }
        for (size_t i = 0; i < heads_.size(); ++i) {
            Playhead& h = heads_[i];
            int64_t at = std::max<int64_t>(starts_[i], 0);
            int k = int(std::min<int64_t>(n - at, h.s->count - h.done));
            if (k > 0) Play(h, k, out + at);
            // In later blocks the note is already under way and continues from the first sample.
            starts_[i] = 0;
        }
        // Going backwards means the head moved into the gap has already been checked. starts_
        // needs no matching swap, since the loop above has set all its entries to 0.
        for (size_t i = heads_.size(); i-- > 0;)
            if (heads_[i].done >= heads_[i].s->count) {
                heads_[i] = heads_.back();
                heads_.pop_back();
                starts_.pop_back();
            }
        next_ = from + n;
        if (next_ >= m_.length()) { // the next read starts the loop again; tails go on sounding
            next_ = 0;
            nextNote_ = 0;
        }
    }

private:
    // Everything sounding at 'at', moved on to there: notes of this pass and tails of
    // earlier passes round the loop.
    void Seek(int64_t at) {
        heads_.clear();
        starts_.clear();
        const auto& notes = m_.notes();
        const int64_t L = m_.length();
        nextNote_ = 0;
        for (const Sounding& s : notes) {
            // The notes are sorted, so this count ends as the index of the first one not yet
            // begun. A note starting exactly at 'at' is left for Read to add.
            if (s.start < at) ++nextNote_;
            // d is how many samples of the note have passed, for each pass that may still be
            // heard. In a loop of 1000 samples, a note at 900 with a count of 300 and a seek to
            // 100 give d = 200, leaving 100 samples to play; one pass further back d is 1200 and
            // the search ends.
            for (int64_t d = at - s.start + (s.start < at ? 0 : L); d < s.count; d += L) {
                if (d < 0) continue;
                Playhead h{&s, 0, 0, s.noise};
                Play(h, int(d), nullptr);
                heads_.push_back(h);
                starts_.push_back(0);
            }
        }
        next_ = at;
    }

    const MusicStream& m_;
    std::vector<Playhead> heads_;
    std::vector<int64_t> starts_; // where in the present block each head begins
    size_t nextNote_ = 0;
    // Matches no position in the clip, so the first read goes through Seek and picks up the tails
    // that wrap.
    int64_t next_ = -1;
};

std::unique_ptr<ClipReader> MusicStream::Open() const { return std::make_unique<MusicReader>(*this); }

std::shared_ptr<AudioClip> BuildMusic(const std::string& name, const Json& j, Reader& r) {
    if (!r.CheckKeys(j, name, {"kind", "tempo", "volume", "instruments", "patterns", "tracks"})) return nullptr;
    double tempo = 120, master = 1;
    if (!r.Number(j, "tempo", name, tempo, 20, 400)) return nullptr;
    if (!r.Number(j, "volume", name, master, 0, 1)) return nullptr;
    if (!j.contains("instruments") || !j.at("instruments").is_object())
        return r.Fail(name + ".instruments", "expected an object of instruments"), nullptr;
    if (!j.contains("patterns") || !j.at("patterns").is_object())
        return r.Fail(name + ".patterns", "expected an object of patterns"), nullptr;
    if (!j.contains("tracks") || !j.at("tracks").is_array() || j.at("tracks").empty())
        return r.Fail(name + ".tracks", "expected a list of tracks"), nullptr;

    std::map<std::string, Voice> instruments;
    for (auto& [key, value] : j.at("instruments").items()) {
        Voice v;
        if (!ReadVoice(r, value, name + ".instruments." + key, v, true)) return nullptr;
        instruments[key] = v;
    }
    std::map<std::string, std::vector<Note>> patterns;
    for (auto& [key, value] : j.at("patterns").items()) {
        if (!value.is_string()) return r.Fail(name + ".patterns." + key, "expected a string of notes"), nullptr;
        if (!ParsePattern(r, name + ".patterns." + key, value.get<std::string>(), patterns[key])) return nullptr;
    }
    struct Track {
        const Voice* voice;
        double volume = 1;
        std::vector<Note> notes;
        double beats = 0;
    };
    std::vector<Track> tracks;
    const Json& jt = j.at("tracks");
    for (size_t i = 0; i < jt.size(); ++i) {
        std::string where = name + ".tracks[" + std::to_string(i) + "]";
        if (!r.CheckKeys(jt[i], where, {"instrument", "sequence", "volume"})) return nullptr;
        Track t;
        // Stands in for a missing field, so that absence and a wrong type share one error path.
        static const Json kNone;
        auto instIt = jt[i].find("instrument");
        const Json& inst = instIt != jt[i].end() ? *instIt : kNone;
        if (!inst.is_string() || !instruments.count(inst.get<std::string>()))
            return r.Fail(where + ".instrument", "unknown instrument " + JsonBrief(inst)), nullptr;
        t.voice = &instruments[inst.get<std::string>()];
        if (!r.Number(jt[i], "volume", where, t.volume, 0, 1)) return nullptr;
        auto seqIt = jt[i].find("sequence");
        const Json& seq = seqIt != jt[i].end() ? *seqIt : kNone;
        if (!seq.is_array() || seq.empty()) return r.Fail(where + ".sequence", "expected a list of patterns"), nullptr;
        for (auto& p : seq) {
            if (!p.is_string() || !patterns.count(p.get<std::string>()))
                return r.Fail(where + ".sequence", "unknown pattern " + JsonBrief(p)), nullptr;
            for (auto& n : patterns[p.get<std::string>()]) {
                t.notes.push_back(n);
                t.beats += n.beats;
            }
        }
        // The layout loop below relies on this: the list is not empty, and as each length is above
        // 0 it moves forward. Rests count as beats, so a track of rests passes.
        if (t.beats <= 0) return r.Fail(where + ".sequence", "the patterns hold no notes"), nullptr;
        tracks.push_back(std::move(t));
    }
    double loopBeats = 0;
    for (auto& t : tracks) loopBeats = std::max(loopBeats, t.beats);
    double secondsPerBeat = 60.0 / tempo;
    double loopSeconds = loopBeats * secondsPerBeat;
    if (loopSeconds > 120) return r.Fail(name, "the loop is longer than 120 seconds"), nullptr;
    int64_t length = std::llround(loopSeconds * kRate);
    // A loop that rounds to no samples must not become a stream, because Seek steps by the length
    // and would never finish with 0.
    if (length <= 0) return std::make_shared<AudioClip>(name, std::vector<float>());
    std::vector<Sounding> notes;
    for (auto& t : tracks) {
        // A track shorter than the loop repeats until the loop is full.
        double beat = 0;
        // The tolerance absorbs rounding in the sum of beats: ten notes of 0.1 add up to slightly
        // less than 1, and a plain comparison would start an eleventh.
        for (size_t i = 0; beat < loopBeats - 1e-9; i = (i + 1) % t.notes.size()) {
            const Note& n = t.notes[i];
            if (n.hz > 0) {
                // A note that would cross the loop's end is cut there: a 3-beat note repeated in a
                // 4-beat loop lasts only 1 beat the second time. Its release still follows and
                // wraps round.
                double len = std::min(n.beats, loopBeats - beat) * secondsPerBeat;
                // The start is worked out from the beat each time, so rounding to whole samples
                // does not build up along the track.
                notes.push_back(MakeSounding(*t.voice, n.hz, len, std::llround(beat * secondsPerBeat * kRate),
                                             t.volume * master));
            }
            beat += n.beats;
        }
    }
    ChainNoise(notes, name);
    // The notes point at the voices in 'instruments'; the stream keeps that map (a moved
    // map keeps its nodes).
    auto stream = std::make_shared<MusicStream>(std::move(instruments), std::move(notes), length);
    return std::make_shared<AudioClip>(name, length, std::shared_ptr<const ClipStream>(stream));
}

} // namespace

// Leaves hz untouched on failure. The note becomes a MIDI number, where A4 is 69 and each 12 steps
// double the frequency: "C#5" gives 12 * 6 + 1 = 73, about 554.4 Hz.
bool NoteFrequency(const std::string& note, double& hz) {
    // Semitones above C, since the octave number changes at C and not at A.
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (note.size() < 2) return false;
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') semi++, i++;
    else if (note[i] == 'b') semi--, i++;
    // Exactly one digit from 0 to 8 must remain, so "C#" and "A10" both fail.
    if (i >= note.size() || note.size() - i > 1 || note[i] < '0' || note[i] > '8') return false;
    int octave = note[i] - '0';
    // A flat may take the semitone below 0 and into the octave beneath: "Cb4" gives 59, the same
    // as "B3".
    int midi = 12 * (octave + 1) + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

std::shared_ptr<AudioClip> Build(const std::string& name, const Json& j, std::string& error) {
    // Reader keeps the first message it gets, so text left from an earlier call would hide a new
    // one.
    error.clear();
    Reader r(error);
    if (!j.is_object()) return r.Fail(name, "expected an object"), nullptr;
    // A description without "kind" is read as an effect.
    std::string kind = "effect";
    if (j.contains("kind")) {
        if (!j.at("kind").is_string()) return r.Fail(name + ".kind", "expected effect or music"), nullptr;
        kind = j.at("kind").get<std::string>();
    }
    if (kind == "effect") return BuildEffect(name, j, r);
    if (kind == "music") return BuildMusic(name, j, r);
    return r.Fail(name + ".kind", "expected effect or music, found '" + kind + "'"), nullptr;
}

} // namespace eng::SoundSynth
