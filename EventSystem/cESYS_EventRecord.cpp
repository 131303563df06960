/** @file cESYS_EventRecord.cpp One saved event of section "ESYSFAC". */
#include "cESYS_EventRecord.h"

#include <cstring>

#include "BPC_Bytes.h"

void cESYS_EventRecord::Decode(const uint8_t* bytes) {
    system_id = cID::FromValue(BPC_GetU32(bytes + 0));
    owner = cID::FromValue(BPC_GetU32(bytes + 8));
    extra_id = cID::FromValue(BPC_GetU32(bytes + 12));
    forced = BPC_GetI32(bytes + 16);
    name_hash = BPC_GetI32(bytes + 20);
    name = BPC_GetText(bytes + 24, ESYS_RECORD_NAME_SIZE);
    condition = BPC_GetText(bytes + 152, ESYS_RECORD_NAME_SIZE);
    period = BPC_GetI32(bytes + 280);
    countdown = BPC_GetI32(bytes + 284);
    locked = BPC_GetI32(bytes + 288);
    subscriber_count = BPC_GetI32(bytes + 292);
}

void cESYS_EventRecord::Encode(uint8_t* bytes) const {
    std::memset(bytes, 0, ESYS_EVENT_RECORD_SIZE);
    BPC_PutU32(bytes + 0, system_id.GetValue());
    BPC_PutU32(bytes + 8, owner.GetValue());
    BPC_PutU32(bytes + 12, extra_id.GetValue());
    BPC_PutI32(bytes + 16, forced);
    BPC_PutI32(bytes + 20, name_hash);
    BPC_PutText(bytes + 24, ESYS_RECORD_NAME_SIZE, name.c_str());
    BPC_PutText(bytes + 152, ESYS_RECORD_NAME_SIZE, condition.c_str());
    BPC_PutI32(bytes + 280, period);
    BPC_PutI32(bytes + 284, countdown);
    BPC_PutI32(bytes + 288, locked);
    BPC_PutI32(bytes + 292, subscriber_count);
}
