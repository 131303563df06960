/** @file cKT_LoanList_Save.cpp The loan list's block LOANS. */
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_LoanList.h"
#include "cKT_TransferList.h"
#include "cSS_System.h"

namespace {
constexpr const char* LOANLIST_SAVE_SOURCE = "cKT_LoanList";
constexpr int32_t LINE_LOANS = 1322;
constexpr const char* LOANLIST_SAVE_TAG = "LOANS";

// Prints the reason, sets the corrupt-load error and hands back SetError's result, so Load can
// leave with one return statement. It does not touch the list: a caller that has already filled
// slots must run Clear_All first.
int32_t Corrupt(const char* what) {
    BPC_ErrorPrintf("Save block %s: %s\n", LOANLIST_SAVE_TAG, what);
    return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, LOANLIST_SAVE_SOURCE, LINE_LOANS);
}

// Why a loaded loan cannot stand, or null; the day stage would otherwise walk on ids of nothing.
const char* Refusal(const cKT_LoanOffer& loan) {
    if (loan.loan_id.GetTypeIndex() != KTCORE_TYPEID_LoanOffer) return "a loan without a loan id";
    if (loan.player.GetTypeIndex() != KTCORE_TYPEID_Player || KT_Find_Player(loan.player) == nullptr)
        return "a loan of an unknown player";
    if (KT_Find_Club(loan.borrowing_club) == nullptr) return "a loan to an unknown club";
    // A clubless player's request names no lender.
    if (loan.lending_club.GetValue() != 0 && KT_Find_Club(loan.lending_club) == nullptr)
        return "a loan from an unknown club";
    return nullptr;
}

// A player is on one running loan at most. Agreed requests may stand beside it until their start ends them.
bool Is_Live(const cKT_LoanOffer& loan) { return loan.status == cKT_LoanOffer::STATUS_RUNNING; }

// Looks only at slots before index, which is enough because Load calls it after each record. If
// slots 0 and 3 both hold running loans of one player, the clash shows when index is 3.
bool Second_Live_Loan(const cKT_LoanOffer* records, int32_t index) {
    if (!Is_Live(records[index])) return false;
    for (int32_t i = 0; i < index; ++i)
        if (records[i].player == records[index].player && Is_Live(records[i])) return true;
    return false;
}
}  // namespace

// Load reads exactly as many records as the header announces, so Count_Entries must agree with the
// Is_In_Use test in the loop. Unused slots are skipped, and the loans therefore come back packed
// from slot 0, perhaps at other indices.
int32_t cKT_LoanList::Save() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(cKT_LoanOffer::RECORD_SIZE, LOANLIST_SAVE_TAG, Count_Entries());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (const cKT_LoanOffer& loan : records) {
        if (!loan.Is_In_Use()) continue;
        uint8_t record[cKT_LoanOffer::RECORD_SIZE] = {};
        loan.Write_Record(record);
        ss.WriteBytes(record, cKT_LoanOffer::RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// The list is emptied first and again on every failure after a record was read, so a failed load
// leaves no partial list.
int32_t cKT_LoanList::Load() {
    Clear_All();
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(LOANLIST_SAVE_TAG);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    if (std::strcmp(ss.GetTag(), LOANLIST_SAVE_TAG) != 0) return Corrupt("another block");
    // Refused before anything is read: only RECORDS loans can stand.
    if (count < 0 || count > RECORDS) return Corrupt("bad count");
    // An empty block passes whatever record size it states, since no record will be read with it.
    if (count > 0 && ss.GetRecordSize() != cKT_LoanOffer::RECORD_SIZE) return Corrupt("bad record size");
    uint32_t largest = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[cKT_LoanOffer::RECORD_SIZE] = {};
        ss.ReadBytes(record, cKT_LoanOffer::RECORD_SIZE);
        if (BPC_ISFATAL()) {
            Clear_All();
            return BPC_Error().GetCurrent();
        }
        cKT_LoanOffer& loan = records[i];
        // Read_Record fills the slot before giving its verdict, so even a refused loan is already
        // in the list. Refusal runs only when the status was valid.
        const char* why = loan.Read_Record(record) ? Refusal(loan) : "a loan in an unknown status";
        if (why == nullptr && Second_Live_Loan(records, i)) why = "a second running loan of one player";
        if (why != nullptr) {
            Clear_All();
            return Corrupt(why);
        }
        if (loan.loan_id.GetItemIndex() > largest) largest = loan.loan_id.GetItemIndex();
    }
    const uint32_t next = count > 0 ? largest + 1 : 1;
    // Item indices 3, 17 and 9 give 18 as the next number, and an empty block gives 1. Past
    // LAST_LOAN_NUMBER the result is 0 instead of a number cut short by the cast.
    next_loan_number = next > LAST_LOAN_NUMBER ? 0 : static_cast<uint16_t>(next);
    return BPC_Error().GetCurrent();
}
