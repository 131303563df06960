/** @file cKT_TypeInfo_Filters.cpp The game's filter fields and the search from a core ID or a bare core type. */
#include <string>

#include "BPC_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "cKT_Comp_Queries.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"

namespace {

// Supplies the values that search criteria compare, and starts searches from a form's From ID.
// Each getter resolves its ID, writes one value through `read` and returns FS_PASS, or returns
// FS_NOT_APPLICABLE with `read` untouched. Register_Filter_Fields hands the FIELDS table to the
// filter system and then installs FS_Search_From_ID as the form's hook, so it has to run before a
// search can find anything. A search calls FS_Search on one entity or walks a collection of the
// running core.
constexpr int32_t APPLIES = FS_PASS;
constexpr int32_t NOT_APPLICABLE = FS_NOT_APPLICABLE;

// Set after the last field is registered and not cleared again; FS_Search_From_ID returns without
// searching while it is false.
bool g_fields_registered = false;

// Asks the registry for the ID as `type`, which may differ from the ID's own type. Null without a
// registry. The result is untyped, so the caller must cast it to what the resolver of that type
// hands out.
void* TypeInfo_Filters_Resolve_As(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr ? types->GetObject(type, &id) : nullptr;
}
// The entity as a T, or null when the ID does not resolve or the object is of another class; the
// getters turn that null into NOT_APPLICABLE.
template <typename T>
T* Entity_As(uint16_t type, cID id) {
    // dynamic_cast cannot start from void*, so the pointer is first taken as cESYS_Base. This
    // relies on the resolver of `type` returning a cESYS_Base pointer; null passes through both
    // casts.
    return dynamic_cast<T*>(static_cast<cESYS_Base*>(TypeInfo_Filters_Resolve_As(type, id)));
}

// `read` must point to a double, so a getter ending here belongs to a field registered as
// FS_VALUE_ZNUMBER.
int32_t Number(void* read, double value) {
    *static_cast<double*>(read) = value;
    return APPLIES;
}
// `read` must point to a bool, which goes with FS_VALUE_BOOL; writing a double here instead would
// overrun it.
int32_t Flag(void* read, bool value) {
    *static_cast<bool*>(read) = value;
    return APPLIES;
}
// `read` must point to a cBPC_String (FS_VALUE_BSTR). The text is stored in lower case, and a null
// text becomes an empty one.
int32_t Text(void* read, const char* value) {
    std::string lowered = value != nullptr ? value : "";
    // Lowered in place in the local copy, so the entity's own name keeps its capitals.
    cBPC_CharMap::MakeLower(lowered.data());
    static_cast<cBPC_String*>(read)->Set(lowered.c_str());
    return APPLIES;
}

// --- Characters, persons and players.

template <double (*VALUE)(const cKT_Character&)>
int32_t Character_Field(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    // Resolved through the Person type but cast to cKT_Character, which is all the VALUE functions
    // of this template need.
    const auto* character = Entity_As<cKT_Character>(KTCORE_TYPEID_Person, id);
    return character != nullptr ? Number(read, VALUE(*character)) : NOT_APPLICABLE;
}
double Experience(const cKT_Character& c) { return c.Get_Experience(); }
// Experience as a fraction of one million: 250000 gives 0.25. The double divisor keeps the
// fraction, and nothing caps the result at 1.
double Experience_Progress(const cKT_Character& c) { return c.Get_Experience() / 1000000.0; }

template <double (*VALUE)(const cKT_Person&)>
int32_t Person_Number(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    const auto* person = Entity_As<cKT_Person>(KTCORE_TYPEID_Person, id);
    return person != nullptr ? Number(read, VALUE(*person)) : NOT_APPLICABLE;
}
double Age(const cKT_Person& p) { return p.Get_Age(); }
double Date_Of_Birth(const cKT_Person& p) { return p.Get_DOB(); }
double Club_Number(const cKT_Person& p) {
    cID club;
    p.Get_Club_ID(&club);
    // The whole club ID as a number, type included. A person without a club, or linked to an ID of
    // another type, gives 0 and the field still applies.
    return club.GetItemIndex() != 0 && club.GetTypeIndex() == KTCORE_TYPEID_Club ? club.GetValue() : 0.0;
}
int32_t Person_Full_Name(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    const auto* person = Entity_As<cKT_Person>(KTCORE_TYPEID_Person, id);
    if (person == nullptr) return NOT_APPLICABLE;
    // Zeroed first, so the text is an empty string if no name gets written.
    char name[256] = {};
    person->Get_Full_Name(name, sizeof name);
    return Text(read, name);
}

template <double (*VALUE)(const cKT_Player&)>
int32_t Player_Number(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    const auto* player = Entity_As<cKT_Player>(KTCORE_TYPEID_Player, id);
    return player != nullptr ? Number(read, VALUE(*player)) : NOT_APPLICABLE;
}
template <bool (*VALUE)(const cKT_Player&)>
int32_t Player_Flag(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    const auto* player = Entity_As<cKT_Player>(KTCORE_TYPEID_Player, id);
    return player != nullptr ? Flag(read, VALUE(*player)) : NOT_APPLICABLE;
}
double Rating(const cKT_Player& p) { return p.Get_Rating(); }
// PLAYER_RANK reads the squad role, while PLAYER_ROLE below reads the position.
double Rank(const cKT_Player& p) { return p.Get_Squad_Role(); }
double Role(const cKT_Player& p) { return p.Get_Position(); }
double Transfer_Status(const cKT_Player& p) { return p.Get_Transfer_Status(); }
bool Is_Bot(const cKT_Player& p) { return p.Is_Bot(); }
bool Is_Free(const cKT_Player& p) { return p.Is_On_Free_List(); }

int32_t Manager_Reputation(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    float reputation = 0.0f;
    // The ID must resolve as a manager before the lookup is asked; failing either step makes the
    // field not applicable rather than 0.
    if (TypeInfo_Filters_Resolve_As(KTCORE_TYPEID_Manager, id) == nullptr || !KT_TypeInfo_Lookups().Get_Reputation(id, &reputation)) {
        return NOT_APPLICABLE;
    }
    return Number(read, reputation);
}

// --- Clubs.

bool Club_Facts(cID id, cKT_TypeInfo_Club_Facts* facts) {
    // The facts are looked up only for an ID that resolves as a club. Callers read `facts` only
    // after a true result.
    return TypeInfo_Filters_Resolve_As(KTCORE_TYPEID_Club, id) != nullptr && KT_TypeInfo_Lookups().Get_Club_Facts(id, facts);
}
template <double (*VALUE)(const cKT_TypeInfo_Club_Facts&)>
int32_t Club_Number(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    cKT_TypeInfo_Club_Facts facts;
    return Club_Facts(id, &facts) ? Number(read, VALUE(facts)) : NOT_APPLICABLE;
}
template <bool (*VALUE)(const cKT_TypeInfo_Club_Facts&)>
int32_t Club_Flag(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    cKT_TypeInfo_Club_Facts facts;
    return Club_Facts(id, &facts) ? Flag(read, VALUE(facts)) : NOT_APPLICABLE;
}
double Club_Rating(const cKT_TypeInfo_Club_Facts& f) { return f.rating; }
double Bank_Balance(const cKT_TypeInfo_Club_Facts& f) { return f.bank_balance; }
double Club_Country(const cKT_TypeInfo_Club_Facts& f) { return f.country.GetValue(); }
double World_Order(const cKT_TypeInfo_Club_Facts& f) { return f.world_order; }
double True_Squad_Size(const cKT_TypeInfo_Club_Facts& f) { return f.true_squad_size; }
bool User_Club(const cKT_TypeInfo_Club_Facts& f) { return f.user_club; }
bool Top_Club(const cKT_TypeInfo_Club_Facts& f) { return f.top_club; }
bool Playable(const cKT_TypeInfo_Club_Facts& f) {
    // Checked in this order so that the later queries see only a league ID that resolves. A club
    // failing any of the three gives false, and the field still applies.
    return TypeInfo_Filters_Resolve_As(KTCORE_TYPEID_League, f.league) != nullptr && KT_Comp_Queries().Is_League(f.league) &&
           KT_TypeInfo_Lookups().Is_Running(f.league);
}
int32_t Club_Full_Name(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    cKT_TypeInfo_Club_Facts facts;
    return Club_Facts(id, &facts) ? Text(read, facts.name.c_str()) : NOT_APPLICABLE;
}

// --- Fixtures and competitions.

bool Fixture_Facts(cID id, cKT_Fixture_Facts* facts) {
    // Same order as Club_Facts: resolve first, then query, and `facts` counts only on true.
    return TypeInfo_Filters_Resolve_As(KTCORE_TYPEID_Fixture, id) != nullptr && KT_Comp_Queries().Get_Fixture(id, facts);
}
template <double (*VALUE)(const cKT_Fixture_Facts&)>
int32_t Fixture_Number(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    cKT_Fixture_Facts facts;
    return Fixture_Facts(id, &facts) ? Number(read, VALUE(facts)) : NOT_APPLICABLE;
}
double Fixture_Date(const cKT_Fixture_Facts& f) { return f.date; }
double Fixture_Competition(const cKT_Fixture_Facts& f) { return f.competition.GetValue(); }
// The bare item index, unlike FIXTURE_COMPID, which gives the whole ID; a criterion on the home or
// away team must therefore hold an index too.
double Home_Index(const cKT_Fixture_Facts& f) { return f.home.GetItemIndex(); }
double Away_Index(const cKT_Fixture_Facts& f) { return f.away.GetItemIndex(); }
// A value of 32768 or more counts as played; 32767, with all fifteen low bits set, still gives 0.
double Played(const cKT_Fixture_Facts& f) { return f.result_flags > 32767 ? 1.0 : 0.0; }

// The criterion's own number read as an ID of `type` (both halves set); false when it is none.
bool Criterion_ID(cFS_Criteria* criteria, uint16_t type, cID* out) {
    // On false `out` may already hold an ID of another type, so it must not be used then.
    if (criteria == nullptr) return false;
    double value = 0.0;
    criteria->GetValue_Znumber(value);
    if (!FS_NumberToID(value, *out)) return false;
    return out->GetItemIndex() != 0 && out->GetTypeIndex() == type;
}
// Here the criterion's number is an input, the club to look for, and the value written is 1 or 0
// for whether it plays at home or away. Without a usable club ID in the criterion the field does
// not apply.
int32_t Fixture_Club_Exists(cFS_Criteria* criteria, cFS_Form*, cID id, void* read) {
    cID club;
    cKT_Fixture_Facts facts;
    if (!Criterion_ID(criteria, KTCORE_TYPEID_Club, &club) || !Fixture_Facts(id, &facts)) return NOT_APPLICABLE;
    return Number(read, club == facts.home || club == facts.away ? 1.0 : 0.0);
}
int32_t Fixture_Player_Exists(cFS_Criteria* criteria, cFS_Form*, cID id, void* read) {
    cID player;
    cKT_Fixture_Facts facts;
    if (!Criterion_ID(criteria, KTCORE_TYPEID_Player, &player) || !Fixture_Facts(id, &facts)) {
        return NOT_APPLICABLE;
    }
    cKT_Saved_Player_Entry entry;
    // Tries side 0, then side 1, and stops at the first hit. `entry` is needed for the call, but
    // its contents are not used.
    const bool listed = KT_Comp_Queries().Find_Saved_Player_Entry(id, 0, player, &entry) ||
                        KT_Comp_Queries().Find_Saved_Player_Entry(id, 1, player, &entry);
    return Number(read, listed ? 1.0 : 0.0);
}

int32_t Competition_Country(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (TypeInfo_Filters_Resolve_As(KTCORE_TYPEID_League, id) == nullptr) return NOT_APPLICABLE;
    // The linked country's whole ID as a number, in the same form as CLUB_COUNTRY.
    return Number(read, KT_TypeInfo_Lookups().Get_Link(id, KTCORE_TYPEID_Country).GetValue());
}
bool Competition_Of(cID id, int32_t* round_type, std::string* name) {
    // Checks the ID's own type and index instead of resolving an entity, then looks the
    // competition up by index alone.
    return id.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition && id.GetItemIndex() != 0 &&
           KT_TypeInfo_Lookups().Get_Competition(id.GetItemIndex(), round_type, name);
}
int32_t Competition_Round_Type(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    int32_t round_type = 0;
    std::string name;
    // Keeps the low five bits, so the value lies between 0 and 31: 0x25 gives 5.
    return Competition_Of(id, &round_type, &name) ? Number(read, round_type & 0x1F) : NOT_APPLICABLE;
}
int32_t Competition_Full_Name(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    int32_t round_type = 0;
    std::string name;
    return Competition_Of(id, &round_type, &name) ? Text(read, name.c_str()) : NOT_APPLICABLE;
}

// `value_type` and `getter` must agree, because the getter casts its untyped `read` pointer
// without a check: double for ZNUMBER, bool for BOOL, cBPC_String for BSTR.
struct TypeInfo_Filters_Field {
    const char* name;
    int32_t value_type;
    FS_FieldGetter getter;
};

// In the order the game registers them.
const TypeInfo_Filters_Field FIELDS[] = {
    {"CHARACTER_EXPERIENCE", FS_VALUE_ZNUMBER, Character_Field<Experience>},
    {"CHARACTER_EXPERIENCE_PROGRESS", FS_VALUE_ZNUMBER, Character_Field<Experience_Progress>},
    {"PERSON_AGE", FS_VALUE_ZNUMBER, Person_Number<Age>},
    {"PERSON_DOB", FS_VALUE_ZNUMBER, Person_Number<Date_Of_Birth>},
    {"PERSON_CLUB", FS_VALUE_ZNUMBER, Person_Number<Club_Number>},
    {"PERSON_FULLNAME", FS_VALUE_BSTR, Person_Full_Name},
    {"PLAYER_RATING", FS_VALUE_ZNUMBER, Player_Number<Rating>},
    {"PLAYER_RANK", FS_VALUE_ZNUMBER, Player_Number<Rank>},
    {"PLAYER_ROLE", FS_VALUE_ZNUMBER, Player_Number<Role>},
    {"PLAYER_ISBOT", FS_VALUE_BOOL, Player_Flag<Is_Bot>},
    {"PLAYER_TRANSFER_STATUS", FS_VALUE_ZNUMBER, Player_Number<Transfer_Status>},
    {"PLAYER_ISFREE", FS_VALUE_BOOL, Player_Flag<Is_Free>},
    {"MANAGER_REPUTATION", FS_VALUE_ZNUMBER, Manager_Reputation},
    {"CLUB_RATING", FS_VALUE_ZNUMBER, Club_Number<Club_Rating>},
    {"CLUB_BANKBALANCE", FS_VALUE_ZNUMBER, Club_Number<Bank_Balance>},
    {"CLUB_COUNTRY", FS_VALUE_ZNUMBER, Club_Number<Club_Country>},
    {"CLUB_PLAYABLE", FS_VALUE_BOOL, Club_Flag<Playable>},
    {"CLUB_USERCLUB", FS_VALUE_BOOL, Club_Flag<User_Club>},
    {"CLUB_ISWORLDTOPCLUB", FS_VALUE_BOOL, Club_Flag<Top_Club>},
    {"CLUB_WORLDORDER", FS_VALUE_ZNUMBER, Club_Number<World_Order>},
    {"CLUB_TRUESQUADSIZE", FS_VALUE_ZNUMBER, Club_Number<True_Squad_Size>},
    {"CLUB_FULLNAME", FS_VALUE_BSTR, Club_Full_Name},
    {"FIXTURE_DATE", FS_VALUE_ZNUMBER, Fixture_Number<Fixture_Date>},
    {"FIXTURE_COMPID", FS_VALUE_ZNUMBER, Fixture_Number<Fixture_Competition>},
    {"FIXTURE_HOME_TEAMID", FS_VALUE_ZNUMBER, Fixture_Number<Home_Index>},
    {"FIXTURE_AWAY_TEAMID", FS_VALUE_ZNUMBER, Fixture_Number<Away_Index>},
    {"FIXTURE_CLUB_EXISTS", FS_VALUE_ZNUMBER, Fixture_Club_Exists},
    {"FIXTURE_PLAYER_EXISTS", FS_VALUE_ZNUMBER, Fixture_Player_Exists},
    {"FIXTURE_PLAYED", FS_VALUE_ZNUMBER, Fixture_Number<Played>},
    {"COMPETITION_COUNTRY", FS_VALUE_ZNUMBER, Competition_Country},
    {"COMPETITION_ROUND_TYPE", FS_VALUE_ZNUMBER, Competition_Round_Type},
    {"COMPETITION_FULLNAME", FS_VALUE_BSTR, Competition_Full_Name},
};

template <typename Collection>
void Search_Items(Collection& collection, cFS_Form* form) {
    for (int32_t line = 1; line < collection.GetCapacity(); ++line) {
        auto* item = collection.Item_At(line);
        // Empty lines are skipped rather than ending the walk, since later lines may still be
        // filled.
        if (item != nullptr) item->FS_Search(form);
        // Checked after each line, so a fatal error raised by one item stops the search before the
        // next.
        if (BPC_ISFATAL()) return;
    }
}

}  // namespace

// Nothing here guards against a second call, which would register all the fields again.
int32_t cKT_TypeInfo::Register_Filter_Fields() {
    for (const TypeInfo_Filters_Field& field : FIELDS) {
        cID id;
        cFS_System::RegisterField(&id, field.name, field.value_type, field.getter);
        // Fields registered so far stay in place, but the flag and the hook are left unset, so a
        // partly filled set does not enable searching.
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    g_fields_registered = true;
    cFS_Form::SetSearchFromIDHook(FS_Search_From_ID);
    return BPC_Error().GetCurrent();
}

bool cKT_TypeInfo::Fields_Registered() { return g_fields_registered; }

// A From ID with an index searches that one entity, one with only a type searches the collection
// behind it, and one without a type searches nothing. Each path returns the current error, so an
// ID that finds nothing is not reported as a failure.
int32_t cKT_TypeInfo::FS_Search_From_ID(cFS_Form* form) {
    if (!g_fields_registered || form == nullptr) return BPC_Error().GetCurrent();
    const cID from = form->GetFromID();
    if (from.GetTypeIndex() == 0) return BPC_Error().GetCurrent();
    if (from.GetItemIndex() != 0) {
        // The static_cast checks nothing: it relies on the registry returning a cFS_Searchable
        // pointer when asked for the Searchable type.
        cFS_Searchable* entity =
            static_cast<cFS_Searchable*>(TypeInfo_Filters_Resolve_As(FS_TYPEID_Searchable, from));
        if (entity != nullptr) entity->FS_Search(form);
        return BPC_Error().GetCurrent();
    }
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return BPC_Error().GetCurrent();
    // From here the ID is a bare type. A type not listed below falls through without searching.
    const uint16_t type = from.GetTypeIndex();
    if (type == KTCORE_TYPEID_Player) {
        Search_Items(core->players, form);
    } else if (type == KTCORE_TYPEID_Scout) {
        Search_Items(core->scouts, form);
    } else if (type == KTCORE_TYPEID_Coach) {
        Search_Items(core->coaches, form);
    } else if (type == KTCORE_TYPEID_Physio) {
        Search_Items(core->physios, form);
    } else if (type == KTCORE_TYPEID_Manager) {
        Search_Items(core->managers, form);
    } else if (type == KTCORE_TYPEID_User) {
        Search_Items(core->users, form);
    } else if (type == KTCORE_TYPEID_Club) {
        Search_Items(core->clubs, form);
    } else if (type == KTCORE_TYPEID_Fixture) {
        // Fixtures are not walked with Search_Items; the lookups run that search themselves.
        KT_TypeInfo_Lookups().Search_Fixtures(form);
    } else if (type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) {
        // League and Cup share one collection, so a bare ID of either type visits all of its
        // items, not just those of the type asked for.
        Search_Items(core->pnp_comp_sys, form);
    } else if (type == KTCORE_TYPEID_Country) {
        core->countries.FS_Search_All(form);
    }
    return BPC_Error().GetCurrent();
}
