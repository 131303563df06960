/** @file cKT_User.cpp The user: his reset, names, arrival at and leaving of a club, resigning, sacking, firing and own tactics. */
#include "cKT_User.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cKT_Club_Services.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Interface_User.h"
#include "cKT_ScoreSystem.h"
#include "cKT_User_Services.h"
#include "cLuaVM.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
// Bits 3, 7, 8 and 9, together 0x388. Reset masks the flags with this, so the other bits come out
// of it as 0.
constexpr uint32_t FLAGS_KEPT_BY_RESET = (1u << 3) | (1u << 7) | (1u << 8) | (1u << 9);
constexpr int32_t MEMORY_AFTER_RESET = 50;
constexpr uint32_t JOB_DAY_WITHOUT_CORE = 13;
constexpr uint32_t USER_LEAGUE_FIXTURE_MASK = 0x42;
constexpr int32_t BUSY_SEASON_FIXTURES = 15;
constexpr uint8_t COUNTDOWN_BUSY_SEASON = 2;
constexpr int32_t PENALTY_ROLE = 7;
constexpr int32_t USER_RATING_MAX = 100;
constexpr const char* SCORE_WIN = "gScoreTable.match.win";
constexpr const char* SCORE_DRAW = "gScoreTable.match.draw";

// A club id with item index 0 counts as no club, just like the empty id.
bool User_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// Null when there is no game core, when the id is not a club's or when the core does not know the
// club. Callers test for null and skip the steps that need the club itself.
cKT_Club* Club_Object(cID id) { return KT_Game_Core != nullptr && User_Is_Club(id) ? KT_Game_Core->clubs.Find(id) : nullptr; }

// The whole field is zeroed first and at most NAME_SIZE - 1 bytes are copied, so the name always
// ends in a zero and no tail of a longer old name remains. A null text gives an empty name.
void Copy_Name(char* out, const char* text) {
    std::memset(out, 0, cKT_User::NAME_SIZE);
    if (text != nullptr) std::memcpy(out, text, strnlen(text, cKT_User::NAME_SIZE - 1));
}
// Any character other than a space counts. For a name of three spaces strspn returns 3, which is
// the terminator, so the name is treated as blank.
bool Has_Letter(const char* name) { return name[std::strspn(name, " ")] != '\0'; }

// The script variable holds the number of the score kind, not an amount. It is turned into an id,
// and the score system is asked to award that.
void Award_Score(const char* name) {
    int32_t kind = 0;
    LUA_VM().GetData_Z32(name, kind);
    KT_ScoreSystem().Award(cID::FromValue(static_cast<uint32_t>(kind)));
}

// The line-up helpers give a position in the tactic, or a negative number when the player is not
// there.
bool In_Tactic(const cKT_Tactic& tactic, cID player) {
    return LineUp_Find_Starter(player, &tactic) >= 0 || LineUp_Find_Substitute(player, &tactic) >= 0;
}
}  // namespace

// Reset has to come first: it deletes all tactics, so a set filled before it would be lost again.
cKT_User::cKT_User() {
    Reset();
    tactic = cID(KTCORE_TYPEID_Tactic, 1);
    // With a core that already holds tactics the user gets them assigned to his own set. Otherwise
    // his set is created under the tactic system's save name.
    if (KT_Game_Core != nullptr && KT_Game_Core->tactics.GetCapacity() > 0)
        tactics.Assign(KT_Game_Core->tactics);
    else
        tactics.Create(cKT_TacticSystem::SAVE_NAME);
}

cKT_User::~cKT_User() = default;

// Brings the user to the state of a new one without touching any club. It also runs from the
// constructor, possibly before a core exists, so whatever needs the core is guarded.
void cKT_User::Reset() {
    cKT_NG_Manager::Reset();
    flags &= FLAGS_KEPT_BY_RESET;
    transfer_mark = 0;
    reserved_word = 0;
    clubs_joined = 0;
    earnings = 0;
    std::memset(first_name, 0, sizeof first_name);
    std::memset(surname, 0, sizeof surname);
    accounts.Reset();
    reserved_counter = 0;
    window_status = 0;
    expectation_countdown = NO_COUNTDOWN;
    std::memset(competitions_won, 0, sizeof competitions_won);
    reserved_short = -1;
    for (cID& entry : shortlist) entry.Clear();
    for (int32_t i = 0; i < OFFERS; ++i) {
        offer_players[i].Clear();
        offer_replies[i] = NO_REPLY;
        offer_day_marks[i] = 0;
    }
    Clear_Transfer_Records();
    communicator.Clear();
    facilities.Clear_All();
    // Cleared centres must never be handed back over a club's own.
    facilities.club.Clear();
    tactics.Delete_All();
    play_values[0] = 1;
    play_values[1] = 2;
    std::fill(std::begin(play_reals), std::end(play_reals), 0.5f);
    for (cID& entry : penalty_order) entry.Clear();
    name_mark = 0;
    board_funds = 0;
    reputation = MEMORY_AFTER_RESET;
    reputation_at_check = MEMORY_AFTER_RESET;
    last_change = MEMORY_AFTER_RESET;
    reputation_at_update = MEMORY_AFTER_RESET;
    spare_1 = MEMORY_AFTER_RESET;
    spare_2 = MEMORY_AFTER_RESET;
    if (KT_Game_Core != nullptr) {
        const BPC_PackedTime today = KT_Game_Core->clock.packed_now;
        const int32_t days = Get_Days_In_Month(&today);
        // A day within the current month: in a month of 30 days the remainder is 0 to 29 and the
        // result 1 to 30. The max keeps the divisor from being 0.
        job_offer_day = static_cast<uint32_t>(Random_Next() % std::max(days, 1)) + 1;
    } else {
        job_offer_day = JOB_DAY_WITHOUT_CORE;
    }
    noted_clubs.clear();
    // Room is taken up front, so the list need not reallocate until it holds more than NOTED_CLUBS
    // entries.
    noted_clubs.reserve(NOTED_CLUBS);
    funds_request_time = 0;
    chairman_request_time = 0;
    request_value = 0;
}

void cKT_User::Clear_Transfer_Records() {
    record_purchase = cKT_User_Transfer_Record{};
    record_sale = cKT_User_Transfer_Record{};
}

// The user's names are stored as text, not as string indices. These four index-based accessors
// therefore only log, and the getters return 0.
int32_t cKT_User::Get_Firstname() const {
    BPC_ErrorPrintf("cKT_User::Get_Firstname: function unsupported\n");
    return 0;
}
void cKT_User::Set_Firstname(int32_t /*string_index*/) { BPC_ErrorPrintf("cKT_User::Set_Firstname: function unsupported\n"); }
int32_t cKT_User::Get_Lastname() const {
    BPC_ErrorPrintf("cKT_User::Get_Lastname: function unsupported\n");
    return 0;
}
void cKT_User::Set_lastname(int32_t /*string_index*/) { BPC_ErrorPrintf("cKT_User::Set_lastname: function unsupported\n"); }

// A blank first name is left out together with its separating space, so the surname stands alone.
// snprintf cuts a result that is too long for the buffer and still terminates it.
void cKT_User::Get_Full_Name(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) return;
    if (Has_Letter(first_name))
        std::snprintf(buffer, size, "%s %s", first_name, surname);
    else
        std::snprintf(buffer, size, "%s", surname);
}

// Uses only the first character of the first name: "John" and "Smith" give "J Smith". With a blank
// first name the surname stands alone, as in the full name.
void cKT_User::Get_Short_Name(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) return;
    if (Has_Letter(first_name))
        std::snprintf(buffer, size, "%c %s", first_name[0], surname);
    else
        std::snprintf(buffer, size, "%s", surname);
}

uint32_t cKT_User::Get_Salary_Demand(cID club_id) {
    return static_cast<uint32_t>(KT_Club_Queries().Calc_Manager_Salary_Offer(club_id));
}

// Without a contract at his club he is free at once. With one, at least FREE_TO_MOVE_MINUTES must
// have passed since its start.
int32_t cKT_User::Is_Free_To_Move() const {
    int32_t pay = 0;
    KT_GameTime start = 0;
    if (!KT_User_Services().Find_Contract(club, id, &pay, &start)) return 1;
    // The subtraction is done in signed 64 bits, so a start later than now gives a negative age
    // and means not free, where unsigned times would wrap to a huge age.
    return static_cast<int64_t>(KT_Now()) - static_cast<int64_t>(start) < static_cast<int64_t>(FREE_TO_MOVE_MINUTES) ? 0 : 1;
}

void cKT_User::Set_User_ID(cID new_id) {
    Set_ID(new_id);
    own_id = new_id;
}

void cKT_User::Set_Name(const char* first, const char* last) {
    Copy_Name(first_name, first);
    Copy_Name(surname, last);
}

// Every change of club goes through here, including to no club with an empty id. Setting the club
// he already has does nothing, so neither leaving nor arriving runs twice.
void cKT_User::Set_Club(cID new_club) {
    const cID old = club;
    if (new_club == old) return;
    // The new club is set before the two steps, because the arrival reads the club member, for
    // instance in Apply_Tactic. Leave_Club is therefore handed the old id.
    cKT_Person::Set_Club(new_club);
    // Leaving comes before arriving: it clears the penalty order, the transfer records, the
    // European flag and the countdown, and switches the TV deal off. In the other order it would
    // wipe what the arrival has just set up.
    if (User_Is_Club(old)) Leave_Club(old);
    if (User_Is_Club(new_club)) Arrive_At_Club(new_club);
}

void cKT_User::Arrive_At_Club(cID club_id) {
    // While a game is being loaded or saved the arrival work is skipped, so contracts, line-up and
    // accounts are not set up anew.
    if (SS_System().IsLoading() != 0 || SS_System().IsSaving() != 0) return;
    cKT_Club* joined_club = Club_Object(club_id);
    if (joined_club == nullptr) return;
    cKT_User_Services& services = KT_User_Services();
    cKT_Club_Services& club_services = KT_Club_Services();
    services.Create_Squad_Contracts(*joined_club);
    joined_club->flags |= cKT_Club::FLAG_USER_CLUB;
    joined_club->Mark_Changed();
    // The interface's record follows him; its user is given the club (he has it already).
    cKT_Interface_User& front = KT_Interface_User();
    front.club = club_id;
    cKT_Person* named = front.user_id.GetTypeIndex() == KTCORE_TYPEID_User ? KT_Find_Person(front.user_id) : nullptr;
    if (named != nullptr && named != this) named->Set_Club(club_id);
    services.Staff_For_Arriving_User(*this, *joined_club);
    Event_Force("ARRIVES_AT_CLUB", club_id);
    services.Take_Over_Facilities(*this, *joined_club);
    services.Initialise_Accounts(*this, *joined_club);
    services.Set_TV_Deal_Active(1);
    joined_club->selection.Set_Club(club_id);
    club_services.Auto_Select(*joined_club, tactic);
    joined_club->Set_Tactic_ID(tactic);
    // Apply_Tactic fills the tactic with the club's selected players, and the penalty order is
    // then read from those slots. Swapped, the order would come from the tactic's previous
    // players.
    Apply_Tactic();
    Set_Penalty_Order_From_Tactic();
    // All roles are emptied before the first is filled, so no choice is made while an earlier
    // holder still stands in a later role.
    for (int32_t role = 0; role < cKT_Club::SPECIAL_ROLES; ++role) joined_club->Clear_Special_Role(role);
    for (int32_t role = 0; role < cKT_Club::SPECIAL_ROLES; ++role)
        club_services.Choose_Special_Role_Player(*joined_club, role);
    // Players of the new club are now his own and drop off the shortlist. Their entries are
    // cleared in place, so the list may have gaps.
    for (cID& entry : shortlist) {
        const cKT_Person* player = Is_ID_Of_Type(entry, KTCORE_TYPEID_Player) ? KT_Find_Person(entry) : nullptr;
        if (player != nullptr && player->Get_Club_ID(nullptr) == club_id) entry.Clear();
    }
    const int32_t fixtures = services.Count_League_Fixtures_Ahead(*joined_club, USER_LEAGUE_FIXTURE_MASK);
    // The countdown starts at 2 only with 15 or more league fixtures ahead; with 14 there is none.
    expectation_countdown = fixtures >= BUSY_SEASON_FIXTURES ? COUNTDOWN_BUSY_SEASON : NO_COUNTDOWN;
    flags &= ~FLAG_0;
    last_change = MEMORY_AFTER_RESET;
    reputation_at_update = MEMORY_AFTER_RESET;
    spare_1 = MEMORY_AFTER_RESET;
    spare_2 = MEMORY_AFTER_RESET;
    // Unlike the neighbouring values, which restart at 50, this one takes his present reputation
    // as the mark.
    reputation_at_check = Get_Reputation();
    // The club's rating is held within 1 to 100: a 0 becomes 1 and a 120 becomes 100.
    club_rating = std::clamp<int32_t>(joined_club->rating, 1, USER_RATING_MAX);
    int32_t pay = 0;
    KT_GameTime start = 0;
    // Without a contract at the club the salary keeps its earlier value and he is not marked
    // initialised here.
    if (services.Find_Contract(club_id, id, &pay, &start)) {
        salary = pay;
        Set_Initialised(1);
    }
    if (services.Is_In_European_Tournament(*joined_club))
        flags |= FLAG_EUROPEAN;
    else
        flags &= ~FLAG_EUROPEAN;
    services.Recompute_Board_Funds(*this);
    KT_Informer_Queries().Resolve_Job_Offers();
    ++clubs_joined;
    flags &= ~FLAGS_10_17;
    reserved_value = 0;
    reserved_real = 0.0f;
}

// Works from the id it is given, since the club member may already hold the next club or none. If
// the club object cannot be found, the club's own steps are skipped but the user's state is still
// cleared.
void cKT_User::Leave_Club(cID club_id) {
    cKT_Club* old_club = Club_Object(club_id);
    cKT_User_Services& services = KT_User_Services();
    if (old_club != nullptr) Event_Force("LEAVES_CLUB", club_id);
    transfer_mark = 0;
    if (old_club != nullptr) {
        services.Close_Club_Offers(*old_club);
        services.End_Club_Loans(*old_club);
    }
    services.Remove_Player_Contracts();
    services.Remove_Type_Contracts(club_id, KTCORE_TYPEID_User);
    services.Set_TV_Deal_Active(0);
    if (old_club != nullptr) {
        services.Accounts_Leave_Club(*this, *old_club);
        // A fatal error from the accounts is only logged. The leaving carries on, so that the club
        // still loses its user flag and its staff are still released.
        if (BPC_ISFATAL()) BPC_ErrorPrintf("Problem deleting club accounts");
        old_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
        old_club->Mark_Changed();
        for (cID player_id : old_club->staff.squad) {
            // The lookup goes by item index alone. The type check after it keeps an id of another
            // kind from changing the player who shares its number. The core is certainly there,
            // because old_club was found through it.
            cKT_Player* player = KT_Game_Core->players.Item_At(player_id.GetItemIndex());
            if (player != nullptr && Is_ID_Of_Type(player_id, KTCORE_TYPEID_Player)) player->Set_Value_Cache(-1);
        }
        KT_Club_Services().Release_User_Staff(*old_club);
    }
    flags &= ~FLAG_EUROPEAN;
    expectation_countdown = NO_COUNTDOWN;
    for (cID& entry : penalty_order) entry.Clear();
    Clear_Transfer_Records();
    if (old_club != nullptr) services.Hand_Back_Facilities(*this, *old_club);
}

// The old id is kept aside because Set_Club empties the member, while the staff record and the
// messages still need it. The empty id makes Set_Club run the leaving but no arrival.
int32_t cKT_User::Resign() {
    const cID old = club;
    if (!User_Is_Club(old)) return 0;
    Set_Club(cID());
    cKT_Club* old_club = Club_Object(old);
    if (old_club != nullptr) {
        old_club->staff.Remove_Person(id, 0);
        old_club->next_approach = KT_Now() + REFUSE_MINUTES;
    }
    KT_Informer_Queries().Remove_Messages_On_Club_Change(old);
    return 1;
}

// Differs from Resign in the cost to his reputation and in the order: he is taken out of the
// club's staff before the club is left.
int32_t cKT_User::Sack() {
    const cID old = club;
    if (!User_Is_Club(old)) {
        BPC_ErrorPrintf("cKT_User::Sack - no user club");
        return 0;
    }
    cKT_Club* old_club = Club_Object(old);
    if (old_club != nullptr) old_club->staff.Remove_Person(id, 0);
    // The penalty is subtracted in 64 bits, so a low reputation cannot overflow before Saturate
    // narrows the result. The mark for the next check is set to the same value.
    reputation = Saturate(static_cast<int64_t>(Get_Reputation()) - SACK_PENALTY);
    reputation_at_check = reputation;
    // Taken out of the record he may have no club already: he still leaves it.
    if (club == old)
        Set_Club(cID());
    else
        Leave_Club(old);
    if (old_club != nullptr) old_club->next_approach = KT_Now() + REFUSE_MINUTES;
    KT_Informer_Queries().Remove_Messages_On_Club_Change(old);
    return 1;
}

// Returns 0 without a club or a person, otherwise 1. The pay-off decides most of the side effects:
// when it is 0 there is no expenditure, no message and no count, yet the contract and the staff
// entry are still removed.
int32_t cKT_User::Fire(cID person_id) {
    cKT_Club* own = Club_Object(club);
    if (own == nullptr || person_id.GetItemIndex() == 0) return 0;
    cKT_Person* person = KT_Find_Person(person_id);
    // Only someone who belongs to the user's own club costs anything. The cost is read before the
    // contract is removed further down.
    const int32_t pay_off = person != nullptr && person->Get_Club_ID(nullptr) == club ? person->Get_Release_Cost() : 0;
    if (pay_off > 0) KT_User_Services().Post_Expenditure(*this, pay_off, EXPENDITURE_OTHER);
    const bool too_good = person != nullptr && person->Get_Experience_Curve() > static_cast<float>(own->rating);
    int32_t fired = 0;
    int32_t chairman_word = 0;
    const uint16_t type = person_id.GetTypeIndex();
    if (type == KTCORE_TYPEID_Coach) {
        fired = MESSAGE_COACH_FIRED;
        chairman_word = MESSAGE_COACH_TOO_GOOD;
    } else if (type == KTCORE_TYPEID_Physio) {
        fired = MESSAGE_PHYSIO_FIRED;
        chairman_word = MESSAGE_PHYSIO_TOO_GOOD;
    } else if (type == KTCORE_TYPEID_Scout) {
        fired = MESSAGE_SCOUT_FIRED;
        chairman_word = MESSAGE_SCOUT_TOO_GOOD;
    } else {
        // An unknown kind of person leaves the message number at 0, so nothing is announced, but
        // the removal below still takes place.
        BPC_ErrorPrintf("cKT_User::Fire - unrecognised person type");
    }
    if (pay_off > 0 && fired != 0) {
        const cID chairman(KTCORE_TYPEID_Chairman, club.GetItemIndex());
        const cID news_args[] = {chairman, id, person_id};
        KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_News, 0), fired, news_args, 3);
        // The chairman speaks only in addition to the news, when the person's experience curve
        // lies above the club's rating.
        if (too_good) KT_Informer_Queries().Add_Message(chairman, chairman_word, &person_id, 1);
    }
    KT_User_Services().Remove_Contract(person_id, club);
    own->staff.Remove_Person(person_id, 0);
    if (pay_off > 0 && own->staff.manager_since != 0 &&
        static_cast<int64_t>(KT_Now()) - static_cast<int64_t>(own->staff.manager_since) > FIRING_GRACE_MINUTES) {
        // The count sits in two bits of the flags: 1 becomes 2, and 3 goes back to 0. It moves
        // only for a paid firing made more than FIRING_GRACE_MINUTES after the manager's start.
        const uint32_t counter = (((flags & FIRING_MASK) >> FIRING_SHIFT) + 1) & 3u;
        flags = (flags & ~FIRING_MASK) | (counter << FIRING_SHIFT);
    }
    return 1;
}

// Changes the formation but keeps the men: starters and substitutes of the old tactic are carried
// over slot by slot, and the club's selection is then copied from the result.
void cKT_User::Set_Tactic(cID tactic_id) {
    // Fetched before the base call, which changes the tactic id that Get_Tactic looks up.
    const cKT_Tactic* old = Get_Tactic();
    cKT_NG_Manager::Set_Tactic(tactic_id);
    Set_Initialised(1);
    cKT_Club* own = Club_Object(club);
    cKT_Tactic* now = Get_Tactic();
    if (own == nullptr || now == nullptr) return;
    // With no earlier tactic the new one keeps its own players. With the same tactic there is
    // nothing to carry, but the selection is still refreshed.
    if (old != nullptr && old != now) {
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) now->slots[k].player = old->slots[k].player;
        for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) now->substitutes[s] = old->substitutes[s];
    }
    own->selection.Copy_From_Tactic(now);
}

// Item index 0 means no tactic. The pointer leads into the user's own set, so writing through it
// changes his tactic.
cKT_Tactic* cKT_User::Get_Tactic() const {
    if (tactic.GetItemIndex() == 0) return nullptr;
    return tactics.Get_Tactic(tactic.GetItemIndex());
}

// The players travel in two steps: the club's selection is filled automatically to suit the
// tactic, then the tactic copies them back from the club. Returns 0 without a club or a tactic.
int32_t cKT_User::Apply_Tactic() {
    cKT_Club* own = Club_Object(club);
    cKT_Tactic* current = Get_Tactic();
    if (own == nullptr || current == nullptr) return 0;
    own->selection.changed = 1;
    own->selection.Auto_Select(current, own->competition);
    current->Copy_From_Club(club);
    return 1;
}

void cKT_User::Set_Penalty_Order_From_Tactic() {
    const cKT_Tactic* current = Get_Tactic();
    if (!User_Is_Club(club) || current == nullptr) return;
    // Takers come from the back of the line-up: entry 0 gets the last slot, entry 1 the one before
    // it, and so on.
    for (int32_t i = 0; i < PENALTY_TAKERS; ++i) penalty_order[i] = current->slots[cKT_Tactic::SLOT_COUNT - 1 - i].player;
}

// Does nothing when the player is not in the penalty order. Otherwise the last starter in the
// tactic who is not yet a taker gets his place; if there is none, the order stays as it is.
void cKT_User::Replace_Penalty_Taker(cID player) {
    const cKT_Tactic* current = Get_Tactic();
    if (current == nullptr || player.GetItemIndex() == 0) return;
    const cID* found = std::find(std::begin(penalty_order), std::end(penalty_order), player);
    if (found == std::end(penalty_order)) return;
    const int32_t entry = static_cast<int32_t>(found - std::begin(penalty_order));
    for (int32_t s = cKT_Tactic::SLOT_COUNT - 1; s >= 0; --s) {
        const cID candidate = current->slots[s].player;
        if (candidate.GetItemIndex() == 0 || candidate == player ||
            std::find(std::begin(penalty_order), std::end(penalty_order), candidate) != std::end(penalty_order))
            continue;
        penalty_order[entry] = candidate;
        // The first entry is also the club's holder of the penalty role, so the two are changed
        // together.
        if (entry == 0) {
            if (cKT_Club* own = Club_Object(club)) own->Set_Special_Role_Player(PENALTY_ROLE, candidate);
        }
        return;
    }
}

// Goes through every tactic of the user, not just the current one, and fills each place the player
// held. Tactic indices start at 1.
void cKT_User::Remove_Player_From_Tactics(cID player) {
    cKT_Club* own = Club_Object(club);
    if (own == nullptr || !Is_ID_Of_Type(player, KTCORE_TYPEID_Player)) return;
    for (int32_t index = 1; index <= tactics.GetHighest(); ++index) {
        cKT_Tactic* t = tactics.Get_Tactic(index);
        if (t == nullptr) continue;
        // Picks the first squad member not yet in this tactic, and a newly created bot when there
        // is none. Each result is written to the tactic before the next search, so nobody is
        // picked twice. If no bot can be made the place becomes empty.
        auto replacement = [&](uint8_t position) {
            for (cID candidate : own->staff.squad)
                if (candidate != player && !In_Tactic(*t, candidate)) return candidate;
            cID bot;
            if (const cKT_Player* made = own->Create_Bot_For_Position(position)) made->Get_ID(&bot);
            return bot;
        };
        for (KT_Tactic_Slot& slot : t->slots)
            if (slot.player == player) slot.player = replacement(slot.position);
        // A substitute has no position in the tactic, so a bot made for the bench is requested
        // with position 0.
        for (cID& substitute : t->substitutes)
            if (substitute == player) substitute = replacement(0);
    }
}

void cKT_User::Update_Reputation() {
    cKT_NG_Manager::Update_Reputation();
    flags &= ~FLAG_REPUTATION_SEEN;
    // Comes after the base update, so the board funds are worked out with its outcome in place.
    KT_User_Services().Recompute_Board_Funds(*this);
}

// The base class sees every match, but scores are awarded only when the user's club played. A
// winner with index 0 means a draw, and a defeat awards nothing. The return value is the current
// error state, not the result of the match.
int32_t cKT_User::Process_Match_Result(const cKT_Manager_Match& match) {
    cKT_NG_Manager::Process_Match_Result(match);
    if (!User_Is_Club(club) || (club != match.home && club != match.away)) return BPC_Error().GetCurrent();
    if (match.winner == club)
        Award_Score(SCORE_WIN);
    else if (match.winner.GetItemIndex() == 0)
        Award_Score(SCORE_DRAW);
    return BPC_Error().GetCurrent();
}

// Refuses ids that are not clubs, the user's own club, a club already listed and any entry beyond
// JOB_LIST_ROOM.
bool cKT_User::Club_List_Add(cID club_id, uint32_t flag) {
    if (!User_Is_Club(club_id) || club_id == club || Club_List_Contains(club_id) ||
        static_cast<int32_t>(noted_clubs.size()) >= JOB_LIST_ROOM)
        return false;
    // The club index fills the low 16 bits and the flag is bit 16: club 37 with flag 1 is stored
    // as 65536 + 37 = 65573.
    noted_clubs.push_back(club_id.GetItemIndex() | ((flag & 1u) << 16));
    return true;
}

// A removed entry leaves the list rather than staying as a dead entry that would take room for good.
bool cKT_User::Club_List_Remove(cID club_id) {
    const uint32_t* entry = Club_List_Find(club_id);
    if (entry == nullptr) return false;
    noted_clubs.erase(noted_clubs.begin() + (entry - noted_clubs.data()));
    return true;
}

bool cKT_User::Club_List_Contains(cID club_id) const { return Club_List_Find(club_id) != nullptr; }

// Compares only the low 16 bits, so a club is found whatever its flag. The pointer leads into the
// vector and must not be kept across an add or a remove.
const uint32_t* cKT_User::Club_List_Find(cID club_id) const {
    if (club_id.GetTypeIndex() != KTCORE_TYPEID_Club || club_id.GetItemIndex() == 0) return nullptr;
    for (const uint32_t& entry : noted_clubs)
        if ((entry & 0xFFFFu) == club_id.GetItemIndex()) return &entry;
    return nullptr;
}

int32_t cKT_User::Get_Club_List_IDs(cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    const auto used = std::count_if(noted_clubs.begin(), noted_clubs.end(), [](uint32_t e) { return (e & 0xFFFFu) != 0; });
    // One place more than needed is requested, so even an empty list asks for at least one.
    list->Allocate(nullptr, static_cast<int32_t>(used) + 1);
    for (uint32_t entry : noted_clubs)
        if ((entry & 0xFFFFu) != 0) list->Add(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(entry & 0xFFFFu)));
    return list->GetCount();
}

bool cKT_User::Shortlist_Has(cID player) const {
    // The empty id is turned away first, because it would otherwise match a cleared entry of the
    // shortlist.
    return player.GetItemIndex() != 0 && std::find(std::begin(shortlist), std::end(shortlist), player) != std::end(shortlist);
}
