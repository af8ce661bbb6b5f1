/*
 * Turns JSON into animation clips and computes a track's value at a given time. FromJson reads the
 * tracks and events, gathers messages for what is wrong and yields a clip only when there are
 * none; the file loader and the field codec for inline clips both go through it. The checks made
 * while reading are what sampling relies on: a known property, at least one key, and key times
 * that never go backwards. Properties are looked up by name during reading, so they must be
 * registered before a clip that uses them is loaded.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/anim_property.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {

// Finds the two keys around t and blends them; outside the keyed range the first or last key
// holds. Keys of 10 at time 0 and 20 at time 2 give 12.5 at time 0.5, since u is 0.25. It writes
// only the floats the track covers and leaves the rest of the buffer to the caller.
void AnimationTrack::Sample(float t, float* out) const {
    int n = channel >= 0 ? 1 : property->size;
    if (keys.empty()) return;
    auto put = [&](const Key& k) { std::copy(k.value, k.value + n, out); };
    if (t <= keys.front().time) return put(keys.front());
    if (t >= keys.back().time) return put(keys.back());
    // Finds the first key later than t, so of several keys at the same time between the ends the
    // last one counts. The two returns above guarantee that this key exists and has one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    // A stepped property ignores the track's own interpolation setting, so a flag is not blended
    // into a fraction between two keys.
    if (constant || property->stepped) return put(a);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < n; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
}

namespace {
const char* kChannels = "xyzw";
const char* kColourChannels = "rgba";

// A key's value: a number, a bool, an array of numbers or a "#RRGGBB" colour.
bool ReadValue(const Json& j, int size, float* out, std::string& why) {
    std::fill(out, out + 4, 0.0f);
    if (j.is_boolean()) {
        out[0] = j.get<bool>() ? 1.0f : 0.0f;
        // The comma expression stores the message and still yields false, so a wrong size fails
        // with its reason in a single return.
        return size == 1 || (why = "a flag for a property of " + std::to_string(size) + " values", false);
    }
    if (j.is_number()) {
        out[0] = j.get<float>();
        return size == 1 || (why = "one number for a property of " + std::to_string(size) + " values", false);
    }
    if (j.is_string()) {
        Color c;
        // Colour text fits only a whole four-float value. A track on one part, such as a colour's
        // alpha, has size 1 and needs plain numbers.
        if (size != 4 || !Color::Parse(j.get<std::string>().c_str(), c)) {
            why = "'" + j.get<std::string>() + "' is not a colour of this property";
            return false;
        }
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return true;
    }
    if (j.is_array()) {
        // Fewer numbers than the size are accepted, more are not: [3, 4] for a position gives 3,
        // 4, 0, and [1, 0, 0] for a colour is opaque red.
        if (j.size() > size_t(size) || j.size() < 1) {
            why = "expected up to " + std::to_string(size) + " numbers";
            return false;
        }
        // A short vector keeps the rest at the usual defaults (z = 0, alpha = 1).
        if (size == 4) out[3] = 1;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                why = "expected numbers";
                return false;
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    why = "expected a number, a flag, an array or a colour";
    return false;
}

bool ReadTrack(const Json& j, AnimationTrack& t, const std::string& where, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& what) {
        errors.push_back(where + ": " + what);
        return false;
    };
    if (!j.is_object()) return fail("expected an object");
    // Unknown keys are refused rather than skipped, so a misspelt optional key is reported instead
    // of silently leaving its default in force.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "interpolation" && it.key() != "keys")
            return fail("unknown key '" + it.key() + "'");
    if (j.contains("path")) {
        if (!j["path"].is_string()) return fail("'path' must be a string");
        t.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) return fail("'property' (a name) is missing");
    std::string prop = j["property"].get<std::string>();
    std::string base = prop;
    auto dot = prop.find('.');
    if (dot != std::string::npos) base = prop.substr(0, dot);
    // The track keeps this pointer for its whole life; the property table never moves or removes
    // an entry.
    t.property = AnimProperties::Find(base);
    if (!t.property) return fail("unknown property '" + base + "'");
    if (dot != std::string::npos) {
        std::string ch = prop.substr(dot + 1);
        // The property's size alone decides the letters: four floats are addressed as r, g, b, a,
        // anything smaller as x, y, z.
        const char* names = t.property->size == 4 ? kColourChannels : kChannels;
        const char* at = ch.size() == 1 ? std::strchr(names, ch[0]) : nullptr;
        // The letter's place is the channel, and it must lie inside the property:
        // "localPosition.y" gives 1, while "localPosition.w" gives 3 and is refused for a size of
        // 3.
        if (!at || at - names >= t.property->size) return fail("'" + prop + "': no such part");
        t.channel = int(at - names);
    }
    if (j.contains("interpolation")) {
        std::string mode = j["interpolation"].is_string() ? j["interpolation"].get<std::string>() : "";
        if (mode == "Constant") t.constant = true;
        else if (mode != "Linear") return fail("'interpolation' must be \"Linear\" or \"Constant\"");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) return fail("'keys' must be a non-empty array");
    // With a channel picked, each key holds a single number, which Sample later reads from the
    // first slot of the value.
    int size = t.channel >= 0 ? 1 : t.property->size;
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& k = j["keys"][i];
        std::string kw = "key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return fail(kw + ": expected [time, value]");
        AnimationTrack::Key key{k[0].get<float>(), {}};
        std::string why;
        if (!ReadValue(k[1], size, key.value, why)) return fail(kw + ": " + why);
        // Equal times are allowed and make a jump: keys [1, 0] and [1, 5] switch from 0 to 5 at
        // time 1. Sample's binary search needs the order, and keys are not sorted here, so a step
        // backwards is an error.
        if (!t.keys.empty() && key.time < t.keys.back().time) return fail(kw + ": times must not go backwards");
        t.keys.push_back(key);
    }
    return true;
}

bool ReadEvent(const Json& j, AnimationEvent& e, const std::string& where, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& what) {
        errors.push_back(where + ": " + what);
        return false;
    };
    if (!j.is_object()) return fail("expected an object");
    // Each kind of argument overwrites the same field, so they are counted to refuse an event that
    // gives more than one.
    int args = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "time") {
            if (!it->is_number()) return fail("'time' must be a number");
            e.time = it->get<float>();
        } else if (k == "function") {
            if (!it->is_string() || it->get<std::string>().empty()) return fail("'function' must be a method name");
            e.function = it->get<std::string>();
        } else if (k == "string") {
            if (!it->is_string()) return fail("'string' must be a string");
            e.arg = MethodArg::String(it->get<std::string>());
            ++args;
        } else if (k == "int") {
            // A fraction is refused here, while 'float' below takes whole numbers as well.
            if (!it->is_number_integer()) return fail("'int' must be an integer");
            e.arg = MethodArg::Int(it->get<int>());
            ++args;
        } else if (k == "float") {
            if (!it->is_number()) return fail("'float' must be a number");
            e.arg = MethodArg::Float(it->get<float>());
            ++args;
        } else {
            return fail("unknown key '" + k + "'");
        }
    }
    if (e.function.empty()) return fail("'function' is missing");
    if (args > 1) return fail("an event takes at most one of 'string', 'int', 'float'");
    return true;
}
} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string name, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so failure is judged by whether it grew, not by
    // whether it is empty.
    size_t before = errors.size();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (!j.is_object()) {
        errors.push_back("clip '" + clip->name + "': expected an object");
        return nullptr;
    }
    bool hasLength = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string where = "clip '" + clip->name + "': " + k;
        if (k == "name") {
            if (!it->is_string()) errors.push_back(where + ": expected a string");
            else clip->name = it->get<std::string>();
        } else if (k == "length") {
            if (!it->is_number() || it->get<float>() < 0) errors.push_back(where + ": expected a number >= 0");
            else clip->length = it->get<float>(), hasLength = true;
        } else if (k == "wrap") {
            auto w = it->is_string() ? EnumFromName<WrapMode>(it->get<std::string>()) : std::nullopt;
            if (!w) errors.push_back(where + ": expected \"Once\", \"Loop\" or \"Clamp\"");
            else clip->wrap = *w;
        } else if (k == "tracks" || k == "events") {
            if (!it->is_array()) {
                errors.push_back(where + ": expected an array");
                // Reading goes on after a fault, so one load reports problems from several keys,
                // tracks and events. A single track or event stops at its first.
                continue;
            }
            for (size_t i = 0; i < it->size(); ++i) {
                std::string w = where + "[" + std::to_string(i) + "]";
                if (k == "tracks") {
                    AnimationTrack t;
                    if (ReadTrack((*it)[i], t, w, errors)) clip->tracks.push_back(std::move(t));
                } else {
                    AnimationEvent e;
                    if (ReadEvent((*it)[i], e, w, errors)) clip->events.push_back(std::move(e));
                }
            }
        } else {
            errors.push_back("clip '" + clip->name + "': unknown key '" + k + "'");
        }
    }
    if (errors.size() != before) return nullptr;
    // Without a stated length the clip lasts until its latest key or event: a last key at 1.5 and
    // an event at 2 give 2. A stated length wins even when it is shorter. Each track kept here has
    // at least one key, so back() is valid.
    if (!hasLength) {
        for (auto& t : clip->tracks) clip->length = std::max(clip->length, t.keys.back().time);
        for (auto& e : clip->events) clip->length = std::max(clip->length, e.time);
    }
    // Playback walks the events in time order. The stable sort keeps events with the same time in
    // the order they were written.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

namespace {
// content/clips/<Name>.json; the clip is named after its file unless it says otherwise.
const bool s_clipLoader = [] {
    Resources::RegisterLoader<AnimationClip>([](const std::string& path) -> std::shared_ptr<AnimationClip> {
        Json j;
        std::string error;
        if (!Resources::ReadJson(path, j, &error)) {
            Log::Error("Clip '" + path + "': " + error);
            return nullptr;
        }
        auto slash = path.find_last_of('/');
        std::vector<std::string> errors;
        // Only the part after the last slash becomes the default name: "clips/PanelIn" gives
        // "PanelIn". The result is null when there were errors, and they are logged below.
        auto clip = AnimationClip::FromJson(j, slash == std::string::npos ? path : path.substr(slash + 1), errors);
        for (auto& e : errors) Log::Error("Clip '" + path + "': " + e);
        return clip;
    });
    return true;
}();
} // namespace

// Accepts either a path or a clip written in place. A path goes through the asset codec first,
// then the clip is loaded at once. The field counts as read even if that load yields null; the
// player warns about the null clip when it adds it.
bool FieldCodec<ClipRef>::Load(const Json& j, ClipRef& out, LoadContext& ctx) {
    if (j.is_string()) {
        Asset<AnimationClip> a;
        if (!FieldCodec<Asset<AnimationClip>>::Load(j, a, ctx)) return false;
        out = Resources::Load<AnimationClip>(a.path());
        return true;
    }
    std::vector<std::string> errors;
    // A clip without its own name is called "inline". A player holds one clip per name, so several
    // inline clips in one player need distinct names or the later one replaces the earlier.
    auto clip = AnimationClip::FromJson(j, "inline", errors);
    for (auto& e : errors) ctx.Error(e);
    if (!clip) return false;
    out = clip;
    return true;
}

} // namespace eng
