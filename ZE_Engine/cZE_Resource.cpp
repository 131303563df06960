/** @file cZE_Resource.cpp The resource base: what every engine resource does before it overrides it. */
#include "cZE_Resource.h"

#include "cBPC_Error.h"

int32_t cZE_Resource::Load() { return BPC_Error().SetError(BPC_ERR_NO_INTERFACE, "cZE_Resource", 149); }

int32_t cZE_Resource::Reload() { return BPC_Error().SetError(BPC_ERR_NO_INTERFACE, "cZE_Resource", 155); }

void cZE_Resource::SetName(const char* text) {
    name.Set(text);
    name_hash = name.Hash();
}

void cZE_Resource::ClearResource() {
    if (IsLoaded()) Unload();
    key = 0;
    name.Clear();
    flags &= ~(FLAG_LOADED | FLAG_READY);
    id.Clear();
    name_hash = 0;
    second_key = 0;
    handle = 0;
}
