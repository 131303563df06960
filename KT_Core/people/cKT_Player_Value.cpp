/** @file cKT_Player_Value.cpp A player's market value, asking price, wage, release cost, transfer interest, scouting and availability. */
#include <algorithm>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "cKT_Club_Queries.h"
#include "cKT_Discloser_Queries.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

constexpr uint32_t WAGE_MASK = (1u << 18) - 1u;  // wage word bits 0-17
constexpr float VALUE_ESTIMATE_LIMIT = 99000000.0f;


// Item 0 is the empty club, so a player holding that ID counts as having no club even though the
// type matches.
bool Player_Value_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// The non-bot players of the running game over 1,095: scouting progress that means full knowledge.
float Scout_Reference() {
    // real_players is the number left by the last Count_Real_Players, so the reference moves only
    // when the players are counted again. Without a game it is 0, which any progress of 0 or more
    // already meets.
    return KT_Game_Core != nullptr ? KT_Scout_Reference(KT_Game_Core->players.real_players) : 0.0f;
}

}  // namespace

// Works the value out from the player's present state and neither reads nor writes value_cache. A
// player without a club is worth 0, which Calc_Value takes as its signal to stop.
int32_t cKT_Player::Calc_Fresh_Base_Value() const {
    cID club_id;
    Get_Club_ID(&club_id);
    if (!Player_Value_Is_Club(club_id)) return 0;
    KT_Value_Inputs in;
    in.rating = Get_Rating();
    in.potential = Get_Potential();
    in.age = static_cast<int32_t>(Get_Age());
    in.decline_age = static_cast<int32_t>(Get_Decline_Age());
    in.position = Get_Position();
    cKT_Club_Player_Facts facts;
    // When the club's facts can't be found, league_level keeps the default of KT_Value_Inputs.
    if (KT_Club_Queries().Get_Player_Facts(club_id, &facts)) in.league_level = facts.league_level;
    in.appearances = static_cast<int32_t>(stats.Get_Appearances(KT_STATS_ALL, cID()));
    in.average_rating_tenths = static_cast<int32_t>(stats.Get_Average_Rating(KT_STATS_ALL, cID()));
    return KT_Calc_Base_Value(in);
}

// -1 marks an empty cache, so a cached 0 is a real answer. A value worked out here is not stored,
// and each call repeats the work until something else fills the cache.
int32_t cKT_Player::Get_Base_Value() const { return value_cache != -1 ? value_cache : Calc_Fresh_Base_Value(); }

// With use_cache set and a cache filled, the answer is the cached number itself: no markup is
// applied and context has no effect. Otherwise the base is worked out afresh and marked up.
int32_t cKT_Player::Calc_Value(int32_t context, int32_t use_cache) const {
    if (use_cache && value_cache != -1) return value_cache;
    KT_Markup_Inputs in;
    in.base = Calc_Fresh_Base_Value();
    if (in.base == 0) return 0;
    cID core_id;
    if (KT_Game_Core != nullptr) KT_Game_Core->Get_ID(&core_id);
    in.squad_role = Get_Squad_Role();
    in.transfer_status = transfer_status;
    // The seed is the sum of the game's ID, the context and the player's ID, so asking again in
    // the same context gives the same seed. The sum is unsigned and may wrap. Without a game the
    // first part is that of an empty ID.
    in.markup_seed = core_id.GetValue() + static_cast<uint32_t>(context) + id.GetValue();
    in.contract_end = contract_end;
    in.now = KT_Now();
    in.on_free_list = Is_On_Free_List();
    return KT_Calc_Modified_Value(in);
}

int32_t cKT_Player::Get_Value(int32_t context) const {
    const int32_t base = Get_Base_Value();
    const int32_t modified = Calc_Value(context, 1);
    // The game stream is drawn only when the price lies between the two.
    if (modified < base) return modified;
    // Equal prices also come here and still take a draw: with value_cache at 500,000 both base and
    // modified are 500,000. Adding or dropping a call therefore shifts every later draw from the
    // game stream.
    return KT_Asking_Price(base, modified, Random_Next());
}

int32_t cKT_Player::Calc_Salary() const {
    return KT_Calc_Salary(Get_Rating(), Get_Potential(), static_cast<int32_t>(Get_Age()),
                          static_cast<int32_t>(Get_Decline_Age()), Get_Position());
}

// A stored wage of 0 means not yet set. The first call then works one out and keeps it in the wage
// word, which is why this getter is not const; later calls return the stored wage even if the
// rating has changed.
int32_t cKT_Player::Get_Contract_Salary() {
    uint32_t wage = wage_word & WAGE_MASK;
    if (wage == 0) {
        // A negative salary must become 0 before the cast, or it would turn into a huge unsigned
        // number.
        wage = static_cast<uint32_t>(std::max(Calc_Salary(), 0)) & WAGE_MASK;
        // Only bits 0-17 are replaced; the upper 14 bits of the word hold other data and must
        // survive.
        wage_word = (wage_word & ~WAGE_MASK) | wage;
    }
    return static_cast<int32_t>(wage);
}

// The contract comes from the club queries and not from the player's own wage word. Without a
// contract there the cost is 0.
int32_t cKT_Player::Get_Release_Cost() const {
    KT_GameTime end = 0;
    int32_t weekly_wage = 0;
    if (!KT_Club_Queries().Get_Player_Contract(id, &end, &weekly_wage)) return 0;
    const int32_t month =
        KT_Game_Core != nullptr ? static_cast<int32_t>(Packed_Month(KT_Game_Core->clock.packed_now)) : 1;
    return KT_Calc_Release_Cost(end, KT_Now(), month, weekly_wage);
}

float cKT_Player::Calc_Transfer_Interest() const {
    KT_Interest_Inputs in;
    in.rating = Get_Rating();
    cID club_id;
    Get_Club_ID(&club_id);
    cKT_Club_Player_Facts facts;
    // The order of the tests matters: facts is read only after Get_Player_Facts has filled it.
    in.at_user_club = Player_Value_Is_Club(club_id) && KT_Club_Queries().Get_Player_Facts(club_id, &facts) && facts.user_club;
    in.transfer_status = transfer_status;
    in.transfer_listed = Is_Transfer_Listed();
    in.on_free_list = Is_On_Free_List();
    in.contract_listed = Is_Contract_Listed();
    in.age = static_cast<int32_t>(Get_Age());
    in.peak_age = static_cast<int32_t>(Get_Peak_Age());
    in.decline_age = static_cast<int32_t>(Get_Decline_Age());
    return KT_Calc_Transfer_Interest(in);
}

int32_t cKT_Player::Get_Scout_Knowledge_Level() const {
    return KT_Scout_Knowledge_Level(scouting_progress, Scout_Reference());
}

// Progress exactly at the reference counts as above it, matching the early return in
// Add_Scout_Knowledge.
bool cKT_Player::Is_Above_Reference_Level() const { return scouting_progress >= Scout_Reference(); }

// The budget is passed on by pointer to be spent, so one budget can serve several players in turn.
// Answers 0 without a budget and 1 for a player already fully known, both before any status bit is
// touched.
int32_t cKT_Player::Add_Scout_Knowledge(float* budget) {
    if (budget == nullptr || !(*budget > 0.0f)) return 0;
    const float reference = Scout_Reference();
    if (scouting_progress >= reference) return 1;
    Set_Status_Bit(STATUS_SCOUTED_A | STATUS_SCOUTED_B, true);
    const int32_t result = KT_Spend_Scout_Budget(&scouting_progress, budget, reference);

    cKT_User_Facts user;
    cKT_Club_Player_Facts club;
    // The estimates are refreshed only for a current user whose club has a scout, and not for
    // bots. The progress is already added by now, so the result is returned all the same.
    if (!KT_Club_Queries().Get_Current_User(&user) || !Player_Value_Is_Club(user.club) ||
        !KT_Club_Queries().Get_Player_Facts(user.club, &club) || club.scout.GetItemIndex() == 0 ||
        (status_word & STATUS_SCOUTED_A) == 0 || Is_Bot())
        return result;

    float known = 0.0f;
    float accuracy = 0.0f;
    KT_Discloser_Queries().Scout_Report(id, &known, &accuracy);
    const float known_estimate = KT_Club_Queries().Scout_Estimate(club.scout, known, id, 100.0f);
    Set_Scout_Estimate(static_cast<int32_t>(std::clamp(known_estimate, 0.0f, 127.0f)));

    // The floor gives a player without a club, whose base value is 0, something to estimate from.
    const float value = static_cast<float>(std::max(Get_Base_Value(), KT_VALUE_FLOOR));
    const float e = KT_Club_Queries().Scout_Estimate(club.scout, value, id, VALUE_ESTIMATE_LIMIT);
    if (accuracy > 0.0f) {
        // The seed comes from the player's ID and not from the game stream, so his z is the same
        // on every report and the range does not jump about. The mask keeps it from going
        // negative, and 0 is replaced by 1.
        int32_t seed = static_cast<int32_t>(id.GetValue() & 0x7FFFFFFFu);
        if (seed == 0) seed = 1;
        const float z = Random_Float(&seed);
        // The range is always a quarter of e wide and z slides it around e. With e = 1,000,000 and
        // z = 0.4 it runs from 900,000 to 1,150,000.
        Set_Value_Estimate(static_cast<uint32_t>(e - z * 0.25f * e), static_cast<uint32_t>(e + (1.0f - z) * 0.25f * e));
    } else {
        Set_Value_Estimate(static_cast<uint32_t>(e), static_cast<uint32_t>(e));
    }
    return result;
}

// The first failing test decides the answer, so the order is part of the result: a player both
// banned and injured is reported as banned, and one left out of the lineup as not selected
// whatever else is true.
int32_t Get_Player_Availability(cID player_id, cID club_id, cID competition) {
    const cKT_Player* player = cKT_Player::Resolve(player_id);
    if (player == nullptr) return KT_AVAILABILITY_NOT_FOUND;
    cID own_club;
    player->Get_Club_ID(&own_club);
    cKT_Club_Player_Facts facts;
    // The facts themselves are not used; the call only proves that the club can be found.
    if (own_club != club_id || !KT_Club_Queries().Get_Player_Facts(own_club, &facts))
        return KT_AVAILABILITY_NOT_AT_CLUB;
    if (!KT_Club_Queries().Is_In_Lineup(club_id, competition, player_id)) return KT_AVAILABILITY_NOT_SELECTED;
    // Only bit 0 of the ban answer is looked at.
    if (player->Get_Ban().Is_Banned(competition) & 1u) return KT_AVAILABILITY_BANNED;
    if (player->Is_Unavailable()) return KT_AVAILABILITY_INJURED;
    return KT_AVAILABILITY_AVAILABLE;
}
