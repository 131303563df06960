/** @file cWB_UiContentSounds.cpp Blips swept between two pitches under a rise and fall; a crowd of filtered noise that
 * loops; tunes of soft notes. */
#include "cWB_UiContentSounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "BPC_Bytes.h"
#include "WB_SoundWriters.h"
#include "cWB_Random.h"
#include "cWB_UiContentCommon.h"

namespace {

// Reads sound descriptions and synthesises them into 16-bit WAV images. Read checks each
// description and ties it to a sound resource, whose built paths it stores in the WB_UiSound. Add
// later picks Sounds_Tune, Crowd or Blip for each sound, turns the values of -1 to 1 into samples
// and files the image under those paths. Only Crowd draws from the random stream, so the order of
// the sounds decides which noise each crowd gets and what later users of the stream draw.
constexpr double MAX_SECONDS = 30;
constexpr double LOOP_FADE = 0.25;  // seconds of the loop's end faded into its start

// Needs seconds above 0, which Read ensures with its minimum of 0.01, because the sweep divides by
// it.
std::vector<double> Blip(const WB_UiSound& s) {
    const uint32_t n = s.Samples();
    std::vector<double> out(n);
    double phase = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const double t = i / static_cast<double>(WB_SOUND_RATE);
        // The pitch moves in a straight line: from 400 to 800 Hz over 0.5 s it is 600 Hz at 0.25
        // s.
        const double f = s.frequency[0] + (s.frequency[1] - s.frequency[0]) * (t / s.seconds);
        const double wave = std::sin(phase);
        const double level = s.square ? (wave >= 0 ? 1.0 : -1.0) : wave;
        // A rise or fall of 0 means none and also avoids dividing by 0. The two are multiplied, so
        // they may overlap: with both at 1 s in a 1 s blip, the middle has 0.5 * 0.5 = 0.25 of the
        // volume.
        const double rise = s.attack > 0 ? std::min(1.0, t / s.attack) : 1.0;
        const double fall = s.release > 0 ? std::min(1.0, (s.seconds - t) / s.release) : 1.0;
        out[i] = level * s.volume * std::max(0.0, rise) * std::max(0.0, fall);
        // The phase is summed step by step because the pitch changes; sin(2 pi f t) with a moving
        // f would sweep at the wrong rate. The remainder keeps it below one turn.
        phase = std::fmod(phase + 2 * std::numbers::pi * f / WB_SOUND_RATE, 2 * std::numbers::pi);
    }
    return out;
}

// Interleaved channels of noise through two low-pass stages, swelling slowly; the tail made beyond the length
// is faded into the start, so the last sample runs on into the first.
std::vector<double> Crowd(const WB_UiSound& s, cWB_Random& random) {
    const uint32_t n = s.Samples();
    // Normally 5512 samples, but at most half the sound: 0.1 s has 2205 samples and fades over
    // 1102.
    const uint32_t fade = std::min(n / 2, static_cast<uint32_t>(LOOP_FADE * WB_SOUND_RATE));
    // The share of the way each filter step moves towards its input: a cutoff of 1000 Hz gives
    // about 0.25. It stays below 1 for any cutoff, so the filter cannot overshoot.
    const double a = 1 - std::exp(-2 * std::numbers::pi * s.cutoff / WB_SOUND_RATE);
    std::vector<double> made(static_cast<size_t>(n + fade) * s.channels);
    std::vector<double> low1(s.channels, 0.0), low2(s.channels, 0.0);
    for (uint32_t i = 0; i < n + fade; ++i) {
        // Exactly one swell per n samples, between 0.6 and 1.0, so the level at sample n equals
        // that at 0 and the loop shows no step.
        const double swell = 0.8 + 0.2 * std::sin(2 * std::numbers::pi * i / static_cast<double>(n));
        for (uint16_t c = 0; c < s.channels; ++c) {
            // A draw of 0 gives -1 and one of 2147483647 gives 1. Each channel takes its own draw,
            // so two channels carry different noise.
            const double white = random.Next() / 1073741823.5 - 1.0;
            low1[c] += a * (white - low1[c]);
            low2[c] += a * (low1[c] - low2[c]);
            // Two stages take most of the level away; 4 brings it back near full scale before the volume.
            made[static_cast<size_t>(i) * s.channels + c] = std::clamp(low2[c] * 4, -1.0, 1.0) * swell * s.volume;
        }
    }
    std::vector<double> out(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(n) * s.channels));
    for (uint32_t i = 0; i < fade; ++i) {
        const double w = i / static_cast<double>(fade);
        for (uint16_t c = 0; c < s.channels; ++c) {
            const size_t at = static_cast<size_t>(i) * s.channels + c;
            // At i = 0 the weight is all on made[n], the sample that follows made[n - 1], the last
            // one kept. Halfway through, both count half, and by the end the start's own noise has
            // taken over.
            out[at] = made[static_cast<size_t>(n) * s.channels + at] * (1 - w) + made[at] * w;
        }
    }
    return out;
}

// Sine notes with a soft second harmonic, each rising from and falling to silence within its own length, so the
// last note runs on into the first when the tune loops.
std::vector<double> Sounds_Tune(const WB_UiSound& s) {
    std::vector<double> out;
    double start = 0;
    for (const auto& [frequency, seconds] : s.notes) {
        // Each note ends where the tune's time so far rounds to, so the whole is the tune's length in samples.
        const long first = std::lround(start * WB_SOUND_RATE), end = std::lround((start + seconds) * WB_SOUND_RATE);
        // Two notes of 0.01 s are 220.5 samples each: the first ends at 221 and the second at 441,
        // so they get 221 and 220. Rounding each alone would give 442.
        const uint32_t n = static_cast<uint32_t>(end - first);
        start += seconds;
        // At most a quarter of the note for each edge, so a short note still reaches full level:
        // 0.04 s gets edges of 0.01 s.
        const double edge = std::min(0.02, seconds / 4);
        for (uint32_t i = 0; i < n; ++i) {
            const double t = i / static_cast<double>(WB_SOUND_RATE);
            const double envelope = std::max(0.0, std::min({1.0, t / edge, (seconds - t) / edge}));
            const double angle = 2 * std::numbers::pi * frequency * t;
            // Dividing by 1.3, the sum of both parts' heights, keeps the wave within -1 to 1. A
            // rest still writes its zeros, which holds the following notes in time.
            const double wave = frequency > 0 ? (std::sin(angle) + 0.3 * std::sin(2 * angle)) / 1.3 : 0.0;
            out.push_back(wave * envelope * s.volume);
        }
    }
    return out;
}

}  // namespace

uint32_t WB_UiSound::Samples() const { return static_cast<uint32_t>(std::lround(seconds * WB_SOUND_RATE)); }

namespace {
// The sound resource a description makes, each made once.
const WB_UiResource& Sounds_Resource(const cWB_Table& t, const WB_UiResources& resources, std::set<std::string>& made) {
    const WB_Value& resource = t.At("resource");
    if (!resource.is_string()) WB_Fail(resource, "\"resource\" must be a string");
    const WB_UiResource& e = cWB_UiContentResources::Find(resources, resource.as_string().str,
                                                          WB_WhereOf(resource), "a sound", {WB_KIND_SOUND});
    if (!made.insert(e.name).second) WB_Fail(resource, "resource \"" + e.name + "\" is made twice");
    return e;
}

// Takes over the whole entry for Read, including its resource. The total in `seconds` is summed
// from the notes.
WB_UiSound Sounds_Read_Tune(const WB_Value& item, const WB_UiResources& resources, std::set<std::string>& made) {
    const cWB_Table t(item, "a tune", {"resource", "kind", "notes", "volume"});
    WB_UiSound s;
    s.tune = true;
    s.built = cWB_UiContentResources::BuiltPaths(resources, Sounds_Resource(t, resources, made));
    s.volume = WB_Number(t.At("volume"), "volume", 0, 1);
    const auto& notes = t.Array("notes");
    if (notes.empty()) WB_Fail(t.At("notes"), "a tune has at least one note");
    for (const WB_Value& note : notes) {
        if (!note.is_array() || note.as_array().size() != 2)
            WB_Fail(note, "a note is [frequency in Hz (0 for a rest), seconds]");
        // The upper bound is half the sample rate, 11025 Hz, the highest pitch the rate can carry.
        const double frequency = WB_Number(note.as_array()[0], "frequency", 0, WB_SOUND_RATE / 2.0);
        if (frequency > 0 && frequency < 20) WB_Fail(note.as_array()[0], "a note's frequency is 0 or 20 Hz and above");
        const double seconds = WB_Number(note.as_array()[1], "seconds", 0.01, MAX_SECONDS);
        s.notes.emplace_back(frequency, seconds);
        s.seconds += seconds;
    }
    if (s.seconds > MAX_SECONDS) WB_Fail(t.At("notes"), "a tune is longer than 30 seconds");
    return s;
}
}  // namespace

std::vector<WB_UiSound> cWB_UiContentSounds::Read(const std::string& folder, const WB_UiResources& resources) {
    std::vector<WB_UiSound> out;
    const std::filesystem::path file = std::filesystem::path(folder) / "sounds.toml";
    if (!std::filesystem::exists(file)) return out;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "sounds.toml", {"sounds"});
    std::set<std::string> made;
    for (const WB_Value& item : top.Array("sounds")) {
        // Names the keys of all three kinds, because the kind is not known until it is read. The
        // table made for that kind further down names its own keys only.
        const cWB_Table probe(item, "a sound",
                              {"resource", "kind", "wave", "seconds", "frequency", "volume", "attack", "release",
                               "channels", "cutoff", "notes"});
        const WB_Value& kind = probe.At("kind");
        if (!kind.is_string() ||
            (kind.as_string().str != "blip" && kind.as_string().str != "crowd" && kind.as_string().str != "tune"))
            WB_Fail(kind, "a sound's kind is blip, crowd or tune");
        WB_UiSound s;
        if (kind.as_string().str == "tune") {
            out.push_back(Sounds_Read_Tune(item, resources, made));
            continue;
        }
        s.noise = kind.as_string().str == "crowd";
        const cWB_Table t = s.noise ? cWB_Table(item, "a crowd sound",
                                                {"resource", "kind", "seconds", "volume", "channels", "cutoff"})
                                    : cWB_Table(item, "a blip",
                                                {"resource", "kind", "wave", "seconds", "frequency", "volume",
                                                 "attack", "release"});
        s.built = cWB_UiContentResources::BuiltPaths(resources, Sounds_Resource(t, resources, made));
        s.seconds = WB_Number(t.At("seconds"), "seconds", 0.01, MAX_SECONDS);
        s.volume = WB_Number(t.At("volume"), "volume", 0, 1);
        if (s.noise) {
            s.channels = static_cast<uint16_t>(t.Int("channels", 1, 2));
            s.cutoff = WB_Number(t.At("cutoff"), "cutoff", 20, WB_SOUND_RATE / 2.0);
        } else {
            const WB_Value& wave = t.At("wave");
            if (!wave.is_string() || (wave.as_string().str != "sine" && wave.as_string().str != "square"))
                WB_Fail(wave, "a blip's wave is sine or square");
            s.square = wave.as_string().str == "square";
            const auto& f = t.Array("frequency");
            if (f.size() != 2) WB_Fail(t.At("frequency"), "\"frequency\" is [start, end] in Hz");
            for (size_t i = 0; i < 2; ++i) s.frequency[i] = WB_Number(f[i], "frequency", 20, WB_SOUND_RATE / 2.0);
            // Bounded by the sound's length, so `seconds` must have been read before. Each may
            // take up the whole length by itself.
            s.attack = WB_Number(t.At("attack"), "attack", 0, s.seconds);
            s.release = WB_Number(t.At("release"), "release", 0, s.seconds);
        }
        out.push_back(s);
    }
    return out;
}

void cWB_UiContentSounds::Add(std::map<std::string, std::string>& files, const std::vector<WB_UiSound>& sounds,
                              cWB_Random& random) {
    // Keep the order of the list: changing it changes the noise drawn for each crowd.
    for (const WB_UiSound& s : sounds) {
        const std::vector<double> wave = s.tune ? Sounds_Tune(s) : s.noise ? Crowd(s, random) : Blip(s);
        WB_Wav wav;
        wav.channels = s.channels;
        wav.rate = WB_SOUND_RATE;
        wav.bits = 16;
        wav.samples.resize(wave.size() * 2);
        for (size_t i = 0; i < wave.size(); ++i) {
            // Scaled by 32767 on both sides, so -1 gives -32767 and -32768 does not occur; 0.5
            // gives 16383.5, rounded to 16384.
            const long level = std::lround(std::clamp(wave[i], -1.0, 1.0) * 32767);
            // Passing through int16_t keeps the sign's bit pattern: -1 is stored as 65535.
            BPC_PutU16(wav.samples.data() + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(level)));
        }
        const std::vector<uint8_t> image = WB_BuildWav(wav);
        // When the sets have separate names, each path gets a copy of the same image, so a crowd
        // is drawn once and sounds alike in both.
        for (const std::string& path : s.built) files[path] = std::string(image.begin(), image.end());
    }
}
