/** @file cUI_Ani_Sound.cpp The sound commands. */
#include "cUI_Ani_Sound.h"

#include "cBPC_Reader.h"
#include "cUI_SceneLink.h"

// Starts a sound when the clock enters a command's window and stops it when the clock reaches the
// end. Run starts it and keeps the handle; Tick, called on each update step, watches for the end
// and re-arms the command. The stream command just carries its data, and the stop command just
// moves the clock.
void cUI_Ani_Sound::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* s = dynamic_cast<const cUI_Ani_Sound*>(&other)) {
        sound = s->sound;
        values[0] = s->values[0];
        values[1] = s->values[1];
        option = s->option;
    }
    // The playing state stays behind: a copy sharing the handle could stop the sound its source
    // started.
    handle = -1;
    started = false;
}

void cUI_Ani_Sound::Reset() {
    cUI_Ani::Reset();
    sound = cID();
    values[0] = values[1] = 1.0f;
    option = 0;
    handle = -1;
    started = false;
}

void cUI_Ani_Sound::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    sound = cID::FromValue(payload.U32("sound id"));
    values[0] = payload.F32("sound value 1");
    values[1] = payload.F32("sound value 2");
    option = payload.U32("sound option") & 1u;
}

int32_t cUI_Ani_Sound::Run(float, float) {
    // Once per pass through the window: every step inside it runs the command.
    if (!started && IsValidTarget(sound)) {
        handle = UI_GetSceneLink().StartSound(sound);
        started = true;
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

// For a window of 10 to 20, a clock of 5 re-arms the command, 15 returns 1 and changes nothing,
// and 20 stops the sound and re-arms it for another pass.
int32_t cUI_Ani_Sound::Tick(float time) {
    if (time < static_cast<float>(GetStartTime())) {
        started = false;
        return 0;
    }
    if (time < static_cast<float>(GetEndTime())) return 1;
    StopSound();
    started = false;
    return 0;
}

void cUI_Ani_Sound::StopSound() {
    // Forgotten once stopped: handles are reused, and a later sound with this one must play on.
    if (handle != -1) UI_GetSceneLink().StopSound(handle);
    handle = -1;
}

void cUI_Ani_StreamSound::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* s = dynamic_cast<const cUI_Ani_StreamSound*>(&other)) {
        name = s->name;
        has_name = s->has_name;
        bytes[0] = s->bytes[0];
        bytes[1] = s->bytes[1];
    }
}

void cUI_Ani_StreamSound::Reset() {
    cUI_Ani::Reset();
    name.clear();
    has_name = false;
    bytes[0] = 255;
    bytes[1] = 1;
}

void cUI_Ani_StreamSound::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // Cleared first so that a command read a second time does not keep its earlier name.
    name.clear();
    has_name = false;
    const uint16_t index = payload.U16("stream name index");
    bytes[0] = payload.U8("stream value 1");
    bytes[1] = payload.U8("stream value 2");
    ResolveText(index, name, has_name);
}

int32_t cUI_Ani_StopSound::Run(float, float) {
    ApplyInstant();
    return RESULT_GO_ON;
}
