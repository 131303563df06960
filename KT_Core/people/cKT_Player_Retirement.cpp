/** @file cKT_Player_Retirement.cpp A player's retirement and rebirth as a young player, the season's end, scoring news. */
#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Name_Generator.h"
#include "cKT_Player.h"

namespace {

// Game time counts minutes: 16 x 365 x 1440 = 8409600, without leap days. The four years below are
// built the same way.
constexpr KT_GameTime SIXTEEN_YEARS = 8409600;
constexpr uint32_t FOUR_YEARS = 2102400;
constexpr uint32_t WAGE_BIT_21 = 1u << 21;
constexpr uint32_t BAN_WORD_3_CLEARED = 0x7FFFFu;  // bits 0-18
constexpr int32_t MOST_RATING_TO_STAY = 35;

constexpr int32_t MSG_RETIRING_AT_USER_CLUB = 3236;
constexpr int32_t MSG_RETIRING = 44;
constexpr int32_t MSG_SCORING_RECORD = 1640;

constexpr uint8_t ATTACK_POSITION_A = 6, ATTACK_POSITION_B = 15;

// The first season ends on 20 June 2012: nobody retires before that.
KT_GameTime First_Season_End() {
    const BPC_PackedTime end = Make_Packed_Time(20, 6, 2012);
    return Recompose_Time(&end);
}

}  // namespace

// Each check can only refuse, and 1 is left when none did. A player without club facts passes the
// last check.
int32_t cKT_Player::Can_Stay_Past_Retirement() const {
    if (Get_Age() < Get_Decline_Age()) return 0;
    if (stats.Get_Appearances(KT_STATS_ALL, cID()) >= 1) return 0;
    if (Get_Rating() > MOST_RATING_TO_STAY) return 0;
    cID club_id;
    cKT_Club_Player_Facts facts;
    if (Get_Club_Facts(&club_id, &facts) && (facts.user_club || facts.league_active)) return 0;
    return 1;
}

void cKT_Player::Regenerate() {
    // The seed comes from the player's own ID, not from the shared random state. Index 100 gives
    // 1334; the mask keeps it from going negative, and 0 is replaced by 1.
    int32_t seed = static_cast<int32_t>((static_cast<uint32_t>(id.GetItemIndex()) + 1234u) & 0x7FFFFFFFu);
    if (seed == 0) seed = 1;
    const uint32_t x1 = static_cast<uint32_t>(Random_Next_Seed(&seed));

    cKT_Club_Queries& clubs = KT_Club_Queries();
    cID old_club;
    Get_Club_ID(&old_club);
    // The reborn player keeps his ID, so squad place, offers and loans have to go first or they
    // would pass to the youngster.
    if (old_club.GetItemIndex() != 0) clubs.Remove_From_Squad(old_club, id);
    clubs.Withdraw_Player_Offers(id);
    clubs.End_Player_Loans(id);

    // The remainder is 0 to 2102399 minutes, so he comes back aged from 16 to just under 20.
    dob = KT_Now() - SIXTEEN_YEARS - x1 % FOUR_YEARS;
    const int32_t x2 = Random_Next_Seed(&seed);
    const int32_t x3 = Random_Next_Seed(&seed);
    if (KT_Name_Generator != nullptr) {
        // A nationality without name pools keeps the old names.
        const int32_t first = KT_Name_Generator->Random_Firstname(nationality, x2);
        const int32_t last = KT_Name_Generator->Random_Lastname(nationality, x3 + 10);
        if (first > 0) firstname.SetStringIndex(first);
        if (last > 0) lastname.SetStringIndex(last);
    }

    loan_club = 0;
    attributes.reserved_half = 0;
    transfer_status = TS_NOT_LISTED;
    attributes.Set_Field(cKT_Player_Attributes::RECORDED_AGE, 0);
    wage_word &= ~WAGE_BIT_21;
    Calc_Ability_Factor();

    cID club_id;
    cKT_Club_Player_Facts facts;
    // Three ways on: without club facts he goes on the free list, at a user's club he leaves, and
    // at any other club he rejoins the squad he was taken out of above and gets a new contract.
    if (!Get_Club_Facts(&club_id, &facts)) {
        transfer_status = TS_FREE_LIST;
    } else if (facts.user_club) {
        Set_Club(cID());  // he leaves the user's club
    } else {
        clubs.Add_To_Squad(club_id, id);
        Generate_Contract_By_Age(1);
    }

    ban.local_start = 0;
    ban.external_start = 0;
    ban.words[0] = 0;
    // Clears the low 19 bits and keeps the upper 13 as they were.
    ban.words[1] &= ~BAN_WORD_3_CLEARED;
    Note_Injury_Change();
    cKT_Injury& injury = attributes.injury;
    injury.flags &= ~cKT_Injury::FLAG_TREATED;
    injury.kind = 0;
    injury.start = 0;
    injury.duration = 0;
    injury.remaining = 0.0f;
    // Without this the reborn player would count as already warned when his own retirement comes.
    status_word &= ~STATUS_RETIREMENT_WARNED;
    attributes.last_injury_kind = 0;
}

void cKT_Player::Season_Update() {
    if (Is_Bot()) return;
    const uint32_t age = Get_Age();
    const uint32_t retirement_age = static_cast<uint32_t>(Get_Retirement_Age());
    // Players at retirement age are left out here; those who are reborn get their factor in
    // Regenerate.
    if (age < retirement_age) Calc_Ability_Factor();

    // A player on loan is passed over and looked at again at the next season's end.
    if (KT_Now() > First_Season_End() && age >= retirement_age && !Is_On_Loan()) {
        cID club_id;
        cKT_Club_Player_Facts facts;
        const bool has_club = Get_Club_Facts(&club_id, &facts);
        const bool user_club = has_club && facts.user_club;
        // At a user's club the first season's end at retirement age brings the message and sets
        // the flag, and later ones post the news instead. He is not reborn here while he stays at
        // that club.
        if (user_club && !Is_Retirement_Warned()) {
            KT_Informer_Queries().Post_Message(MSG_RETIRING_AT_USER_CLUB, id, id, cID());
            status_word |= STATUS_RETIREMENT_WARNED;
        } else {
            Post_News(MSG_RETIRING);
        }
        if (!user_club) Regenerate();
    }
    matches_counted = 0;
    selection_history = 0;
}

void cKT_Player::Check_Scoring_Record() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    if (!Get_Club_Facts(&club_id, &facts)) return;
    if (stats.Get_Appearances(KT_STATS_ALL, cID()) < 15) return;
    if (attributes.position != ATTACK_POSITION_A && attributes.position != ATTACK_POSITION_B) return;
    if (KT_Comp_Queries().Count_Club_Fixtures(club_id, cID::FromValue(facts.league)) <= 0) return;
    const uint32_t goals = stats.Get_Goals(KT_STATS_LEAGUE, cID());
    const uint32_t games = stats.Get_Appearances(KT_STATS_LEAGUE, cID());
    // Needs at least 11 league games and three goals in four: 12 goals in 16 games pass, 11 in 16
    // (0.6875) do not.
    if (goals == 0 || games <= 10 || static_cast<double>(goals) / games < 0.75) return;
    // Drawn last, so only players who meet every condition use up a random number; about one in
    // ten of them makes the news.
    if (Random_Next() % 10 != 0) return;
    KT_Informer_Queries().Post_Numbers_Message(MSG_SCORING_RECORD, cID(KTCORE_TYPEID_News, 0), id,
                                               static_cast<int32_t>(goals), static_cast<int32_t>(games));
}
