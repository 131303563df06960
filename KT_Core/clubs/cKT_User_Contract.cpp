/** @file cKT_User_Contract.cpp The user's contract with his club: its record and checksum. */
#include "cKT_User_Contract.h"

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Accounts.h"
#include "cKT_Club_Queries.h"
#include "cKT_Contract_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

// Keeps the terms a user works under at his club: a yearly salary, three bonuses and an end time.
// Terms come from Construct_With_Terms, from a saved record, or from an offer that Move_Expiry
// takes over. Update then drives the contract tick by tick, paying the monthly salary, handling
// renewal once near the end, and answering DELETE when it is over. Compare_Terms scores one set of
// terms against another, and Serialise_Out and Serialise_In must agree on one byte layout.
cKT_User_Contract::cKT_User_Contract() = default;
cKT_User_Contract::cKT_User_Contract(const cKT_User_Contract& other) : cKT_Contract(other) { Copy(other); }
cKT_User_Contract::~cKT_User_Contract() = default;

void cKT_User_Contract::Copy(const cKT_User_Contract& other) {
    // Only the two end-state bits come from the other contract; the remaining flag bits here keep
    // their values.
    flags = static_cast<uint8_t>((flags & ~(FLAG_END_NOTICED | FLAG_ENDED)) |
                                 (other.flags & (FLAG_END_NOTICED | FLAG_ENDED)));
    own_id = other.own_id;
    person = other.person;
    club = other.club;
    spare_id = other.spare_id;
    start = other.start;
    end = other.end;
    payment_period = other.payment_period;
    last_payment = other.last_payment;
    salary = other.salary;
    count = other.count;
    for (int32_t i = 0; i < 3; ++i) bonuses[i] = other.bonuses[i];
}

uint32_t cKT_User_Contract::Round_Up_To_Thousand(uint32_t amount) {
    // An exact multiple, 0 included, stays as it is; 18,500 becomes 19,000.
    return amount % 1000 == 0 ? amount : amount - amount % 1000 + 1000;
}

void cKT_User_Contract::Construct_With_Terms(cID club_id, cID user_id, uint32_t yearly_salary, KT_GameTime end_time) {
    own_id = cID(KTCORE_TYPEID_Contract, 0);
    person = user_id;
    club = club_id;
    salary = yearly_salary;
    count = 0;
    // Integer division drops the part of a day, so the contract ends on a day boundary. The seed
    // below still uses the uncut end_time.
    end = end_time / DAY_MINUTES * DAY_MINUTES;
    // A seed of their own: the same offer always carries the same bonuses, and the game's seed stays put.
    int32_t seed = end_time == 0 ? 1 : static_cast<int32_t>(end_time & 0x7FFFFFFFu);
    // 64 bits, because a large salary times a percentage could overflow 32 bits before the
    // division by 100.
    const uint64_t s = yearly_salary;
    const uint32_t x1 = static_cast<uint32_t>(Random_Next_Seed(&seed));
    const uint32_t x2 = static_cast<uint32_t>(Random_Next_Seed(&seed));
    const uint32_t x3 = static_cast<uint32_t>(Random_Next_Seed(&seed));
    // The bonuses are 30-49%, 5-14% and 40-59% of the salary, and only the first two are rounded
    // up. With a salary of 50,000 and x1 % 20 = 7, the first is 37%, 18,500, stored as 19,000.
    bonuses[0] = Round_Up_To_Thousand(static_cast<uint32_t>(s * (30 + x1 % 20) / 100));
    bonuses[1] = Round_Up_To_Thousand(static_cast<uint32_t>(s * (5 + x2 % 10) / 100));
    bonuses[2] = static_cast<uint32_t>(s * (40 + x3 % 20) / 100);
}

int32_t cKT_User_Contract::Get_Seasons_Left() const {
    // The added 72000 minutes are 50 days, so a contract up to 50 days short of a full year still
    // counts that year. The signed 64-bit difference keeps an end already past from wrapping.
    return static_cast<int32_t>((static_cast<int64_t>(end) - Now() + 72000) / static_cast<int64_t>(YEAR_MINUTES));
}

int32_t cKT_User_Contract::Compare_Terms(const cKT_User_Contract& offered, const cKT_User_Contract& current) {
    // A zero among the current terms would divide by zero: it counts as 1.
    auto at_least_1 = [](int64_t value) { return value == 0 ? int64_t{1} : value; };
    const int64_t offered_bonuses = int64_t{offered.bonuses[0]} + offered.bonuses[1] + offered.bonuses[2];
    const int64_t current_bonuses = int64_t{current.bonuses[0]} + current.bonuses[1] + current.bonuses[2];
    // Salary weighs 80, bonuses and seasons 10 each, so equal non-zero terms score 100. Each
    // quotient is cut separately: 60,000 against 50,000, 3 seasons against 2 and equal bonuses
    // give 10 + 15 + 96 = 121.
    return static_cast<int32_t>(offered_bonuses * 10 / at_least_1(current_bonuses) +
                                int64_t{offered.Get_Seasons_Left()} * 10 / at_least_1(current.Get_Seasons_Left()) +
                                int64_t{offered.salary} * 80 / at_least_1(current.salary));
}

int32_t cKT_User_Contract::Update() {
    const KT_GameTime now = Now();
    // Tested before anything else, so the tick that reaches the end neither pays nor renews.
    if (Is_Ended() || now >= end) return DELETE;
    // The new-day test keeps later ticks of the same pay day from paying again.
    if (Is_New_Day() && Day_Of_Month() == PAY_DAY) {
        // The division drops the remainder: 50,000 a year pays 4,166 a month.
        const uint32_t monthly = salary / 12;
        const cID payer = Is_Club_ID(club) ? club : person;
        if (cKT_Accounts* accounts = Is_Club_ID(payer) ? KT_Accounts_Services().Find_User_Accounts(payer) : nullptr)
            accounts->Post(cKT_Accounts::STAFF_WAGES, static_cast<KT_Money>(monthly));
        // Outside the accounts test, so his earnings grow even when no accounts were found to
        // charge.
        KT_Contract_Services().Add_User_Earnings(person, monthly);
    }
    const KT_GameTime renewal = end - RENEWAL_NOTICE;
    const KT_GameTime previous = KT_Game_Core != nullptr ? KT_Game_Core->clock.previous : 0;
    // Passed during this tick: a point the last tick ended on was passed then, and fires only once.
    if (end > RENEWAL_NOTICE && renewal != 0 && previous < renewal && now >= renewal) {
        cKT_Manager_Offer offer;
        // With either option on, the club's offer is taken over at once, and if none is made
        // nothing is sent. Otherwise the chairman's message tells him.
        if ((KT_Contract_Services().Option_Flag(2) || KT_Contract_Services().Option_Flag(3)) && Is_Club_ID(club)) {
            if (KT_Club_Queries().Create_Manager_Contract_Offer(club, person, &offer)) {
                // Only salary, bonuses and end are filled in, as a carrier for Move_Expiry; this
                // contract keeps its own person and club.
                cKT_User_Contract terms;
                terms.salary = static_cast<uint32_t>(offer.salary);
                for (int32_t i = 0; i < 3; ++i) terms.bonuses[i] = static_cast<uint32_t>(offer.bonuses[i]);
                terms.end = offer.end;
                Move_Expiry(terms);
            }
        } else {
            const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
            KT_Informer_Queries().Add_Message(chairman, MESSAGE_RENEWAL, &person, 1);
        }
    }
    return NOTHING;
}

// Does nothing, because Update posts the salary itself.
int32_t cKT_User_Contract::Pay(int32_t /*argument*/) { return NOTHING; }

// Wipes the money terms and the count only; the parties, dates and flags stay.
int32_t cKT_User_Contract::Clear() {
    salary = 0;
    count = 0;
    for (uint32_t& bonus : bonuses) bonus = 0;
    return 0;
}

int32_t cKT_User_Contract::Move_Expiry(const cKT_Contract& other) {
    // The kind test makes the downcast valid; a contract of another kind leaves salary and bonuses
    // alone, but the count restarts either way.
    if (other.Get_Kind() == KIND_USER) {
        const auto& offer = static_cast<const cKT_User_Contract&>(other);
        salary = offer.salary;
        for (int32_t i = 0; i < 3; ++i) bonuses[i] = offer.bonuses[i];
    }
    count = 0;
    return cKT_Contract::Move_Expiry(other);
}

uint32_t cKT_User_Contract::Get_Checksum() const {
    return Get_Base_Checksum(true) + count + salary + bonuses[0] + bonuses[1] + bonuses[2];
}

int32_t cKT_User_Contract::Serialise_Out(uint8_t* buffer, int32_t size) const {
    // A null or short buffer is left untouched and answers 0.
    if (buffer == nullptr || size < RECORD_SIZE) return 0;
    Write_Base_Record(buffer);
    // From OWN_OFFSET: salary at 0, bonuses at 4, 8 and 12, count at 16, each four bytes wide.
    // Serialise_In reads the same places, so change both together.
    BPC_PutU32(buffer + OWN_OFFSET, salary);
    for (int32_t i = 0; i < 3; ++i) BPC_PutU32(buffer + OWN_OFFSET + 4 + 4 * i, bonuses[i]);
    BPC_PutU32(buffer + OWN_OFFSET + 16, count);
    return RECORD_SIZE;
}

int32_t cKT_User_Contract::Serialise_In(const uint8_t* buffer, int32_t size) {
    // The check comes before any field is assigned here, so a refused record answers 0 without
    // loading its terms.
    if (!Check_Base_Record(buffer, size)) return 0;
    Read_Base_Record(buffer);
    salary = BPC_GetU32(buffer + OWN_OFFSET);
    for (int32_t i = 0; i < 3; ++i) bonuses[i] = BPC_GetU32(buffer + OWN_OFFSET + 4 + 4 * i);
    count = static_cast<uint8_t>(BPC_GetU32(buffer + OWN_OFFSET + 16));
    return RECORD_SIZE;
}
