/** @file NDS_Career_Common.h What the manager, career, chairman and facility fields share. */
#pragma once

#include <cstdint>

#include "cID.h"

class cESYS_Base;
class cNDS_Prime;

// The object's own ID.
cID NDS_ID_Of(const cESYS_Base& object);
// "%d" of the value into the text, the value kept.
void NDS_Show_Count(cNDS_Prime* p, int32_t value);
