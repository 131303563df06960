/** @file cIPES_Format.cpp Sound-file readers: the reader by extension, the OpenAL format and the upload. */
#include "cIPES_Format.h"

#include <AL/al.h>

#include <new>

#include "cBPC_Error.h"
#include "cIPES_Format_WAV.h"

// Chooses a reader by file extension and manages the sample memory and OpenAL buffer that a reader
// owns. A derived Open fills in the format and data, Read uploads them, and Reset releases both.
cIPES_Format::~cIPES_Format() { cIPES_Format::Reset(); }

cIPES_Format* cIPES_Format::CreateFormat(const char* file_name) {
    cBPC_String ext(file_name ? file_name : "");
    const int32_t dot = ext.ReverseFindChar('.');
    ext.Set(dot >= 0 ? ext.c_str() + dot + 1 : "");
    ext.MakeLower(false);
    // The extension need only contain "wav", so "wave" gets this reader too.
    cIPES_Format* reader = ext.Find("wav") >= 0 ? new (std::nothrow) cIPES_Format_WAV() : nullptr;
    if (reader == nullptr) BPC_SETERROR(BPC_ERR_SOUND);
    return reader;
}

// Runs again at each level of destruction, so whatever is freed is also zeroed and a second pass
// frees nothing.
void cIPES_Format::Reset() {
    flags = 0;
    channels = rate = byte_rate = 0;
    block_align = bits = 0;
    delete[] data;
    data = nullptr;
    size = offset = 0;
    al_format = 0;
    if (al_buffer != 0) {
        ALuint name = al_buffer;
        alDeleteBuffers(1, &name);
        al_buffer = 0;
    }
}

int32_t cIPES_Format::ALFormatOf(uint32_t channel_count, int32_t bits_per_sample) {
    if (channel_count == 1 && bits_per_sample == 8) return AL_FORMAT_MONO8;
    if (channel_count == 1 && bits_per_sample == 16) return AL_FORMAT_MONO16;
    if (channel_count == 2 && bits_per_sample == 8) return AL_FORMAT_STEREO8;
    if (channel_count == 2 && bits_per_sample == 16) return AL_FORMAT_STEREO16;
    return 0;
}

uint32_t cIPES_Format::Read() {
    if (!IsOpen()) {
        BPC_SETERROR(BPC_ERR_SOUND);
        return 0;
    }
    // A repeated Read replaces the earlier buffer instead of leaking it.
    if (al_buffer != 0) {
        ALuint old = al_buffer;
        alDeleteBuffers(1, &old);
        al_buffer = 0;
    }
    ALuint name = 0;
    alGenBuffers(1, &name);
    al_buffer = name;
    // A reader opened for streaming holds no data, so its buffer is generated but stays empty.
    if (name != 0 && data != nullptr)
        alBufferData(name, al_format, data, static_cast<ALsizei>(size), static_cast<ALsizei>(rate));
    return al_buffer;
}
