/** @file cBPC_System.h The platform's global state: its start-up, shut-down, language, platform, quality and sound. */
#pragma once

#include <cstdint>

#include "cBPC_Paths.h"
#include "cBPC_TypeID_System.h"

enum : int32_t {
    BPC_LANGUAGE_ENGLISH = 1,
    BPC_PLATFORM_PC = 1,
    BPC_QUALITY_LOW = 0,
    BPC_QUALITY_MEDIUM = 1,
    BPC_QUALITY_HIGH = 2,
};

class cBPC_System {
public:
    static constexpr const char* PATHS_FILE = "paths.txt";

    cBPC_System();
    ~cBPC_System();
    cBPC_System(const cBPC_System&) = delete;
    cBPC_System& operator=(const cBPC_System&) = delete;

    // Paths, error system, random seed, calendar, type registry. Always 1: the caller tests
    // cBPC_Error::IsFatal afterwards.
    int32_t Initialise();
    // Back to the constructed state; harmless when repeated. Returns 1.
    int32_t Shutdown();

    int32_t GetLanguage() const { return language; }
    void SetLanguage(int32_t id);
    int32_t GetPlatform() const { return platform; }
    void SetPlatform(int32_t id) { platform = id; }
    int32_t GetQuality() const { return quality; }
    void SetQuality(int32_t level) { quality = level; }
    // "nosound" on the game's command line: the sound system opens no device.
    bool IsSoundDisabled() const { return no_sound != 0; }
    void SetSoundDisabled(bool on) { no_sound = on ? 1 : 0; }
    cBPC_Paths& GetPaths() { return paths; }
    cBPC_TypeID_System& GetTypes() { return types; }

private:
    int32_t language = BPC_LANGUAGE_ENGLISH;
    int32_t platform = BPC_PLATFORM_PC;
    int32_t quality = BPC_QUALITY_MEDIUM;
    int32_t no_sound = 0;
    cBPC_TypeID_System types;
    cBPC_Paths paths;
};

// The platform's one global state, built on first use (before anything that needs it).
inline cBPC_System& BPC_System() {
    static cBPC_System system;
    return system;
}
