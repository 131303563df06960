/** @file NDS_Fixture_Common.h What the fixture context's primers share: the fixture, live or saved sides, goals and events. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Club;
class cKT_Fix;
class cKTME_Control;
class cKTME_Team;
class cNDS_Prime;

// The fixture behind an ID, through the type registry's fixture resolver; null without one.
cKT_Fix* NDS_Resolve_Fixture_ID(cID id);
cKT_Fix* NDS_Resolve_Fixture(const cNDS_Prime* record);
cID NDS_Fixture_ID(const cKT_Fix& fixture);

// The match engine's control when it holds this fixture first (the live fixture); else null.
cKTME_Control* NDS_Fixture_Live_Control(const cKT_Fix* fixture);
// Side 0 (home, team A) or 1 of the live match; null when the fixture is not live.
cKTME_Team* NDS_Fixture_Live_Team(const cKT_Fix* fixture, int32_t side);
// The engine's match minute, time / 25 / 60 capped at 120; 0 without an engine.
int32_t NDS_Fixture_Reveal_Minute();

// Goal n (0-7) or booking n (0-9) of a side as an entry word: player index bits 0-15, minute 16-22, flag 23;
// 0 for an empty entry or one out of range. Live sides first, else the saved result.
uint32_t NDS_Fixture_Goal_Word(const cKT_Fix& fixture, int32_t side, int32_t n);
uint32_t NDS_Fixture_Booking_Word(const cKT_Fix& fixture, int32_t side, int32_t n);
// Live: the goal entries before the first empty one. Saved: every goal, or those before `before` (>= 0).
int32_t NDS_Fixture_Goals(const cKT_Fix& fixture, int32_t side, int32_t before = -1);

// A second leg of a tie: the goals each club of this fixture scored in the first leg, matched by club.
struct NDS_First_Leg {
    bool second_leg = false;
    int32_t home = 0;  // this fixture's home club's first-leg goals
    int32_t away = 0;
};
NDS_First_Leg NDS_Fixture_First_Leg(const cKT_Fix& fixture);

// The reference clubs that club fields record whenever they show a club: A (field 1241) and B (field 1149).
cID NDS_Get_Reference_Club(int32_t which);
void NDS_Set_Reference_Club(int32_t which, cID club);

// A club shown as the club cells show one: short name, badge, gold for the user's club; linked to it.
void NDS_Fixture_Show_Club(cNDS_Prime* record, const cKT_Club& club);
cKT_Club* NDS_Fixture_Club(cID id);
// "%d" into the record's text and its value.
void NDS_Fixture_Number(cNDS_Prime* record, int32_t value);
