/** @file BPC_Identifiers.cpp Names of the platform and language identifiers. */
#include "BPC_Identifiers.h"

namespace {
// Turns platform and language numbers into fixed names by range-checked table lookup: platforms
// count from 1, so 1 reads entry 0, while languages count from 0 and index their table directly.
constexpr const char* kPlatforms[] = {"PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"};
constexpr const char* kLanguages[] = {"world", "english", "french", "german", "italian", "spanish", "russian", "dutch"};
}  // namespace

const char* Get_Platform_Name(int32_t platform) {
    if (platform < 1 || platform > 7) return "UNKNOWN";
    return kPlatforms[platform - 1];
}

const char* Get_Language_Name(int32_t language) {
    if (language < 0 || language > 7) return "Unknown";
    return kLanguages[language];
}
