/** @file cLS_Core.cpp The core's in-conversation flag, and what the scripts decide about the transfer or loan offer
 * that the inbox's selected message is about. */
#include <cstdint>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Money_Steps.h"
#include "KT_Offer_Talks.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_LoanList.h"
#include "cKT_Person.h"
#include "cKT_TransferList.h"
#include "kt_core.h"
#include "lauxlib.h"

namespace {

// The source name recorded with a script slip, next to the line number in this file.
constexpr const char* kLS_CoreSource = "cLS_Core";

// The inbox's selected message, null when none is selected or its line is empty.
const cKT_IMBase* LS_Core_Current_Message() {
    // Callers get null here when there is no game core, so a non-null message also proves that
    // KT_Game_Core exists.
    if (KT_Game_Core == nullptr) return nullptr;
    const cKT_InformerSystem& inbox = KT_Game_Core->informer;
    // Message numbers start at 1; zero or less means no selection and the inbox is not asked.
    return inbox.current_message > 0 ? inbox.Get_Message(inbox.current_message) : nullptr;
}

// Each offer function's two texts; the loan events print theirs as errors.
struct LS_Core_Texts {
    // Each binding keeps its own static set of these, so the shared lookup can print messages that
    // name the calling function.
    const char* no_message;
    const char* not_found;
    bool as_error;
};

// Both branches print the text as data, never as a format.
void LS_Core_Print(const LS_Core_Texts& texts, const char* text) {
    if (texts.as_error)
        BPC_ErrorPrintf("%s", text);
    else
        LS_Warning(text);
}

// The offer or loan the selected message is about (found by the ID it carries), or null after printing why
// there is none.
template <typename Record, typename List>
Record* LS_Core_Find(const LS_Core_Texts& texts, List& list, Record* (List::*find)(cID)) {
    // One body serves both the transfer and the loan list, because the finder is passed as a
    // member pointer. The reason for a failure is printed here, so callers need only test for null
    // and return.
    const cKT_IMBase* message = LS_Core_Current_Message();
    if (message == nullptr) {
        LS_Core_Print(texts, texts.no_message);
        return nullptr;
    }
    // Extra_ID is the raw value of the record's ID and is wrapped into a cID for the search.
    Record* found = (list.*find)(cID::FromValue(message->Extra_ID));
    if (found == nullptr) LS_Core_Print(texts, texts.not_found);
    return found;
}
cKT_TransOffer* LS_Core_Find_Offer(const LS_Core_Texts& texts) {
    return LS_Core_Find(texts, KT_TransferList(), &cKT_TransferList::Find_Offer_By_ID);
}
cKT_LoanOffer* LS_Core_Find_Loan(const LS_Core_Texts& texts) {
    return LS_Core_Find(texts, KT_LoanList(), &cKT_LoanList::Find_By_ID);
}

int LS_Core_GetIsInConversation(lua_State* L) {
    // Without a game core the script reads false, not nil.
    lua_pushboolean(L, KT_Game_Core != nullptr && KT_Game_Core->in_conversation != 0);
    return 1;
}

int LS_Core_SetIsInConversation(lua_State* L) {
    // The type is tested because lua_toboolean accepts any value: the number 0 counts as true in
    // Lua and would switch the flag on.
    if (!lua_isboolean(L, 1)) {
        LS_Warning("LS_cKT_CoreSetIsInConversation --> Passing NON BOOLEAN Type");
        return 0;
    }
    // Without a game core the call is silently ignored.
    if (KT_Game_Core != nullptr) KT_Game_Core->in_conversation = lua_toboolean(L, 1) ? 1 : 0;
    return 0;
}

int LS_Core_TransferOffer_GetPlayerID(lua_State* L) {
    static constexpr LS_Core_Texts texts = {"LS_cKT_Core_TransferOffer_GetPlayerID - invalid current message",
                                            "LS_cKT_Core_TransferOffer_GetPlayerID - can't find offer", false};
    const cKT_TransOffer* offer = LS_Core_Find_Offer(texts);
    // Returning 0 hands the script no value, so an assignment from this call reads nil when there
    // is no offer.
    if (offer == nullptr) return 0;
    cID player;
    offer->Get_Player_ID(&player);
    lua_pushnumber(L, player.GetValue());
    return 1;
}

int LS_Core_Sell_Offer_Accepted(lua_State* L) {
    static constexpr LS_Core_Texts texts = {"LS_cKT_Core_Event_Transfer_Sell_Offer_Accepted - invalid current message",
                                            "LS_cKT_Core_Event_Transfer_Sell_Offer_Accepted - can't find offer", false};
    // The first argument is checked but its value is not used; it still has to be a number or
    // numeric string, or the call raises.
    LS_CheckInteger(L, 1);
    // Fractions of the fee are cut, not rounded: 1500.9 gives 1500.
    const uint32_t fee = static_cast<uint32_t>(LS_CheckTruncated(L, 2));
    // The offer is looked up after all arguments are read, so a bad argument raises before any
    // warning is printed or any offer is changed.
    cKT_TransOffer* offer = LS_Core_Find_Offer(texts);
    if (offer == nullptr) return 0;
    KT_Offer_Sale_Accepted(*offer, fee);
    return 0;
}

int LS_Core_Terminate_Transfer_Deal(lua_State*) {
    static constexpr LS_Core_Texts texts = {"LS_cKT_Core_Event_Terminate_Transfer_Deal - invalid current message",
                                            "LS_cKT_Core_Event_Terminate_Transfer_Deal - can't find offer", false};
    // No arguments are read; the offer is known only through the selected message.
    cKT_TransOffer* offer = LS_Core_Find_Offer(texts);
    if (offer == nullptr) return 0;
    KT_Offer_Terminate(*offer);
    return 0;
}

int LS_Core_Arrange_Meeting(lua_State* L) {
    static constexpr LS_Core_Texts texts = {
        "LS_cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player - invalid current message",
        "LS_cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player - can't find offer", false};
    LS_CheckInteger(L, 1);
    const uint32_t fee = static_cast<uint32_t>(LS_CheckTruncated(L, 2));
    cKT_TransOffer* offer = LS_Core_Find_Offer(texts);
    if (offer == nullptr) return 0;
    // The agreed fee is stored first, so the offer already carries it when it is handed on to the
    // player talks.
    offer->Set_Agreed_Sale_Terms(fee);
    KT_Offer_To_Player_Talks(*offer);
    return 0;
}

int LS_Core_Arrange_Medical(lua_State* L) {
    static constexpr LS_Core_Texts texts = {
        "LS_cKT_Core_Event_Arrange_None_User_Player_Medical_Examination - invalid current message",
        "LS_cKT_Core_Event_Arrange_None_User_Player_Medical_Examination - can't find offer", false};
    // Argument 1 is again only checked. The four terms follow as arguments 2 to 5 and are all read
    // before the lookup, so the offer is never left with part of them.
    LS_CheckInteger(L, 1);
    const uint32_t wage = static_cast<uint32_t>(LS_CheckTruncated(L, 2));
    const int32_t years = LS_CheckTruncated(L, 3);
    const uint32_t term = static_cast<uint32_t>(LS_CheckTruncated(L, 4));
    const uint32_t bonus = static_cast<uint32_t>(LS_CheckTruncated(L, 5));
    cKT_TransOffer* offer = LS_Core_Find_Offer(texts);
    if (offer == nullptr) return 0;
    KT_Offer_Arrange_Medical(*offer, wage, years, term, bonus);
    return 0;
}

int LS_Core_LoanOffer_GetPlayerID(lua_State* L) {
    static constexpr LS_Core_Texts texts = {"LS_cKT_Core_LoanOffer_GetPlayerID - no message is selected",
                                            "LS_cKT_Core_LoanOffer_GetPlayerID - can't find the loan", false};
    const cKT_LoanOffer* loan = LS_Core_Find_Loan(texts);
    // With no loan found the script receives no value, as with a transfer offer.
    if (loan == nullptr) return 0;
    lua_pushnumber(L, loan->player.GetValue());
    return 1;
}

int LS_Core_Loan_Offer_Accepted(lua_State* L) {
    static constexpr LS_Core_Texts texts = {"LS_cKT_Core_Event_Loan_Offer_Accepted - invalid current message",
                                            "LS_cKT_Core_Event_Loan_Offer_Accepted - can't find offer", true};
    LS_CheckInteger(L, 1);
    // Held in 64 bits so that adding 14 further down cannot overflow for values near the 32-bit
    // maximum.
    const int64_t terms = LS_CheckTruncated(L, 2);
    const int32_t period = LS_CheckTruncated(L, 3);
    // Periods count from 1 here; a record holding another period would index past the loan lengths.
    if (period < 1 || period > cKT_LoanOffer::PERIODS) {
        // The slip is recorded before the loan is looked up, so a bad period leaves the record
        // untouched and prints no message about a missing loan.
        LS_Report_Script_Slip(L, kLS_CoreSource, __LINE__);
        return 0;
    }
    cKT_LoanOffer* loan = LS_Core_Find_Loan(texts);
    if (loan == nullptr) return 0;
    // The script's 1 to PERIODS is stored as 0 to PERIODS - 1.
    loan->period = period - 1;
    // The second modulo brings negative remainders into 0 to 63, since % keeps the sign in C++.
    // Terms of 60 give 74 % 64 = 10; terms of -20 give -6, then 58.
    const uint32_t weight = static_cast<uint32_t>(((terms + 14) % 64 + 64) % 64);
    loan->Set_Weight(weight);
    // The flag is ORed in, so the other bits already set in the terms stay.
    loan->terms |= cKT_LoanOffer::TERM_RANDOM;
    loan->status = cKT_LoanOffer::STATUS_MEANS;
    loan->stamp = KT_Now();
    // This comes last because it is handed the record itself: period, weight, terms, status and
    // stamp must all be in place by then.
    KT_LoanList().Complete_Loan_Deal(*loan, cKT_LoanList::MODE_NORMAL);
    return 0;
}

int LS_Core_Terminate_Loan_Deal(lua_State*) {
    static constexpr LS_Core_Texts texts = {"KT_Event_Terminate_Loan_Deal - invalid current message",
                                            "KT_Event_Terminate_Loan_Deal - can't find offer", true};
    cKT_LoanOffer* loan = LS_Core_Find_Loan(texts);
    if (loan == nullptr) return 0;
    // The loan is marked as ended and stamped here; this function does not take it out of the loan
    // list.
    loan->status = cKT_LoanOffer::STATUS_ENDED;
    loan->stamp = KT_Now();
    // KT_Game_Core needs no null test at this point: a loan can only have been found through a
    // message, and that lookup returns null without a core. The ID is read from the record, which
    // still exists.
    KT_Game_Core->informer.Remove_Messages_Attached_To(loan->loan_id);
    return 0;
}

// A hook for a debugger's breakpoint in scripts.
int LS_Core_Break(lua_State*) { return 0; }

}  // namespace

// The table is static because the returned span only points at it. Its row order is the
// installation order, so inserting or moving a row shifts the place of later names in the
// permanents list, by which saved script states number functions.
LS_FunctionList LS_Functions_Core() {
    static const LS_Function functions[] = {
        {"cKT_Core_GetIsInConversation", LS_Core_GetIsInConversation},
        {"cKT_Core_SetIsInConversation", LS_Core_SetIsInConversation},
        {"cKT_Core_TransferOffer_GetPlayerID", LS_Core_TransferOffer_GetPlayerID},
        {"cKT_Core_Event_Transfer_Sell_Offer_Accepted", LS_Core_Sell_Offer_Accepted},
        {"cKT_Core_Event_Terminate_Transfer_Deal", LS_Core_Terminate_Transfer_Deal},
        {"cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player", LS_Core_Arrange_Meeting},
        {"cKT_Core_Event_Arrange_None_User_Player_Medical_Examination", LS_Core_Arrange_Medical},
        {"cKT_Core_LoanOffer_GetPlayerID", LS_Core_LoanOffer_GetPlayerID},
        {"cKT_Core_Event_Loan_Offer_Accepted", LS_Core_Loan_Offer_Accepted},
        {"cKT_Core_Event_Terminate_Loan_Deal", LS_Core_Terminate_Loan_Deal},
        {"CORE_BREAK", LS_Core_Break},
    };
    return functions;
}
