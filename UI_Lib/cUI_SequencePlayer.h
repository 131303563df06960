/** @file cUI_SequencePlayer.h What a sequence block asks of its animation sequence; the command-stream reader fills it. */
#pragma once

#include <cstdint>

#include "cID.h"

class cBPC_Reader;
class cUI_Base;
class cUI_EVB_S;

class cUI_SequencePlayer {
public:
    virtual ~cUI_SequencePlayer() = default;
    // A new player with copies of the commands.
    virtual cUI_SequencePlayer* Clone() const = 0;
    // `count` commands at the file's position; false (the file's failure recorded) when they cannot be read.
    virtual bool Read(cBPC_Reader& file, uint32_t count) = 0;
    // One time step of the sequence that `block` embeds; the results of cUI_EVB::Run.
    virtual int32_t Run(cUI_EVB_S& block, float time, float step) = 0;
    // The clock and the previous clock.
    virtual void SetClock(float t) = 0;
    virtual void SetElement(cUI_Base* element) = 0;
    virtual void ReplaceID(cID from, cID to) = 0;
    virtual void RemapTargets() = 0;
    virtual void StopSounds() = 0;
    virtual void SetAspect(int32_t a, int32_t b) = 0;
};

// Makes the player of a sequence block; without one installed it is the animation sequence (cUI_Ani_Sys).
using UI_SequencePlayerMaker = cUI_SequencePlayer* (*)();
void UI_SetSequencePlayerMaker(UI_SequencePlayerMaker maker);
