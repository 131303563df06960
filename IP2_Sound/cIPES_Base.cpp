/** @file cIPES_Base.cpp What every playing sound shares: its reset state and the clamped play values. */
#include "cIPES_Base.h"

#include <AL/al.h>

#include <algorithm>

#include "cIPES_System.h"
#include "cRM_Sound.h"

// Gives a playing sound its idle state and the shared first step into play. Start checks the
// resource and its loaded reader before changing any field, so a refused sound keeps its state,
// and the derived class then sets up the new source.
void cIPES_Base::Reset() {
    active = 0;
    loop = 0;
    volume = 1.0f;
    target = 1.0f;
    fade_step = DEFAULT_FADE_STEP;
    handle = -1;
    reader = nullptr;
    resource = nullptr;
    group = 0;
    applied_gain = 1.0f;
    source = 0;
}

float cIPES_Base::Master() const { return cIPES_System::Get().GetMasterVolume(group); }

bool cIPES_Base::Start(cRM_Sound* new_resource, bool streamed, bool new_loop, float new_volume, float new_target,
                       uint32_t new_group) {
    if (new_resource == nullptr || new_resource->IsStreamed() != streamed) return false;
    cIPES_Format* new_reader = static_cast<cIPES_Format*>(new_resource->GetLoaded());
    if (new_reader == nullptr) return false;
    volume = std::clamp(new_volume, 0.0f, 1.0f);
    target = std::clamp(new_target, 0.0f, 1.0f);
    group = new_group;
    resource = new_resource;
    reader = new_reader;
    loop = new_loop ? 1 : 0;
    active = 1;
    // Needs group set first, because Master looks it up: volume 0.5 under a master of 0.8 gives
    // 0.4.
    applied_gain = volume * Master();
    ALuint name = 0;
    alGenSources(1, &name);
    source = name;
    return true;
}
