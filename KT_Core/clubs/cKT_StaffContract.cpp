/** @file cKT_StaffContract.cpp A scout's, coach's or physio's contract: its record and checksum. */
#include "cKT_StaffContract.h"

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cKT_Accounts.h"
#include "cKT_Contract_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TypeInfo.h"

// Turns a yearly salary into monthly postings to a user club's staff wages and carries the
// contract to its end. Construct_With_Terms sets the parties, the salary and the dates; Update
// then answers PAY, DELETE or NOTHING, and Pay does the posting after testing the day again
// itself. The record and the checksum both cover the base part, the salary and bit 0 of the flags,
// so a new saved field has to go into each of them.
cKT_StaffContract::cKT_StaffContract() { own_id = cID(KTCORE_TYPEID_Contract, OWN_INDEX); }
cKT_StaffContract::~cKT_StaffContract() = default;

void cKT_StaffContract::Construct_With_Terms(cID club_id, cID person_id, uint32_t yearly_salary, uint8_t years) {
    own_id = cID(KTCORE_TYPEID_Contract, OWN_INDEX);
    person = person_id;
    club = club_id;
    salary = yearly_salary;
    start = Now();
    end = start + years * YEAR_MINUTES;
}

// The 7200 minutes give five days of slack before the division cuts down: a contract three days
// short of two years still counts as 2, one six days short as 1.
int32_t cKT_StaffContract::Get_Seasons_Left() const {
    return static_cast<int32_t>((static_cast<int64_t>(end) - Now() + 7200) / static_cast<int64_t>(YEAR_MINUTES));
}

int32_t cKT_StaffContract::Update() {
    if (Is_Ended()) return DELETE;
    const KT_GameTime now = Now();
    if (now <= end) {
        if (Is_New_Day() && Day_Of_Month() == PAY_DAY) return PAY;
        // Within the last 90 days the answer is PAY at each call, but Pay posts nothing unless it
        // is the pay day.
        return static_cast<int64_t>(end) - LAST_DAYS < now ? PAY : NOTHING;
    }
    if (!KT_Contract_Services().Option_Flag(1)) {
        int32_t type = 0;
        if (Is_Coach_ID(person)) type = MESSAGE_COACH_EXPIRED;
        else if (Is_Scout_ID(person)) type = MESSAGE_SCOUT_EXPIRED;
        else if (Is_Physio_ID(person)) type = MESSAGE_PHYSIO_EXPIRED;
        if (type != 0) KT_Informer_Queries().Add_Message(person, type, &person, 1);
    }
    return DELETE;
}

int32_t cKT_StaffContract::Pay(int32_t /*argument*/) {
    if (!(Is_Coach_ID(person) || Is_Scout_ID(person) || Is_Physio_ID(person)) || Day_Of_Month() != PAY_DAY)
        return NOTHING;
    // Whole division drops the remainder: 100,000 a year posts 8,333 a month.
    const KT_Money amount = static_cast<KT_Money>(salary / 12);
    const cID payer = Is_Club_ID(club) ? club : person;
    if (cKT_Accounts* accounts = Is_Club_ID(payer) ? KT_Accounts_Services().Find_User_Accounts(payer) : nullptr)
        accounts->Post(cKT_Accounts::STAFF_WAGES, amount);
    return NOTHING;
}

int32_t cKT_StaffContract::Clear() {
    cKT_Contract::Clear();
    salary = 0;
    staff_flags &= 0xFE;
    return 0;
}

int32_t cKT_StaffContract::Move_Expiry(const cKT_Contract& other) {
    cKT_Contract::Move_Expiry(other);
    // The kind test guards the downcast; with another kind this contract keeps its own salary.
    if (other.Get_Kind() == KIND_STAFF) salary = static_cast<const cKT_StaffContract&>(other).salary;
    staff_flags &= 0xFE;
    return 0;
}

uint32_t cKT_StaffContract::Get_Checksum() const { return Get_Base_Checksum(false) + (staff_flags & 1u) + salary; }

int32_t cKT_StaffContract::Serialise_Out(uint8_t* buffer, int32_t size) const {
    if (buffer == nullptr || size < RECORD_SIZE) return 0;
    Write_Base_Record(buffer);
    BPC_PutU32(buffer + OWN_OFFSET, salary);
    BPC_PutU32(buffer + OWN_OFFSET + 4, staff_flags & 1u);
    return RECORD_SIZE;
}

int32_t cKT_StaffContract::Serialise_In(const uint8_t* buffer, int32_t size) {
    if (!Check_Base_Record(buffer, size)) return 0;
    Read_Base_Record(buffer);
    salary = BPC_GetU32(buffer + OWN_OFFSET);
    // Bit 0 alone comes from the record; the other seven bits keep the value they had in the
    // object.
    staff_flags = static_cast<uint8_t>((staff_flags & 0xFE) | (BPC_GetU32(buffer + OWN_OFFSET + 4) & 1u));
    return RECORD_SIZE;
}
