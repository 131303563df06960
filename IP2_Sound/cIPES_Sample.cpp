/** @file cIPES_Sample.cpp Samples: one source on the reader's buffer, stopped when OpenAL says it has ended. */
#include "cIPES_Sample.h"

#include <AL/al.h>

#include "cIPES_Format.h"
#include "cRM_Sound.h"

// Plays a sound held whole in one OpenAL buffer. Play attaches the reader's buffer to the source
// that Start generated, Update moves the volume towards its target by one fade_step per call and
// scales it by the group's master, and Stop releases the source.
void cIPES_Sample::Play(cRM_Sound* sound, bool looping, float start_volume, float target_volume, uint32_t volume_group) {
    if (!Start(sound, false, looping, start_volume, target_volume, volume_group)) return;
    const ALuint name = source;
    alSourcei(name, AL_BUFFER, static_cast<ALint>(reader->GetALBuffer()));
    alSourcef(name, AL_PITCH, 1.0f);
    alSourcef(name, AL_GAIN, applied_gain);
    if (looping) alSourcei(name, AL_LOOPING, AL_TRUE);
    alSourcePlay(name);
}

void cIPES_Sample::Update() {
    if (!active) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A looping source does not get here by itself, as OpenAL keeps it playing.
    if (state == AL_STOPPED) {
        Stop();
        return;
    }
    const float master = Master();
    if (volume == target) {
        // With no fade running, the sound still follows changes to its group's master.
        if (master * volume != applied_gain) {
            applied_gain = master * volume;
            alSourcef(source, AL_GAIN, applied_gain);
        }
        return;
    }
    if (volume < target) {
        volume += fade_step;
        if (volume > 1.0f) volume = 1.0f;
    } else {
        volume -= fade_step;
        // A fade that drops below zero ends the sound, as 0.0005 less a step of 0.001 does.
        if (volume < 0.0f) {
            volume = 0.0f;
            Stop();
            return;
        }
    }
    applied_gain = master * volume;
    alSourcef(source, AL_GAIN, applied_gain);
}

void cIPES_Sample::Stop() {
    if (!active) return;
    ALuint name = source;
    alSourceStop(name);
    alDeleteSources(1, &name);
    source = 0;
    active = 0;
}
