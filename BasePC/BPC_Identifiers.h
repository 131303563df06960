/** @file BPC_Identifiers.h Names of the platform and language identifiers, for folders and path tokens. */
#pragma once

#include <cstdint>

// "PC" for 1 ... "WII" for 7, "UNKNOWN" otherwise.
const char* Get_Platform_Name(int32_t platform);
// "world" for 0, "english" for 1 ... "dutch" for 7, "Unknown" otherwise.
const char* Get_Language_Name(int32_t language);
