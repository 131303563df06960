/** @file KT_Manager_Match.cpp A booked fixture as the managers' result handling reads it. */
#include "KT_Manager_Match.h"

#include "cKT_Club.h"
#include "cKT_Comp_Services.h"
#include "cKT_Fix.h"
#include "cKT_Save_Result.h"

// Copies what the result handling needs out of the fixture and its result. A field no branch sets,
// such as the venue on a neutral ground, keeps its cKT_Manager_Match default, and bookings adds
// onto that default.
cKT_Manager_Match KT_Manager_Match_Of(const cKT_Fix& fixture) {
    cKT_Manager_Match match;
    match.home = fixture.Get_Home_Club_ID();
    match.away = fixture.Get_Away_Club_ID();
    // The venue is a ground: the club it belongs to, none for a neutral one.
    const cID ground = fixture.Get_Venue();
    const cKT_Club* home = fixture.Get_Home_Club();
    const cKT_Club* away = fixture.Get_Away_Club();
    // The index test keeps an unset ground from matching a club whose stadium is unset too. The
    // home club is asked first, so two clubs sharing a ground give the venue to the home side.
    if (home != nullptr && ground.GetItemIndex() != 0 && home->stadium == ground)
        match.venue = match.home;
    else if (away != nullptr && ground.GetItemIndex() != 0 && away->stadium == ground)
        match.venue = match.away;
    match.friendly = fixture.Is_Friendly();
    match.european_fixture = fixture.Is_European_Fixture();
    cKT_Comp_Definition_Facts definition;
    const cID definition_id = fixture.Get_Definition_ID();
    // The facts are read only after the lookup succeeds; a fixture without a definition is no cup
    // match.
    match.cup = definition_id.GetItemIndex() != 0 &&
                KT_Comp_Services().Get_Definition_Flags(definition_id, &definition) &&
                (definition.domestic_cup || definition.european_cup);
    const cKT_Save_Result& result = fixture.result;
    match.home_goals = result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
    match.away_goals = result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
    // Both kinds count here, but only kind 1 sets the sent-off flags below.
    for (int32_t side = 0; side < 2; ++side)
        match.bookings += result.Count_Bookings(0, side) + result.Count_Bookings(1, side);
    match.home_sent_off = result.Count_Bookings(1, 0) > 0;
    match.away_sent_off = result.Count_Bookings(1, 1) > 0;
    match.winner = fixture.Get_Winning_Team_ID();
    return match;
}
