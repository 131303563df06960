/** @file NDS_Fixture_Common.cpp The fixture context's shared rules: live or saved, goals, first legs, clubs. */
#include "NDS_Fixture_Common.h"

#include <cstdio>

#include "BPC_TypeIDs.h"
#include "NDS_Player_Common.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_Save_Result.h"
#include "cNDS_Prime.h"
#include "kt_core.h"

namespace {
// Answers the questions the fixture primers share: which fixture a record names, whether the match
// engine is playing it, and what goals, bookings and first-leg scores it has. A record's source ID
// is resolved to a fixture, and the goal and booking readers then take the engine's team when that
// fixture is live and the saved result otherwise. The array here holds two reference clubs that
// persist between calls, so a reader gets whatever was set last. The remaining helpers write a
// club or a number into a record.
cID g_nds_fixture_reference[2];

// Packs a saved event into the layout of the engine's entries, so callers decode one format.
// Player 300 in minute 45 without the flag gives 300 | 45 << 16 = 0x2D012C. Player 0 yields 0, the
// empty entry.
uint32_t NDS_Fixture_Common_Word(const cKT_Result_Event& e) {
    if (e.player == 0) return 0;
    return (e.player & 0xFFFFu) | ((e.minute & 0x7Fu) << 16) | (e.flag != 0 ? cKTME_Team::ENTRY_FLAG : 0u);
}
}  // namespace

cKT_Fix* NDS_Resolve_Fixture_ID(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    // A registered fixture type overrides the ID's own type here, so the resolver may be asked
    // about an ID of another kind; the cast below turns an object that is not a fixture into null.
    const int32_t type = KTCORE_TYPEID_Fixture != 0 ? KTCORE_TYPEID_Fixture : id.GetTypeIndex();
    void* object = types->GetObject(type, &id);
    if (object != nullptr) return dynamic_cast<cKT_Fix*>(static_cast<cESYS_Base*>(object));
    // The registry hands fixtures to lookups the game may not have installed; the fixture system knows them.
    return id.GetTypeIndex() == KTCORE_TYPEID_Fixture && id.GetItemIndex() != 0 ? KT_Fixtures().Get_Fixture(id) : nullptr;
}

cKT_Fix* NDS_Resolve_Fixture(const cNDS_Prime* record) {
    return record != nullptr ? NDS_Resolve_Fixture_ID(record->source_id) : nullptr;
}

cID NDS_Fixture_ID(const cKT_Fix& fixture) {
    cID id;
    fixture.Get_ID(&id);
    return id;
}

// Live means the same object, not an equal ID: the pointers are compared.
cKTME_Control* NDS_Fixture_Live_Control(const cKT_Fix* fixture) {
    cKTME_Control* control = KTME_Game_Control;
    return fixture != nullptr && control != nullptr && control->fixture == fixture ? control : nullptr;
}

cKTME_Team* NDS_Fixture_Live_Team(const cKT_Fix* fixture, int32_t side) {
    cKTME_Control* control = NDS_Fixture_Live_Control(fixture);
    return control != nullptr ? control->Get_Team(side) : nullptr;
}

int32_t NDS_Fixture_Reveal_Minute() {
    return KTME_Game_Control != nullptr ? KTME_Game_Control->Get_Elapsed_Minutes() : 0;
}

namespace {
// Goals (kind 0) or bookings (kind 1) of a side, live or saved.
uint32_t NDS_Fixture_Common_Entry(const cKT_Fix& fixture, int32_t side, int32_t n, int32_t kind) {
    if (n < 0 || n >= (kind == 0 ? cKTME_Team::GOALS : cKTME_Team::CARDS)) return 0;
    // Once the fixture is live the saved result is not consulted, even when the side has no team.
    if (NDS_Fixture_Live_Control(&fixture) != nullptr) {
        const cKTME_Team* team = NDS_Fixture_Live_Team(&fixture, side);
        return team == nullptr ? 0 : kind == 0 ? team->goals[n] : team->cards[n];
    }
    cKT_Result_Event e;
    const bool found = kind == 0 ? fixture.result.Get_Goal(side, n, &e) : fixture.result.Get_Booking(side, n, &e);
    return found ? NDS_Fixture_Common_Word(e) : 0;
}
}  // namespace

uint32_t NDS_Fixture_Goal_Word(const cKT_Fix& fixture, int32_t side, int32_t n) {
    return NDS_Fixture_Common_Entry(fixture, side, n, 0);
}

uint32_t NDS_Fixture_Booking_Word(const cKT_Fix& fixture, int32_t side, int32_t n) {
    return NDS_Fixture_Common_Entry(fixture, side, n, 1);
}

int32_t NDS_Fixture_Goals(const cKT_Fix& fixture, int32_t side, int32_t before) {
    if (NDS_Fixture_Live_Control(&fixture) != nullptr) {
        const cKTME_Team* team = NDS_Fixture_Live_Team(&fixture, side);
        // The count stops at the first empty slot, so live goals must be stored without gaps;
        // `before` plays no part here.
        int32_t n = 0;
        while (team != nullptr && n < cKTME_Team::GOALS && cKTME_Team::Entry_Player(team->goals[n]) != 0) ++n;
        return n;
    }
    return fixture.result.Count_Goals(-1, side, cKT_Save_Result::GOALS_ALL, before < 0 ? -1 : before);
}

NDS_First_Leg NDS_Fixture_First_Leg(const cKT_Fix& fixture) {
    NDS_First_Leg leg;
    if (!fixture.Is_Second_Leg() || !fixture.Is_Multi_Leg_Tie()) return leg;
    // Set before the search, so a missing first leg still reports a second leg, with both tallies
    // 0.
    leg.second_leg = true;
    const cKT_Fix* first = fixture.Find_First_Leg();
    if (first == nullptr) return leg;
    // The first leg's sides are matched by club: the same club may have been at home in both legs.
    const int32_t home_side = first->Get_Home_Club_ID() == fixture.Get_Home_Club_ID() ? 0 : 1;
    // If this home club lost 2-1 away in the first leg, home_side is 1, giving home = 1 and away =
    // 2.
    leg.home = first->result.Count_Goals(-1, home_side, cKT_Save_Result::GOALS_ALL, -1);
    leg.away = first->result.Count_Goals(-1, 1 - home_side, cKT_Save_Result::GOALS_ALL, -1);
    return leg;
}

cID NDS_Get_Reference_Club(int32_t which) {
    return which == 0 || which == 1 ? g_nds_fixture_reference[which] : cID();
}

// An index other than 0 or 1 is ignored, matching the getter, which returns an empty ID for it.
void NDS_Set_Reference_Club(int32_t which, cID club) {
    if (which == 0 || which == 1) g_nds_fixture_reference[which] = club;
}

cKT_Club* NDS_Fixture_Club(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Club || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->clubs.Find(id);
}

void NDS_Fixture_Show_Club(cNDS_Prime* record, const cKT_Club& club) {
    const char* name = club.Get_Short_Name();
    record->text = name != nullptr ? name : "-";
    int32_t page = 0;
    // The rectangle starts as the full 0 to 1 range, which stands wherever the badge lookup writes
    // nothing.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    club.Get_Badge_UV(&page, rect);
    record->picture.SetViewMode(2);
    for (int i = 0; i < 4; ++i) record->picture.uv[i] = rect[i];
    if (club.Is_User_Club()) NDS_Set_Colour(record, 255, 215, 0);
    record->linked_id = club.id;
}

void NDS_Fixture_Number(cNDS_Prime* record, int32_t value) {
    // The longest value, -2147483648, needs 11 characters and a terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    record->text = text;
    record->sort_value = value;
}
