/** @file cLS_Core_Club.cpp Clubs, competitions and countries as the scripts read them; a club's employees released or renewed. */
#include <cstdint>
#include <limits>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Kit_Colours.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Resolve.h"
#include "LS_Report.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Contract.h"
#include "cKT_Country.h"
#include "cKT_Club_Services.h"
#include "cKT_Person.h"
#include "cKT_StaffContract.h"
#include "cKT_User.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// These functions are called from Lua scripts with the ID of a club, person, competition or
// country, which they resolve to a game object before pushing their answer. Simple club reads are
// small reader functions plugged into shared templates, so an entry in the function table picks
// both the reader and what an unknown club yields. That may be a default number, false, or a
// warning with no result. The two employee functions act on the club's staff record and push
// nothing. The last functions hand out the tables that tie script names to the code.
constexpr const char* kLS_ClubSource = "cLS_Core_Club";
// The competition definition whose running competitions IsInCompetition asks about.
constexpr int32_t kLS_ClubTestedDefinition = 31;

// The result is null when the ID resolves to no club, so callers test it before use.
cKT_Club* LS_Club_At(lua_State* L, int n) { return LS_Resolve_As<cKT_Club>(KTCORE_TYPEID_Club, LS_CheckID(L, n)); }

// An ID travels to scripts as a plain number; a double holds a 32-bit value exactly, so it can
// come back unchanged as an argument.
void LS_Club_PushID(lua_State* L, cID id) { lua_pushnumber(L, id.GetValue()); }

// A null name becomes " - ", so a script gets a string it can join to other text rather than nil.
void LS_Club_PushName(lua_State* L, const char* name) { lua_pushstring(L, name != nullptr ? name : " - "); }

// A number read from the club, or the default when the ID names no club.
template <double (*READ)(const cKT_Club&), int DEFAULT>
int LS_Club_Number(lua_State* L) {
    const cKT_Club* club = LS_Club_At(L, 1);
    // READ takes a reference, so it runs only once the club is known to exist. The function table
    // sets DEFAULT: an unknown club has rating 0, but 100 for its country.
    lua_pushnumber(L, club != nullptr ? READ(*club) : DEFAULT);
    return 1;
}

template <bool (*READ)(const cKT_Club&)>
int LS_Club_Flag(lua_State* L) {
    const cKT_Club* club = LS_Club_At(L, 1);
    // An unknown club answers false, which a script cannot tell from a real no.
    lua_pushboolean(L, club != nullptr && READ(*club));
    return 1;
}

// The warnings' texts: a function that cannot find its club tells so and gives nothing back.
constexpr const char kLS_ClubLeagueWarning[] = "LS_cKT_Club_GetLeagueID --> Cannot find club";
// The texts are named arrays because a string literal cannot be a template argument, and
// LS_Club_NumberOrWarn takes its warning as one.
constexpr const char kLS_ClubChairmanWarning[] = "LS_cKT_Club_GetChairmanID --> Cannot find club";
constexpr const char kLS_ClubSquadWarning[] = "LS_cKT_Club_GetSquadsize --> Cannot find club";
constexpr const char kLS_ClubTrueSquadWarning[] = "LS_cKT_Club_GetTrueSquadsize --> Cannot find club";
constexpr const char kLS_ClubTopWarning[] = "LS_cKT_Club_IsWorldTopClub --> Cannot find club";
constexpr const char kLS_ClubOrderWarning[] = "LS_cKT_Club_GetWorldOrder --> Cannot find club";

template <double (*READ)(const cKT_Club&), const char* WARNING>
int LS_Club_NumberOrWarn(lua_State* L) {
    const cKT_Club* club = LS_Club_At(L, 1);
    if (club == nullptr) {
        LS_Warning(WARNING);
        // Zero results means that `local x = f(id)` leaves x nil, so a script can tell a missing
        // club from a real 0, unlike with LS_Club_Number.
        return 0;
    }
    lua_pushnumber(L, READ(*club));
    return 1;
}

double LS_Club_Rating(const cKT_Club& c) { return c.rating; }
double LS_Club_Balance(const cKT_Club& c) { return c.balance; }
double LS_Club_Division(const cKT_Club& c) { return c.Get_Level(); }
double LS_Club_WindowStatus(const cKT_Club& c) { return c.Get_Transfer_Window_Status(0, nullptr); }
double LS_Club_LeagueID(const cKT_Club& c) { return c.competition.GetValue(); }
double LS_Club_CurrentPos(const cKT_Club& c) { return c.Get_Current_League_Pos(); }
// Bits 15 to 19 of flags2 hold the expected position, so it ranges from 0 to 31. With flags2 at
// 0x38000 the shift gives 7; the mask drops whatever lies above bit 19.
double LS_Club_ExpectedPos(const cKT_Club& c) { return (c.flags2 >> 15) & 0x1Fu; }
double LS_Club_ChairmanID(const cKT_Club& c) { return Get_Chairman_ID_Of(&c).GetValue(); }
double LS_Club_SquadSize(const cKT_Club& c) { return static_cast<double>(c.staff.squad.size()); }
double LS_Club_TrueSquadSize(const cKT_Club& c) {
    // The size becomes a double before the extra is added, which keeps the sum out of unsigned
    // arithmetic, where a negative extra would wrap.
    return static_cast<double>(c.staff.squad.size()) + c.staff.Get_True_Squad_Extra();
}
double LS_Club_Morale(const cKT_Club& c) { return c.GetMorale(); }
double LS_Club_MoraleConsidered(const cKT_Club& c) { return c.Memory_CalcMorale(); }
double LS_Club_Country(const cKT_Club& c) { return c.Get_Country_ID().GetValue(); }
double LS_Club_WorldOrder(const cKT_Club& c) { return static_cast<int32_t>(c.rank); }
// Promotion and relegation test the same standing for 1 and 2, so one standing never satisfies
// both, and other values satisfy neither.
bool LS_Club_Promoted(const cKT_Club& c) { return c.Get_Season_Standing() == 1; }
bool LS_Club_Relegated(const cKT_Club& c) { return c.Get_Season_Standing() == 2; }
bool LS_Club_InEurope(const cKT_Club& c) { return Is_Club_In_European_Competition(c.id) != 0; }

int LS_Club_GetShortName(lua_State* L) {
    const cKT_Club* club = LS_Club_At(L, 1);
    LS_Club_PushName(L, club != nullptr ? club->Get_Short_Name() : nullptr);
    return 1;
}

// This is the boolean counterpart of LS_Club_NumberOrWarn: an unknown club gives a warning and no
// result instead of the false that LS_Club_Flag would push.
int LS_Club_IsWorldTopClub(lua_State* L) {
    const cKT_Club* club = LS_Club_At(L, 1);
    if (club == nullptr) {
        LS_Warning(kLS_ClubTopWarning);
        return 0;
    }
    lua_pushboolean(L, club->Is_Top_Club());
    return 1;
}

// The manager the type registry's converter finds for the club; the argument itself when it finds none.
int LS_Club_GetManagerID(lua_State* L) {
    const cID argument = LS_CheckID(L, 1);
    // The club must exist before the fallback below applies; otherwise an ID that names nothing
    // would be handed back as if it were an answer.
    if (LS_Resolve_As<cKT_Club>(KTCORE_TYPEID_Club, argument) == nullptr) {
        LS_Warning("LS_cKT_Club_GetManagerID --> Cannot find club");
        return 0;
    }
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    const auto* manager = dynamic_cast<cESYS_Base*>(
        static_cast<cESYS_Base*>(types != nullptr ? types->GetObject2(KTCORE_TYPEID_Manager, &argument) : nullptr));
    // The variable starts as the club's own ID and is overwritten only when a manager is found, so
    // a script can compare the result with its argument to notice that there was none.
    cID id = argument;
    if (manager != nullptr) manager->Get_ID(&id);
    LS_Club_PushID(L, id);
    return 1;
}

// The club is not looked up: any running competition of definition 31 that holds the ID answers.
int LS_Club_IsInCompetition(lua_State* L) {
    const cID club = LS_CheckID(L, 1);
    const cPnP_Comp_Sys* definitions = KT_PnP_Comp_Sys;
    // The count is checked before Get is called: with 30 definitions, or no definition system at
    // all, the answer is false.
    const cPnP_Competition* tested = definitions != nullptr && definitions->GetCount() >= kLS_ClubTestedDefinition
                                         ? definitions->Get(kLS_ClubTestedDefinition)
                                         : nullptr;
    lua_pushboolean(L, tested != nullptr && tested->Has_Club(club));
    return 1;
}

// The garment's palette entry as four components of 0 to 1. A damaged kit word (palette id 33-63) names no
// entry: the shirt worn when nothing else works is given instead.
template <int32_t FIRST_BIT>
int LS_Club_KitColour(lua_State* L, const char* name) {
    // Exactly one argument is accepted, and a wrong count is warned about before the ID is looked
    // at. The name passed in makes the warning point to the script function that was called.
    if (lua_gettop(L) != 1) {
        BPC_WarningPrintf("%s --> Incorrect amount of params --> club_id", name);
        return 0;
    }
    const cKT_Club* club = LS_Club_At(L, 1);
    if (club == nullptr) {
        BPC_WarningPrintf("%s --> Cannot find club", name);
        return 0;
    }
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    // FIRST_BIT selects which garment's colour field is taken from the club's flags. A result of 0
    // means that field has no palette entry, and the second call then fills the same four
    // variables with black.
    if (Get_Kit_Colours(Kit_Colour_Field(club->flags, FIRST_BIT), &red, &green, &blue, &alpha) == 0)
        Get_Kit_Colours(KT_KIT_COLOUR_BLACK, &red, &green, &blue, &alpha);
    // Dividing by 255.0 keeps the fraction: 255 becomes 1.0 and 128 about 0.502. The push order of
    // red, green, blue, alpha is the order in which the script receives the four results.
    for (const uint8_t component : {red, green, blue, alpha}) lua_pushnumber(L, component / 255.0);
    return 4;
}
// The function table needs functions that take only the Lua state, so these wrappers supply the
// garment's bit and the script name for the warnings.
int LS_Club_HomeKit(lua_State* L) { return LS_Club_KitColour<KT_KIT_HOME_SHIRT_BIT>(L, "cKT_Club_GetHomeKitColour"); }
int LS_Club_HomeShorts(lua_State* L) { return LS_Club_KitColour<KT_KIT_HOME_SHORTS_BIT>(L, "cKT_Club_GetHomeShortsColour"); }
int LS_Club_AwayKit(lua_State* L) { return LS_Club_KitColour<KT_KIT_AWAY_SHIRT_BIT>(L, "cKT_Club_GetAwayKitColour"); }
int LS_Club_AwayShorts(lua_State* L) { return LS_Club_KitColour<KT_KIT_AWAY_SHORTS_BIT>(L, "cKT_Club_GetAwayShortsColour"); }

cKT_Person* LS_Club_Person(cID id) { return LS_Resolve_As<cKT_Person>(KTCORE_TYPEID_Person, id); }

// Both IDs are resolved before anything changes. No path pushes a result, so a script learns of a
// refusal only through the warning or the slip report.
int LS_Club_EmployeeDelete(lua_State* L) {
    cKT_Club* club = LS_Club_At(L, 1);
    const cID person = LS_CheckID(L, 2);
    const cKT_Person* employee = LS_Club_Person(person);
    if (club == nullptr || employee == nullptr) {
        LS_Warning("LS_cKT_Club_EmployeeDelete --> Cannot find club and or person");
        return 0;
    }
    // A user leaves his club only by resigning or being sacked, which settle his career and his inbox.
    if (person.GetTypeIndex() == KTCORE_TYPEID_User || employee == KT_Current_User()) {
        // The type test refuses any ID of the user type; the pointer comparison also catches the
        // current user when reached through an ID of another type.
        LS_Report_Script_Slip(L, kLS_ClubSource, __LINE__);
        return 0;
    }
    club->staff.Remove_Person(person, 0);
    return 0;
}

// A new staff contract from today for the years given; the club's staff record takes it over for its employee
// or drops it. A salary below 0 or a length outside a contract's 0-255 years is the script's slip.
int LS_Club_EmployeeRenewContract(lua_State* L) {
    const cID club_id = LS_CheckID(L, 1);
    const cID person = LS_CheckID(L, 2);
    const int32_t salary = LS_CheckTruncated(L, 3);
    const int32_t years = LS_CheckTruncated(L, 4);
    // This must come before the narrowing casts below: 256 years would turn into 0 in a uint8_t,
    // and a salary of -1 into 4294967295.
    if (salary < 0 || years < 0 || years > std::numeric_limits<uint8_t>::max()) {
        LS_Report_Script_Slip(L, kLS_ClubSource, __LINE__);
        return 0;
    }
    // This local contract only works out the terms, including the start and end; its fields are
    // then copied into the structure that the staff record accepts.
    cKT_StaffContract made;
    made.Construct_With_Terms(club_id, person, static_cast<uint32_t>(salary), static_cast<uint8_t>(years));
    // The club is looked up after the terms are checked, so a bad salary or length is reported as
    // a slip even when the club does not exist either.
    cKT_Club* club = LS_Resolve_As<cKT_Club>(KTCORE_TYPEID_Club, club_id);
    if (club == nullptr) {
        LS_Warning("LS_cKT_Club_EmployeeRenewContract --> Cannot find club");
        return 0;
    }
    cKT_Staff_Contract terms;
    terms.club = made.club;
    terms.person = made.person;
    terms.salary = static_cast<int32_t>(made.salary);
    terms.start = made.start;
    terms.end = made.end;
    club->staff.Renew_Employee_Contract(person, terms);
    return 0;
}

// --- Competitions and countries.

cPnP_Competition* LS_Club_Definition(lua_State* L) {
    // Both competition functions read their first argument through here, as an ID of the league
    // type, and must handle a null result.
    return LS_Resolve_As<cPnP_Competition>(KTCORE_TYPEID_League, LS_CheckID(L, 1));
}

int LS_Competition_GetFullName(lua_State* L) {
    const cPnP_Competition* definition = LS_Club_Definition(L);
    LS_Club_PushName(L, definition != nullptr ? definition->Get_Full_Name() : nullptr);
    return 1;
}

// The team count of the definition's running competition; 0 unless the link names a filled slot.
int LS_Competition_GetTotalTeams(lua_State* L) {
    const cPnP_Competition* definition = LS_Club_Definition(L);
    const cKT_Competition* running = nullptr;
    // Without a definition or a game core, running stays null and the script gets 0.
    if (definition != nullptr && KT_Game_Core != nullptr) {
        const cID link = definition->main_competition;
        if (link.GetTypeIndex() != 0 && link.GetItemIndex() != 0)
            running = KT_Game_Core->comp_system.Get_Competition(link.GetItemIndex());
    }
    // Only the low byte of the team amount is used: 0x114 would give 20.
    lua_pushnumber(L, running != nullptr ? running->Get_Team_Amount() & 0xFFu : 0);
    return 1;
}

int LS_Country_GetFullName(lua_State* L) {
    const cKT_Country* country = LS_Resolve_As<cKT_Country>(KTCORE_TYPEID_Country, LS_CheckID(L, 1));
    LS_Club_PushName(L, country != nullptr ? country->Get_Name() : nullptr);
    return 1;
}

}  // namespace

// The table is static, so its entries remain valid after the return. The strings are the names
// scripts call, so changing one breaks the scripts that use it.
LS_FunctionList LS_Functions_Core_Club() {
    static const LS_Function functions[] = {
        {"cKT_Club_GetShortName", LS_Club_GetShortName},
        {"cKT_Club_GetRating", LS_Club_Number<LS_Club_Rating, 0>},
        {"cKT_Club_GetBankBalance", LS_Club_Number<LS_Club_Balance, 0>},
        {"cKT_Club_GetDivision", LS_Club_Number<LS_Club_Division, 0>},
        {"cKT_Club_IsPromoted", LS_Club_Flag<LS_Club_Promoted>},
        {"cKT_Club_IsRelegated", LS_Club_Flag<LS_Club_Relegated>},
        {"cKT_Club_IsInEurope", LS_Club_Flag<LS_Club_InEurope>},
        {"cKT_Club_GetTransferWindowStatus", LS_Club_Number<LS_Club_WindowStatus, 0>},
        {"cKT_Club_GetLeagueID", LS_Club_NumberOrWarn<LS_Club_LeagueID, kLS_ClubLeagueWarning>},
        {"cKT_Club_GetCurrentLeaguePos", LS_Club_Number<LS_Club_CurrentPos, 0>},
        {"cKT_Club_GetExpectedLeaguePos", LS_Club_Number<LS_Club_ExpectedPos, 0>},
        {"cKT_Club_GetManagerID", LS_Club_GetManagerID},
        {"cKT_Club_GetChairmanID", LS_Club_NumberOrWarn<LS_Club_ChairmanID, kLS_ClubChairmanWarning>},
        {"cKT_Club_GetSquadsize", LS_Club_NumberOrWarn<LS_Club_SquadSize, kLS_ClubSquadWarning>},
        {"cKT_Club_GetTrueSquadsize", LS_Club_NumberOrWarn<LS_Club_TrueSquadSize, kLS_ClubTrueSquadWarning>},
        {"cKT_Club_IsInCompetition", LS_Club_IsInCompetition},
        {"cKT_Club_GetHomeKitColour", LS_Club_HomeKit},
        {"cKT_Club_GetHomeShortsColour", LS_Club_HomeShorts},
        {"cKT_Club_GetAwayKitColour", LS_Club_AwayKit},
        {"cKT_Club_GetAwayShortsColour", LS_Club_AwayShorts},
        {"cKT_Club_EmployeeDelete", LS_Club_EmployeeDelete},
        {"cKT_Club_EmployeeRenewContract", LS_Club_EmployeeRenewContract},
        {"cKT_Club_GetMorale", LS_Club_Number<LS_Club_Morale, 0>},
        {"cKT_Club_MoraleConsidered", LS_Club_Number<LS_Club_MoraleConsidered, 100>},
        {"cKT_Club_GetCountry", LS_Club_Number<LS_Club_Country, 100>},
        {"cKT_Club_IsWorldTopClub", LS_Club_IsWorldTopClub},
        {"cKT_Club_WorldOrder", LS_Club_NumberOrWarn<LS_Club_WorldOrder, kLS_ClubOrderWarning>},
    };
    return functions;
}

// Script names and C++ names may differ: cKT_Competition_GetTotalTeamsInLeague is served by
// LS_Competition_GetTotalTeams.
LS_FunctionList LS_Functions_Core_Competition() {
    static const LS_Function functions[] = {
        {"cKT_Competition_GetFullName", LS_Competition_GetFullName},
        {"cKT_Competition_GetTotalTeamsInLeague", LS_Competition_GetTotalTeams},
    };
    return functions;
}

LS_FunctionList LS_Functions_Core_Country() {
    static const LS_Function functions[] = {
        {"cKT_Country_GetFullName", LS_Country_GetFullName},
    };
    return functions;
}
