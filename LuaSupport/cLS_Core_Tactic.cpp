/** @file cLS_Core_Tactic.cpp Tactics (unity, each slot's pitch place and role colour) and fixtures as the scripts read them. */
#include "cLS_Core_Tactic.h"

#include <cstdint>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KTME_Formations.h"
#include "KT_Positions.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Resolve.h"
#include "cBPC_TypeID_System.h"
#include "cKTME_Control.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"

namespace {

// Formation ids are accepted from 1, so the number of records is also the highest id let through.
constexpr int32_t kLS_TacticLastFormation = KTME_FormationTable::FORMATIONS;

// Hands out a reference to the one static pointer, so the same function serves for reading it and,
// in LS_Tactic_Use_Formations, for replacing it. The table is borrowed: whoever sets it must keep
// it alive until another pointer, or null, takes its place.
const KTME_FormationTable*& LS_TacticFormations() {
    static const KTME_FormationTable* table = nullptr;
    return table;
}

// An ID with a zero type or zero index is turned away before the type system is asked. The lookup
// goes by the tactic type, which is what the static_cast relies on. Nothing is reported here,
// because each caller words its own warning.
const cKT_Tactic* LS_Tactic_Valid(lua_State* L, int n) {
    const cID id = LS_CheckID(L, n);
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0 || types == nullptr) return nullptr;
    return static_cast<const cKT_Tactic*>(types->GetObject(KTCORE_TYPEID_Tactic, &id));
}

// The tactic and the slot (0-10) of arguments 1 and 2; the slot is read only for a valid tactic. Null, after the
// function's warning, for either missing.
const cKT_Tactic* LS_Tactic_Slot(lua_State* L, const char* function, int32_t* slot) {
    const cKT_Tactic* tactic = LS_Tactic_Valid(L, 1);
    if (tactic == nullptr) {
        BPC_WarningPrintf("%s --> Invalid Tactic ID", function);
        return nullptr;
    }
    *slot = LS_CheckInteger(L, 2);
    // The slot has already been stored when this test fails, so callers must go by the returned
    // pointer and not by the slot's value. The bound also protects the later indexing of the
    // tactic's slots.
    if (*slot < 0 || *slot >= cKT_Tactic::SLOT_COUNT) {
        BPC_WarningPrintf("%s --> Invalid Tactic Index", function);
        return nullptr;
    }
    return tactic;
}

// Returning the count lets a failing binding give as many results as a successful one, so a script
// that unpacks two or three values gets zeros and not nil.
int LS_Tactic_Zeros(lua_State* L, int count) {
    for (int k = 0; k < count; ++k) lua_pushnumber(L, 0);
    return count;
}

// The slot's formation cell as the match engine's formation records place it, never mirrored; a formation the
// records do not hold (none loaded, or an id above 25) leaves the cell at (-1, -1). The goalkeeper's slot needs no
// record: he always stands in the middle of his line.
KTME_GridCell LS_Tactic_Cell(const cKT_Tactic& tactic, int32_t slot) {
    if (slot == 0) return Formation_Cell(0, nullptr, false);
    const KTME_FormationTable* table = LS_TacticFormations();
    // A table set through LS_Tactic_Use_Formations takes precedence; the match engine's is
    // consulted only when none is set, and only while the engine's control exists.
    if (table == nullptr && KTME_Game_Control != nullptr) table = KTME_Game_Control->formations.get();
    const uint16_t formation = tactic.id.GetItemIndex();
    // The id is checked before the record is looked up: 0 names no formation, and anything past
    // the last one has no record.
    if (table == nullptr || formation == 0 || formation > kLS_TacticLastFormation) return KTME_GridCell();
    const KTME_FormationRecord* record = Formation_Record(*table, tactic.id);
    if (record == nullptr) return KTME_GridCell();
    return Formation_Cell(slot, record, false);
}

int LS_Tactic_GetXY(lua_State* L) {
    int32_t slot = 0;
    const cKT_Tactic* tactic = LS_Tactic_Slot(L, "cKT_Tactic_GetXY", &slot);
    if (tactic == nullptr) return LS_Tactic_Zeros(L, 2);
    const KTME_GridCell cell = LS_Tactic_Cell(*tactic, slot);
    // The factors are 1/11 and 1/17, and y is flipped. Cell (11, 0) gives (1, 1) and cell (0, 17)
    // gives (0, 0). The unplaced cell (-1, -1) comes out at about (-0.09, 1.06), outside the 0 to
    // 1 range on both axes.
    const float x = static_cast<float>(cell.x) * 0.09090909f;
    const float y = static_cast<float>(17 - cell.y) * 0.05882353f;
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

int LS_Tactic_GetRoleColour(lua_State* L) {
    int32_t slot = 0;
    const cKT_Tactic* tactic = LS_Tactic_Slot(L, "cKT_Tactic_GetRoleColour", &slot);
    if (tactic == nullptr) return LS_Tactic_Zeros(L, 3);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    // The lookup also fills an alpha, but scripts receive just red, green and blue, pushed in that
    // order as numbers from 0 to 255.
    Get_Position_Group_Colour(&red, &green, &blue, tactic->slots[slot].position, &alpha);
    for (const uint8_t component : {red, green, blue}) lua_pushnumber(L, component);
    return 3;
}

// These texts are named arrays because a string literal cannot be a template argument.
constexpr const char kLS_TacticOverall[] = "LS_cKT_Tactic_UnityOverall --> Invalid Tactic ID";
constexpr const char kLS_TacticPositional[] = "LS_cKT_Tactic_UnityOverallPositional --> Invalid Tactic ID";
constexpr const char kLS_TacticStyle[] = "LS_cKT_Tactic_UnityOverallStyleOfPlay --> Invalid Tactic ID";
constexpr const char kLS_TacticTactic[] = "LS_cKT_Tactic_UnityOverallTactic --> Invalid Tactic ID";

// A Lua C function is a bare pointer with no room for extra data, so the getter and its warning
// are fixed at compile time, giving one function for each pairing.
template <float (cKT_Tactic::*UNITY)() const, const char* WARNING>
int LS_Tactic_Unity(lua_State* L) {
    const cKT_Tactic* tactic = LS_Tactic_Valid(L, 1);
    if (tactic == nullptr) {
        BPC_WarningPrintf("%s", WARNING);
        return LS_Tactic_Zeros(L, 1);
    }
    lua_pushnumber(L, (tactic->*UNITY)());
    return 1;
}

// --- Fixtures.

const cKT_Fix* LS_Fix_At(lua_State* L, int n) { return LS_Resolve_As<cKT_Fix>(KTCORE_TYPEID_Fixture, LS_CheckID(L, n)); }

// A fixture that cannot be resolved reads as 0, so READ can take a reference and need not test for
// null.
template <double (*READ)(const cKT_Fix&)>
int LS_Fix_Number(lua_State* L) {
    const cKT_Fix* fix = LS_Fix_At(L, 1);
    lua_pushnumber(L, fix != nullptr ? READ(*fix) : 0.0);
    return 1;
}

// The && keeps READ from running on a missing fixture, which answers false. A script therefore
// cannot tell "no such fixture" from a plain no.
template <bool (*READ)(const cKT_Fix&)>
int LS_Fix_Flag(lua_State* L) {
    const cKT_Fix* fix = LS_Fix_At(L, 1);
    lua_pushboolean(L, fix != nullptr && READ(*fix));
    return 1;
}

// The round type of the running competition at the fixture's index; none for an index that names none.
bool LS_Fix_RoundType(const cKT_Fix& f, uint32_t* out) {
    const cKT_Competition* competition = f.Get_Competition();
    // The output stays untouched on failure, so callers must test the result before they look at
    // the round type.
    if (competition == nullptr) return false;
    *out = competition->Get_Format();
    return true;
}

double LS_Fix_Winner(const cKT_Fix& f) { return f.Get_Winning_Team_ID().GetValue(); }
double LS_Fix_CompID(const cKT_Fix& f) { return f.Get_Comp_ID().GetValue(); }
double LS_Fix_Home(const cKT_Fix& f) { return f.Get_Home_Club_ID().GetValue(); }
double LS_Fix_Away(const cKT_Fix& f) { return f.Get_Away_Club_ID().GetValue(); }
bool LS_Fix_Played(const cKT_Fix& f) { return f.Has_Been_Played(); }
bool LS_Fix_League(const cKT_Fix& f) { return f.Is_League_Fixture(); }
bool LS_Fix_Friendly(const cKT_Fix& f) { return f.Is_Friendly(); }
bool LS_Fix_European(const cKT_Fix& f) { return f.Is_European_Fixture(); }
// Any round type other than 1 counts, so a play-off is a cup fixture as well: type 3 answers true
// here and in LS_Fix_PlayOff, type 5 only here, type 1 in neither.
bool LS_Fix_Cup(const cKT_Fix& f) {
    uint32_t round_type = 0;
    return LS_Fix_RoundType(f, &round_type) && round_type != 1;
}
bool LS_Fix_PlayOff(const cKT_Fix& f) {
    uint32_t round_type = 0;
    return LS_Fix_RoundType(f, &round_type) && round_type >= 2 && round_type <= 4;
}

// Only an ID of the player type with an index names a player here.
int LS_Fix_PlayerInvolvement(lua_State* L) {
    const cKT_Fix* fix = LS_Fix_At(L, 1);
    const cID player = LS_CheckID(L, 2);
    const bool named = player.GetTypeIndex() == KTCORE_TYPEID_Player && player.GetItemIndex() != 0 &&
                       LS_Resolve_As<cKT_Player>(KTCORE_TYPEID_Player, player) != nullptr;
    // The conditional binds more loosely than &&, so both the fixture and the player must be there
    // before the fixture is dereferenced.
    lua_pushnumber(L, fix != nullptr && named ? fix->Get_Player_Involvement(player) : 0);
    return 1;
}

int LS_Fix_PlayerPosition(lua_State* L) {
    const cKT_Fix* fix = LS_Fix_At(L, 1);
    const cID player = LS_CheckID(L, 2);
    // A true result implies a fixture, which is what permits the dereference below. Unlike
    // LS_Fix_PlayerInvolvement, this leaves the judging of the player's ID to the resolver.
    const bool found = fix != nullptr && LS_Resolve_As<cKT_Player>(KTCORE_TYPEID_Player, player) != nullptr;
    lua_pushnumber(L, found ? fix->Get_Player_Position(player) : 0);
    return 1;
}

}  // namespace

// Takes effect from the next GetXY call and lasts until it is called again.
void LS_Tactic_Use_Formations(const KTME_FormationTable* table) { LS_TacticFormations() = table; }

// Another unity reading needs only a const getter returning float, a warning array and a row here.
LS_FunctionList LS_Functions_Core_Tactic() {
    static const LS_Function functions[] = {
        {"cKT_Tactic_GetXY", LS_Tactic_GetXY},
        {"cKT_Tactic_GetRoleColour", LS_Tactic_GetRoleColour},
        {"cKT_Tactic_UnityOverall", LS_Tactic_Unity<&cKT_Tactic::Get_Overall_Unity, kLS_TacticOverall>},
        {"cKT_Tactic_UnityOverallPositional", LS_Tactic_Unity<&cKT_Tactic::Get_Positional_Unity, kLS_TacticPositional>},
        {"cKT_Tactic_UnityOverallStyleOfPlay", LS_Tactic_Unity<&cKT_Tactic::Get_Style_Unity, kLS_TacticStyle>},
        {"cKT_Tactic_UnityOverallTactic", LS_Tactic_Unity<&cKT_Tactic::Get_Tactic_Unity, kLS_TacticTactic>},
        // Its warning is the overall one's, as scripts' logs have always shown it.
        {"cKT_Tactic_UnityOverallTimeAtClub", LS_Tactic_Unity<&cKT_Tactic::Get_Time_At_Club_Unity, kLS_TacticOverall>},
    };
    return functions;
}

// Team A is the home club and team B the away club.
LS_FunctionList LS_Functions_Core_Fix() {
    static const LS_Function functions[] = {
        {"cKT_Fix_GetWinningTeamID", LS_Fix_Number<LS_Fix_Winner>},
        {"cKT_Fix_GetCompID", LS_Fix_Number<LS_Fix_CompID>},
        {"cKT_Fix_HasBeenPlayed", LS_Fix_Flag<LS_Fix_Played>},
        {"cKT_Fix_IsLeagueFixture", LS_Fix_Flag<LS_Fix_League>},
        {"cKT_Fix_IsCupFixture", LS_Fix_Flag<LS_Fix_Cup>},
        {"cKT_Fix_IsPlayOffFixture", LS_Fix_Flag<LS_Fix_PlayOff>},
        {"cKT_Fix_IsFriendlyFixture", LS_Fix_Flag<LS_Fix_Friendly>},
        {"cKT_Fix_IsEuropeanFixture", LS_Fix_Flag<LS_Fix_European>},
        {"cKT_Fix_PlayerInvolvement", LS_Fix_PlayerInvolvement},
        {"cKT_Fix_GetTeamA", LS_Fix_Number<LS_Fix_Home>},
        {"cKT_Fix_GetTeamB", LS_Fix_Number<LS_Fix_Away>},
        {"cKT_Fix_PlayerPlayerPosition", LS_Fix_PlayerPosition},
    };
    return functions;
}
