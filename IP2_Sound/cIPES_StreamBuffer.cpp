/** @file cIPES_StreamBuffer.cpp A stream block: read from the file at the stream's position, handed to OpenAL. */
#include "cIPES_StreamBuffer.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cIPES_Format.h"
#include "cIPES_Stream.h"
#include "cRM_Sound.h"

// Holds one block of a stream's sample data and the OpenAL buffer it is copied into. Initialise
// fills it once from the file's current position; Refill later seeks to the owner's read position,
// reads the next piece and moves that position on. Both end in Upload, and an al_buffer of 0 means
// there is nothing to queue.
cIPES_StreamBuffer::~cIPES_StreamBuffer() { Release(); }

void cIPES_StreamBuffer::Release() {
    if (al_buffer != 0) {
        ALuint name = al_buffer;
        alDeleteBuffers(1, &name);
        al_buffer = 0;
    }
    delete[] block;
    block = nullptr;
    count = 0;
}

bool cIPES_StreamBuffer::AllocateBlock() {
    // Allocated once and reused by every refill until Release.
    if (block == nullptr) block = new (std::nothrow) uint8_t[BLOCK_SIZE];
    return block != nullptr;
}

void cIPES_StreamBuffer::Upload() {
    const cIPES_Format* reader = owner ? owner->GetReader() : nullptr;
    if (reader == nullptr) return;
    // The name is generated on the first upload and kept, so a refill only replaces the buffer's
    // contents.
    if (al_buffer == 0) {
        ALuint name = 0;
        alGenBuffers(1, &name);
        al_buffer = name;
    }
    // alBufferData copies the bytes, so the block can be overwritten by the next refill. Passing
    // count keeps a short last block from playing stale bytes.
    alBufferData(al_buffer, reader->GetALFormat(), block, count, static_cast<ALsizei>(reader->GetRate()));
}

int32_t cIPES_StreamBuffer::Initialise(cIPES_Stream* stream, cBPC_File& file, int32_t bytes, uint32_t at) {
    if (al_buffer != 0) {
        ALuint old = al_buffer;
        alDeleteBuffers(1, &old);
        al_buffer = 0;
    }
    owner = stream;
    if (!file.IsOpen()) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // A chunk never exceeds the block it is read into.
    if (bytes < 1 || bytes > BLOCK_SIZE) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (!AllocateBlock()) return BPC_SETERROR(BPC_ERR_MEMORY);
    offset = at;
    bits = stream && stream->GetReader() ? stream->GetReader()->GetBits() : 0;
    count = file.Read(block, 1, bytes);
    // A short read is an error here, while Refill accepts one and plays what it got.
    if (count != bytes) {
        count = 0;
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    Upload();
    return BPC_Error().GetCurrent();
}

int32_t cIPES_StreamBuffer::Refill() {
    if (owner == nullptr || owner->GetReader() == nullptr) return 0;
    cBPC_File& file = owner->GetFile();
    if (!file.IsOpen()) return 0;
    if (!AllocateBlock()) {
        BPC_SETERROR(BPC_ERR_MEMORY);
        return 0;
    }
    const cIPES_Format* reader = owner->GetReader();
    const uint32_t size = reader->GetSize();
    uint32_t position = owner->GetReadPosition();
    // All data has been read. Without looping the OpenAL buffer is deleted and the 0 tells Update
    // not to queue this block again.
    if (position >= size) {
        if (!owner->IsLooping()) {
            if (al_buffer != 0) {
                ALuint name = al_buffer;
                alDeleteBuffers(1, &name);
                al_buffer = 0;
            }
            count = 0;
            offset = 0;
            return 0;
        }
        position = 0;
        owner->SetReadPosition(0);
    }
    // position is below size here, so the unsigned subtraction cannot wrap.
    const int32_t wanted = static_cast<int32_t>(std::min<uint32_t>(size - position, BLOCK_SIZE));
    if (file.Seek(static_cast<int32_t>(reader->GetDataOffset() + position), SEEK_SET) != 0) return 0;
    const int32_t got = file.Read(block, 1, wanted);
    if (got <= 0) return 0;  // the file shrank under the stream: nothing more to play
    count = got;
    offset = position;
    // Advances by the bytes really read, so the next block to be refilled continues exactly where
    // this one ended.
    owner->SetReadPosition(position + static_cast<uint32_t>(got));
    Upload();
    return 1;
}
