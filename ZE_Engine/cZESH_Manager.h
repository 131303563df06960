/** @file cZESH_Manager.h The engine's shader manager: started on the shader folder; no programs load yet. */
#pragma once

#include <cstdint>

#include "ZE_ResetStamp.h"
#include "cBPC_String.h"

class cZESH_Manager {
public:
    cZESH_Manager() { current = this; }
    ~cZESH_Manager() {
        if (current == this) current = nullptr;
    }
    cZESH_Manager(const cZESH_Manager&) = delete;
    cZESH_Manager& operator=(const cZESH_Manager&) = delete;

    void Reset() {
        flags = 0;
        folder.Set("");
        reset_stamp = ZE_NextResetStamp();
    }
    // Returns the current error index.
    int32_t Start(const char* shader_folder);
    // The next 2D pass rebuilds its projection (the display size changed).
    void Clear2DProjectionBuilt() { flags &= ~FLAG_2D_PROJECTION; }
    void Set2DProjectionBuilt() { flags |= FLAG_2D_PROJECTION; }
    bool Is2DProjectionBuilt() const { return (flags & FLAG_2D_PROJECTION) != 0; }
    const cBPC_String& GetFolder() const { return folder; }
    int32_t GetResetStamp() const { return reset_stamp; }
    static cZESH_Manager* GetCurrent() { return current; }

private:
    static constexpr int32_t FLAG_2D_PROJECTION = 1;
    static inline cZESH_Manager* current = nullptr;
    int32_t flags = 0;
    cBPC_String folder;
    int32_t reset_stamp = 0;
};
