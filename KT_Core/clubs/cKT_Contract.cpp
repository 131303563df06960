/** @file cKT_Contract.cpp The base of every contract: its fields, the day's base rule and its 40-byte base record. */
#include "cKT_Contract.h"

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "cKT_Contracts.h"
#include "kt_core.h"

namespace {
// Keeps a contract's common fields, decides each time Update is asked whether it pays or ends, and
// saves those fields in a checked record. Write_Base_Record stores the fields with the sum from
// Record_Check; Check_Base_Record works the same sum out from the bytes, and Read_Base_Record then
// loads them without a check of its own. The sums take times through Low12, so 5000 adds 904.
uint32_t Low12(uint32_t value) { return value & 0xFFFu; }
}  // namespace

cKT_Contract::cKT_Contract() : own_id(KTCORE_TYPEID_Contract, 0) {}

cKT_Contract::cKT_Contract(cID person_id, cID club_id)
    : own_id(KTCORE_TYPEID_Contract, 0), person(person_id), club(club_id) {}

// Carries over just the two flags that are saved; other bits of flags start at 0 in the copy.
cKT_Contract::cKT_Contract(const cKT_Contract& other)
    : flags(static_cast<uint8_t>(other.flags & (FLAG_END_NOTICED | FLAG_ENDED))),
      own_id(other.own_id),
      person(other.person),
      club(other.club),
      spare_id(other.spare_id),
      start(other.start),
      end(other.end),
      payment_period(other.payment_period),
      last_payment(other.last_payment) {}

cKT_Contract::~cKT_Contract() = default;

KT_GameTime cKT_Contract::Now() { return KT_Now(); }

bool cKT_Contract::Is_New_Day() { return KT_Is_New_Day(); }
uint32_t cKT_Contract::Day_Of_Month() { return KT_Game_Core != nullptr ? Packed_Day(KT_Game_Core->clock.packed_now) : 0; }

bool cKT_Contract::Is_Player_Contract() const { return person.GetTypeIndex() == KTCORE_TYPEID_Player; }

int32_t cKT_Contract::Update() {
    const KT_GameTime now = Now();
    bool paid = false;
    // A late call pays once, however many periods have passed: last_payment moves to now, so the
    // next period counts from this call. A period of 0 means no periodic payment.
    if (payment_period != 0 && now - last_payment >= payment_period) {
        last_payment = now;
        paid = true;
    }
    // A payment made in this call puts the ending off: even past the end the answer is PAY and
    // FLAG_ENDED stays unset until a later call in which no payment falls due.
    if (now < end || paid) return paid ? PAY : NOTHING;
    flags |= FLAG_ENDED;
    KT_Contracts().Mark_Ended(*this);
    return PAY_AND_DELETE;
}

int32_t cKT_Contract::Clear() {
    flags &= static_cast<uint8_t>(~(FLAG_END_NOTICED | FLAG_ENDED));
    own_id = cID(KTCORE_TYPEID_Contract, 0);
    person = club = spare_id = cID();
    start = end = last_payment = 0;
    payment_period = 0;
    return 0;
}

int32_t cKT_Contract::Move_Expiry(const cKT_Contract& other) {
    // With this end at 5000, the other's at 3000 and now at 1000, 2000 remain and the new end is
    // 7000.
    end += other.end - Now();
    return 0;
}

// Each set flag adds 1, as FLAG_ENDED is shifted down from 2. Any change here must be made in
// Check_Base_Record too, or saved records will be refused.
uint32_t cKT_Contract::Record_Check() const {
    return (flags & FLAG_END_NOTICED) + ((flags & FLAG_ENDED) >> 1) + Low12(start) + Low12(end) + Low12(payment_period) +
           Low12(last_payment) + own_id.GetItemIndex() + person.GetItemIndex() + club.GetItemIndex() +
           spare_id.GetItemIndex();
}

// Unlike Record_Check, this takes the whole value of own_id in both modes.
uint32_t cKT_Contract::Get_Base_Checksum(bool index_halves) const {
    uint32_t sum = (flags & FLAG_END_NOTICED) + ((flags & FLAG_ENDED) >> 1) + Low12(start) + Low12(end) +
                   Low12(payment_period) + Low12(last_payment) + own_id.GetValue();
    if (index_halves) return sum + person.GetItemIndex() + club.GetItemIndex() + spare_id.GetItemIndex();
    return sum + person.GetValue() + club.GetValue() + spare_id.GetValue();
}

void cKT_Contract::Write_Base_Record(uint8_t* record) const {
    BPC_PutU32(record + KIND_OFFSET, static_cast<uint32_t>(Get_Kind()));
    uint8_t* base = record + BASE_OFFSET;
    BPC_PutU32(base, flags & (FLAG_END_NOTICED | FLAG_ENDED));
    BPC_PutU32(base + 4, own_id.GetValue());
    BPC_PutU32(base + 8, person.GetValue());
    BPC_PutU32(base + 12, club.GetValue());
    BPC_PutU32(base + 16, spare_id.GetValue());
    BPC_PutU32(base + 20, start);
    BPC_PutU32(base + 24, end);
    BPC_PutU32(base + 28, payment_period);
    BPC_PutU32(base + 32, last_payment);
    BPC_PutU32(base + 36, Record_Check());
}

bool cKT_Contract::Check_Base_Record(const uint8_t* record, int32_t size) const {
    if (record == nullptr || size < Get_Record_Size()) return false;
    if (BPC_GetU32(record + KIND_OFFSET) != static_cast<uint32_t>(Get_Kind())) return false;
    const uint8_t* base = record + BASE_OFFSET;
    const uint32_t saved_flags = BPC_GetU32(base);
    // A record with any flag bit beyond the two saved ones is refused.
    if ((saved_flags & ~uint32_t{FLAG_END_NOTICED | FLAG_ENDED}) != 0) return false;
    uint32_t check = (saved_flags & FLAG_END_NOTICED) + ((saved_flags & FLAG_ENDED) >> 1);
    // Offsets 4 to 16 hold the four IDs, whose low 16 bits stand for GetItemIndex; offsets 20 to
    // 32 hold the three times and the payment period.
    for (int32_t at = 4; at <= 16; at += 4) check += BPC_GetU32(base + at) & 0xFFFFu;
    for (int32_t at = 20; at <= 32; at += 4) check += Low12(BPC_GetU32(base + at));
    return check == BPC_GetU32(base + 36);
}

void cKT_Contract::Read_Base_Record(const uint8_t* record) {
    const uint8_t* base = record + BASE_OFFSET;
    // Replaces the two saved flags and keeps the object's other flag bits.
    flags = static_cast<uint8_t>((flags & ~(FLAG_END_NOTICED | FLAG_ENDED)) |
                                 (BPC_GetU32(base) & (FLAG_END_NOTICED | FLAG_ENDED)));
    own_id = cID::FromValue(BPC_GetU32(base + 4));
    person = cID::FromValue(BPC_GetU32(base + 8));
    club = cID::FromValue(BPC_GetU32(base + 12));
    spare_id = cID::FromValue(BPC_GetU32(base + 16));
    start = BPC_GetU32(base + 20);
    end = BPC_GetU32(base + 24);
    payment_period = BPC_GetU32(base + 28);
    last_payment = BPC_GetU32(base + 32);
}
