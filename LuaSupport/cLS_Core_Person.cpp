/** @file cLS_Core_Person.cpp Any person of the game as the scripts read him: age, names, club, experience, pay, morale, characteristics; his date of birth set. */
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "BPC_TypeIDs.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_Interface_User.h"
#include "cKT_Person.h"
#include "kt_core.h"
#include "lauxlib.h"

namespace {

// Lua bindings that read a person named by an ID in argument 1, compare his experience with
// another's, and set his date of birth. LS_Person_Resolve turns the ID into an object, and a small
// reader function then takes one value from it. LS_Person_Number wraps such a reader into a
// binding with its own default, so a simple getter needs only a reader and a table row. Text,
// flags, dates and comparisons have bindings of their own. An ID that names nobody gives a default
// or changes nothing.
constexpr const char* kLS_PersonSource = "cLS_Core_Person";

// Any kind of person the ID names (player, manager, user, coach, scout, physio, business manager); null else.
cKT_Person* LS_Person_Resolve(cID id) {
    // The type system may not exist yet, which reads as nobody found. The object is first taken as
    // the common base, since dynamic_cast needs a polymorphic type to start from. It then yields
    // null for an object that is not a person, and for a null object too.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    return dynamic_cast<cKT_Person*>(static_cast<cESYS_Base*>(types->GetObject(KTCORE_TYPEID_Person, &id)));
}

cKT_Person* LS_Person_At(lua_State* L, int n) { return LS_Person_Resolve(LS_CheckID(L, n)); }

// A number read from the person, or the default when the ID names nobody.
template <double (*READ)(cKT_Person&), int DEFAULT>
int LS_Person_Number(lua_State* L) {
    // READ runs only for a person who was found, so the readers take a reference and need no null
    // test. Each pair of READ and DEFAULT makes a separate function that Lua can register.
    cKT_Person* person = LS_Person_At(L, 1);
    lua_pushnumber(L, person != nullptr ? READ(*person) : DEFAULT);
    return 1;
}

double LS_Person_Age(cKT_Person& p) { return p.Get_Age(); }
double LS_Person_Experience(cKT_Person& p) { return p.Get_Experience(); }
double LS_Person_Band(cKT_Person& p) { return p.Get_Experience_Band(); }
double LS_Person_Salary(cKT_Person& p) { return p.Get_Salary(); }
double LS_Person_Morale(cKT_Person& p) { return p.GetMorale(); }
double LS_Person_MoraleConsidered(cKT_Person& p) { return p.Memory_CalcMorale(); }
double LS_Person_DaysToRetire(cKT_Person& p) { return p.Get_Days_To_Retire(); }
// Despite the name of the call, its result is treated as minutes here and divided down to days.
double LS_Person_ContractDays(cKT_Person& p) { return p.Get_Contract_Days_Left() / KT_MINUTES_PER_DAY; }
double LS_Person_ClubID(cKT_Person& p) { return p.Get_Club_ID(nullptr).GetValue(); }
double LS_Person_NationalityID(cKT_Person& p) { return p.Get_Nationality_ID().GetValue(); }

// The demand as the current user's club would hear it; without one, the person's own demand.
double LS_Person_SalaryDemand(cKT_Person& p) {
    // Stays a default ID when there is no current user's club, and that default is what asks for
    // the person's own demand.
    cID club;
    if (const cKT_Club* own = Get_User_Club()) own->Get_ID(&club);
    return p.Get_Salary_Demand(club);
}

// Item n of the characteristics, only while the collection holds at least n of them.
template <int32_t N>
double LS_Person_Characteristic(cKT_Person& p) {
    // Items are addressed from 1, so a collection of 12 answers N = 12 but gives 0 for N = 13
    // without a lookup.
    const cKT_Characteristics_System* all = KT_Characteristics;
    if (all == nullptr || all->GetCount() < N) return 0.0;
    const cKT_Characteristic* characteristic = all->Get_Characteristic(N);
    return characteristic != nullptr ? characteristic->Evaluate_Percent(p.Get_Traits()) : 0.0;
}

// The text comes from Get_Short_Name, whatever the script's name for the binding suggests. The
// buffer starts as one space, so an unknown person reads as " " and lua_pushstring gets a
// terminated string in either case.
int LS_Person_GetFullName(lua_State* L) {
    char name[cKT_Person::TEXT_SIZE] = " ";
    if (const cKT_Person* person = LS_Person_At(L, 1)) person->Get_Short_Name(name, sizeof name);
    lua_pushstring(L, name);
    return 1;
}

// Having a CV is what marks the person as a user here. An ID that names nobody gives false, not
// nil.
int LS_Person_IsUserPerson(lua_State* L) {
    const cKT_Person* person = LS_Person_At(L, 1);
    lua_pushboolean(L, person != nullptr && person->Get_CV() != nullptr);
    return 1;
}

// A date that is not a game time (0 or before the clock's start) changes nothing.
int LS_Person_SetDOB(lua_State* L) {
    cKT_Person* person = LS_Person_At(L, 1);
    if (person == nullptr) {
        LS_Report_Script_Slip(L, kLS_PersonSource, __LINE__);
        return 0;
    }
    // Read as a signed value so that negative dates can be caught. Cast to a game time first, -1
    // could pass for a date far in the future.
    const int32_t date = LS_CheckTruncated(L, 2);
    if (date <= 0) {
        LS_Report_Script_Slip(L, kLS_PersonSource, __LINE__);
        return 0;
    }
    person->Set_DOB(static_cast<KT_GameTime>(date));
    return 0;
}

int LS_Person_GetDOB(lua_State* L) {
    const cKT_Person* person = LS_Person_At(L, 1);
    // Reports the failed selection, then still pushes 0, so the script receives a number either
    // way.
    if (person == nullptr) BPC_Error().SetError(BPC_ERR_LUA_SELECTION, kLS_PersonSource, __LINE__);
    lua_pushnumber(L, person != nullptr ? person->Get_DOB() : 0);
    return 1;
}

int LS_Person_GetNationalityName(lua_State* L) {
    const cKT_Person* person = LS_Person_At(L, 1);
    const cKT_Country* country = nullptr;
    // The country is found by the item half of the nationality ID alone. No person, no running
    // game, no country and a null name all end in the same text " - ".
    if (person != nullptr && KT_Game_Core != nullptr)
        country = KT_Game_Core->countries.Item_At(person->Get_Nationality_ID().GetItemIndex());
    const char* name = country != nullptr ? country->Get_Name() : nullptr;
    lua_pushstring(L, name != nullptr ? name : " - ");
    return 1;
}

// Single precision, as the scripts' thresholds were tuned to: a value beyond a float's range is infinite.
float LS_Person_Float(double value) {
    // Tested before the cast because converting a double outside a float's range is undefined in
    // C++. NaN fails both tests and stays NaN.
    if (value > static_cast<double>(FLT_MAX)) return INFINITY;
    if (value < -static_cast<double>(FLT_MAX)) return -INFINITY;
    return static_cast<float>(value);
}

// ((other - own) / 1,000,000 + 1) / 2 in floats: 0.5 equal, above it the other is more experienced. Missing
// arguments read as 0; an ID of 0 names nobody.
int LS_Person_Compare(lua_State* L, float (*other_of)(lua_State*)) {
    // other_of decides how argument 2 becomes a share of the full scale. It runs before the person
    // is checked, so an argument that is not a number can raise Lua's error even when the ID names
    // nobody.
    const int top = lua_gettop(L);
    const cKT_Person* person = top >= 1 ? LS_Person_Resolve(LS_CheckID(L, 1)) : nullptr;
    const float other = top >= 2 ? other_of(L) : 0.0f;
    if (person == nullptr) {
        lua_pushnumber(L, 0);
        return 1;
    }
    const float own = person->Get_Experience() / cKT_Character::EXPERIENCE_SCALE;
    // With own at 0.6 and the other at 0.8 the difference is 0.2, shifted 1.2, result 0.6. While
    // both shares lie in 0 to 1 the result does too. Each step is stored in a float, so the
    // rounding is that of single precision; merging the steps could change the last digits.
    const float difference = other - own;
    const float shifted = difference + 1.0f;
    lua_pushnumber(L, shifted * 0.5f);
    return 1;
}

// Divides by the same scale as the person's own experience, so the two shares can be subtracted
// directly.
float LS_Person_OtherExperience(lua_State* L) {
    const float other = LS_Person_Float(luaL_checknumber(L, 2));
    return other / cKT_Character::EXPERIENCE_SCALE;
}

// Band 8 is the full scale.
float LS_Person_OtherBand(lua_State* L) { return static_cast<float>(LS_CheckInteger(L, 2)) * 0.125f; }

// This and the next binding differ only in the unit of argument 2: an experience of 500000 and a
// band of 4 both become 0.5.
int LS_Person_CompareExperience(lua_State* L) { return LS_Person_Compare(L, LS_Person_OtherExperience); }
int LS_Person_CompareBand(lua_State* L) { return LS_Person_Compare(L, LS_Person_OtherBand); }

}  // namespace

LS_FunctionList LS_Functions_Core_Person() {
    // The number given to LS_Person_Characteristic is a position in the game's collection, so
    // these rows depend on that collection's order. Considered morale is the one getter that
    // defaults to 100, so an unknown person does not read as deeply unhappy.
    static const LS_Function functions[] = {
        {"cKT_Person_GetAge", LS_Person_Number<LS_Person_Age, 0>},
        {"cKT_Person_GetFullName", LS_Person_GetFullName},
        {"cKT_Person_GetClubID", LS_Person_Number<LS_Person_ClubID, 0>},
        {"cKT_Person_GetNationalityID", LS_Person_Number<LS_Person_NationalityID, 0>},
        {"cKT_Person_IsUserPerson", LS_Person_IsUserPerson},
        {"cKT_Person_SetDOB", LS_Person_SetDOB},
        {"cKT_Person_GetDOB", LS_Person_GetDOB},
        {"cKT_Person_GetNationalityName", LS_Person_GetNationalityName},
        {"cKT_Person_GetExperience", LS_Person_Number<LS_Person_Experience, 0>},
        {"cKT_Person_GetSkillLevel", LS_Person_Number<LS_Person_Band, 0>},
        {"cKT_Person_CompareAbilityVOtherExperience", LS_Person_CompareExperience},
        {"cKT_Person_CompareAbilityVOtherSkillLevel", LS_Person_CompareBand},
        {"cKT_Person_GetSalaryDemand", LS_Person_Number<LS_Person_SalaryDemand, 0>},
        {"cKT_Person_GetSalary", LS_Person_Number<LS_Person_Salary, 0>},
        {"cKT_Person_GetMorale", LS_Person_Number<LS_Person_Morale, 0>},
        {"cKT_Person_GetMoraleConsidered", LS_Person_Number<LS_Person_MoraleConsidered, 100>},
        {"cKT_Person_GetDaysToRetire", LS_Person_Number<LS_Person_DaysToRetire, 0>},
        {"cKT_Person_ContractDaysLeft", LS_Person_Number<LS_Person_ContractDays, 0>},
        {"cKT_Person_Characteristic_Perception", LS_Person_Number<LS_Person_Characteristic<1>, 0>},
        {"cKT_Person_Characteristic_Willpower", LS_Person_Number<LS_Person_Characteristic<2>, 0>},
        {"cKT_Person_Characteristic_Memory", LS_Person_Number<LS_Person_Characteristic<3>, 0>},
        {"cKT_Person_Characteristic_Intelligence", LS_Person_Number<LS_Person_Characteristic<4>, 0>},
        {"cKT_Person_Characteristic_Charisma", LS_Person_Number<LS_Person_Characteristic<5>, 0>},
        {"cKT_Person_Characteristic_Temperament", LS_Person_Number<LS_Person_Characteristic<6>, 0>},
        {"cKT_Person_Characteristic_Loyalty", LS_Person_Number<LS_Person_Characteristic<7>, 0>},
        {"cKT_Person_Characteristic_Confidence", LS_Person_Number<LS_Person_Characteristic<8>, 0>},
        {"cKT_Person_Characteristic_Rebound", LS_Person_Number<LS_Person_Characteristic<9>, 0>},
        {"cKT_Person_Characteristic_Greed", LS_Person_Number<LS_Person_Characteristic<10>, 0>},
        {"cKT_Person_Characteristic_Sensitivity", LS_Person_Number<LS_Person_Characteristic<11>, 0>},
        {"cKT_Person_Characteristic_Vanity", LS_Person_Number<LS_Person_Characteristic<12>, 0>},
        {"cKT_Person_Characteristic_Social", LS_Person_Number<LS_Person_Characteristic<13>, 0>},
    };
    return functions;
}
