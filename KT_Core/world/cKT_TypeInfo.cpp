/** @file cKT_TypeInfo.cpp Type information of the game core: the resolvers and converters of its types, type and display names, ID predicates. */
#include "cKT_TypeInfo.h"

#include <string>
#include <typeinfo>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// The Press speaks for this country.
constexpr uint16_t PRESS_COUNTRY = 29;
// Get_Type_Name starts from this string and keeps it when the type has no row in TYPE_STRINGS.
constexpr int32_t OTHER_TYPE_STRING = 159;

// Objects travel through the registry as void*, and the code here casts them back to cESYS_Base*
// before going down to the real class. The void* must therefore be made from the cESYS_Base
// pointer: one made from the derived class could hold a different address if that class has
// several bases.
void* As_Object(cESYS_Base* entity) { return static_cast<void*>(entity); }

// A zero in either half means the ID names nothing, so the resolvers and converters test this
// before they look at the type.
bool Has_Both(const cID* id) { return id != nullptr && id->GetTypeIndex() != 0 && id->GetItemIndex() != 0; }

// The item of a core collection at the ID's index when the ID is of `type`.
template <typename Collection>
auto* Item_Of(const cID* id, uint16_t type, Collection& collection) {
    using Item = typename Collection::Item;
    // A typed null, because the deduced return type must be the same in both return statements.
    Item* none = nullptr;
    if (!Has_Both(id) || id->GetTypeIndex() != type) return none;
    return collection.Item_At(id->GetItemIndex());
}

cKT_Core* Core() { return KT_Game_Core; }

// Chairman and Supporters are not in this list: Club_Of treats their IDs separately, as they carry
// a club's index.
bool Is_Person_Type(uint16_t type) {
    return type == KTCORE_TYPEID_Person || type == KTCORE_TYPEID_Player || type == KTCORE_TYPEID_Manager ||
           type == KTCORE_TYPEID_Scout || type == KTCORE_TYPEID_Coach || type == KTCORE_TYPEID_Physio ||
           type == KTCORE_TYPEID_ComManager || type == KTCORE_TYPEID_User;
}

bool Is_Centre_Type(uint16_t type) {
    return type == KTCORE_TYPEID_TrainingCentre || type == KTCORE_TYPEID_MedicalCentre ||
           type == KTCORE_TYPEID_BusinessCentre;
}

// --- Resolvers: the object an ID of the type names.

void* Resolve_Core(const cID* id) {
    // There is one core, so the item index has to be nonzero but does not choose anything.
    if (!Has_Both(id) || id->GetTypeIndex() != KTCORE_TYPEID_Core || Core() == nullptr) return nullptr;
    return As_Object(Core());
}
void* Resolve_Player(const cID* id) {
    // A missing player stays null through As_Object, since converting a null pointer to its base
    // gives null. The similar resolvers below rely on the same rule.
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Player, Core()->players)) : nullptr;
}
void* Resolve_Manager(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Manager, Core()->managers)) : nullptr;
}
void* Resolve_Scout(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Scout, Core()->scouts)) : nullptr;
}
void* Resolve_Coach(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Coach, Core()->coaches)) : nullptr;
}
void* Resolve_Physio(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Physio, Core()->physios)) : nullptr;
}
void* Resolve_ComManager(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_ComManager, Core()->busmen)) : nullptr;
}
void* Resolve_User(const cID* id) {
    // The index is not looked up: a User ID with a nonzero index gives the current user here,
    // while Resolve_Person finds the user at that index.
    if (!Has_Both(id) || id->GetTypeIndex() != KTCORE_TYPEID_User) return nullptr;
    return As_Object(KT_Current_User());
}
void* Resolve_Club(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Club, Core()->clubs)) : nullptr;
}
void* Resolve_Country(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Country, Core()->countries)) : nullptr;
}
void* Resolve_City(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_City, Core()->cities)) : nullptr;
}
void* Resolve_Stadium(const cID* id) {
    return Core() != nullptr ? As_Object(Item_Of(id, KTCORE_TYPEID_Stadium, Core()->stadiums)) : nullptr;
}
void* Resolve_Tactic(const cID* id) {
    // The pointer does not pass through As_Object, so whoever receives it must cast it straight
    // back to the tactic's class and not to cESYS_Base.
    return Core() != nullptr ? static_cast<void*>(Item_Of(id, KTCORE_TYPEID_Tactic, Core()->tactics)) : nullptr;
}
void* Resolve_League_Or_Cup(const cID* id) {
    // Leagues and cups share one collection, so the item index alone picks the competition once
    // the type is known to be one of the two.
    if (Core() == nullptr || !Has_Both(id)) return nullptr;
    if (id->GetTypeIndex() != KTCORE_TYPEID_League && id->GetTypeIndex() != KTCORE_TYPEID_Cup) return nullptr;
    return As_Object(Core()->pnp_comp_sys.Item_At(id->GetItemIndex()));
}
void* Resolve_Catalogue_Facility(const cID* id) {
    if (Core() == nullptr) return nullptr;
    return static_cast<void*>(Item_Of(id, KTCORE_TYPEID_CatalogueFacility, Core()->facilities));
}
void* Resolve_CV_Entry(const cID* id) {
    if (Core() == nullptr) return nullptr;
    // The entries live in the pool owned by the skill system, not in a collection of the core's
    // own.
    return static_cast<void*>(Item_Of(id, KTCORE_TYPEID_CVEntry, Core()->skills.Get_Pool()));
}
// Fixtures, missions, mission kinds and loan offers live in systems the core reaches through its lookups.
void* Resolve_Elsewhere(const cID* id) { return Has_Both(id) ? KT_TypeInfo_Lookups().Find(*id) : nullptr; }
// The current user's facilities and staff tasks: nothing without a user.
void* Resolve_Users_Own(const cID* id) {
    if (!Has_Both(id) || KT_Current_User() == nullptr) return nullptr;
    // A Facility ID names the training centre.
    const cID asked = id->GetTypeIndex() == KTCORE_TYPEID_Facility
                          ? cID(KTCORE_TYPEID_TrainingCentre, id->GetItemIndex())
                          : *id;
    return KT_TypeInfo_Lookups().Find(asked);
}
// Picks the collection by the concrete type. The general Person type has no collection of its own,
// so such an ID gives null although Is_Person_Type accepts it. A User ID is looked up by its index
// in the users collection.
void* Resolve_Person(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    const uint16_t type = id->GetTypeIndex();
    if (type == KTCORE_TYPEID_Player) return Resolve_Player(id);
    if (type == KTCORE_TYPEID_Manager) return Resolve_Manager(id);
    if (type == KTCORE_TYPEID_Scout) return Resolve_Scout(id);
    if (type == KTCORE_TYPEID_Coach) return Resolve_Coach(id);
    if (type == KTCORE_TYPEID_ComManager) return Resolve_ComManager(id);
    if (type == KTCORE_TYPEID_Physio) return Resolve_Physio(id);
    if (type == KTCORE_TYPEID_User && Core() != nullptr) return As_Object(Core()->users.Item_At(id->GetItemIndex()));
    return nullptr;
}
void* Resolve_Searchable(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    const uint16_t type = id->GetTypeIndex();
    void* entity = nullptr;
    if (type == KTCORE_TYPEID_Core) {
        entity = Resolve_Core(id);
    } else if (Is_Person_Type(type)) {
        entity = Resolve_Person(id);
    } else if (type == KTCORE_TYPEID_Club) {
        entity = Resolve_Club(id);
    } else if (type == KTCORE_TYPEID_Fixture) {
        entity = Resolve_Elsewhere(id);
    } else if (type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) {
        entity = Resolve_League_Or_Cup(id);
    }
    if (entity == nullptr) return nullptr;
    // The pointer goes back to cESYS_Base first and then up to cFS_Searchable, because that base
    // may sit at another address within the object. Whatever the branches above return must
    // therefore have been made from a cESYS_Base pointer, including what the lookups give for a
    // fixture.
    return static_cast<void*>(static_cast<cFS_Searchable*>(static_cast<cESYS_Base*>(entity)));
}

// --- Converters: the object of the hook's type related to an ID of any type.

cKT_Person* Person_Of(const cID* id) {
    // Valid because Resolve_Person gets its pointers from As_Object. An ID that resolves to
    // nothing gives null.
    return dynamic_cast<cKT_Person*>(static_cast<cESYS_Base*>(Resolve_Person(id)));
}

cID Club_ID_Of(const cID* id) {
    // The ID is read from the resolved club object, so an ID whose club is not in the collection
    // gives an empty ID and not a dangling one.
    void* club = cKT_TypeInfo::Club_Of(id);
    if (club == nullptr) return cID();
    cID out;
    static_cast<cESYS_Base*>(club)->Get_ID(&out);
    return out;
}

bool Related_Club_Facts(const cID* id, cKT_TypeInfo_Club_Facts* facts) {
    const cID club = Club_ID_Of(id);
    return club.GetItemIndex() != 0 && KT_TypeInfo_Lookups().Get_Club_Facts(club, facts);
}

// Asks the registry instead of calling a resolver from this code, so the answer follows whatever
// is registered for the type. Null without a registry.
void* TypeInfo_Resolve_As(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr ? types->GetObject(type, &id) : nullptr;
}

// Reaches an entity of TYPE by way of a club. An ID already of TYPE is resolved directly;
// otherwise the related club is found and FIELD of its facts names the target. With the coach
// instance, a player's ID leads to his club, then to facts.coach, then to that coach.
template <const uint16_t& TYPE, cID cKT_TypeInfo_Club_Facts::*FIELD>
void* Convert_Through_Club(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    if (id->GetTypeIndex() == TYPE) return TypeInfo_Resolve_As(TYPE, *id);
    cKT_TypeInfo_Club_Facts facts;
    if (!Related_Club_Facts(id, &facts)) return nullptr;
    const cID linked = facts.*FIELD;
    // A club without such a link has an empty ID in the field, which fails this type test and
    // gives null.
    return linked.GetTypeIndex() == TYPE ? TypeInfo_Resolve_As(TYPE, linked) : nullptr;
}

// For types that cannot be reached from another ID: there is no single player that belongs to a
// club, so other types give null.
template <const uint16_t& TYPE>
void* Convert_Own_Only(const cID* id) {
    return Has_Both(id) && id->GetTypeIndex() == TYPE ? TypeInfo_Resolve_As(TYPE, *id) : nullptr;
}

// The ID just has to be valid; its type and index do not affect the answer.
void* Convert_User(const cID* id) { return Has_Both(id) ? As_Object(KT_Current_User()) : nullptr; }

// Each branch finds a country ID and the last line resolves it. A person's country is the
// nationality, not the country of the club; a city stores its own; fixtures and competitions ask
// the lookups for a link; the remaining types go through their related club.
void* Convert_Country(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    const uint16_t type = id->GetTypeIndex();
    if (type == KTCORE_TYPEID_Country) return Resolve_Country(id);
    cID country;
    if (Is_Person_Type(type)) {
        const cKT_Person* person = Person_Of(id);
        if (person == nullptr) return nullptr;
        country = person->Get_Nationality_ID();
    } else if (type == KTCORE_TYPEID_City) {
        const cKT_City* city = static_cast<cKT_City*>(static_cast<cESYS_Base*>(Resolve_City(id)));
        if (city == nullptr) return nullptr;
        country = city->country;
    } else if (type == KTCORE_TYPEID_Fixture || type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) {
        country = KT_TypeInfo_Lookups().Get_Link(*id, KTCORE_TYPEID_Country);
    } else if (type == KTCORE_TYPEID_Press) {
        country = cID(KTCORE_TYPEID_Country, PRESS_COUNTRY);
    } else {
        // A club, a chairman's club, or the club related to anything else.
        cKT_TypeInfo_Club_Facts facts;
        if (!Related_Club_Facts(id, &facts)) return nullptr;
        country = facts.country;
    }
    // The type test also catches an empty ID, as when a fixture or competition has no country
    // link.
    return country.GetTypeIndex() == KTCORE_TYPEID_Country ? Resolve_Country(&country) : nullptr;
}

void* Convert_Competition(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    const uint16_t type = id->GetTypeIndex();
    if (type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) return Resolve_League_Or_Cup(id);
    cID competition;
    // A fixture names its own competition. Other types take the league of their related club, so a
    // player's ID gives his club's league and not a cup.
    if (type == KTCORE_TYPEID_Fixture) {
        cKT_Fixture_Facts fixture;
        if (!KT_Comp_Queries().Get_Fixture(*id, &fixture)) return nullptr;
        competition = fixture.competition;
    } else {
        cKT_TypeInfo_Club_Facts facts;
        if (!Related_Club_Facts(id, &facts)) return nullptr;
        competition = facts.league;
    }
    // An empty competition ID needs no test of its own, since the resolver refuses it.
    return Resolve_League_Or_Cup(&competition);
}

void* Convert_Tactic(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    if (id->GetTypeIndex() == KTCORE_TYPEID_Tactic) return Resolve_Tactic(id);
    cKT_TypeInfo_Club_Facts facts;
    // The tactic hangs on the manager, not on the club, so a club without a manager has none.
    if (!Related_Club_Facts(id, &facts) || facts.manager.GetItemIndex() == 0) return nullptr;
    cID manager = facts.manager;
    // The user's current tactic when the club's manager is the user.
    cKT_User* user = KT_Current_User();
    if (user != nullptr) {
        cID user_id;
        user->Get_ID(&user_id);
        // The item index stays and the type alone changes to User, which makes the lookup below
        // ask for the user's tactic instead of the manager's.
        if (user_id == manager) manager = cID(KTCORE_TYPEID_User, user_id.GetItemIndex());
    }
    const cID tactic = KT_TypeInfo_Lookups().Get_Link(manager, KTCORE_TYPEID_Tactic);
    return Resolve_Tactic(&tactic);
}

// Gives the current user's centre of TYPE for an ID related to the user's own club. An ID that
// leads to another club, or to none, gives null, as does a user without a club.
template <const uint16_t& TYPE>
void* Convert_Centre(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    if (id->GetTypeIndex() == TYPE) return Resolve_Users_Own(id);
    cKT_User_Facts user;
    if (!KT_Club_Queries().Get_Current_User(&user) || user.club.GetItemIndex() == 0) return nullptr;
    if (Club_ID_Of(id) != user.club) return nullptr;
    // The index must be nonzero, or Resolve_Users_Own would refuse the ID.
    const cID centre(TYPE, 1);
    return Resolve_Users_Own(&centre);
}

// One row for the registry: the resolver finds the object an ID of this type names, and the
// converter finds the object of this type related to an ID of another type. A null converter means
// that no second function is registered. The type is held by reference, so the row must not
// outlive the variable.
struct Hooks {
    const uint16_t& type;
    BPC_TypeResolver resolver;
    BPC_TypeResolver converter;
};

// Register_Resolvers walks this table, so a type gets its functions by gaining a row. A resolver
// must accept the type of its own row: Resolve_Users_Own and Resolve_Elsewhere serve several rows
// because they pass the ID on, while Resolve_Player answers for one type.
const Hooks HOOKS[] = {
    {KTCORE_TYPEID_Core, Resolve_Core, nullptr},
    {KTCORE_TYPEID_Person, Resolve_Person, Convert_Own_Only<KTCORE_TYPEID_Person>},
    {KTCORE_TYPEID_Player, Resolve_Player, Convert_Own_Only<KTCORE_TYPEID_Player>},
    {KTCORE_TYPEID_Manager, Resolve_Manager,
     Convert_Through_Club<KTCORE_TYPEID_Manager, &cKT_TypeInfo_Club_Facts::manager>},
    {KTCORE_TYPEID_Scout, Resolve_Scout, Convert_Through_Club<KTCORE_TYPEID_Scout, &cKT_TypeInfo_Club_Facts::scout>},
    {KTCORE_TYPEID_Coach, Resolve_Coach, Convert_Through_Club<KTCORE_TYPEID_Coach, &cKT_TypeInfo_Club_Facts::coach>},
    {KTCORE_TYPEID_Physio, Resolve_Physio,
     Convert_Through_Club<KTCORE_TYPEID_Physio, &cKT_TypeInfo_Club_Facts::physio>},
    {KTCORE_TYPEID_ComManager, Resolve_ComManager,
     Convert_Through_Club<KTCORE_TYPEID_ComManager, &cKT_TypeInfo_Club_Facts::commanager>},
    {KTCORE_TYPEID_User, Resolve_User, Convert_User},
    {KTCORE_TYPEID_Club, Resolve_Club, cKT_TypeInfo::Club_Of},
    {KTCORE_TYPEID_Country, Resolve_Country, Convert_Country},
    {KTCORE_TYPEID_City, Resolve_City, Convert_Through_Club<KTCORE_TYPEID_City, &cKT_TypeInfo_Club_Facts::city>},
    {KTCORE_TYPEID_Stadium, Resolve_Stadium,
     Convert_Through_Club<KTCORE_TYPEID_Stadium, &cKT_TypeInfo_Club_Facts::stadium>},
    {KTCORE_TYPEID_Tactic, Resolve_Tactic, Convert_Tactic},
    {KTCORE_TYPEID_Fixture, Resolve_Elsewhere, nullptr},
    {KTCORE_TYPEID_League, Resolve_League_Or_Cup, Convert_Competition},
    {KTCORE_TYPEID_Cup, Resolve_League_Or_Cup, Convert_Competition},
    {KTCORE_TYPEID_CatalogueFacility, Resolve_Catalogue_Facility, nullptr},
    {KTCORE_TYPEID_CVEntry, Resolve_CV_Entry, nullptr},
    {KTCORE_TYPEID_Mission, Resolve_Elsewhere, nullptr},
    {KTCORE_TYPEID_MissionReg, Resolve_Elsewhere, nullptr},
    {KTCORE_TYPEID_LoanOffer, Resolve_Elsewhere, nullptr},
    {KTCORE_TYPEID_Facility, Resolve_Users_Own, nullptr},
    {KTCORE_TYPEID_TrainingCentre, Resolve_Users_Own, Convert_Centre<KTCORE_TYPEID_TrainingCentre>},
    {KTCORE_TYPEID_MedicalCentre, Resolve_Users_Own, Convert_Centre<KTCORE_TYPEID_MedicalCentre>},
    {KTCORE_TYPEID_BusinessCentre, Resolve_Users_Own, Convert_Centre<KTCORE_TYPEID_BusinessCentre>},
    {KTCORE_TYPEID_ScoutTask, Resolve_Users_Own, nullptr},
    {KTCORE_TYPEID_PhysioTask, Resolve_Users_Own, nullptr},
    {KTCORE_TYPEID_CoachTask, Resolve_Users_Own, nullptr},
    {KTCORE_TYPEID_PhysioHistory, Resolve_Users_Own, nullptr},
    {FS_TYPEID_Searchable, Resolve_Searchable, nullptr},
};

struct Type_String {
    const uint16_t& type;
    int32_t string;
};
// The numbers index the core string table. Get_Display_Name also ends up here for types that have
// no name of their own.
const Type_String TYPE_STRINGS[] = {
    {KTCORE_TYPEID_Comm, 181},          {KTCORE_TYPEID_Person, 180},        {KTCORE_TYPEID_Player, 163},
    {KTCORE_TYPEID_Manager, 164},       {KTCORE_TYPEID_Scout, 166},         {KTCORE_TYPEID_Coach, 182},
    {KTCORE_TYPEID_Physio, 167},        {KTCORE_TYPEID_Agent, 168},         {KTCORE_TYPEID_Secretary, 183},
    {KTCORE_TYPEID_Chairman, 165},      {KTCORE_TYPEID_Fixture, 184},       {KTCORE_TYPEID_Club, 417},
    {KTCORE_TYPEID_Stadium, 428},       {KTCORE_TYPEID_City, 185},          {KTCORE_TYPEID_Country, 186},
    {KTCORE_TYPEID_Contract, 316},      {KTCORE_TYPEID_Message, 187},       {KTCORE_TYPEID_League, 188},
    {KTCORE_TYPEID_User, 189},          {KTCORE_TYPEID_Stand, 190},         {KTCORE_TYPEID_Result, 191},
    {KTCORE_TYPEID_ComManager, 169},    {KTCORE_TYPEID_Facility, 192},      {KTCORE_TYPEID_MedicalCentre, 423},
    {KTCORE_TYPEID_TrainingCentre, 422}, {KTCORE_TYPEID_Press, 150},        {KTCORE_TYPEID_Emotion, 193},
    {KTCORE_TYPEID_Reaction, 194},      {KTCORE_TYPEID_TransOffer, 195},    {KTCORE_TYPEID_News, 288},
};

// The word for a scout task's target kind.
int32_t Scout_Target_String(int32_t kind) {
    // Slot 0 serves kinds outside 1 to 5: kind 2 gives 417, the string for a club in TYPE_STRINGS,
    // while kinds 0 and 6 give 147.
    static const int32_t STRINGS[] = {147, 163, 417, 425, 186, 358};
    return kind >= 1 && kind <= 5 ? STRINGS[kind] : STRINGS[0];
}

// The flag does two things: it refuses an inactive person and it selects the short name in place
// of the full one. On false, out keeps its old text.
bool Set_Person_Name(const cID* id, cBPC_String* out, bool only_active) {
    const cKT_Person* person = Person_Of(id);
    if (person == nullptr || (only_active && person->Is_Active() == 0)) return false;
    char name[256] = {};
    if (only_active) {
        person->Get_Short_Name(name, sizeof name);
    } else {
        person->Get_Full_Name(name, sizeof name);
    }
    out->Set(name);
    return true;
}

}  // namespace

cKT_TypeInfo::~cKT_TypeInfo() = default;

cKT_TypeInfo& KT_TypeInfo() {
    static cKT_TypeInfo info;
    return info;
}

// The type system must exist before this runs; without one nothing is registered and the current
// error is all the caller gets.
int32_t cKT_TypeInfo::Register_Resolvers() {
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return BPC_Error().GetCurrent();
    for (const Hooks& hooks : HOOKS) {
        types->SetResolver(hooks.type, hooks.resolver);
        // The second slot is left alone for a type without a converter, so whatever it held stays.
        if (hooks.converter != nullptr) types->SetResolver2(hooks.type, hooks.converter);
    }
    return BPC_Error().GetCurrent();
}

namespace {

// Whether a game runs and the registry resolves the type by `own`.
bool Resolves_By(uint16_t type, BPC_TypeResolver own) {
    // Confirms that the collection may be read directly. If another resolver has been registered
    // for the type, or its entry has no name, the answer is false and callers take the general
    // route.
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || Core() == nullptr) return false;
    const cBPC_TypeID_Entry* entry = types->GetEntry(type);
    return entry != nullptr && entry->name[0] != '\0' && entry->resolver == own;
}

// The game's collection owns what it holds, so its item is live and the live-entity lookup is not needed.
template <typename Item, typename Collection>
Item* Resolve_Typed(cID id, uint16_t type, BPC_TypeResolver own, Collection cKT_Core::*collection) {
    // Two routes to one item: straight from the core's collection while the registry still uses
    // our own resolver, otherwise through the general entity lookup, which respects a replaced
    // resolver. The ID's type is checked first, so a coach's ID gives null when a player is asked
    // for.
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != type) return nullptr;
    if (Resolves_By(type, own)) return (Core()->*collection).Item_At(id.GetItemIndex());
    cESYS_Base* entity = ESYS_ResolveEntity(id);
    // Resolved in every loop of the match engines: an exact type match needs no cast search.
    if (entity != nullptr && typeid(*entity) == typeid(Item)) return static_cast<Item*>(entity);
    // Still needed for an object of a class derived from Item, which the exact comparison above
    // does not match. Null stays null.
    return dynamic_cast<Item*>(entity);
}

}  // namespace

cKT_Player* cKT_TypeInfo::Core_Player_Elsewhere(cID id) {
    // Records the core, its collection and the resolver in player_table, but just while the
    // registry resolves players by Resolve_Player; with another resolver the table is left as it
    // is. The player returned comes from Resolve_Typed in both cases.
    if (id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Player &&
        Resolves_By(KTCORE_TYPEID_Player, Resolve_Player))
        player_table = {Core(), &Core()->players, Resolve_Player};
    return Resolve_Typed<cKT_Player>(id, KTCORE_TYPEID_Player, Resolve_Player, &cKT_Core::players);
}

cKT_Club* cKT_TypeInfo::Core_Club_Elsewhere(cID id) {
    // Works as for players: club_table is filled on the same condition, and Resolve_Typed gives
    // the club.
    if (id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club && Resolves_By(KTCORE_TYPEID_Club, Resolve_Club))
        club_table = {Core(), &Core()->clubs, Resolve_Club};
    return Resolve_Typed<cKT_Club>(id, KTCORE_TYPEID_Club, Resolve_Club, &cKT_Core::clubs);
}

// Finds a club ID by the type of the given ID and resolves it at the end. It calls resolvers and
// not converters, which matters because the converters themselves depend on this method and would
// otherwise call each other in a circle.
void* cKT_TypeInfo::Club_Of(const cID* id) {
    if (!Has_Both(id)) return nullptr;
    const uint16_t type = id->GetTypeIndex();
    cID club;
    if (type == KTCORE_TYPEID_Club) {
        club = *id;
    } else if (type == KTCORE_TYPEID_Chairman || type == KTCORE_TYPEID_Supporters) {
        // A chairman or supporters ID carries its club's index, so changing the type is enough:
        // chairman 12 belongs to club 12.
        club = cID(KTCORE_TYPEID_Club, id->GetItemIndex());
    } else if (Is_Person_Type(type)) {
        const cKT_Person* person = Person_Of(id);
        if (person == nullptr) return nullptr;
        person->Get_Club_ID(&club);
    } else if (type == KTCORE_TYPEID_Stadium) {
        const auto* stadium = static_cast<cKT_Stadium*>(static_cast<cESYS_Base*>(Resolve_Stadium(id)));
        if (stadium == nullptr) return nullptr;
        club = stadium->Get_Club_ID();
    } else if (Is_Centre_Type(type)) {
        cKT_User_Facts user;
        // Centres belong to the current user, so the club is the user's, provided that the centre
        // itself can be found.
        if (Resolve_Users_Own(id) == nullptr || !KT_Club_Queries().Get_Current_User(&user)) return nullptr;
        club = user.club;
    } else {
        return nullptr;
    }
    // A person or stadium without a club leaves an empty ID, which resolves to null here.
    return Resolve_Club(&club);
}

const char* cKT_TypeInfo::Get_Type_Name(cID id) {
    int32_t string = OTHER_TYPE_STRING;
    for (const Type_String& entry : TYPE_STRINGS) {
        // Compares through the reference held in each row, so the types need not be compile-time
        // constants.
        if (entry.type == id.GetTypeIndex()) string = entry.string;
    }
    return KT_Get_Core_String(string);
}

void cKT_TypeInfo::To_Club_ID(cID id, cID* out) {
    if (out == nullptr) return;
    if (id.GetValue() == 0) {
        *out = cID();
        return;
    }
    if (id.GetTypeIndex() == KTCORE_TYPEID_Club) {
        *out = id;
        return;
    }
    // An ID with no related club is handed back unchanged, so the caller must still check the type
    // of what it gets. An empty ID has already been answered with an empty one.
    const cID club = Club_ID_Of(&id);
    *out = club.GetItemIndex() != 0 ? club : id;
}

int32_t cKT_TypeInfo::Get_Display_Name(cID id, cBPC_String* out) {
    // A return of 0 leaves out untouched, so callers must test it before they use the text.
    if (out == nullptr || id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return 0;
    const uint16_t type = id.GetTypeIndex();
    // The index in a User ID is ignored: the name is that of the current user, found through the
    // ID the user object reports.
    if (type == KTCORE_TYPEID_User) {
        cKT_User* user = KT_Current_User();
        if (user == nullptr) return 0;
        cID user_id;
        user->Get_ID(&user_id);
        return Set_Person_Name(&user_id, out, false) ? 1 : 0;
    }
    // Players alone get the short name and are refused when inactive; the staff types below get
    // their full name in either state.
    if (type == KTCORE_TYPEID_Player) return Set_Person_Name(&id, out, true) ? 1 : 0;
    if (type == KTCORE_TYPEID_ComManager || type == KTCORE_TYPEID_Physio || type == KTCORE_TYPEID_Coach ||
        type == KTCORE_TYPEID_Scout || type == KTCORE_TYPEID_Manager) {
        return Set_Person_Name(&id, out, false) ? 1 : 0;
    }
    if (type == KTCORE_TYPEID_Club) {
        cKT_TypeInfo_Club_Facts facts;
        // A club line that exists but is not in use counts as nameless. The stadium, city and
        // country branches make a similar test on a mark of their own.
        if (!KT_TypeInfo_Lookups().Get_Club_Facts(id, &facts) || !facts.in_use) return 0;
        out->Set(facts.name.c_str());
        return 1;
    }
    if (type == KTCORE_TYPEID_Stadium) {
        const auto* stadium = static_cast<cKT_Stadium*>(static_cast<cESYS_Base*>(Resolve_Stadium(&id)));
        if (stadium == nullptr || stadium->plugged_in == 0) return 0;
        out->Set(stadium->Get_Name());
        return 1;
    }
    if (type == KTCORE_TYPEID_City) {
        const auto* city = static_cast<cKT_City*>(static_cast<cESYS_Base*>(Resolve_City(&id)));
        if (city == nullptr || city->flag_a == 0) return 0;
        out->Set(city->Get_Name());
        return 1;
    }
    if (type == KTCORE_TYPEID_Country) {
        const auto* country = static_cast<cKT_Country*>(static_cast<cESYS_Base*>(Resolve_Country(&id)));
        if (country == nullptr || (country->flags & cKT_Country::FLAG_LOADED_1) == 0) return 0;
        out->Set(country->Get_Name());
        return 1;
    }
    // Tactics carry no name of their own.
    if (type == KTCORE_TYPEID_Tactic) return 0;
    if (type == KTCORE_TYPEID_CatalogueFacility) {
        // Resolving the ID first makes sure that the catalogue holds the item before its name is
        // asked for by index.
        if (Core() == nullptr || Resolve_Catalogue_Facility(&id) == nullptr) return 0;
        out->Set(Core()->facilities.Get_Facility_Name(id.GetItemIndex()));
        return 1;
    }
    if (type == KTCORE_TYPEID_CVEntry) {
        const auto* entry = static_cast<cKT_CV_Entry*>(Resolve_CV_Entry(&id));
        if (entry == nullptr) return 0;
        out->Set(entry->Get_Skill_Name());
        return 1;
    }
    if (type == KTCORE_TYPEID_ScoutTask) {
        if (KT_Current_User() == nullptr) return 0;
        const int32_t kind = KT_TypeInfo_Lookups().Get_Scout_Task_Kind(id.GetItemIndex());
        // A negative kind means there is no task to name. Kind 0 passes and gets the general word
        // from slot 0.
        if (kind < 0) return 0;
        out->Set(KT_Get_Core_String(Scout_Target_String(kind)));
        return 1;
    }
    // These names are put together by the lookups, and their failure is passed on as 0.
    if (type == KTCORE_TYPEID_Facility || type == KTCORE_TYPEID_PhysioTask || type == KTCORE_TYPEID_CoachTask ||
        type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) {
        std::string text;
        if (!KT_TypeInfo_Lookups().Get_Text(id, &text)) return 0;
        out->Set(text.c_str());
        return 1;
    }
    // The remaining types show the word for their kind: an agent's ID gives string 168. This
    // answer does not check that the entity exists.
    out->Set(Get_Type_Name(id));
    return 1;
}

// The predicates from here on look at the ID alone. True means that it is well formed for the
// type, not that the club or other entity exists, so a resolver may still give null.
bool Is_Club_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club; }
bool Is_Stadium_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Stadium; }
bool Is_League_Or_Cup_ID(cID id) {
    return id.GetItemIndex() != 0 &&
           (id.GetTypeIndex() == KTCORE_TYPEID_League || id.GetTypeIndex() == KTCORE_TYPEID_Cup);
}
bool Is_Facility_Type_ID(cID id) {
    if (id.GetItemIndex() == 0) return false;
    const uint16_t type = id.GetTypeIndex();
    // Wider than the Facility type: the three centres and the stadium count as well.
    return type == KTCORE_TYPEID_Facility || Is_Centre_Type(type) || type == KTCORE_TYPEID_Stadium;
}
bool Is_ComManager_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_ComManager; }
bool Is_Chairman_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Chairman; }
// The index is not checked; index 0 makes an ID that the resolvers refuse.
cID Make_CatalogueFacility_ID(uint16_t index) { return cID(KTCORE_TYPEID_CatalogueFacility, index); }
