/** @file cIPES_Sample.h A sound played whole from its reader's OpenAL buffer, with volume fades. */
#pragma once

#include "cIPES_Base.h"

class cIPES_Sample : public cIPES_Base {
public:
    ~cIPES_Sample() override { cIPES_Sample::Stop(); }

    void Update() override;
    void Stop() override;
    void Play(cRM_Sound* resource, bool loop, float volume, float target, uint32_t group) override;
};
