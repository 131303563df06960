/** @file cKT_Collection.cpp The name checks shared by the game core's collections. */
#include "cKT_Collection.h"

#include <cstring>

#include "BPC_Debug.h"

void KT_Check_Collection_Name(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        BPC_ErrorPrintf("COLLECTION ERROR: Class MUST have a name");
        return;
    }
    const int32_t limit = cBPC_Collection<int>::NAME_LENGTH;
    if (std::strlen(name) > static_cast<std::size_t>(limit)) {
        BPC_ErrorPrintf("COLLECTION ERROR: [ %s ] is too long max length is %d", name, limit);
    }
}
