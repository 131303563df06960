/** @file cKT_Player_Moves.cpp A player's side of transfers and loans, the loan recall, and the user's bids and loan requests. */
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cESYS_Base.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"

namespace {

// Carries out a player's moves between clubs and places the user's bids and loan requests.
// Start_Loan, Finalise_Loan and Finalise_Transfer each read a mover record through Find_Mover and
// return 0 before changing anything if it fails. Finalise_Loan sends the player out and keeps the
// mover, adding his shirt number and the loan's end; Start_Loan brings him back from mover.to to
// mover.from and deletes it. Finalise_Transfer also deletes its mover when done.
constexpr int32_t MSG_OFFER_AGREED = 1219;
constexpr int32_t MSG_NO_OFFER = 3046;
constexpr int32_t OFFER_STATE_AGREED = 13;
constexpr KT_GameTime PLAYER_MOVES_WEEK_MINUTES = 10080;
constexpr uint32_t SEASON_MONTH = 6, SEASON_DAY = 4;  // loans run to 4 June at the latest
constexpr uint32_t WAGE_TALK_A = 1u << 18, WAGE_TALK_B = 1u << 19;
constexpr int32_t PLAYER_MOVES_MONTHS_AFTER_MOVE = 9;
constexpr uint32_t STATUS_LOW_BITS = 0x1Fu;
constexpr int32_t PAID_TO_FIRST = 4, PAID_BY_SECOND = 5;
constexpr int32_t BID = 1, APPROACH = 3;
constexpr int32_t PLAYER_MOVES_WINDOWS_CLOSED = 1;

// A club that does not resolve takes part in a move as no club.
cID Club_Or_None(cID id) {
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Club) return cID();
    return dynamic_cast<cKT_Club*>(ESYS_ResolveEntity(id)) != nullptr ? id : cID();
}

// An index of 0 or below is refused without a look-up. On success either club may still come back
// as an empty ID, so callers must not take both as present.
bool Find_Mover(int32_t index, const char* operation, cKT_Mover_Facts* mover) {
    if (index <= 0 || !KT_Club_Queries().Get_Mover(index, mover)) {
        BPC_WarningPrintf("%s - no mover at [%d]", operation, index);
        return false;
    }
    mover->from = Club_Or_None(mover->from);
    mover->to = Club_Or_None(mover->to);
    return true;
}

KT_GameTime Day_Start(uint32_t day, uint32_t month, uint32_t year) {
    const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
    return Recompose_Time(&packed);
}


cID Player_Moves_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

int32_t User_Bid(cKT_Player* player, int32_t kind) {
    if (player == nullptr) return 0;
    const int32_t attitude = Random_Range(0, &Game_Random_Seed, 3);
    cID id;
    player->Get_ID(&id);
    return KT_Club_Queries().Bid_For_Player(kind, id, Player_Moves_User_Club(), attitude);
}

// A club whose facts are not found counts as not closed, so it does not block a request.
bool Windows_Closed(cID club) {
    cKT_Club_Player_Facts facts;
    return KT_Club_Queries().Get_Player_Facts(club, &facts) && facts.transfer_window == PLAYER_MOVES_WINDOWS_CLOSED;
}

}  // namespace

// The loan runs its length from now (or from the season's start when that is still to come), but never past
// the season's end.
KT_GameTime cKT_Player::Calc_Loan_End(KT_GameTime duration) {
    const KT_GameTime now = KT_Now();
    BPC_PackedTime today = 0;
    Decompose_Time(now, &today);
    // The year turns on the month alone: 2 June 2024 already belongs to the season from 4 June
    // 2024 to 4 June 2025, though its start is still ahead, while 20 May 2024 belongs to the one
    // ending on 4 June 2024.
    const uint32_t first_year = Packed_Month(today) >= SEASON_MONTH ? Packed_Year(today) : Packed_Year(today) - 1;
    const KT_GameTime season_start = Day_Start(SEASON_DAY, SEASON_MONTH, first_year);
    const KT_GameTime season_end = Day_Start(SEASON_DAY, SEASON_MONTH, first_year + 1);
    KT_GameTime d = duration;
    // Before the season's start the wait is added on: 30 days asked on 2 June become 32, ending 30
    // days after 4 June.
    if (season_start >= now) d = season_start + d - now;
    // Asked on 20 May, the same 30 days are cut short at the start of 4 June.
    if (season_end < now + d) d = season_end - now;
    return now + d;
}

void cKT_Player::Post_Status_Message() {
    std::vector<cKT_Player_Offer_Facts> offers;
    KT_Club_Queries().Get_Player_Offers(id, offers);
    // The first agreed offer is reported and ends the search; an empty list, or one with none
    // agreed, leads to the other message.
    for (const cKT_Player_Offer_Facts& offer : offers) {
        if (offer.state == OFFER_STATE_AGREED) {
            KT_Informer_Queries().Post_Message(MSG_OFFER_AGREED, id, offer.from_club, cID());
            return;
        }
    }
    KT_Informer_Queries().Post_Message(MSG_NO_OFFER, id, id, cID());
}

int32_t cKT_Player::Start_Loan(int32_t mover_index) {
    cKT_Mover_Facts mover;
    if (!Find_Mover(mover_index, "cKT_Player::Start_Loan", &mover)) return 0;
    cKT_Club_Queries& clubs = KT_Club_Queries();
    clubs.Remove_From_Squad(mover.to, id);
    loan_club = 0;
    // Back with the lender under the number he had there.
    clubs.Add_To_Squad(mover.from, id);
    // This is the number Finalise_Loan stored in the mover when he left.
    attributes.shirt = static_cast<uint8_t>(mover.shirt);
    if (Is_On_Loan()) attributes.loan_shirt = static_cast<uint8_t>(mover.shirt);
    Check_Loan_Club();
    clubs.Delete_Mover(mover_index);
    return 1;
}

int32_t cKT_Player::Finalise_Loan(int32_t mover_index) {
    cKT_Mover_Facts mover;
    if (!Find_Mover(mover_index, "cKT_Player::Finalise_Loan", &mover)) return 0;
    cKT_Club_Queries& clubs = KT_Club_Queries();
    // Read while he is still in the lender's squad, so that Start_Loan can give the same number
    // back.
    clubs.Set_Mover_Shirt(mover_index, Get_Shirt_Number());
    // The setter returns at once for a player already on loan, so it runs before the steps that
    // place him at the other club.
    Set_Transfer_Status(TS_ON_LOAN);
    loan_club = mover.to.GetItemIndex();
    clubs.Remove_From_Squad(mover.from, id);
    clubs.Remove_From_User_Tactics(id);
    clubs.Join_Staff(mover.to, id);
    // He stays under contract with the lender.
    Set_Contract_Club_ID(mover.from);

    KT_GameTime end = Calc_Loan_End(mover.loan_duration);
    KT_GameTime contract_end = 0;
    // A loan must end before the contract with the lender does. With a loan end of 4 June and a
    // contract end of 30 May, the loan is moved to 23 May, one week before the contract runs out.
    if (clubs.Find_Contract_End(mover.from, id, &contract_end) && contract_end <= end) end = contract_end - PLAYER_MOVES_WEEK_MINUTES;
    clubs.Set_Mover_Loan_End(mover_index, end);

    clubs.Note_Loan_Player(mover.from, id);
    clubs.Reopen_Ended_Loan(id);
    clubs.Close_Player_Offers(id);
    return 1;
}

int32_t cKT_Player::Finalise_Transfer(int32_t mover_index) {
    cKT_Mover_Facts mover;
    if (!Find_Mover(mover_index, "cKT_Player::Finalise_Transfer", &mover)) return 0;
    cKT_Club_Queries& clubs = KT_Club_Queries();
    if (Is_On_Loan()) clubs.Complete_Pending_Loans(id);
    clubs.Record_Completed_Transfer(id, mover.from, mover.to, mover.fee);

    cID sell_on_club;
    int32_t percent = 0;
    if ((wage_word & (WAGE_TALK_A | WAGE_TALK_B)) != 0 && clubs.Get_Sell_On(id, &sell_on_club, &percent)) {
        // The product is taken in 64 bits because it can pass the 32-bit range: a fee of
        // 200,000,000 at 20 percent reaches 4,000,000,000 before the division brings it to
        // 40,000,000.
        clubs.Credit_User_Income(sell_on_club, static_cast<int32_t>(static_cast<int64_t>(mover.fee) * percent / 100));
        clubs.Clear_Sell_On(id);
    }
    // A mover without payments is paid at once.
    const int32_t payments = mover.payments > 0 ? mover.payments : 1;
    // One instalment is moved here, in whole units: a fee of 1,000,000 in 3 payments gives
    // 333,333.
    clubs.Transfer_Money(mover.from, mover.to, mover.fee / payments, PAID_TO_FIRST);
    clubs.Transfer_Money(mover.from, mover.to, mover.fee / payments, PAID_BY_SECOND);

    clubs.Remove_User_Target(id);
    clubs.Remove_From_User_Tactics(id);
    value_cache = -1;
    clubs.Mark_Selection_Changed(mover.from);
    clubs.Clear_Club_Loan_Entry(mover.from, id);
    // The old contract and squad place go before he joins the new club and gets a contract there.
    clubs.Remove_Contract(id, mover.from);
    clubs.Remove_From_Squad(mover.from, id);
    Set_Months_Since_Move(PLAYER_MOVES_MONTHS_AFTER_MOVE);
    stats.Reset_For_Move(mover.from, mover.to);
    clubs.Join_Staff(mover.to, id);
    clubs.Create_Transfer_Contract(id, mover.to);

    // Must follow the sell-on test above, which reads both bits. B stays set, so a later transfer
    // that still finds it looks for a sell-on again.
    wage_word = (wage_word & ~WAGE_TALK_A) | WAGE_TALK_B;
    second_club = 0;
    matches_counted = 0;
    selection_history = 0;
    clubs.Withdraw_Player_Offers(id);
    Check_Loan_Club();
    // Clears the five lowest bits and keeps the rest: 0x3F becomes 0x20.
    status_word &= ~STATUS_LOW_BITS;
    clubs.End_Player_Loans(id);
    clubs.Delete_Mover(mover_index);
    return 1;
}

int32_t cKT_Player::User_Offer(cKT_Player* player) { return User_Bid(player, BID); }
int32_t cKT_Player::User_Approach(cKT_Player* player) { return User_Bid(player, APPROACH); }

int32_t cKT_Player::Prepare_User_Offer(cKT_Player* player) {
    if (player == nullptr) return 0;
    cID id;
    player->Get_ID(&id);
    cKT_Club_Queries& clubs = KT_Club_Queries();
    const cID user_club = Player_Moves_User_Club();
    cKT_Loan_Request record;
    clubs.Fill_Loan_Record(id, user_club, &record);
    // The record is a local until both window checks pass, so a refusal adds neither an offer nor
    // a shortlist entry.
    if (Windows_Closed(player->Get_Club_ID(nullptr))) return 0;
    if (Windows_Closed(user_club)) return 0;
    clubs.Add_Loan_Offer(record);
    clubs.Add_To_Shortlist(id);
    return 1;
}
