/** @file cKT_Player_Listing.cpp The transfer-status setter, an AI club's listing decision and the news about listed players. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"

namespace {

// Changes a player's transfer status and posts the news that follows from it. Set_Transfer_Status
// may refuse a change; otherwise it writes the status word, then tells the press or chairman for a
// user's club, or posts news for another club. Listing_Step is the AI club's decision and goes
// through that same setter. Post_Listing_News changes nothing and draws occasional news from the
// status already set.
constexpr uint16_t KEEP_FOR_TEMPORARY = 0xD407;  // bits 0-2, 10, 12, 14, 15
constexpr uint16_t KEEP_FOR_CONTRACT = 0xD406;   // bits 1-2, 10, 12, 14, 15
constexpr KT_GameTime CHAIRMAN_PATIENCE = 129600;  // 90 days

constexpr int32_t MSG_TOO_MANY_LISTED = 331;
constexpr int32_t MSG_CHAIRMAN_LISTING = 792;
constexpr int32_t MSG_CONTRACT_LISTED = 1561;
constexpr int32_t MSG_TRANSFER_LISTED = 128;
constexpr int32_t MSG_CONTRACT_4 = 131;
constexpr int32_t MSG_TRANSFER_32 = 134;

constexpr int32_t NEWS_CONTRACT_2[5] = {152, 142, 140, 144, 146};
constexpr int32_t NEWS_TRANSFER_16[5] = {148, 162, 156, 168, 174};
constexpr int32_t NEWS_CONTRACT_4[4] = {154, 164, 158, 170};
constexpr int32_t NEWS_TRANSFER_32[4] = {150, 166, 160, 172};

constexpr int32_t OLDEST_LISTED_AGE = 34;
constexpr int32_t PLAYER_LISTING_TOP_RATING = 84;

}  // namespace

void cKT_Player::Set_Transfer_Status(uint16_t s) {
    cID club_id;
    cKT_Club_Player_Facts facts;
    const bool has_club = Get_Club_Facts(&club_id, &facts);
    const bool user_club = has_club && facts.user_club;
    const uint16_t old = transfer_status;
    // The thresholds are rolled before any refusal, so every call uses two random numbers. lo is 2
    // to 4 and hi is 4 to 6; when both are 4, the press message is the one considered.
    const int32_t lo = static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 3 + 2);
    const int32_t hi = static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 3 + 4);

    if ((old & TS_FREE_LIST) != 0 || Is_On_Loan() || Is_Bot()) return;

    // These five replace the whole word and skip the locked-offer test, the countdown and
    // Consider_Listed_Player. Other statuses take the branch below even at a user's club.
    if (user_club && (s == TS_TRANSFER_8 || s == TS_TRANSFER_16 || s == TS_TRANSFER_32 || s == TS_TRANSFER_0x2000 ||
                      s == TS_CONTRACT_0x1000)) {
        // The user's own decision stands as given; only the press and the chairman react to it.
        transfer_status = s;
    } else {
        if (KT_Club_Queries().Has_Locked_Offer(id)) return;
        // A player open to approaches can leave that status here just for the free list, and then
        // just while second_club is 0.
        if (old == TS_OPEN_TO_APPROACHES && !(s == TS_FREE_LIST && second_club == 0)) return;
        if ((old & TS_ON_LOAN) != 0 && s != TS_CONTRACT_2 && s != TS_CONTRACT_4 && s != TS_CONTRACT_0x1000) return;

        switch (s) {
            case TS_NOT_LISTED: transfer_status = TS_NOT_LISTED; break;
            case TS_TEMPORARY:
                // Bit 0 survives this mask but not the contract one: an old word of 0x0407 keeps
                // 0x0407 here and 0x0406 there, before the new status is added.
                transfer_status = static_cast<uint16_t>((old & KEEP_FOR_TEMPORARY) | TS_TEMPORARY);
                Set_Listing_Countdown(3);
                break;
            case TS_ON_LOAN: transfer_status = TS_ON_LOAN; break;
            case TS_CONTRACT_2:
            case TS_CONTRACT_4:
            case TS_CONTRACT_0x1000:
                transfer_status = static_cast<uint16_t>((old & KEEP_FOR_CONTRACT) | s);
                Set_Listing_Countdown(0);
                break;
            case TS_TRANSFER_8:
            case TS_TRANSFER_16:
            case TS_TRANSFER_32:
                transfer_status = s;
                Set_Listing_Countdown(0);
                // Called once the new status and countdown are in place, so that the club queries
                // work from the new state.
                KT_Club_Queries().Consider_Listed_Player(id);
                break;
            case TS_TRANSFER_0x2000:
            case TS_LOAN_64:
            case TS_LOAN_128:
                transfer_status = s;
                Set_Listing_Countdown(0);
                break;
            case TS_FREE_LIST:
                // The contract dates are cleared and the status written before he leaves the
                // squad; the club ID was fetched at the top, so it is still at hand for the
                // removal.
                renewal_date = 0;
                Set_Contract_Expiry(0);
                transfer_status = TS_FREE_LIST;
                if (has_club) KT_Club_Queries().Remove_From_Squad(club_id, id);
                break;
            case TS_OPEN_TO_APPROACHES:
                transfer_status = TS_OPEN_TO_APPROACHES;
                KT_Club_Queries().Consider_Listed_Player(id);
                break;
            default: break;  // not a status: the word stays as it was
        }
    }

    if (user_club && s == TS_TRANSFER_8) {
        cKT_Informer_Queries& informer = KT_Informer_Queries();
        const int32_t n = KT_Club_Queries().Count_Squad_With_Status(club_id, TS_TRANSFER_8);
        const KT_GameTime now = KT_Now();
        // The match is exact, not a minimum: with hi at 5, the fifth listed player can bring the
        // message and the sixth cannot. The count is taken after the new status is written.
        if (n == hi) {
            if (!informer.Has_Message(MSG_TOO_MANY_LISTED, cID()))
                informer.Post_Message(MSG_TOO_MANY_LISTED, cID(KTCORE_TYPEID_Press, static_cast<uint16_t>(n)), cID(),
                                      cID());
        } else if (n == lo && now > facts.reference_time && now - facts.reference_time > CHAIRMAN_PATIENCE &&
                   !informer.Has_Message(MSG_CHAIRMAN_LISTING, club_id)) {
            informer.Post_Message(MSG_CHAIRMAN_LISTING, facts.chairman, club_id, cID());
        }
    }

    const uint16_t now_status = transfer_status;
    // News from here on concerns clubs not run by a user.
    if ((now_status & (TS_CONTRACT_2 | TS_CONTRACT_4 | TS_TRANSFER_16 | TS_TRANSFER_32)) == 0 || !has_club ||
        user_club)
        return;
    int32_t type = 0;
    // The first match wins. The two contract statuses give news whenever their bit is set after
    // the call, while the two transfer statuses need a bit that was not there before.
    if ((now_status & TS_CONTRACT_2) != 0)
        type = MSG_CONTRACT_LISTED;
    else if ((now_status & TS_TRANSFER_16) != 0 && (old & TS_TRANSFER_16) == 0)
        type = MSG_TRANSFER_LISTED;
    else if ((now_status & TS_CONTRACT_4) != 0)
        type = MSG_CONTRACT_4;
    else if ((now_status & TS_TRANSFER_32) != 0 && (old & TS_TRANSFER_32) == 0)
        type = MSG_TRANSFER_32;
    if (type != 0) Post_News(type);
}

void cKT_Player::Consider_Listing() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    const bool has_club = Get_Club_Facts(&club_id, &facts);
    Listing_Step(has_club, facts);
}

// The caller supplies the club facts, which are read only when has_club is true. A non-zero months
// count blocks the step, and Finalise_Transfer sets that count to 9, so a new arrival is not
// listed straight away.
void cKT_Player::Listing_Step(bool has_club, const cKT_Club_Player_Facts& facts) {
    if (Is_Bot() || Is_Retirement_Warned() || Is_On_Loan() || Get_Months_Since_Move() != 0) return;
    if (!has_club || facts.user_club || facts.top_club || facts.rating >= PLAYER_LISTING_TOP_RATING) return;
    if (Get_Age() >= OLDEST_LISTED_AGE) return;

    const int32_t d = Get_Rating() - facts.rating;
    // A player no more than 3 points above his club's rating is not listed by this step.
    if (d <= 3) {
        if ((transfer_status & (TS_CONTRACT_2 | TS_TRANSFER_16)) != 0) Check_Loan_Club();
        return;
    }
    // The chance is in percent and grows with the gap: a player rated 80 at a club rated 73 has d
    // = 7 and so 2 in 100, while a gap of 9 or more gives 3.
    const int32_t chance = d <= 6 ? 1 : (d <= 8 ? 2 : 3);
    if (Random_Next() % 100 >= chance) return;
    // Listing goes in two stages, each needing its own lucky draw: an unlisted player first gets
    // TS_CONTRACT_2, and a later call can move him on to TS_TRANSFER_16 unless transfer_window is
    // 1.
    if ((transfer_status & TS_CONTRACT_2) != 0) {
        if (!Is_Transfer_Listed() && facts.transfer_window != 1) Set_Transfer_Status(TS_TRANSFER_16);
    } else if ((transfer_status & TS_NOT_LISTED) != 0) {
        Set_Transfer_Status(TS_CONTRACT_2);
    }
}

void cKT_Player::Post_Listing_News() {
    if (!Is_Contract_Listed() && !Is_Transfer_Listed()) return;
    int32_t type = 0;
    if ((transfer_status & (TS_CONTRACT_2 | TS_TRANSFER_16)) != 0 && Random_Next() % 100 < 3) {
        const int32_t k = Random_Next() % 5;
        type = (transfer_status & TS_CONTRACT_2) != 0 ? NEWS_CONTRACT_2[k] : NEWS_TRANSFER_16[k];
    }
    // A hit here replaces a type chosen above, so one call posts one item at most.
    if ((transfer_status & (TS_CONTRACT_4 | TS_TRANSFER_32)) != 0 && Random_Next() % 100 < 5) {
        const int32_t k = Random_Next() % 4;
        type = (transfer_status & TS_CONTRACT_4) != 0 ? NEWS_CONTRACT_4[k] : NEWS_TRANSFER_32[k];
    }
    if (type != 0) Post_News(type);
}
