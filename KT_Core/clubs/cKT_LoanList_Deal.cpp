/** @file cKT_LoanList_Deal.cpp The loan stage of the day: every loan one step from the request to the player's return. */
#include <initializer_list>
#include <memory>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKTT_Contract.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Contracts.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
using Loan = cKT_LoanOffer;
using List = cKT_LoanList;

// Game time counts in minutes, so a day is 24 * 60 = 1440.
constexpr KT_GameTime LOANLIST_DEAL_DAY = 1440;
// 14 * 1440 = 20160 minutes. A waiting loan whose stamp passes without an answer is ended by
// Complete_Loan_Deal.
constexpr KT_GameTime USER_ANSWER = 14 * LOANLIST_DEAL_DAY;
// A user's club with 16 men or fewer lends nobody; with 17 the request goes on.
constexpr size_t USER_LENDER_SQUAD_MINIMUM = 17;
constexpr uint32_t LOAN_CONTRACT_STATE = 1;  // the player's contract-kind bits for a loan contract

constexpr int32_t MSG_BORROWER_TOLD_LENDER_USER = 3110;
constexpr int32_t MSG_PLAYER_REFUSES = 1711;
constexpr int32_t MSG_USER_ASKS_LENDER = 3075;
constexpr int32_t MSG_ALREADY_ON_LOAN = 358;
constexpr int32_t MSG_LOAN_LIMIT = 370;
constexpr int32_t MSG_LOAN_LIST_FULL = 367;
constexpr int32_t MSG_NO_MONEY = 364;
constexpr int32_t MSG_LENDER_AGREED = 773;
constexpr int32_t MSG_LENDER_REFUSED = 763;
constexpr int32_t MSG_BORROWER_REFUSED = 393;
constexpr int32_t MSG_LENDER_MEDICAL = 783;
constexpr int32_t MSG_BORROWER_MEDICAL = 399;
constexpr int32_t MSG_CONFIRM = 402;
constexpr int32_t MSG_LOAN_STARTED = 209;
constexpr int32_t MSG_WINDOW_CLOSED = 561;
constexpr int32_t MSG_LOAN_OVER = 1852;

// The parties of one loan as they resolve now.
struct Loan_Deal {
    List& list;
    Loan& loan;
    cKT_Player* player = nullptr;
    // Null only for a loan without a lending club ID. Step_New can meet that; the later steps run
    // after Complete_Loan_Deal has ruled it out, and may use the pointer freely.
    cKT_Club* lender = nullptr;
    cKT_Club* borrower = nullptr;
};

// Every loan message carries the loan's id, so that the inbox's actions find the loan again.
void LoanList_Deal_Post(cID subject, int32_t type, std::initializer_list<cID> args, const Loan& loan) {
    cKT_IMBase* message =
        KT_Informer_Queries().Add_Message(subject, type, args.begin(), static_cast<int32_t>(args.size()));
    if (message != nullptr) message->Extra_ID = loan.loan_id.GetValue();
}

void End_Now(Loan& loan) { loan.Set_Status(Loan::STATUS_ENDED, 0); }

// The messages of a failed room check for a user's borrowing club.
void Tell_No_Room(Loan_Deal& d, int8_t reason) {
    // Computer clubs get no message, so callers need not ask whose club it is.
    if (!KT_Is_User_Club(d.borrower)) return;
    const cID lender = d.lender != nullptr ? d.lender->id : d.loan.lending_club;
    if (reason == cKT_Club::LOAN_LIMIT_REACHED) {
        LoanList_Deal_Post(d.borrower->id, MSG_LOAN_LIMIT, {d.loan.player}, d.loan);
    } else {
        LoanList_Deal_Post(d.borrower->id, MSG_LOAN_LIST_FULL, {d.loan.player, lender}, d.loan);
    }
}

int32_t Step_New(Loan_Deal& d, int32_t mode) {
    Loan& loan = d.loan;
    // The bit has to be set before the window check below, as Stop_Loan_For_Window reads it to
    // tell a user's request from others.
    if (KT_Is_User_Club(d.borrower)) loan.terms |= Loan::TERM_USER_BORROWER;
    // The lender is passed as null, so only the borrower counts here: a computer club's new
    // request ends under a closed window even when it is aimed at a user's club.
    if (mode == List::MODE_WINDOW_CLOSED) return d.list.Stop_Loan_For_Window(nullptr, loan, d.borrower);
    const cID present = d.player->Get_Club_ID(nullptr);
    if (KT_Find_Club(present) == nullptr) {
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    // Room is checked this early only for computer clubs. A user's club is checked in Step_Means
    // and again in Step_Starts, where Tell_No_Room gives the reason.
    if (present == d.borrower->id ||
        (!KT_Is_User_Club(d.borrower) && d.borrower->Check_Loan_Room(loan.player) != cKT_Club::LOAN_ROOM)) {
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    if ((d.player->Get_Transfer_Status() & cKT_Player::TS_ON_LOAN) != 0) {
        if (KT_Is_User_Club(d.borrower)) LoanList_Deal_Post(loan.lending_club, MSG_ALREADY_ON_LOAN, {present, loan.player}, loan);
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    if ((KT_Is_User_Club(d.lender) && d.lender->staff.squad.size() < USER_LENDER_SQUAD_MINIMUM) ||
        (d.player->Get_Transfer_Status() & cKT_Player::TS_OPEN_TO_APPROACHES) != 0) {
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    // Stamped now, the loan passes the time check of the call below, so the lender is asked on the
    // same day the request is taken up.
    loan.Set_Status(Loan::STATUS_LENDER_ASKED, 0);
    return d.list.Complete_Loan_Deal(loan, List::MODE_NORMAL);
}

// Who answers depends on whose clubs they are. A user as lender is asked and has 14 days. Between
// two computer clubs one draw decides, and the loan goes on a day later. When only the borrower is
// a user's, the player is asked first, and then the user gets a message and the same 14 days.
int32_t Step_Lender_Asked(Loan_Deal& d) {
    Loan& loan = d.loan;
    if (KT_Is_User_Club(d.lender)) {
        LoanList_Deal_Post(d.borrower->id, MSG_BORROWER_TOLD_LENDER_USER, {loan.player, d.borrower->id}, loan);
        loan.Set_Status(Loan::STATUS_WAITING_USER, USER_ANSWER);
    } else if (!KT_Is_User_Club(d.borrower)) {
        if (loan.Draw_Club_Consent()) {
            loan.Set_Status(Loan::STATUS_MEANS, LOANLIST_DEAL_DAY);
        } else {
            End_Now(loan);
        }
    } else if (loan.Player_Agrees() == 0) {
        LoanList_Deal_Post(d.lender->id, MSG_PLAYER_REFUSES, {loan.player}, loan);
        // The day's delay keeps the ended record in the list, so Find_By_ID can still find the
        // loan whose ID the message carries.
        loan.Set_Status(Loan::STATUS_ENDED, LOANLIST_DEAL_DAY);
    } else {
        LoanList_Deal_Post(d.lender->id, MSG_USER_ASKS_LENDER, {loan.player, d.lender->id}, loan);
        loan.Set_Status(Loan::STATUS_WAITING_USER, USER_ANSWER);
    }
    return List::RESULT_NOTHING;
}

int32_t Step_Means(Loan_Deal& d) {
    Loan& loan = d.loan;
    const cKT_User* user = KT_Current_User();
    // A user's club is judged by the user's own account and a computer club by its balance.
    // Without a current user the money counts as 0, which ends the loan. Nothing is taken here; a
    // balance of 1 is enough.
    const int64_t money = KT_Is_User_Club(d.borrower) ? (user != nullptr ? user->accounts.current_balance : 0) : d.borrower->balance;
    if (money < 1) {
        if (KT_Is_User_Club(d.borrower)) LoanList_Deal_Post(d.borrower->id, MSG_NO_MONEY, {loan.player, d.lender->id}, loan);
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    const int8_t room = d.borrower->Check_Loan_Room(loan.player);
    if (room == cKT_Club::LOAN_ROOM) {
        // Complete_Loan_Deal is not called again here, so the terms wait for a later day stage.
        loan.Set_Status(Loan::STATUS_TERMS, 0);
    } else {
        Tell_No_Room(d, room);
        End_Now(loan);
    }
    return List::RESULT_NOTHING;
}

int32_t Step_Terms(Loan_Deal& d) {
    Loan& loan = d.loan;
    if (loan.Evaluate(false) == Loan::ACCEPTED) {
        if (KT_Is_User_Club(d.lender)) LoanList_Deal_Post(loan.player, MSG_LENDER_AGREED, {loan.player, d.borrower->id}, loan);
        loan.Set_Status(Loan::STATUS_MEDICAL, 0);
        // Once the terms are agreed the player's other requests are ended, so that no second club
        // goes on bargaining for him. Running loans are left out of this.
        d.list.End_Other_Loans(loan);
        return List::RESULT_NOTHING;
    }
    if (KT_Is_User_Club(d.lender)) {
        LoanList_Deal_Post(loan.player, MSG_LENDER_REFUSED, {loan.player, d.borrower->id}, loan);
        d.list.End_Other_Loans(loan);
    } else if (KT_Is_User_Club(d.borrower)) {
        LoanList_Deal_Post(loan.player, MSG_BORROWER_REFUSED, {loan.player, d.lender->id}, loan);
    }
    End_Now(loan);
    return List::RESULT_NOTHING;
}

int32_t LoanList_Deal_Step_Medical(Loan_Deal& d) {
    Loan& loan = d.loan;
    // Repeated from the terms step, because new requests for the player can have come in between
    // the two.
    d.list.End_Other_Loans(loan);
    // An unavailable player ends the loan unless only the borrower is a user's club: that user is
    // asked and has 14 days to answer. If the lender is a user's club, it is told and the loan
    // ends.
    if (d.player->Is_Unavailable()) {
        if (KT_Is_User_Club(d.lender)) {
            LoanList_Deal_Post(loan.player, MSG_LENDER_MEDICAL, {loan.player, d.borrower->id}, loan);
        } else if (KT_Is_User_Club(d.borrower)) {
            LoanList_Deal_Post(d.borrower->staff.manager, MSG_BORROWER_MEDICAL, {loan.player}, loan);
            loan.Set_Status(Loan::STATUS_WAITING_USER, USER_ANSWER);
            return List::RESULT_NOTHING;
        }
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    // A user still has to confirm, while a computer club's loan starts at once: the call below
    // takes the next step on the same day.
    loan.Set_Status(KT_Is_User_Club(d.borrower) ? Loan::STATUS_CONFIRMATION : Loan::STATUS_STARTS, 0);
    return d.list.Complete_Loan_Deal(loan, List::MODE_NORMAL);
}

int32_t Step_Confirmation(Loan_Deal& d) {
    Loan& loan = d.loan;
    if (KT_Is_User_Club(d.borrower)) {
        LoanList_Deal_Post(loan.player, MSG_CONFIRM, {d.lender->id}, loan);
        loan.Set_Status(Loan::STATUS_WAITING_USER, USER_ANSWER);
        return List::RESULT_NOTHING;
    }
    // Reached when the borrower is not a user's club at this step; nobody is left to ask, so the
    // loan starts.
    loan.Set_Status(Loan::STATUS_STARTS, 0);
    return d.list.Complete_Loan_Deal(loan, List::MODE_NORMAL);
}

// A user's club pays the player a share of his wage for the loan's length.
void Make_Loan_Contract(Loan_Deal& d) {
    // A contract the club already has with the player is left as it is.
    if (KT_Contracts().Find_Contract(d.borrower->id, d.loan.player) != nullptr) return;
    auto contract = std::make_unique<cKTT_Contract>();
    contract->person = d.loan.player;
    contract->club = d.borrower->id;
    const auto salary = static_cast<int64_t>(d.player->Get_Contract_Salary());
    // The weight is the share above 50 per cent: weight 30 and a salary of 2000 give 2000 * 80 /
    // 100 = 1600. The 64-bit product keeps large salaries from overflowing before the division.
    contract->Set_Wage(static_cast<uint32_t>(salary * (d.loan.Get_Weight() + 50) / 100));
    const int32_t value = d.player->Get_Base_Value();
    // A negative value would turn into a huge unsigned fee, so it becomes 0.
    contract->Set_Fee(value > 0 ? static_cast<uint32_t>(value) : 0u);
    contract->start = KT_Now();
    // The stamp must already be the loan's end, which is why Step_Starts calculates it before
    // calling this.
    contract->end = d.loan.stamp;
    std::unique_ptr<cKT_Contract> owned(contract.release());
    // If the contract is not taken, the player's wage word keeps its old contract kind.
    if (KT_Contracts().Add_Contract(owned) != 1) return;
    const uint32_t mask = 0x3u << cKTT_Contract::STATE_SHIFT;
    // The two kind bits are cleared before the new kind is set; with OR alone an old 2 would
    // become 3 instead of 1.
    d.player->Set_Wage_Word((d.player->Get_Wage_Word() & ~mask) | (LOAN_CONTRACT_STATE << cKTT_Contract::STATE_SHIFT));
}

int32_t Step_Starts(Loan_Deal& d) {
    Loan& loan = d.loan;
    // Only a player still at his lending club, and so on no loan, can go: else he would stand in two squads.
    if (d.player->Is_On_Loan() || d.player->Get_Club_ID(nullptr) != d.lender->id || d.lender == d.borrower) {
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    // Room is checked again because the club's loans may have changed since Step_Means. It comes
    // before the first change to player or squads, so a refusal leaves nothing to undo.
    const int8_t room = d.borrower->Check_Loan_Room(loan.player);
    if (room != cKT_Club::LOAN_ROOM) {
        Tell_No_Room(d, room);
        End_Now(loan);
        return List::RESULT_NOTHING;
    }
    cKT_Club_Services& services = KT_Club_Services();
    d.player->Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
    d.player->Set_Loan_Club(d.borrower->id.GetItemIndex());
    // He leaves the lender's squad and selection before he joins the borrower, so he does not
    // stand in two squads.
    d.lender->Squad_Remove(loan.player);
    services.Remove_From_Selection(*d.lender, loan.player);
    if (d.lender->Is_User_Club()) services.Remove_From_User_Tactics(loan.player);
    d.borrower->Squad_Add(loan.player);
    d.player->Mark_Arrival(true);
    // The contract stays with the lender; Step_Running reads this club to find where the player
    // goes home.
    d.player->Set_Contract_Club_ID(d.lender->id);

    const int32_t period = loan.Get_Period();
    // A period outside the table has no length: such a loan starts and ends at once.
    const KT_GameTime duration = period == loan.period ? Loan::PERIOD_MINUTES[period] : 0;
    loan.stamp = cKT_Player::Calc_Loan_End(duration);
    if (KT_Is_User_Club(d.borrower)) Make_Loan_Contract(d);

    d.borrower->Note_Loan_Player(loan.player);
    // The player's old history record gets status 2, so the day stage, which passes over history,
    // can now reach and free it.
    d.list.Close_History(loan.player);
    // Set directly, because Set_Status would overwrite the stamp, which now holds the loan's end.
    loan.status = Loan::STATUS_RUNNING;
    LoanList_Deal_Post(cID(KTCORE_TYPEID_News, 0), MSG_LOAN_STARTED, {loan.player}, loan);
    cKT_TransferList& transfers = KT_TransferList();
    // Each search goes on from the offer just closed, until the player has no further offer in the
    // transfer list.
    for (cKT_TransOffer* offer = transfers.Find_Player_Offer(nullptr, loan.player); offer != nullptr;
         offer = transfers.Find_Player_Offer(offer, loan.player))
        transfers.Close_Offer(offer);
    return List::RESULT_RUNNING;
}

int32_t Step_Running(Loan_Deal& d) {
    Loan& loan = d.loan;
    // Needed although Complete_Loan_Deal checks the stamp too: under a closed window that check is
    // skipped, and the player would go home early.
    if (KT_Now() < loan.stamp) return List::RESULT_RUNNING;
    // The club is read before the loan club is cleared below, as he must be taken out of the squad
    // he stands in now.
    const cID present = d.player->Get_Club_ID(nullptr);
    const cKT_User* user = KT_Current_User();
    if (user != nullptr && present == user->Get_Club_ID(nullptr)) {
        cID user_id;
        user->Get_ID(&user_id);
        LoanList_Deal_Post(user_id, MSG_LOAN_OVER, {loan.player}, loan);
    }
    if (cKT_Club* at = KT_Find_Club(present)) {
        at->Squad_Remove(loan.player);
        KT_Club_Services().Remove_From_Selection(*at, loan.player);
        // The entry goes with the loan, or eight loans would fill the club's list for good.
        at->Remove_Loan_Player(loan.player);
    }
    d.player->Set_Loan_Club(0);
    // Back at the club that owns him he is no newcomer.
    d.player->Clear_Arrival();
    // Home is the club holding his contract. If it no longer resolves, he joins no squad.
    if (cKT_Club* home = KT_Find_Club(d.player->Get_Contract_Club_ID(nullptr))) home->Squad_Add(loan.player);
    d.player->Check_Loan_Club();
    // Ended for good: a loan ended early (a sale) must not return the player a second time.
    loan.status = Loan::STATUS_ENDED;
    return List::RESULT_FINISHED;
}
}  // namespace

// Without a user's club on either side the loan ends. A user's own request is told of the window
// once and then waits 14 days; a computer club's request to a user ends without a message. A
// user's request that was told before is left unchanged.
int32_t cKT_LoanList::Stop_Loan_For_Window(cKT_Club* lender, cKT_LoanOffer& loan, cKT_Club* borrower) {
    if (!KT_Is_User_Club(lender) && !KT_Is_User_Club(borrower)) {
        End_Now(loan);
        return RESULT_FINISHED;
    }
    const bool users_request = (loan.terms & Loan::TERM_USER_BORROWER) != 0;
    if (users_request && (loan.terms & Loan::TERM_WINDOW_TOLD) == 0) {
        LoanList_Deal_Post(loan.lending_club, MSG_WINDOW_CLOSED, {loan.loan_id}, loan);
        // This bit stops the same message from being sent again for this loan.
        loan.terms |= Loan::TERM_WINDOW_TOLD;
        loan.Set_Status(Loan::STATUS_WAITING_USER, USER_ANSWER);
        return RESULT_STOPPED;
    }
    if (!users_request) {
        End_Now(loan);
        return RESULT_FINISHED;
    }
    return RESULT_STOPPED;
}

// Takes the loan one step by its status. A free record, a normal call outside a new day and a
// stamp still ahead do nothing. MODE_NOW skips only the new-day check, so its caller must bring
// the stamp to now; a closed window skips both time checks.
int32_t cKT_LoanList::Complete_Loan_Deal(cKT_LoanOffer& loan, int32_t mode) {
    if (!loan.Is_Taken()) return RESULT_NOTHING;
    if (mode == MODE_NORMAL && !KT_Is_New_Day()) return RESULT_NOTHING;
    if (mode != MODE_WINDOW_CLOSED && KT_Now() < loan.stamp) return RESULT_NOTHING;
    Loan_Deal d{*this, loan, KT_Find_Player(loan.player), KT_Find_Club(loan.lending_club), KT_Find_Club(loan.borrowing_club)};
    // An empty lending club is let through for Step_New to judge. An ID that is set but finds no
    // club means the lender is gone.
    if (d.player == nullptr || d.borrower == nullptr ||
        (d.lender == nullptr && loan.lending_club.GetValue() != 0)) {
        // A loan whose people are gone cannot go on, and nothing of it may be touched.
        BPC_WarningPrintf("loans - loan [%u] names a player or club that is gone\n", loan.loan_id.GetValue());
        End_Now(loan);
        return RESULT_FINISHED;
    }
    const bool closed = mode == MODE_WINDOW_CLOSED;
    // These three statuses come before the window check: a running loan has to end on its date and
    // an ended one be freed, whatever the window. Step_New deals with the window itself.
    switch (loan.status) {
        case Loan::STATUS_NEW: return Step_New(d, mode);
        case Loan::STATUS_ENDED: return RESULT_FINISHED;
        case Loan::STATUS_RUNNING: return Step_Running(d);
        default: break;
    }
    // From here on the player has a lending club: a clubless player's request ended as it came in.
    if (d.lender == nullptr) {
        End_Now(loan);
        // Under a closed window the answer must be one that ends the loop in Process_Day.
        return closed ? RESULT_FINISHED : RESULT_NOTHING;
    }
    // An agreed loan starts whatever the windows say.
    if (loan.status == Loan::STATUS_STARTS) return Step_Starts(d);
    if (closed) return Stop_Loan_For_Window(d.lender, loan, d.borrower);
    switch (loan.status) {
        case Loan::STATUS_LENDER_ASKED: return Step_Lender_Asked(d);
        case Loan::STATUS_MEANS: return Step_Means(d);
        case Loan::STATUS_TERMS: return Step_Terms(d);
        case Loan::STATUS_MEDICAL: return LoanList_Deal_Step_Medical(d);
        case Loan::STATUS_WAITING_USER:
            // Here a waiting loan leaves its status only by running out of time.
            if (KT_Now() >= loan.stamp) End_Now(loan);
            return RESULT_NOTHING;
        case Loan::STATUS_CONFIRMATION: return Step_Confirmation(d);
        default:
            // History, and the statuses never given.
            End_Now(loan);
            return RESULT_NOTHING;
    }
}

int32_t cKT_LoanList::Process_Day() {
    cKT_Club_Services& services = KT_Club_Services();
    for (cKT_LoanOffer* loan = First_Entry(); loan != nullptr; loan = Next_Entry(loan)) {
        cKT_Club* borrower = KT_Find_Club(loan->borrowing_club);
        cKT_Club* lender = KT_Find_Club(loan->lending_club);
        bool closed = false;
        // A borrower that plays in no league, or is not found, counts as league 0.
        const uint16_t league = borrower != nullptr && borrower->competition.GetTypeIndex() == KTCORE_TYPEID_League
                                    ? borrower->competition.GetItemIndex()
                                    : 0;
        // The lower leagues lend and borrow all year.
        if (borrower != nullptr && (league < 2 || league > 5)) {
            closed = services.Get_Transfer_Window_Status(*borrower, 0, nullptr) == cKT_Club::WINDOW_CLOSED ||
                     (lender != nullptr &&
                      services.Get_Transfer_Window_Status(*lender, 0, nullptr) == cKT_Club::WINDOW_CLOSED);
        }
        int32_t result = RESULT_NOTHING;
        if (!closed) {
            result = Complete_Loan_Deal(*loan, MODE_NORMAL);
        } else {
            // Repeats while a step answers RESULT_NOTHING. An agreed loan that fails in
            // Step_Starts is only marked ended in the first round; the second sees status 2 and
            // answers RESULT_FINISHED, so it is freed the same day.
            do {
                result = Complete_Loan_Deal(*loan, MODE_WINDOW_CLOSED);
            } while (result != RESULT_FINISHED && result != RESULT_STOPPED && result != RESULT_RUNNING &&
                     !BPC_ISFATAL());
        }
        if (result == RESULT_FINISHED || (closed && result == RESULT_STOPPED)) loan->player = cID();
        // Tested after the freeing, so a finished loan does not stay in the list when a fatal
        // error stops the walk.
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}
