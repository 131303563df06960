/** @file cKT_Event_Functions.cpp The event-function table and the core's conditions: league standing, the user, the season and transfers. */
#include "cKT_Event_Functions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Event_Hooks.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Person.h"
#include "cKT_Player.h"

namespace {

// Holds the shared table of event hooks and the conditions that let conversations branch on the
// state of the game. A condition gathers facts through the club, competition or informer queries
// and boils them down to a small answer code. Where a fact is missing, the code falls back to a
// fixed answer, often 1, so a script cannot tell that case from a real one. Registration puts the
// hooks into their rows, and until it has run the core's cells stay null.
KT_Event_Function_Row g_rows[KT_EVENT_FUNCTION_ROWS];

constexpr KT_GameTime EVENT_FUNCTIONS_MINUTES_PER_DAY = 1440;
constexpr uint32_t EVENT_FUNCTIONS_LEAGUE_FIXTURE_MASK = 66;
constexpr uint16_t EVENT_FUNCTIONS_LISTED = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 | cKT_Player::TS_TRANSFER_32 |
                            cKT_Player::TS_TRANSFER_0x2000;

using namespace kt_events;

// --- League standing of the user's club.

// The club's league, when it has one whose competition is running.
bool Running_League(cID club, cID* league, int32_t* teams) {
    cKT_Club_Player_Facts facts;
    if (!KT_Club_Queries().Get_Player_Facts(club, &facts)) return false;
    *league = cID::FromValue(facts.league);
    // Item index 0 means the club has no league. The team count is then left untouched, so callers
    // may use the outputs only after a true answer.
    if (league->GetItemIndex() == 0) return false;
    *teams = KT_Comp_Queries().Get_Club_Count(*league);
    // Demanding at least one team here is what lets KT_Event_Check_League_Position divide by the
    // count.
    return *teams > 0;
}

// A negative position is logged but still handed back. Callers must test for it before comparing,
// since it would fall below each threshold and pass for the best band.
int32_t Table_Position(cID league, cID club) {
    const int32_t position = KT_Comp_Queries().Get_Table_Position(league, club);
    if (position < 0) BPC_Printf("events - check team rating - club not in team list - %d", club.GetItemIndex());
    return position;
}

// League levels 1 and 2 are answered as they are, and any other level, 0 included, becomes 3. An
// invalid club also answers 1, the same as a level 1 club.
int32_t KT_Event_Check_World_Rating(KT_Conversation* c) {
    cKT_Club_Player_Facts facts;
    const cID club = User_Club(c);
    if (!Is_Club(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) {
        BPC_Printf("KT_Event_Check_World_Rating - invalid user club - %d", club.GetItemIndex());
        return 1;
    }
    return facts.league_level == 1 ? 1 : (facts.league_level == 2 ? 2 : 3);
}

// Sorts the table position into six bands, cut at 5, 10, 50, 90 and 95 percent of the team count,
// with 1 for the lowest positions. A missing club, league or position answers 1 as well.
int32_t KT_Event_Check_Team_Rating(KT_Conversation* c) {
    const cID club = User_Club(c);
    if (!Is_Club(club)) {
        BPC_Printf("KT_Event_Check_Team_Rating - invalid user club - %d", club.GetItemIndex());
        return 1;
    }
    cID league;
    int32_t n = 0;
    if (!Running_League(club, &league, &n)) return 1;
    const int32_t p = Table_Position(league, club);
    if (p < 0) return 1;
    int32_t t5 = n * 5 / 100;
    int32_t t10 = n * 10 / 100;
    const int32_t t50 = n * 50 / 100;
    int32_t t90 = n * 90 / 100;
    int32_t t95 = n * 95 / 100;
    // With fewer than 20 teams five percent rounds down to 0 and the first band would be empty, so
    // it is widened to 1 and the second cut moves along with it. For 18 teams the cuts 0, 1, 9,
    // 16, 17 become 1, 2, 9, 16, 17.
    if (t5 == 0) {
        t5 = 1;
        ++t10;
    }
    if (t95 == n) {
        --t95;
        --t90;
    }
    if (p < t5) return 1;
    if (p < t10) return 2;
    if (p < t50) return 3;
    if (p < t90) return 4;
    if (p < t95) return 5;
    return 6;
}

// A coarser rating in thirds. With 20 teams the cuts are 20 * 33 / 100 = 6 and 20 * 66 / 100 = 13,
// so positions below 6 answer 1, 6 to 12 answer 2 and the rest 3.
int32_t KT_Event_Check_Team_Rating_3(KT_Conversation* c) {
    const cID club = User_Club(c);
    cID league;
    int32_t count = 0;
    if (!Is_Club(club) || !Running_League(club, &league, &count)) return 1;
    const int32_t p = Table_Position(league, club);
    if (p < 0) return 1;
    const int32_t n = count & 0xFF;  // the competition keeps its team count in eight bits
    if (p < n * 33 / 100) return 1;
    if (p < n * 66 / 100) return 2;
    return 3;
}

// Turns the position into a percentage of the team count and answers 1 up to 25, 2 up to 74 and 3
// above. In a league of 20, position 5 gives 25 and answers 1, 6 gives 30 and answers 2, and 15
// gives 75 and answers 3. A club without a running league keeps the preset 100 and so answers 3,
// while a club missing from its table answers 1.
int32_t KT_Event_Check_League_Position(KT_Conversation* c) {
    const cID club = User_Club(c);
    if (!Is_Club(club)) {
        BPC_Printf("KT_Event_Check_League_Position - invalid user club - %d", club.GetItemIndex());
        return 1;
    }
    cID league;
    int32_t n = 0;
    int32_t p = 100;  // a club without a league
    if (Running_League(club, &league, &n)) {
        const int32_t position = Table_Position(league, club);
        if (position < 0) return 1;
        p = position * 100 / n;
    }
    return p > 74 ? 3 : (p > 25 ? 2 : 1);
}

int32_t KT_Event_Check_Games_Remaining(KT_Conversation* c) {
    const cID club = User_Club(c);
    if (!Is_Club(club)) {
        BPC_Printf("KT_Event_Check_Games_Remaining - invalid user club - %d", club.GetItemIndex());
        return 1;
    }
    cID league;
    int32_t n = 0;
    if (!Running_League(club, &league, &n)) return 1;
    const int32_t left = KT_Comp_Queries().Count_Fixtures_Left(league, EVENT_FUNCTIONS_LEAGUE_FIXTURE_MASK);
    // A negative count means failure and has to be caught here, or it would pass as fewer than 5
    // fixtures and answer 3.
    if (left < 0) return 1;
    // 0 to 4 fixtures left answer 3, 5 to 9 answer 2, and 10 or more answer 1.
    return left < 5 ? 3 : (left < 10 ? 2 : 1);
}

// The query's codes are swapped on the way out: 2 becomes 1, 1 becomes 2, and anything else
// becomes 3. A missing user or club also answers 3 here, not 1.
int32_t KT_Event_Check_If_Qualified_For_Europe(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) {
        BPC_Printf("KT_Event_Check_If_Qualified_For_Europe - can't get user");
        return 3;
    }
    if (!Is_Club(user.club)) return 3;
    const int32_t qualified = KT_Comp_Queries().Is_Club_Qualified_For_Europe(user.club);
    return qualified == 2 ? 1 : (qualified == 1 ? 2 : 3);
}

// Country competitions by country index: the cup list, and the competition whose first entry counts.
struct Country_Competitions {
    uint16_t country;
    int32_t cup;
    // 0 marks a country without a second competition, and the check is then skipped.
    int32_t second;
};
constexpr Country_Competitions COUNTRY_COMPETITIONS[] = {{29, 29, 30}, {34, 63, 64}, {36, 62, 0},
                                                         {45, 67, 0},  {76, 65, 66}, {82, 61, 0}};

// Combines four facts into one code: an entry in competition 31 (a), an entry in 32 (b), first
// place in the league (top) and a success in the country's own competitions (d). Codes 1 to 4
// belong to a, 5 to 8 to b, 9 and 10 to top, and 11 to d alone. A club with only b and top, for
// instance, answers 6.
int32_t KT_Event_Check_Season_Achievements(KT_Conversation* c) {
    const cID club = User_Club(c);
    cKT_Club_Player_Facts facts;
    if (!Is_Club(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) return 1;
    cKT_Comp_Queries& comps = KT_Comp_Queries();
    const bool a = comps.Get_Entry_Position(31, club) >= 1;
    const bool b = comps.Get_Entry_Position(32, club) >= 1;
    const cID league = cID::FromValue(facts.league);
    const bool top = league.GetItemIndex() != 0 && comps.Get_Table_Position(league, club) == 1;
    bool d = false;
    const uint16_t country = KT_Club_Queries().Get_Club_Country(club).GetItemIndex();
    for (const Country_Competitions& cc : COUNTRY_COMPETITIONS) {
        if (cc.country != country) continue;
        // Any position from 1 up counts in the cup, but only position 1 in the second competition.
        // A country outside the table leaves d false.
        d = comps.Get_Entry_Position(cc.cup, club) >= 1 || (cc.second != 0 && comps.Get_Entry_Position(cc.second, club) == 1);
    }
    // The order ranks the facts: a club holding both a and b is answered from the a group, and b
    // is not looked at.
    if (a) return top ? (d ? 1 : 2) : (d ? 3 : 4);
    if (b) return top ? (d ? 5 : 6) : (d ? 7 : 8);
    if (top) return d ? 9 : 10;
    if (d) return 11;
    // Only a club with none of the four facts gets here. State 1 answers 14, state 2 answers 16
    // and any other state 17, so 12, 13 and 15 are not produced.
    return facts.club_state == 1 ? 14 : (facts.club_state == 2 ? 16 : 17);
}

// Compares nothing but the item indexes of the two leagues: a home league with the lower index
// answers 1, an equal or higher one 2. Missing facts answer 1.
int32_t KT_Event_Check_League_Change(KT_Conversation* c) {
    const cID club = User_Club(c);
    cKT_Club_Player_Facts facts;
    if (!Is_Club(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) return 1;
    return cID::FromValue(facts.home_league).GetItemIndex() < cID::FromValue(facts.league).GetItemIndex() ? 1 : 2;
}

int32_t KT_Event_Check_Years_At_Club(KT_Conversation* c) {
    const cID club = User_Club(c);
    cKT_Club_Player_Facts facts;
    if (!Is_Club(club) || !KT_Club_Queries().Get_Player_Facts(club, &facts)) return 1;
    const KT_GameTime now = KT_Now();
    // A reference time later than now counts as no time passed, so the subtraction is done only
    // when its result is positive.
    const KT_GameTime d = now > facts.reference_time ? now - facts.reference_time : 0;
    if (d == 0) return 1;
    const KT_GameTime days = d / EVENT_FUNCTIONS_MINUTES_PER_DAY;
    // Years are counted as 365 days: up to 364 days answer 1, 365 to 729 answer 2, 730 to 1094
    // answer 3, and 1095 or more answer 4.
    if (days <= 364) return 1;
    if (days < 730) return 2;
    if (days < 1095) return 3;
    return 4;
}

// --- The user and his chairman.

int32_t KT_Event_Check_Chairman_Personality(KT_Conversation* c) {
    cKT_Chairman_Facts chairman;
    if (!KT_Club_Queries().Get_Chairman_Facts(User_Club(c), &chairman)) return 1;
    // Reverses the scale, so temperament 0 answers 5 and 4 answers 1. The clamp keeps the result
    // within 1 to 5 even for stray values: 7 is treated as 4 and answers 1.
    return 5 - std::clamp(chairman.temperament, 0, 4);
}

// Hands back the stored expectations unchanged for the club the conversation is about, which need
// not be the user's own.
int32_t KT_Event_Check_Chairmans_Expectations(KT_Conversation* c) {
    cKT_Chairman_Facts chairman;
    if (!KT_Club_Queries().Get_Chairman_Facts(Subject_Club(c), &chairman)) return 1;
    return chairman.expectations;
}

// The same lookup as KT_Event_Check_Chairmans_Expectations, but for the user's club instead of the
// subject club.
int32_t KT_Event_Check_User_Club_Expectations(KT_Conversation* c) {
    cKT_Chairman_Facts chairman;
    if (!KT_Club_Queries().Get_Chairman_Facts(User_Club(c), &chairman)) return 1;
    return chairman.expectations;
}

// Turns the experience level round, so level 6 gives the best rating 1 and level 3 gives 4, while
// levels 1 and 2 share 5. An unknown level is logged and rated 5, but a missing user answers 1.
int32_t KT_Event_Check_Managerial_Rating(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) return 1;
    switch (user.experience_level) {
        case 1:
        case 2: return 5;
        case 3: return 4;
        case 4: return 3;
        case 5: return 2;
        case 6: return 1;
        default:
            BPC_Printf("ERROR: KT_Event_Check_Managerial_Rating - SHOULD'NT HAVE GOT HERE!!!!");
            return 5;
    }
}

int32_t KT_Event_Check_Job_At_Risk(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) return 1;
    // The query with 5 has to come before the one with 10: a user who meets both must answer 3,
    // and the other order would give 2.
    if (KT_Club_Queries().Would_Be_At_Risk(user.id, 5)) return 3;
    if (KT_Club_Queries().Would_Be_At_Risk(user.id, 10)) return 2;
    return 1;
}

int32_t KT_Event_Is_Club_In_Debt(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) {
        BPC_Printf("KT_Event_Is_Club_In_Debt - no user?");
        return 1;
    }
    // Only money below zero answers 1; a balance of exactly 0 answers 2. A missing user answers 1
    // too, like a club in debt.
    return user.money < 0 ? 1 : 2;
}

int32_t KT_Event_Check_User_Contract_Remaining(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user) || !user.has_contract) {
        BPC_Printf("KT_Event_Check_User_Contract_Remaining - user has not contract");
        return 1;
    }
    const KT_GameTime now = KT_Now();
    // An expired contract leaves here, so the difference taken below is always positive.
    if (user.contract_end <= now) {
        BPC_Printf("KT_Event_Check_User_Contract_Remaining - user contract already expired");
        return 1;
    }
    // A month is a flat 30 days and part months are dropped. With 119 days left this gives 3 and
    // answers 1, 120 days give 4 and answer 2, and 390 days give 13 and answer 3.
    const KT_GameTime months = (user.contract_end - now) / (30 * EVENT_FUNCTIONS_MINUTES_PER_DAY);
    return months > 12 ? 3 : (months > 3 ? 2 : 1);
}

int32_t KT_Event_Check_Experience(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) return 1;
    // Single precision between the steps, as the curve has always been worked out.
    const float share = user.experience / 1000000.0f;
    // A million points span a quarter circle, so the sine rises fast at first and flattens towards
    // 100. 500000 points give 45 degrees, about 70.7, and answer 1; 600000 give 54 degrees, about
    // 80.9, and answer 2; 750000 give 67.5 degrees, about 92.4, and answer 3.
    const float degrees = share * 90.0f;
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float curve = std::sin(radians) * 100.0f;
    // The comparison with itself fails only for NaN, which must not reach the integer conversion
    // because its result would be undefined.
    const int32_t v = curve == curve ? static_cast<int32_t>(curve) : 0;  // -100..100 unless damaged
    return v > 90 ? 3 : (v > 75 ? 2 : 1);
}

int32_t KT_Event_Is_Transfer_Window_Open(KT_Conversation* c) {
    cKT_User_Facts user;
    if (!Conversation_User(c, &user)) {
        BPC_Printf("KT_Event_Is_Transfer_Window_Open - can't get the user");
        return 1;
    }
    cKT_Club_Player_Facts facts;
    if (!Is_Club(user.club) || !KT_Club_Queries().Get_Player_Facts(user.club, &facts)) {
        BPC_Printf("KT_Event_Is_Transfer_Window_Open - user doesn't have a club");
        return 1;
    }
    // Only the value 1 answers 2. Any other value, like a missing user or club, answers 1.
    return facts.transfer_window == 1 ? 2 : 1;
}

int32_t KT_Event_Check_Listed_Players(KT_Conversation* c) {
    const cID club = Subject_Club(c);
    if (!Is_Club(club)) return 1;
    const int32_t listed = KT_Club_Queries().Count_Squad_With_Status(club, EVENT_FUNCTIONS_LISTED);
    // Counts for the subject club: none answers 1, one to three answer 2, and four or more answer
    // 3.
    return listed <= 0 ? 1 : (listed <= 3 ? 2 : 3);
}

int32_t KT_Event_Random_Choice(KT_Conversation*) { return Random_Next() % 2 + 1; }
int32_t KT_Event_Zero_A(KT_Conversation*) { return 0; }
int32_t KT_Event_Zero_B(KT_Conversation*) { return 0; }
int32_t KT_Event_Constant_4(KT_Conversation*) { return 4; }
int32_t KT_Event_Constant_5(KT_Conversation*) { return 5; }
int32_t KT_Event_Constant_6(KT_Conversation* c) {
    User_Club(c);
    return 6;
}
int32_t KT_Event_Constant_1(KT_Conversation* c) {
    User_Club(c);
    return 1;
}

// --- The current message's player and transfer offer.

int32_t KT_Event_Check_Player_Ability_In_Team(KT_Conversation* c) {
    cKT_Message_Facts message;
    if (!KT_Informer_Queries().Get_Current_Message(&message)) {
        BPC_Printf("KT_Event_Check_Player_Ability_In_Team - invalid current message");
        return 1;
    }
    cKT_User_Facts user;
    // The user comes from the club queries and not from the conversation, which is why the
    // parameter stays unused.
    if (!KT_Club_Queries().Get_Current_User(&user)) {
        BPC_Printf("KT_Event_Check_Player_Ability_In_Team - no user?");
        return 1;
    }
    if (!Is_Club(user.club)) {
        BPC_Printf("KT_Event_Check_Player_Ability_In_Team - no user club?");
        return 1;
    }
    (void)c;
    std::vector<cID> squad;
    KT_Club_Queries().Get_Squad(user.club, squad);
    // Only the first 50 players in squad order are ranked. One beyond them is not found below and
    // answers 1.
    if (squad.size() > 50) squad.resize(50);
    // The stable sort keeps players of equal rating in squad order, so the same squad gives the
    // same ranking each time.
    std::stable_sort(squad.begin(), squad.end(), [](cID a, cID b) { return Compare_Players_By_Rating(a, b) < 0; });
    const auto it = std::find(squad.begin(), squad.end(), message.first);
    if (it == squad.end()) {
        BPC_Printf("KT_Event_Check_Player_Ability_In_Team - can't find player in team");
        return 1;
    }
    const auto i = it - squad.begin();
    // The index counts from 0: the first three players answer 1, indexes 3 to 15 answer 2, 16 to
    // 25 answer 3, and later ones 4.
    return i < 3 ? 1 : (i <= 15 ? 2 : (i <= 25 ? 3 : 4));
}

// The transfer offer the current message refers to.
bool Current_Offer(cKT_Offer_Facts* offer, const char* no_message, const char* no_offer) {
    cKT_Message_Facts message;
    if (!KT_Informer_Queries().Get_Current_Message(&message)) {
        // The caller supplies the text so that the log names the hook that failed, and "%s" keeps
        // a percent sign in it from being read as a format.
        BPC_Printf("%s", no_message);
        return false;
    }
    // The message's reference is the link to the offer. On false the callers answer 1 without
    // reading the offer.
    if (!KT_Club_Queries().Find_Transfer_Offer(message.reference, offer)) {
        BPC_Printf("%s", no_offer);
        return false;
    }
    return true;
}

int32_t KT_Event_Check_Player_Transfer_Points_Difference(KT_Conversation*) {
    cKT_Offer_Facts offer;
    if (!Current_Offer(&offer, "KT_Event_Check_Player_Transfer_Points_Difference - invalid current message",
                       "Event - KT_Event_Check_Player_Transfer_Points_Difference - cannot find transfer offer"))
        return 1;
    // An interest of exactly 0 answers 2 and any other value 1.
    return KT_Club_Queries().Calc_Player_Interest_In_Club(offer.player, offer.from_club, 1) == 0 ? 2 : 1;
}

int32_t KT_Event_Check_Big_Club_Difference(KT_Conversation*) {
    cKT_Offer_Facts offer;
    if (!Current_Offer(&offer, "KT_Event_Check_Big_Club_Difference - invalid current message",
                       "Event - KT_Event_Check_Big_Club_Difference - cannot find transfer offer"))
        return 1;
    cKT_Club_Player_Facts seller, buyer;
    if (!Is_Club(offer.from_club) || !KT_Club_Queries().Get_Player_Facts(offer.from_club, &seller)) {
        BPC_Printf("Event - KT_Event_Check_Big_Club_Difference - invalid user club");
        return 1;
    }
    if (!Is_Club(offer.to_club) || !KT_Club_Queries().Get_Player_Facts(offer.to_club, &buyer)) return 1;
    // The rating of to_club must exceed that of from_club by more than 2: 5 against 8 answers 2, 5
    // against 7 still answers 1.
    return seller.rating < buyer.rating - 2 ? 2 : 1;
}

int32_t KT_Event_Check_Player_Contract_Points_Difference(KT_Conversation*) {
    cKT_Offer_Facts offer;
    if (!Current_Offer(&offer, "KT_Event_Check_Player_Contract_Points_Difference - invalid current message",
                       "Event - KT_Event_Check_Player_Contract_Points_Difference - cannot find transfer offer"))
        return 1;
    // A shortfall of up to 5 is tolerated: with club_acceptance 50, a score of 45 answers 1 and 44
    // answers 2.
    return offer.contract_score < offer.club_acceptance - 5 ? 2 : 1;
}

// Writes just the condition cell, so an action or completion already stored in the row survives.
// The row is not range-checked and must lie within the table.
void Set_Condition(int32_t row, KT_Event_Condition hook) { g_rows[row].condition = hook; }

}  // namespace

// Off by default. While it is on, KT_Event_Leave_For_Pending_Club does nothing and the pending
// appointment stays in place.
bool KT_Event_Keep_Pending_User = false;

KT_Event_Function_Row* KT_Event_Function_Table() { return g_rows; }

// A row inside the table is returned even when nothing is registered in it, so callers still have
// to test the hook they want for null.
const KT_Event_Function_Row* KT_Get_Event_Function(int32_t row) {
    return row >= 0 && row < KT_EVENT_FUNCTION_ROWS ? &g_rows[row] : nullptr;
}

// The rows filled here must stay in step with KT_CORE_CONDITION_ROWS and KT_CORE_DEFERRED_ROWS in
// the header. Some hooks serve two rows, such as the job risk check in 80 and 116.
int32_t Register_Core_Event_Functions() {
    Set_Condition(1, KT_Event_Board_Message_4);
    Set_Condition(2, KT_Event_Board_Message_3);
    Set_Condition(3, KT_Event_Board_Message_2);
    Set_Condition(4, KT_Event_Board_Message_1);
    Set_Condition(5, KT_Event_Leave_For_Pending_Club);
    Set_Condition(6, KT_Event_Check_Chairman_Personality);
    Set_Condition(7, KT_Event_Check_Chairmans_Expectations);
    Set_Condition(12, KT_Event_Check_Player_Transfer_Points_Difference);
    Set_Condition(13, KT_Event_Check_Big_Club_Difference);
    Set_Condition(17, KT_Event_Check_Player_Contract_Points_Difference);
    Set_Condition(18, KT_Event_Random_Choice);
    Set_Condition(22, KT_Event_Check_Managerial_Rating);
    Set_Condition(68, KT_Event_Check_World_Rating);
    Set_Condition(69, KT_Event_Check_Team_Rating);
    Set_Condition(70, KT_Event_Check_If_Qualified_For_Europe);
    Set_Condition(79, KT_Event_Check_Years_At_Club);
    Set_Condition(80, KT_Event_Check_Job_At_Risk);
    Set_Condition(81, KT_Event_Check_Team_Rating_3);
    Set_Condition(82, KT_Event_Check_League_Position);
    Set_Condition(83, KT_Event_Zero_A);
    Set_Condition(84, KT_Event_Zero_B);
    Set_Condition(85, KT_Event_Check_Games_Remaining);
    Set_Condition(96, KT_Event_Is_Club_In_Debt);
    Set_Condition(98, KT_Event_Check_Player_Ability_In_Team);
    Set_Condition(109, KT_Event_Check_Season_Achievements);
    Set_Condition(110, KT_Event_Check_User_Club_Expectations);
    Set_Condition(111, KT_Event_Constant_4);
    Set_Condition(112, KT_Event_Check_League_Change);
    Set_Condition(113, KT_Event_Check_User_Contract_Remaining);
    Set_Condition(114, KT_Event_Check_Experience);
    Set_Condition(115, KT_Comm_Event_Chairman);
    Set_Condition(116, KT_Event_Check_Job_At_Risk);
    Set_Condition(119, KT_Event_Constant_5);
    Set_Condition(123, KT_Comm_Event_Chairman);
    // This row has no condition. Its action fills the conversation's negotiation record, and its
    // completion later reads that record back and has it evaluated.
    g_rows[124].action = KT_Event_Prepare_Manager_Contract;
    g_rows[124].completion = KT_Event_Offer_Manager_Contract;
    Set_Condition(125, KT_Event_Forget_Club);
    Set_Condition(126, KT_Event_Join_Club);
    Set_Condition(130, KT_Event_Is_Transfer_Window_Open);
    Set_Condition(131, KT_Event_Check_Listed_Players);
    Set_Condition(132, KT_Event_Constant_6);
    Set_Condition(133, KT_Event_Constant_1);
    return 1;
}
