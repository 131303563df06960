/** @file cRM_Sound.h A sound resource: a sample held whole or a stream read from its own file while it plays. */
#pragma once

#include "cRM_Resource.h"

class cRM_Sound : public cRM_Resource {
public:
    cRM_Sound() { ResetSound(); }
    ~cRM_Sound() override {
        ResetSound();
        stream_file.Clear();
    }

    void Reset() override {
        cRM_Resource::Reset();
        ResetSound();
    }
    int32_t GetKind() const override { return RESOURCE_SOUND; }
    const char* GetKindName() const override { return "RESOURCE_SOUND"; }

    // The list's third value (0 when the line has none).
    uint32_t GetValue() const { return words[3]; }
    void SetValue(uint32_t value) { words[3] = value; }
    bool IsStreamed() const { return words[4] != 0; }
    void SetStreamed(bool on) { words[4] = on ? 1u : 0u; }
    // The file a playing stream reads its sample data from.
    cBPC_File& GetStreamFile() { return stream_file; }

private:
    void ResetSound() {
        for (uint32_t& w : words) w = 0;
    }

    uint32_t words[5] = {};
    cBPC_File stream_file;
};
