/** @file cESYS_EventRecord.cpp One saved event of section "ESYSFAC". */
#include "cESYS_EventRecord.h"

#include <cstring>

#include "ESYS_Bytes.h"

void cESYS_EventRecord::Decode(const uint8_t* bytes) {
    system_id = cID::FromValue(ESYS_GetU32(bytes, 0));
    owner = cID::FromValue(ESYS_GetU32(bytes, 8));
    extra_id = cID::FromValue(ESYS_GetU32(bytes, 12));
    forced = ESYS_GetI32(bytes, 16);
    name_hash = ESYS_GetI32(bytes, 20);
    name = ESYS_GetText(bytes, 24, ESYS_RECORD_NAME_SIZE);
    condition = ESYS_GetText(bytes, 152, ESYS_RECORD_NAME_SIZE);
    period = ESYS_GetI32(bytes, 280);
    countdown = ESYS_GetI32(bytes, 284);
    locked = ESYS_GetI32(bytes, 288);
    subscriber_count = ESYS_GetI32(bytes, 292);
}

void cESYS_EventRecord::Encode(uint8_t* bytes) const {
    std::memset(bytes, 0, ESYS_EVENT_RECORD_SIZE);
    ESYS_PutU32(bytes, 0, system_id.GetValue());
    ESYS_PutU32(bytes, 8, owner.GetValue());
    ESYS_PutU32(bytes, 12, extra_id.GetValue());
    ESYS_PutI32(bytes, 16, forced);
    ESYS_PutI32(bytes, 20, name_hash);
    ESYS_PutText(bytes, 24, ESYS_RECORD_NAME_SIZE, name.c_str());
    ESYS_PutText(bytes, 152, ESYS_RECORD_NAME_SIZE, condition.c_str());
    ESYS_PutI32(bytes, 280, period);
    ESYS_PutI32(bytes, 284, countdown);
    ESYS_PutI32(bytes, 288, locked);
    ESYS_PutI32(bytes, 292, subscriber_count);
}
