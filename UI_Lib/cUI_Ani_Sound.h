/** @file cUI_Ani_Sound.h The sound commands: play a sound over the command's window, a stream (no effect), stop. */
#pragma once

#include <string>

#include "cUI_Ani.h"

// Plays from the step that reaches its start until the step in which the clock reaches its end.
class cUI_Ani_Sound : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 32;

    cUI_Ani_Sound() : cUI_Ani(CODE, 7) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    int32_t Tick(float time) override;
    // The sound it started stopped (the sequence's stop sounds).
    void StopSound();

    cID sound;
    float values[2] = {1.0f, 1.0f};  // carried, not used when playing
    uint32_t option = 0;             // bit 0 carried, not used when playing
    int32_t handle = -1;
    bool started = false;  // this pass through the window has started its sound
};

// Carries a stream name and two bytes; running it does nothing.
class cUI_Ani_StreamSound : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 33;

    cUI_Ani_StreamSound() : cUI_Ani(CODE, 7) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float, float) override { return RESULT_GO_ON; }

    std::string name;
    bool has_name = false;
    uint8_t bytes[2] = {255, 1};
};

// Moves the clock to its end; sounds already playing go on.
class cUI_Ani_StopSound : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 34;

    cUI_Ani_StopSound() : cUI_Ani(CODE, 7) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    int32_t Run(float time, float step) override;
};
