/** @file cIPES_Format_WAV.h The RIFF/WAVE reader: the fmt chunk, the data chunk, every other chunk skipped. */
#pragma once

#include "cIPES_Format.h"

class cIPES_Format_WAV : public cIPES_Format {
public:
    static constexpr uint32_t FMT_LIMIT = 40;

    ~cIPES_Format_WAV() override { cIPES_Format_WAV::Reset(); }

    void Reset() override;
    // Chunk sizes are checked against the file: one running past its end is refused (BPC_ERR_SOUND).
    int32_t Open(const char* path, int32_t streaming) override;
    int32_t IsKnownFormat() const override { return 1; }

    bool IsPCM() const { return pcm != 0; }
    bool IsExtensible() const { return extensible != 0; }

private:
    int32_t Refuse(const char* why);

    uint32_t pcm = 0;
    uint32_t extensible = 0;
};
