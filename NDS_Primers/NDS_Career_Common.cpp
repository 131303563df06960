/** @file NDS_Career_Common.cpp The shared helpers of the manager, career, chairman and facility fields. */
#include "NDS_Career_Common.h"

#include <cstdio>

#include "cESYS_Base.h"
#include "cNDS_Prime.h"

cID NDS_ID_Of(const cESYS_Base& object) {
    cID id;
    object.Get_ID(&id);
    return id;
}

void NDS_Show_Count(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}
