/** @file cKT_Player_Reactions.cpp A player's morale at the user's club (a bigger club, his pay, his place in the team), what a played match does to his form and position, and his form graph. */
#include <cmath>
#include <limits>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "KT_Kit_Colours.h"
#include "KT_Script_Numbers.h"
#include "cKT_Club.h"
#include "cKT_Fixture_Result_Queries.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_User_Team_Queries.h"

namespace {
// A squad of 17 drops the reaction's memories, while one of exactly 18 lets the reaction go on.
constexpr int32_t SMALL_SQUAD = 18;
// The test is strictly greater, so a player with exactly 544 days left no longer minds the size of
// his club.
constexpr int32_t DAYS_LEFT_TO_CARE = 544;
// Both sides of the pay comparison are multiplied by this, so it cancels out of the paid share.
// Changing it on one side only would shift every deficit.
constexpr float WEEKS_A_YEAR = 52.0f;

// Characteristics that move a player's form after a match.
constexpr int32_t TEMPERAMENT = 6;
constexpr int32_t SENSITIVITY = 11;
constexpr int32_t PLAYER_REACTIONS_VANITY = 12;

// Each of these names must be the same where a memory is added and where it is removed, or old
// memories would outlive the reaction.
constexpr const char* BIGGER_CLUB_TYPE = "gMemoryTable.player.OP_BiggerClub";
constexpr const char* SALARY_TYPE = "gMemoryTable.person.OP_Contract_Salary";
constexpr const char* MATCH_TYPE = "gMemoryTable.player.OP_MatchInv";

// Rows: involvement 0..3 (not in the result, no minutes, taken off early, played on); columns: squad role 0..3.
constexpr float INVOLVEMENT_TABLE[4][4] = {
    {-1.0f, -0.3f, -0.2f, -0.1f},
    {-0.8f, -0.1f, 0.5f, 0.8f},
    {-0.5f, 0.4f, 1.0f, 1.0f},
    {0.5f, 1.0f, 1.0f, 1.0f},
};

cID Id_Of(const cKT_Player& player) {
    cID id;
    player.Get_ID(&id);
    return id;
}

// The reactions happen only at a user's club. There, a player on loan or in a small squad loses the reaction's
// memories instead. The club when the reaction goes on, else null.
const cKT_Club* Reaction_Club(cKT_Player& player, const char* removal_type) {
    const cKT_Club* club = player.Get_Club();
    // Null has two meanings for the caller. Without a user's club the memories stay as they are,
    // while the loan and small squad case below also removes them.
    if (club == nullptr || !club->Is_User_Club()) return nullptr;
    if (player.Is_On_Loan() || static_cast<int32_t>(club->staff.squad.size()) < SMALL_SQUAD) {
        player.Memory_RemoveAll(KT_Script_Memory_Type(removal_type));
        return nullptr;
    }
    return club;
}

// The home shirt colour of a club as red, green, blue and alpha 0..1; zeros when the club is not found.
std::array<float, 4> Kit_Colour_Of(cID club_id) {
    std::array<float, 4> colour = {};
    const cKT_Club* club = dynamic_cast<const cKT_Club*>(ESYS_ResolveEntity(club_id));
    if (club == nullptr) return colour;
    uint8_t rgba[4] = {};
    // On failure all four channels stay 0, alpha included. Otherwise a byte of 51 becomes 0.2 and
    // 255 becomes 1.0.
    if (Get_Kit_Colours(Kit_Colour_Field(club->flags, KT_KIT_HOME_SHIRT_BIT), &rgba[0], &rgba[1], &rgba[2], &rgba[3])) {
        for (int32_t i = 0; i < 4; ++i) colour[static_cast<size_t>(i)] = static_cast<float>(rgba[i]) / 255.0f;
    }
    return colour;
}

// trunc(value), or `otherwise` when the value is out of reach of the integers.
int32_t Truncate(double value, int32_t otherwise) {
    // The range is tested before the cast because converting a double that does not fit an int32_t
    // is undefined in C++. The cast drops the fraction towards zero, so 72.5 gives 72 and -0.9
    // gives 0.
    if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return otherwise;
    }
    return static_cast<int32_t>(value);
}
}  // namespace

void cKT_Player::Process_Week_Morale() {
    const cKT_Club* at = Get_Club();
    if (at == nullptr || !at->Is_User_Club()) return;
    React_Bigger_Club();
    // A fatal error raised by the first reaction stops the second from adding memories on top of
    // it.
    if (BPC_ISFATAL()) return;
    React_Contract_Salary();
}

void cKT_Player::React_Bigger_Club() {
    const cKT_Club* at = Get_Club();
    // A top club ends the method before Reaction_Club runs, so memories the player already has of
    // this type are left alone.
    if (at == nullptr || !at->Is_User_Club() || at->Is_Top_Club()) return;
    const cKT_Club* club = Reaction_Club(*this, BIGGER_CLUB_TYPE);
    if (club == nullptr) return;
    const float club_rating = static_cast<float>(club->rating);
    const float own_rating = static_cast<float>(Get_Rating());
    // All three conditions must hold together; as soon as one fails, the code at the end takes the
    // memory away again. The rating is scaled to 1 or more, so the division below cannot meet a
    // zero.
    if (Get_Days_To_Retire() > DAYS_LEFT_TO_CARE && Get_Months_Since_Move() == 0 && club_rating < own_rating) {
        float gap = 1.0f - club_rating / own_rating;
        if (gap > 1.0f) gap = 1.0f;
        const float modifier = KT_Script_Float("gAdjusters.morale.player.BiggerClub");
        const float tolerance = KT_Script_Float("gAdjusters.tolerance.player.BiggerClub");
        // Without a tolerance the strength would be infinite: the scripts have not set this reaction up.
        if (tolerance == 0.0f) return;
        // The strength counts how many tolerances fit in the gap. A club rated 60 and a player
        // rated 80 give a gap of 0.25, which at a tolerance of 0.1 is a strength of 2.5 and a
        // morale value of 2.5 times the modifier.
        const float strength = gap / tolerance;
        Memory_AddFloat(KT_Script_Memory_Type(BIGGER_CLUB_TYPE), strength, modifier * strength);
        return;
    }
    const cID type = KT_Script_Memory_Type(BIGGER_CLUB_TYPE);
    // An unresolved memory type has a zero index, and nothing is removed for it.
    if (type.GetTypeIndex() != 0 && type.GetItemIndex() != 0) Memory_RemoveAll(type);
}

void cKT_Player::React_Contract_Salary() {
    const cKT_Club* club = Reaction_Club(*this, SALARY_TYPE);
    if (club == nullptr) return;
    const float current = static_cast<float>(Get_Contract_Salary()) * WEEKS_A_YEAR;
    const float demanded =
        static_cast<float>(KT_User_Team_Queries().Get_Demanded_Wage(Id_Of(*this), club->id)) * WEEKS_A_YEAR;
    if (current == demanded) return;
    // Pay above the demand is capped at 1 and so leaves no deficit, and a demand of 0 counts as
    // fully paid instead of dividing by zero. Pay of 750 against a demand of 1000 gives 0.75, a
    // deficit of 0.25.
    const float paid = demanded > 0.0f ? std::fmin(1.0f, current / demanded) : 1.0f;
    const float deficit = 1.0f - paid;
    const float tolerance = KT_Script_Float("gAdjusters.tolerance.player.Contract_Salary");
    // A deficit equal to the tolerance is still accepted. With a positive tolerance the ratio
    // below is therefore above 1: 0.25 over 0.1 gives 2.5.
    if (tolerance == 0.0f || deficit <= tolerance) return;
    const float ratio = deficit / tolerance;
    const float modifier = KT_Script_Float("gAdjusters.morale.player.Contract_Salary");
    Memory_AddZ32(KT_Script_Memory_Type(SALARY_TYPE), 0, modifier * ratio);
}

void cKT_Player::React_Match_Involvement(cID fixture) {
    if (fixture.GetItemIndex() == 0) return;
    // The club itself is not needed here, but the call must stay: it also clears the match
    // memories of a player on loan or in a small squad.
    if (Reaction_Club(*this, MATCH_TYPE) == nullptr) return;
    cKT_Fixture_Result_Queries& fixtures = KT_Fixture_Result_Queries();
    // A player who was not available cannot feel left out. The ban is looked up for this fixture's
    // competition, so a ban elsewhere does not silence the reaction.
    if (Is_Injured() || Get_Ban().Is_Banned(fixtures.Get_PnP_Competition(fixture)) != 0) return;
    const int32_t involvement = fixtures.Get_Player_Involvement(fixture, Id_Of(*this));
    const int32_t role = Get_Squad_Role();
    // Both numbers index the 4 by 4 table, so anything outside 0..3 has to stop here.
    if (involvement < 0 || involvement > 3 || role < 0 || role > 3) return;
    // Being left out of the result weighs -1.0 in role 0 but only -0.1 in role 3. With a modifier
    // of 10 that is -10 against -1.
    const float weight = INVOLVEMENT_TABLE[involvement][role];
    const float modifier = KT_Script_Float("gAdjusters.morale.player.MatchInv");
    Memory_AddFloat(KT_Script_Memory_Type(MATCH_TYPE), static_cast<float>(involvement), modifier * weight);
}

// Returns 1 once the form has been written. A 0 does not mean that nothing changed: a player
// without a club gets 0 after his position record may already have been updated.
int32_t cKT_Player::Process_Match_Played(cID fixture) {
    cKT_Fixture_Result_Queries& fixtures = KT_Fixture_Result_Queries();
    if (fixture.GetItemIndex() == 0 || !fixtures.Is_Played(fixture)) return 0;
    const cID me = Id_Of(*this);
    if (unity != nullptr) {
        const int32_t played_at = fixtures.Get_Player_Position(fixture, me);
        if (played_at != 0) unity->Update_Positional(played_at);
    }
    React_Match_Involvement(fixture);

    const float form = static_cast<float>(Get_Effective_Skill_22());
    const float c6 = Get_Characteristic(TEMPERAMENT);
    const float c11 = Get_Characteristic(SENSITIVITY);
    const float c12 = Get_Characteristic(PLAYER_REACTIONS_VANITY);

    // His entry in either line-up of the saved result.
    cKT_Result_Lineup_Entry lineups[2][cKT_Fixture_Result_Queries::LINEUP_ENTRIES];
    // Points into the local line-ups above, so it must not be kept beyond this call.
    const cKT_Result_Lineup_Entry* mine = nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        if (!fixtures.Get_Lineup(fixture, side, lineups[side])) continue;
        for (const cKT_Result_Lineup_Entry& entry : lineups[side]) {
            // The first matching entry wins. The index check keeps a player with an empty ID from
            // matching an unfilled line-up slot.
            if (mine == nullptr && entry.player == me && me.GetItemIndex() != 0) mine = &entry;
        }
    }
    float gain = 0.0f;
    if (mine == nullptr || mine->played_field == 0) {
        // Missing from both line-ups counts 3, listed without having played counts 2. With all
        // three characteristics at 0.5 that is 0.375 or 0.25.
        gain = c6 * (mine == nullptr ? 3.0f : 2.0f) * c11 * c12;
        const int32_t side = fixtures.Get_Player_Team(fixture, me) == 0 ? 0 : 1;
        const float own_experience = Get_Experience();
        for (const cKT_Result_Lineup_Entry& entry : lineups[side]) {
            const cKT_Player* other = cKT_Player::Resolve(entry.player);
            if (other == nullptr || other->Get_Position() != Get_Position()) continue;
            const float theirs = other->Get_Experience();
            // Only less experienced players in his position add to the gain, so his own entry adds
            // nothing. A lead of 200000 gives 0.6 times the two characteristics.
            if (theirs < own_experience) gain += (own_experience - theirs) / 1000000.0f * 3.0f * c12 * c11;
        }
    }

    const cKT_Club* club = Get_Club();
    if (club == nullptr) return 0;
    int32_t rivals = 0;
    for (const cID& id_in_squad : club->staff.squad) {
        const cKT_Player* other = cKT_Player::Resolve(id_in_squad);
        // The player himself is counted too when the squad lists him.
        if (other != nullptr && other->Get_Position() == Get_Position()) ++rivals;
    }
    // Up to four in the position add nothing, since four gives 1 - 1/1. Five gives 0.5 and seven
    // 0.75, and the share stays below 1 however many there are.
    if (rivals > 3) gain += (1.0f - 1.0f / static_cast<float>(rivals - 3)) * c12 * c6;

    // The fraction is cut off, so a form of 60 stays 60 with a gain of 0.9 but falls to 59 with
    // -0.1. A sum that is not a usable number keeps the present form.
    const int32_t shown = Truncate(static_cast<double>(form) + static_cast<double>(gain), Get_Effective_Skill_22());
    // The form was worked out on the shown scale, so it is divided by the ability factor before
    // storing. With a factor of 204 a shown 40 is stored as 50.
    Set_Skill_Field(cKT_Player_Attributes::FORM, Set_Skill_From_Display(shown));
    return 1;
}

int32_t cKT_Player::Get_Match_History(std::vector<int32_t>& ratings, std::vector<cID>& fixture_ids,
                                      std::vector<std::array<float, 4>>& colours, int32_t filter,
                                      bool include_all) const {
    ratings.clear();
    fixture_ids.clear();
    colours.clear();
    const cID club = Get_Club_ID(nullptr);
    if (club.GetItemIndex() == 0) return 0;
    std::vector<cID> played;
    KT_User_Team_Queries().Get_Club_Fixtures(club, filter, played);
    // The lists are sized for the club's fixtures and never grow beyond that.
    const size_t room = played.size();
    ratings.reserve(room);
    fixture_ids.reserve(room);
    colours.reserve(room);
    cKT_Fixture_Result_Queries& fixtures = KT_Fixture_Result_Queries();
    const cID me = Id_Of(*this);
    for (const cID& fixture : played) {
        if (!fixtures.Is_Played(fixture) || (!include_all && fixtures.Is_Excluded(fixture))) continue;
        if (ratings.size() >= room) break;
        const int32_t team = fixtures.Get_Player_Team(fixture, me);
        if (team == -1) {
            // A match without him leaves a 0 in the ratings and no entry in the other two lists,
            // so an index into one list does not carry over to the others.
            ratings.push_back(0);
            continue;
        }
        const double rating = fixtures.Get_Player_Rating(fixture, team, me);
        // Ratings are handed over in tenths: 7.25 becomes 72.
        ratings.push_back(Truncate(rating * 10.0, 0));
        fixture_ids.push_back(fixture);
        colours.push_back(Kit_Colour_Of(fixtures.Get_Opponent_ID(fixture, club)));
    }
    return static_cast<int32_t>(ratings.size());
}
