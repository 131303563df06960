/** @file cKT_LoanList.cpp The loan list's records: adding, finding and ending loans. */
#include "cKT_LoanList.h"

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
// Without a core or a current user the answer is an empty ID, which AddLoanOffer reads as no user
// club.
cID LoanList_User_Club() {
    const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    return user != nullptr ? user->Get_Club_ID(nullptr) : cID();
}

bool LoanList_Is_User_Club(cID club) {
    const cKT_Club* found = KT_Find_Club(club);
    return found != nullptr && found->Is_User_Club();
}

// Ending does not free the record. Status 2 stamped now makes Complete_Loan_Deal answer
// RESULT_FINISHED at the next day stage, and Process_Day then clears the player.
void End(cKT_LoanOffer& record) { record.Set_Status(cKT_LoanOffer::STATUS_ENDED, 0); }
}  // namespace

void cKT_LoanOffer::Setup(cID player_id, cID borrowing_club_id, int32_t loan_period, uint32_t weight) {
    *this = cKT_LoanOffer();
    player = player_id;
    borrowing_club = borrowing_club_id;
    if (const cKT_Player* found = KT_Find_Player(player_id)) lending_club = found->Get_Club_ID(nullptr);
    period = loan_period;
    // The value 3 lies one past the valid periods 0-2; the field's default of 0 would read as
    // period 0 already refused.
    refused_period = NO_REFUSED_PERIOD;
    // One draw serves both choices: bit 0 is the random term and bit 1 adds a round. A draw ending
    // in binary 10 sets no random term and gives 2 + 1 = 3 rounds, kept in terms as 3 << 3 = 24.
    const uint32_t draw = static_cast<uint32_t>(Random_Next());
    if ((draw & 1u) != 0) terms |= TERM_RANDOM;
    Set_Rounds(2 + ((draw >> 1) & 1u));
    // Only six bits are kept, so the weight must be 0-63: 70 would be stored as 6.
    Set_Weight(weight);
}

// The stamp is the game time before which the normal and now modes leave the loan alone; for a
// loan waiting for the user it is the deadline. With 0 the loan is due at once.
void cKT_LoanOffer::Set_Status(int32_t new_status, KT_GameTime from_now) {
    status = new_status;
    stamp = KT_Now() + from_now;
}

int32_t cKT_LoanOffer::Get_Period() const {
    if (period >= 0 && period < PERIODS) return period;
    BPC_WarningPrintf("No loan period for loan [%u]\n", loan_id.GetValue());
    return 0;
}

cKT_LoanList::cKT_LoanList() { Reset(); }

// Assigning a default record frees it, as the default player ID has no type. The upper terms bits
// are then put back: 0x5ABC becomes 0x5000.
void cKT_LoanList::Clear_Records() {
    for (cKT_LoanOffer& record : records) {
        // Terms bits 12-31 are not the list's to clear.
        const uint32_t kept = record.terms & ~cKT_LoanOffer::TERMS_OWN;
        record = cKT_LoanOffer();
        record.terms = kept;
    }
}

void cKT_LoanList::Clear_All() {
    for (cKT_LoanOffer& record : records) record = cKT_LoanOffer();
    next_loan_number = 0;
    high_water = 0;
}

void cKT_LoanList::Reset() {
    Clear_Records();
    next_loan_number = 0;
    high_water = 0;
}

int32_t cKT_LoanList::Initialise() {
    Reset();
    return BPC_Error().GetCurrent();
}

cKT_LoanOffer* cKT_LoanList::First_Entry() { return Next_Entry(nullptr); }

// The position comes from the record's address, so the pointer must lead into this list. The
// record's content is not read, so a walk survives its current record being ended or freed, as
// happens in Process_Day.
cKT_LoanOffer* cKT_LoanList::Next_Entry(const cKT_LoanOffer* record) {
    const int32_t from = record == nullptr ? 0 : static_cast<int32_t>(record - records) + 1;
    for (int32_t i = from; i < RECORDS; ++i)
        if (records[i].Is_In_Use()) return &records[i];
    return nullptr;
}

int32_t cKT_LoanList::Count_Entries() const {
    int32_t count = 0;
    for (const cKT_LoanOffer& record : records) count += record.Is_In_Use() ? 1 : 0;
    return count;
}

// The taken test matters because Process_Day frees a record by clearing only its player: the old
// loan ID is still in it. History records are found too.
cKT_LoanOffer* cKT_LoanList::Find_By_ID(cID loan_id) {
    if (loan_id.GetTypeIndex() != KTCORE_TYPEID_LoanOffer) return nullptr;
    for (cKT_LoanOffer& record : records)
        if (record.Is_Taken() && record.loan_id == loan_id) return &record;
    return nullptr;
}

cKT_LoanOffer* cKT_LoanList::Find(cID player, cID borrowing_club) {
    for (cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record))
        if (record->player == player && record->borrowing_club == borrowing_club) return record;
    return nullptr;
}

cKT_LoanOffer* cKT_LoanList::Find_Next_Player_Entry(cID player, const cKT_LoanOffer* after) {
    for (cKT_LoanOffer* record = Next_Entry(after); record != nullptr; record = Next_Entry(record))
        if (record->player == player) return record;
    return nullptr;
}

cKT_LoanOffer* cKT_LoanList::Find_History_Entry(cID player) {
    for (cKT_LoanOffer& record : records)
        if (record.Is_Taken() && record.status == cKT_LoanOffer::STATUS_HISTORY && record.player == player)
            return &record;
    return nullptr;
}

// The record must already hold its offer, player included, or the count for high_water would miss
// it. The status the offer carried is replaced by 1, while its stamp stays.
void cKT_LoanList::Give_Loan_ID(cKT_LoanOffer& record) {
    // A number another record still holds is passed over, as for offers: a shared id would also take the live
    // loan's messages away below.
    const auto held = [&](uint16_t number) {
        const cID id(KTCORE_TYPEID_LoanOffer, number);
        for (const cKT_LoanOffer& other : records)
            if (&other != &record && other.Is_Taken() && other.loan_id == id) return true;
        return false;
    };
    // The other 599 records can hold at most 599 numbers, so 600 candidates in a row must include
    // a free one.
    for (int32_t tries = 0; tries < RECORDS && held(next_loan_number); ++tries)
        next_loan_number = next_loan_number >= LAST_LOAN_NUMBER ? 0 : static_cast<uint16_t>(next_loan_number + 1);
    record.loan_id = cID(KTCORE_TYPEID_LoanOffer, next_loan_number);
    // Messages still attached to the number are an earlier loan's, from before the numbers wrapped: they must not
    // reach this one. A freed loan's own notices stay until then.
    KT_Informer_Queries().Remove_Messages_Attached_To(record.loan_id);
    next_loan_number = next_loan_number >= LAST_LOAN_NUMBER ? 0 : static_cast<uint16_t>(next_loan_number + 1);
    record.status = cKT_LoanOffer::STATUS_NEW;
    const auto used = static_cast<uint32_t>(Count_Entries());
    if (used > high_water) high_water = used;
}

// Picks the lowest status, and among equals the first in the list: statuses 5, 2, 2 give the first
// 2. Loans awaiting the user's answer, the user club's own requests and players now at a user club
// are passed over. Null when nothing is left.
cKT_LoanOffer* cKT_LoanList::Find_Takeover_Record(cID user_club) {
    cKT_LoanOffer* best = nullptr;
    for (cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record)) {
        if (record->status == cKT_LoanOffer::STATUS_WAITING_USER || record->borrowing_club == user_club) continue;
        const cKT_Player* player = KT_Find_Player(record->player);
        if (player != nullptr && LoanList_Is_User_Club(player->Get_Club_ID(nullptr))) continue;
        if (best == nullptr || record->status < best->status) best = record;
    }
    return best;
}

int32_t cKT_LoanList::AddLoanOffer(const cKT_LoanOffer& offer) {
    // A player ID without a type would leave the filled record reading as free, so it must not get
    // in.
    if (offer.player.GetTypeIndex() != KTCORE_TYPEID_Player || offer.player.GetItemIndex() == 0) return 0;
    for (cKT_LoanOffer& record : records) {
        if (record.Is_Taken()) continue;
        record = offer;
        Give_Loan_ID(record);
        return 1;
    }
    // Only the user's own request may push another loan out.
    const cID user_club = LoanList_User_Club();
    if (user_club.GetItemIndex() == 0 || offer.borrowing_club != user_club) return 0;
    cKT_LoanOffer* taken = Find_Takeover_Record(user_club);
    if (taken == nullptr) {
        BPC_WarningPrintf("loans - AddLoanOffer - we have no room to add user offer!!\n");
        return 0;
    }
    *taken = offer;
    Give_Loan_ID(*taken);
    // One minute ahead, so the request takes no normal step in the minute it came in.
    taken->stamp = KT_Now() + 1;
    return 1;
}

void cKT_LoanList::End_Player_Loans(cID player) {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player) return;
    for (cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record))
        if (record->player == player) End(*record);
}

void cKT_LoanList::End_Club_Loans(cID borrowing_club) {
    if (borrowing_club.GetTypeIndex() != KTCORE_TYPEID_Club) return;
    for (cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record)) {
        if (record->borrowing_club != borrowing_club) continue;
        // A running loan sends its player home first: the day stage frees an ended record without doing so.
        if (record->status == cKT_LoanOffer::STATUS_RUNNING) {
            // Complete_Loan_Deal and Step_Running both leave a loan whose stamp lies ahead, so the
            // end is moved to now first.
            record->stamp = KT_Now();
            Complete_Loan_Deal(*record, MODE_NOW);
        }
        End(*record);
    }
}

// The kept loan is recognised by its address, so it must be the record inside the list; given a
// copy, the loan would end itself.
void cKT_LoanList::End_Other_Loans(const cKT_LoanOffer& kept) {
    // A running loan is left alone: ending it here would not send the player home. The kept request then ends
    // at its start, as its player is on loan already.
    for (cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record))
        if (record != &kept && record->player == kept.player && record->status != cKT_LoanOffer::STATUS_RUNNING)
            End(*record);
}

void cKT_LoanList::Close_History(cID player) {
    if (cKT_LoanOffer* history = Find_History_Entry(player)) End(*history);
}

void cKT_LoanList::Complete_Pending_Loans(cID player, bool run) {
    for (cKT_LoanOffer* record = Find_Next_Player_Entry(player, nullptr); record != nullptr;
         record = Find_Next_Player_Entry(player, record)) {
        if (record->status != cKT_LoanOffer::STATUS_RUNNING) continue;
        // Without `run` the loan is only made due, and the next day stage sends the player home.
        // The first running loan found is the only one handled.
        record->stamp = KT_Now();
        if (run) Complete_Loan_Deal(*record, MODE_NOW);
        return;
    }
}

int32_t cKT_LoanList::Count_Active_Loans(cID club, bool borrowing, bool top_league_only) {
    int32_t count = 0;
    for (const cKT_LoanOffer* record = First_Entry(); record != nullptr; record = Next_Entry(record)) {
        if (record->status != cKT_LoanOffer::STATUS_RUNNING) continue;
        // With `borrowing` the club is matched as borrower and the lender is the other club;
        // without it the two change places.
        if ((borrowing ? record->borrowing_club : record->lending_club) != club) continue;
        if (top_league_only) {
            const cKT_Club* other = KT_Find_Club(borrowing ? record->lending_club : record->borrowing_club);
            if (other == nullptr || other->Get_League_Definition() != 1) continue;
        }
        ++count;
    }
    return count;
}

cKT_LoanList& KT_LoanList() {
    static cKT_LoanList list;
    return list;
}
