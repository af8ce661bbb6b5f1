#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace eng::SoundSynth {

namespace {

using Json = nlohmann::json;
constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Louder than this after summing voices is scaled down: a clip must never clip on its own.
constexpr float kPeakCeiling = 0.98f;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
};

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
        for (unsigned char c : seed) state = (state ^ c) * 16777619u;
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
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
        return false;
    }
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
        if (!(d >= lo && d <= hi))
            return Fail(where + "." + key, "value " + v.dump() + " outside " + Fmt(lo) + ".." + Fmt(hi));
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
            return r.Fail(where + ".wave", "expected sine, square, triangle, saw or noise, found " + w.dump());
        v.wave = it->second;
    }
    if (!r.Number(j, "duty", where, v.duty, 0.01, 0.99)) return false;
    if (j.contains("frequency")) {
        const Json& f = j.at("frequency");
        auto ok = [](const Json& x) { return x.is_number() && x.get<double>() >= 1 && x.get<double>() <= 20000; };
        if (ok(f)) {
            v.freqStart = v.freqEnd = f.get<double>();
        } else if (f.is_array() && f.size() == 2 && ok(f[0]) && ok(f[1])) {
            v.freqStart = f[0].get<double>();
            v.freqEnd = f[1].get<double>();
        } else {
            return r.Fail(where + ".frequency", "expected Hz (1..20000) or [start, end], found " + f.dump());
        }
    }
    if (j.contains("slide")) { // instruments: end pitch as a ratio of the note's pitch
        double ratio = 1;
        if (!r.Number(j, "slide", where, ratio, 0.01, 100)) return false;
        v.freqStart = 1;
        v.freqEnd = ratio;
    }
    if (j.contains("sweep")) {
        const Json& s = j.at("sweep");
        if (s == "linear") v.exponential = false;
        else if (s == "exponential") v.exponential = true;
        else return r.Fail(where + ".sweep", "expected linear or exponential, found " + s.dump());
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

// Envelope level at t seconds of a sound whose release begins at releaseAt.
double EnvelopeAt(const Envelope& e, double t, double releaseAt) {
    auto held = [&](double x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
        return e.sustain;
    };
    if (t < releaseAt) return held(t);
    if (e.release <= 0) return 0;
    double k = 1.0 - (t - releaseAt) / e.release;
    return k > 0 ? held(releaseAt) * k : 0;
}

// Adds one voice, sounding for 'length' seconds (then its release), at base pitch 'pitch'
// times the voice's own sweep, into out starting at sample 'at'; wraps when loop is set.
void Render(const Voice& v, double pitch, double length, int64_t at, std::vector<float>& out, bool loop,
            NoiseSource& noise, double gain) {
    int64_t n = int64_t(std::ceil((length + v.env.release) * kRate));
    int64_t size = int64_t(out.size());
    if (size == 0) return;
    double phase = 0;
    double f0 = pitch * v.freqStart, f1 = pitch * v.freqEnd;
    for (int64_t i = 0; i < n; ++i) {
        int64_t idx = at + i;
        if (idx >= size) {
            if (!loop) break;
            idx %= size;
        }
        double t = double(i) / kRate;
        double k = length > 0 ? std::min(1.0, t / length) : 1.0;
        double f = f0 == f1 ? f0 : v.exponential ? f0 * std::pow(f1 / f0, k) : f0 + (f1 - f0) * k;
        if (v.vibratoDepth > 0) f *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        double s;
        switch (v.wave) {
        case Wave::Sine: s = std::sin(kTwoPi * phase); break;
        case Wave::Square: s = phase < v.duty ? 1.0 : -1.0; break;
        case Wave::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
        case Wave::Saw: s = 2.0 * phase - 1.0; break;
        default: s = noise.Next(); break;
        }
        if (v.noise > 0 && v.wave != Wave::Noise) s = s * (1.0 - v.noise) + noise.Next() * v.noise;
        double env = EnvelopeAt(v.env, t, length);
        out[size_t(idx)] += float(s * env * v.volume * gain);
        phase += f / kRate;
        phase -= std::floor(phase);
    }
}

void LimitPeak(std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    if (peak > kPeakCeiling) {
        float k = kPeakCeiling / peak;
        for (float& x : s) x *= k;
    }
}

std::shared_ptr<AudioClip> BuildEffect(const std::string& name, const Json& j, Reader& r) {
    std::vector<Voice> voices;
    double master = 1;
    if (j.contains("layers")) {
        if (!r.CheckKeys(j, name, {"kind", "layers", "volume"})) return nullptr;
        const Json& layers = j.at("layers");
        if (!layers.is_array() || layers.empty()) return r.Fail(name + ".layers", "expected a list of voices"), nullptr;
        for (size_t i = 0; i < layers.size(); ++i) {
            Voice v;
            if (!ReadVoice(r, layers[i], name + ".layers[" + std::to_string(i) + "]", v, false)) return nullptr;
            voices.push_back(v);
        }
        if (!r.Number(j, "volume", name, master, 0, 1)) return nullptr;
    } else {
        Json voice = j;
        voice.erase("kind");
        Voice v;
        if (!ReadVoice(r, voice, name, v, false)) return nullptr;
        voices.push_back(v);
    }
    double total = 0;
    for (auto& v : voices) total = std::max(total, v.start + v.duration);
    std::vector<float> samples(size_t(std::ceil(total * kRate)), 0.0f);
    NoiseSource noise(name);
    for (auto& v : voices) {
        // The release fits inside the voice's duration, so the clip ends in silence.
        double sounding = std::max(0.0, v.duration - v.env.release);
        Voice shaped = v;
        shaped.env.release = std::min(v.env.release, v.duration);
        Render(shaped, 1.0, sounding, int64_t(v.start * kRate), samples, false, noise, master);
    }
    LimitPeak(samples);
    return std::make_shared<AudioClip>(name, std::move(samples));
}

struct Note {
    double hz = 0; // 0: rest
    double beats = 1;
};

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
            if (len.empty() || *end != '\0' || !(n.beats > 0 && n.beats <= 64))
                return r.Fail(where, "bad note length in '" + token + "'");
        }
        if (pitch != "-" && !NoteFrequency(pitch, n.hz)) return r.Fail(where, "bad note '" + token + "'");
        out.push_back(n);
    }
    return true;
}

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
        const Json& inst = jt[i].value("instrument", Json());
        if (!inst.is_string() || !instruments.count(inst.get<std::string>()))
            return r.Fail(where + ".instrument", "unknown instrument " + inst.dump()), nullptr;
        t.voice = &instruments[inst.get<std::string>()];
        if (!r.Number(jt[i], "volume", where, t.volume, 0, 1)) return nullptr;
        const Json& seq = jt[i].value("sequence", Json());
        if (!seq.is_array() || seq.empty()) return r.Fail(where + ".sequence", "expected a list of patterns"), nullptr;
        for (auto& p : seq) {
            if (!p.is_string() || !patterns.count(p.get<std::string>()))
                return r.Fail(where + ".sequence", "unknown pattern " + p.dump()), nullptr;
            for (auto& n : patterns[p.get<std::string>()]) {
                t.notes.push_back(n);
                t.beats += n.beats;
            }
        }
        if (t.beats <= 0) return r.Fail(where + ".sequence", "the patterns hold no notes"), nullptr;
        tracks.push_back(std::move(t));
    }
    double loopBeats = 0;
    for (auto& t : tracks) loopBeats = std::max(loopBeats, t.beats);
    double secondsPerBeat = 60.0 / tempo;
    double loopSeconds = loopBeats * secondsPerBeat;
    if (loopSeconds > 120) return r.Fail(name, "the loop is longer than 120 seconds"), nullptr;
    std::vector<float> samples(size_t(std::llround(loopSeconds * kRate)), 0.0f);
    NoiseSource noise(name);
    for (auto& t : tracks) {
        // A track shorter than the loop repeats until the loop is full.
        double beat = 0;
        for (size_t i = 0; beat < loopBeats - 1e-9; i = (i + 1) % t.notes.size()) {
            const Note& n = t.notes[i];
            if (n.hz > 0) {
                double len = std::min(n.beats, loopBeats - beat) * secondsPerBeat;
                // Releases past the loop's end wrap to its start, so the loop is seamless.
                Render(*t.voice, n.hz, len, int64_t(std::llround(beat * secondsPerBeat * kRate)), samples, true,
                       noise, t.volume * master);
            }
            beat += n.beats;
        }
    }
    LimitPeak(samples);
    return std::make_shared<AudioClip>(name, std::move(samples));
}

} // namespace

bool NoteFrequency(const std::string& note, double& hz) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (note.size() < 2) return false;
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') semi++, i++;
    else if (note[i] == 'b') semi--, i++;
    if (i >= note.size() || note.size() - i > 1 || note[i] < '0' || note[i] > '8') return false;
    int octave = note[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

std::shared_ptr<AudioClip> Build(const std::string& name, const Json& j, std::string& error) {
    error.clear();
    Reader r(error);
    if (!j.is_object()) return r.Fail(name, "expected an object"), nullptr;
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
