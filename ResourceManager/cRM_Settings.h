/** @file cRM_Settings.h What the resources read of the application's settings: quality, language, platform, sound. */
#pragma once

#include <cstdint>

// The application shell answers these; the resource manager and the sound start-up only read them.
class cRM_Settings {
public:
    virtual ~cRM_Settings() = default;
    // 0 low, 1 medium, 2 high: the current resource set.
    virtual int32_t GetQuality() const = 0;
    // 0 world, 1 english ... 7 dutch.
    virtual int32_t GetLanguage() const = 0;
    // 1 PC ... 7 WII.
    virtual int32_t GetPlatform() const = 0;
    // The command line asked for no sound.
    virtual bool IsSoundDisabled() const = 0;
};

// The platform's current quality, language, platform and no-sound flag.
const cRM_Settings& RM_PlatformSettings();
