/** @file cESYS_EventRecord.cpp One saved event of section "ESYSFAC". */
#include "cESYS_EventRecord.h"

#include "cBPC_Reader.h"
#include "cBPC_Writer.h"

// The reader moves forward with each call, so the order of the calls is the record's layout and
// must match Encode exactly. The numbers and the unused gap take 40 bytes, and the two text fields
// ESYS_RECORD_NAME_SIZE each.
void cESYS_EventRecord::Decode(const uint8_t* bytes) {
    cBPC_Reader in(bytes, ESYS_EVENT_RECORD_SIZE);
    system_id = cID::FromValue(in.U32("system id"));
    in.Skip("unused", 4);
    owner = cID::FromValue(in.U32("owner"));
    extra_id = cID::FromValue(in.U32("extra id"));
    forced = in.I32("forced");
    name_hash = in.I32("name hash");
    name = in.Text("name", ESYS_RECORD_NAME_SIZE);
    condition = in.Text("condition", ESYS_RECORD_NAME_SIZE);
    period = in.I32("period");
    countdown = in.I32("countdown");
    locked = in.I32("locked");
    subscriber_count = in.I32("subscriber count");
}

// Writes the fields in the order Decode reads them; a field added to one must be added at the same
// place in the other. The unused four bytes are written as zeros to keep the later fields in
// position.
void cESYS_EventRecord::Encode(uint8_t* bytes) const {
    cBPC_Writer out(bytes, ESYS_EVENT_RECORD_SIZE);
    out.PutU32("system id", system_id.GetValue());
    out.PutZeros("unused", 4);
    out.PutU32("owner", owner.GetValue());
    out.PutU32("extra id", extra_id.GetValue());
    out.PutI32("forced", forced);
    out.PutI32("name hash", name_hash);
    out.PutText("name", ESYS_RECORD_NAME_SIZE, name.c_str());
    out.PutText("condition", ESYS_RECORD_NAME_SIZE, condition.c_str());
    out.PutI32("period", period);
    out.PutI32("countdown", countdown);
    out.PutI32("locked", locked);
    out.PutI32("subscriber count", subscriber_count);
}
