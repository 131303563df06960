/** @file cIPES_Stream.cpp Streams: priming three buffers, refilling what OpenAL has played, looping and stopping. */
#include "cIPES_Stream.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cIPES_Format.h"
#include "cRM_Sound.h"

namespace {
// Plays a sound from its file through a short queue of OpenAL buffers. Play creates the blocks and
// calls Prime, which opens the file, fills the blocks in order and starts the source. Update then
// takes back the buffers OpenAL has played, refills them and queues them again, with read_position
// marking how much of the sample data has been read. Stop frees the source and the blocks and
// clears active, which tells cIPES_System to delete the sound.
cBPC_File& NoFile() {
    static cBPC_File none;
    return none;
}

const char* StateName(ALint state) {
    switch (state) {
        case AL_INITIAL: return "STREAM --> AL_INITIAL\n";
        case AL_PAUSED: return "STREAM --> AL_PAUSED\n";
        case AL_STOPPED: return "STREAM --> AL_STOPPED\n";
        case AL_PLAYING: return "STREAM --> AL_PLAYING\n";
        case AL_SOURCE_STATE: return "STREAM --> AL_SOURCE_STATE\n";
        default: return nullptr;
    }
}
}  // namespace

cBPC_File& cIPES_Stream::GetFile() { return resource ? resource->GetStreamFile() : NoFile(); }

void cIPES_Stream::Play(cRM_Sound* sound, bool looping, float start_volume, float target_volume, uint32_t volume_group) {
    if (!Start(sound, true, looping, start_volume, target_volume, volume_group)) return;
    buffers.clear();
    for (int32_t i = 0; i < BUFFER_COUNT; ++i) {
        cIPES_StreamBuffer* buffer = new (std::nothrow) cIPES_StreamBuffer();
        if (buffer == nullptr) {
            BPC_SETERROR(BPC_ERR_MEMORY);
            break;
        }
        buffers.emplace_back(buffer);
    }
    if (BPC_ISFATAL()) return;
    Prime();
}

int32_t cIPES_Stream::Prime() {
    cBPC_File& file = GetFile();
    // The file object comes from the resource, not from the stream, so it can be open already.
    if (!file.IsOpen() && file.Open(resource->GetFileName().c_str(), BPC_FILE_READ_BINARY) == nullptr)
        return BPC_SETERROR(BPC_ERR_NO_FILE);
    if (reader == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // Initialise reads from wherever the file stands, so this one seek past the header places all
    // the blocks, which are then read back to back.
    file.Seek(static_cast<int32_t>(reader->GetDataOffset()), SEEK_SET);
    // Signed and 64-bit because a whole block is subtracted even for a short last chunk: 300000
    // goes to 168928, 37856 and then -93216, which ends the loop.
    int64_t remaining = reader->GetSize();
    uint32_t offset = 0;
    for (const auto& buffer : buffers) {
        if (remaining <= 0) break;
        const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(remaining, cIPES_StreamBuffer::BLOCK_SIZE));
        read_position = offset + static_cast<uint32_t>(chunk);
        buffer->Initialise(this, file, chunk, offset);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        remaining -= cIPES_StreamBuffer::BLOCK_SIZE;
        offset += cIPES_StreamBuffer::BLOCK_SIZE;
    }
    alGetError();
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcef(source, AL_GAIN, applied_gain);
    for (const auto& buffer : buffers) {
        // A short sound fills fewer blocks than there are: 1000 bytes use only the first, and the
        // others still have no OpenAL buffer to queue.
        if (buffer->GetALBuffer() == 0) continue;
        ALuint name = buffer->GetALBuffer();
        alSourceQueueBuffers(source, 1, &name);
    }
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) BPC_ErrorPrintf("Error Processing Stream");
    streaming = 1;
    return BPC_Error().GetCurrent();
}

void cIPES_Stream::Update() {
    if (!streaming || source == 0) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Every pass of the stream thread comes here: the trace belongs to the debug log only.
    if (const char* name = StateName(state)) BPC_ErrorLog().Log(BPC_LOG_DEBUGGING, "%s", name);
    if (state == AL_INITIAL && loop) alSourcePlay(source);
    if (state == AL_STOPPED) {
        // read_position counts bytes read from the file, not bytes heard. Below the size there is
        // more to fetch; at the size a sound that does not loop has played out its queue and is
        // finished.
        if (read_position < reader->GetSize())
            alSourcePlay(source);  // an underrun: the queue ran dry before it was refilled
        else if (loop)
            read_position = 0;
        else
            Stop();
        // Stop has already set source to 0, so the queue must not be queried after it.
        return;
    }
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) return;
    BPC_ErrorLog().Log(BPC_LOG_DEBUGGING, "%s", "STREAM --> POPULATING\n");
    alGetError();
    for (ALint i = 0; i < processed; ++i) {
        ALuint name = 0;
        // OpenAL refuses new data for a buffer that is still queued, so it is unqueued before
        // Refill.
        alSourceUnqueueBuffers(source, 1, &name);
        for (const auto& buffer : buffers) {
            // A failed unqueue leaves name at 0, which would otherwise match a block that never
            // got a buffer.
            if (buffer->GetALBuffer() != name || name == 0) continue;
            // A block without new data is not queued again, so the queue drains until the source
            // reports AL_STOPPED.
            if (buffer->Refill() == 1) {
                ALuint again = buffer->GetALBuffer();
                alSourceQueueBuffers(source, 1, &again);
            }
            break;
        }
    }
    if (alGetError() != AL_NO_ERROR) BPC_SETERROR(BPC_ERR_SOUND);
}

void cIPES_Stream::Stop() {
    if (!active) return;
    streaming = 0;
    alGetError();
    ALuint name = source;
    alSourceStop(name);
    // Detaches the queue. OpenAL will not delete buffers a source still uses, so the source goes
    // first and the blocks after it.
    alSourcei(name, AL_BUFFER, 0);
    alDeleteSources(1, &name);
    source = 0;
    buffers.clear();
    if (alGetError() != AL_NO_ERROR) BPC_SETERROR(BPC_ERR_SOUND);
    active = 0;
}
