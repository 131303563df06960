/** @file RM_SoundLoader.cpp Loading a sound resource: the reader by extension, opened whole or for streaming. */
#include "RM_SoundLoader.h"

#include "cIPES_Format.h"
#include "cRM_Sound.h"

// Turns a sound resource into a reader chosen by file extension, and later deletes that reader. A
// streamed sound is only opened, while the others are also uploaded to an OpenAL buffer.
void* RM_LoadSound(cRM_Resource* resource) {
    if (resource == nullptr || resource->GetKind() != RESOURCE_SOUND) return nullptr;
    const cRM_Sound* sound = static_cast<const cRM_Sound*>(resource);
    const char* path = sound->GetFileName().c_str();
    cIPES_Format* reader = cIPES_Format::CreateFormat(path);
    if (reader == nullptr) return nullptr;
    if (sound->IsStreamed()) {
        reader->Open(path, 1);
    } else {
        reader->Open(path, 0);
        reader->Read();
    }
    return reader;
}

void RM_UnloadSound(cRM_Resource* resource) {
    if (resource == nullptr) return;
    delete static_cast<cIPES_Format*>(resource->GetLoaded());
    // Cleared so that a second unload deletes a null pointer, which does nothing.
    resource->SetLoaded(nullptr);
}
