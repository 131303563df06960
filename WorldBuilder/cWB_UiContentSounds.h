/** @file cWB_UiContentSounds.h Synthesised sounds (sounds.toml): blips with envelopes, a filtered-noise loop and tunes. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cWB_UiContentResources.h"

class cWB_Random;

constexpr uint32_t WB_SOUND_RATE = 22050;

struct WB_UiSound {
    std::vector<std::string> built;  // its files, one per set that names its own
    bool noise = false;       // a crowd loop rather than a blip
    bool square = false;      // blips: a square wave instead of a sine
    uint16_t channels = 1;
    double seconds = 0;
    double frequency[2] = {};  // blips: Hz at the start and at the end
    double volume = 0.5;       // of full scale
    double attack = 0, release = 0;  // blips: seconds of the rise and of the fall
    double cutoff = 0;         // noise: low-pass corner in Hz
    bool tune = false;         // a melody of notes rather than a blip
    std::vector<std::pair<double, double>> notes;  // tunes: (Hz, 0 for a rest; seconds) in order
    uint32_t Samples() const;  // per channel
};

class cWB_UiContentSounds {
public:
    // Reads sounds.toml beside resources.toml (none when absent); each sound is made for a sound resource.
    static std::vector<WB_UiSound> Read(const std::string& folder, const WB_UiResources& resources);
    // The 16-bit WAV files, noise drawn from the world's random stream.
    static void Add(std::map<std::string, std::string>& files, const std::vector<WB_UiSound>& sounds,
                    cWB_Random& random);
};
