/** @file cRM_Resource.cpp The resource base: file name and hash, whole-file reading, load and unload by callback. */
#include "cRM_Resource.h"

#include <cstdlib>

#include "cBPC_Error.h"
#include "cRM_Manager.h"

// Carries one resource from a named file to a loaded object and back. Loading and unloading go
// through callbacks held by its manager, so without a manager they do nothing. A non-null loaded
// pointer is what marks the resource as loaded.
cRM_Resource::cRM_Resource() { ResetBase(); }

cRM_Resource::~cRM_Resource() { ResetBase(); }

void cRM_Resource::Reset() { ResetBase(); }

// Leaves loaded and manager as they are, so neither a reset nor destruction runs the unload
// callback; Unload has to come first.
void cRM_Resource::ResetBase() {
    flags &= ~1u;
    id.Clear();
    name_hash = 0;
    std::free(owned_buffer);
    owned_buffer = nullptr;
    state = 1;
    file.Clear();
}

void cRM_Resource::SetFileName(const char* path) {
    file_name.Set(path);
    name_hash = cBPC_String::Hash(path);
}

int32_t cRM_Resource::OpenFile() {
    if (file_name.IsEmpty()) return BPC_SETERROR(BPC_ERR_FILE);
    if (file.Open(file_name.c_str(), BPC_FILE_READ_BINARY) == nullptr || file.ReadAll() == nullptr)
        return BPC_SETERROR(BPC_ERR_FILE);
    return BPC_Error().GetCurrent();
}

int32_t cRM_Resource::Unload() {
    if (loaded != nullptr && manager != nullptr && manager->GetUnload() != nullptr) {
        manager->GetUnload()(this);
        loaded = nullptr;
    }
    return BPC_Error().GetCurrent();
}

void* cRM_Resource::GetLoadedObject() const {
    if (loaded == nullptr || manager == nullptr || manager->GetGetObject() == nullptr) return nullptr;
    return manager->GetGetObject()(const_cast<cRM_Resource*>(this));
}

int32_t cRM_Resource::LoadIfMode(int32_t mode) {
    // A callback that returns null leaves the resource unloaded, so the next call tries again.
    if (mode == 2 && loaded == nullptr && manager != nullptr && manager->GetLoad() != nullptr)
        loaded = manager->GetLoad()(this);
    return BPC_Error().GetCurrent();
}
