/** @file cKT_Fixture_Result_Queries.h What a player's match aftermath and form graph ask of a fixture and its saved result. */
#pragma once

#include <cstdint>

#include "cID.h"

// One entry of a saved result's line-up.
struct cKT_Result_Lineup_Entry {
    cID player;
    uint32_t played_field = 0;  // the 7-bit field in bits 21-27 of the entry's second word
};

// The fixtures answer through the installed instance; until one is installed this base answers as a game whose
// fixtures have not been played.
class cKT_Fixture_Result_Queries {
public:
    static constexpr int32_t LINEUP_ENTRIES = 18;

    cKT_Fixture_Result_Queries() = default;
    virtual ~cKT_Fixture_Result_Queries() = default;
    cKT_Fixture_Result_Queries(const cKT_Fixture_Result_Queries&) = delete;
    cKT_Fixture_Result_Queries& operator=(const cKT_Fixture_Result_Queries&) = delete;

    // The fixture's state has reached the played mark.
    virtual bool Is_Played(cID fixture);
    // The fixture is flagged as left out of the players' match histories.
    virtual bool Is_Excluded(cID fixture);
    // 0 not in the saved result, 1 listed without minutes, 2 taken off before minute 89, 3 otherwise.
    virtual int32_t Get_Player_Involvement(cID fixture, cID player);
    // The position he played by his result entry; 0 when none.
    virtual int32_t Get_Player_Position(cID fixture, cID player);
    // The plugged-in competition definition of the fixture's competition; none when it has none.
    virtual cID Get_PnP_Competition(cID fixture);
    // 0 in the first line-up, 1 in the second or in neither, -1 for an ID that is no active player.
    virtual int32_t Get_Player_Team(cID fixture, cID player);
    // His match rating in the side's line-up; 0 without an entry.
    virtual float Get_Player_Rating(cID fixture, int32_t side, cID player);
    // The side's 18 line-up entries of the saved result; false when there is no saved result.
    virtual bool Get_Lineup(cID fixture, int32_t side, cKT_Result_Lineup_Entry entries[LINEUP_ENTRIES]);
    // The other club of the fixture.
    virtual cID Get_Opponent_ID(cID fixture, cID club);
};

// The installed instance (never null).
cKT_Fixture_Result_Queries& KT_Fixture_Result_Queries();
// Installs an instance, or the base answers again with null; the caller keeps ownership.
void KT_Set_Fixture_Result_Queries(cKT_Fixture_Result_Queries* queries);
