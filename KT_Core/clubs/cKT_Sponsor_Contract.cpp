/** @file cKT_Sponsor_Contract.cpp A user's club's sponsor deal: its record and checksum. */
#include "cKT_Sponsor_Contract.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TypeInfo.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// Unsigned, so the remainders taken from it are never negative.
uint32_t Sponsor_Contract_Draw() { return static_cast<uint32_t>(Random_Next()); }

const cPnP_Competition* League_Of_Club(cID club_id) {
    const cKT_Club* club = KT_Club_Of(club_id);
    return club != nullptr ? KT_League_Definition_Of(*club) : nullptr;
}

// Chairman, club and sponsor contract share one index and differ only in type, so each can be
// derived from the club's ID.
cID Chairman_Of(cID club_id) { return cID(KTCORE_TYPEID_Chairman, club_id.GetItemIndex()); }
// Message arguments are IDs, so a sum of money travels as the raw value of one.
cID Sponsor_Contract_Amount_Arg(uint32_t amount) { return cID::FromValue(amount); }
}  // namespace

cKT_Sponsor_Contract::cKT_Sponsor_Contract() = default;

cKT_Sponsor_Contract::cKT_Sponsor_Contract(cID club_id)
    : cKT_Contract(club_id, cID(KTCORE_TYPEID_SponsorContract, club_id.GetItemIndex())) {
    own_id = cID(KTCORE_TYPEID_SponsorContract, club_id.GetItemIndex());
    start = Now();
    // A starting deal of 1 to 4 days. The first payment date equals the end and pay_now is 0, so
    // nothing falls due before Update finds the deal expired.
    end = start + (1 + Sponsor_Contract_Draw() % 4) * DAY_MINUTES;
    Set_Next_Payment(end);
    pay_now = 0;
}

cID cKT_Sponsor_Contract::Get_Club_ID() const {
    return Is_Club_ID(person) ? person : cID(KTCORE_TYPEID_Club, club.GetItemIndex());
}

uint32_t cKT_Sponsor_Contract::Calc_Sponsor_Amount(cID club_id) {
    cKT_Club* club = KT_Club_Of(club_id);
    if (club == nullptr) return 0;
    const uint32_t r = Sponsor_Contract_Draw();
    // The bands are tested from the top down and the draw picks a step within one. Rating 85 with
    // r = 9 gives 4000000 + 3 * 500000 = 5500000.
    const int32_t rating = KT_Club_Services().Get_Rating(*club);
    if (rating > 88) return 5000000 + (r % 11) * 500000;
    if (rating >= 84) return 4000000 + (r % 6) * 500000;
    if (rating >= 81) return 2000000 + (r % 6) * 250000;
    if (rating >= 77) return 500000 + (r % 6) * 100000;
    if (rating >= 73) return 200000 + (r % 6) * 50000;
    if (rating >= 67) return 100000 + (r % 5) * 25000;
    if (rating >= 62) return 50000 + (r % 4) * 25000;
    if (rating >= 57) return 25000 + (r % 4) * 25000;
    return 25000 + (r % 4) * 10000;
}

// An invalid club leaves the three outputs unchanged. The sum is the yearly amount times the count
// of 2 to 4, so dividing it by the count later gives the instalment back without a remainder.
void cKT_Sponsor_Contract::Generate_Sponsor_Offer(cID club_id, uint32_t* number, uint32_t* sum, uint8_t* count) {
    if (KT_Club_Of(club_id) == nullptr) {
        BPC_WarningPrintf("cKT_Sponsor_Contract::Generate_Sponsor_Offer - club not valid\n");
        return;
    }
    const cPnP_Competition* league = League_Of_Club(club_id);
    const uint32_t group = league != nullptr ? (league->flags_a >> 3) & 0x7u : 0;
    // The number falls in 20-53 for group 1, 8-43 for group 2 and 1-19 otherwise, which includes a
    // club without a league.
    if (group == 1) *number = 20 + Sponsor_Contract_Draw() % 34;
    else if (group == 2) *number = 8 + Sponsor_Contract_Draw() % 36;
    else *number = 1 + Sponsor_Contract_Draw() % 19;
    *count = static_cast<uint8_t>(2 + Sponsor_Contract_Draw() % 3);
    *sum = Calc_Sponsor_Amount(club_id) * *count;
}

KT_GameTime cKT_Sponsor_Contract::Calc_End_Date(const cKT_Sponsor_Contract& deal, int32_t count) {
    const KT_GameTime now = Now();
    const cPnP_Competition* league = League_Of_Club(deal.Get_Club_ID());
    KT_GameTime season_end = league != nullptr ? league->season_end : 0;
    // Without a known season end, now is used, and the year below is then not reduced.
    if (season_end == 0) season_end = now;
    BPC_PackedTime date = 0;
    Decompose_Time(season_end, &date);
    // A season still running counts as the first. With a season end in June 2025 and a count of 3,
    // the deal ends in 2027 if signed in March 2025, and in 2028 if signed after the season end.
    const uint32_t year = Packed_Year(date) + static_cast<uint32_t>(count) - (now < season_end ? 1 : 0);
    date = Make_Packed_Time(30, Packed_Month(date), year, Packed_Hour(date), Packed_Minute(date));
    return Recompose_Time(&date);
}

// Rewrites this deal in place. The offer must come first because the end date depends on its
// number of instalments. With pay_now set, the first instalment is due at once and the next a year
// after the start.
void cKT_Sponsor_Contract::Renew() {
    Generate_Sponsor_Offer(Get_Club_ID(), &sponsor_number, &total, &instalments);
    start = Now();
    end = Calc_End_Date(*this, instalments);
    Set_Next_Payment(start + YEAR_MINUTES);
    pay_now = 1;
    const cID deal = own_id;
    KT_Informer_Queries().Add_Message(Chairman_Of(Get_Club_ID()), MESSAGE_RENEWED, &deal, 1);
}

void cKT_Sponsor_Contract::Create_For_New_Club(cID club_id) {
    auto deal = std::make_unique<cKT_Sponsor_Contract>(club_id);
    const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
    const uint32_t month = Packed_Month(today);
    // In July and August the constructor's short deal stands. In other months it is stretched to
    // the coming July: March 2025 runs to 5 July 2025, October 2025 to 3 July 2026. That deal gets
    // an offer but pays nothing, as its first payment date is its end.
    if (month != 7 && month != 8) {
        const BPC_PackedTime first = month <= 6 ? Make_Packed_Time(5, 7, Packed_Year(today))
                                                : Make_Packed_Time(3, 7, Packed_Year(today) + 1);
        deal->end = Recompose_Time(&first);
        deal->Set_Next_Payment(deal->end);
        deal->pay_now = 0;
        Generate_Sponsor_Offer(club_id, &deal->sponsor_number, &deal->total, &deal->instalments);
    }
    // Add_Contract takes a reference to a base-class pointer, so ownership is moved into one
    // first.
    std::unique_ptr<cKT_Contract> owned = std::move(deal);
    KT_Contracts().Add_Contract(owned);
}

int32_t cKT_Sponsor_Contract::Update() {
    const KT_GameTime now = Now();
    // Expiry is tested before payment, so a deal that has run out is renewed rather than paid.
    if (now >= end) {
        // A club without a user keeps its expired deal as it is.
        if (KT_Accounts_Services().Find_User_Accounts(Get_Club_ID()) != nullptr) Renew();
        return NOTHING;
    }
    return pay_now != 0 || Get_Next_Payment() < now ? PAY : NOTHING;
}

// Announces the instalment only; Pay_Instalment posts the money. As nothing is marked paid here,
// Update goes on returning PAY until then, and the message check below stops repeats.
int32_t cKT_Sponsor_Contract::Pay(int32_t /*argument*/) {
    const cID user_club = KT_Current_User_Club();
    if (KT_Game_Core == nullptr || !Is_Club_ID(user_club)) return NOTHING;
    const cID chairman = Chairman_Of(user_club);
    // One announcement at a time, however many deals are due.
    if (KT_Informer_Queries().Find_Message(MESSAGE_INSTALMENT, chairman) != cKT_Informer_Queries::NOT_FOUND)
        return NOTHING;
    // A cleared deal has no instalments and would divide by zero below.
    if (instalments == 0) return NOTHING;
    const cID amount = Sponsor_Contract_Amount_Arg(total / instalments);
    if (pay_now != 0) KT_Informer_Queries().Add_Message(chairman, MESSAGE_INSTALMENT, &amount, 1);
    if (Get_Next_Payment() < Now()) KT_Informer_Queries().Add_Message(chairman, MESSAGE_INSTALMENT, &amount, 1);
    return NOTHING;
}

// Settles at most one instalment per call, the immediate one first. Without user accounts nothing
// is posted, but the instalment still counts as settled.
int32_t cKT_Sponsor_Contract::Pay_Instalment() {
    if (instalments == 0) return BPC_Error().GetCurrent();
    const KT_Money amount = static_cast<KT_Money>(total / instalments);
    cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(Get_Club_ID());
    if (pay_now != 0) {
        if (accounts != nullptr) accounts->Post(cKT_Accounts::SPONSORSHIP, amount);
        pay_now = 0;
    } else if (Get_Next_Payment() < Now()) {
        if (accounts != nullptr) accounts->Post(cKT_Accounts::SPONSORSHIP, amount);
        // Counted from the due date, not from now, so a late payment does not shift the schedule
        // and several overdue ones are caught up call by call.
        Set_Next_Payment(Get_Next_Payment() + YEAR_MINUTES);
    }
    return BPC_Error().GetCurrent();
}
cKT_Sponsor_Contract::~cKT_Sponsor_Contract() = default;


int32_t cKT_Sponsor_Contract::Clear() {
    cKT_Contract::Clear();
    sponsor_number = total = 0;
    instalments = 0;
    // Set to 1, unlike in the constructor, but with no instalments both payment methods return
    // early.
    pay_now = 1;
    return 0;
}

// A plain sum of the fields: a new saved field has to be added here and in both serialise methods.
uint32_t cKT_Sponsor_Contract::Get_Checksum() const {
    return Get_Base_Checksum(true) + pay_now + instalments + total + sponsor_number;
}

int32_t cKT_Sponsor_Contract::Serialise_Out(uint8_t* buffer, int32_t size) const {
    // A missing or short buffer gives 0 with nothing written.
    if (buffer == nullptr || size < RECORD_SIZE) return 0;
    Write_Base_Record(buffer);
    BPC_PutU32(buffer + OWN_OFFSET, sponsor_number);
    BPC_PutU32(buffer + OWN_OFFSET + 4, total);
    BPC_PutU32(buffer + OWN_OFFSET + 8, instalments);
    BPC_PutU32(buffer + OWN_OFFSET + 12, pay_now);
    return RECORD_SIZE;
}

int32_t cKT_Sponsor_Contract::Serialise_In(const uint8_t* buffer, int32_t size) {
    // A refused record returns 0 before any field is touched.
    if (!Check_Base_Record(buffer, size)) return 0;
    Read_Base_Record(buffer);
    sponsor_number = BPC_GetU32(buffer + OWN_OFFSET);
    total = BPC_GetU32(buffer + OWN_OFFSET + 4);
    // Written as four bytes, but only the first byte of the slot is read back, as for pay_now
    // below.
    instalments = buffer[OWN_OFFSET + 8];
    pay_now = buffer[OWN_OFFSET + 12];
    return RECORD_SIZE;
}
