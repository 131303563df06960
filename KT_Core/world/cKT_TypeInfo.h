/** @file cKT_TypeInfo.h Type information of the game core: ID resolvers and converters, type and display names, ID predicates and the core's filter fields. */
#pragma once

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "cBPC_String.h"
#include "cBPC_TypeID_System.h"
#include "cID.h"
#include "cKT_Collection.h"

class cFS_Form;
class cKT_Club;
class cKT_Core;
class cKT_Player;

extern cKT_Core* KT_Game_Core;

// The items of the last game core whose items of a type the registry resolved from its collection; a core made
// at the same address has its collection at the same place.
template <typename T>
struct cKT_TypeInfo_Table {
    const cKT_Core* core = nullptr;
    const cKT_Collection<T>* items = nullptr;
    BPC_TypeResolver own = nullptr;
};

// One object per program; its services are the static functions.
class cKT_TypeInfo {
public:
    cKT_TypeInfo() = default;
    virtual ~cKT_TypeInfo();
    cKT_TypeInfo(const cKT_TypeInfo&) = delete;
    cKT_TypeInfo& operator=(const cKT_TypeInfo&) = delete;

    virtual void Nothing() {}

    // Fills the resolver and converter of every core type in the type registry; returns the current error.
    static int32_t Register_Resolvers();
    // The localised name of the ID's type from the core strings.
    static const char* Get_Type_Name(cID id);
    // The related club's ID: the empty ID for an empty argument, the argument itself when there is none.
    static void To_Club_ID(cID id, cID* out);
    // Writes the entity's displayed name and returns non-zero; writes nothing (0) without a buffer, a type or
    // an index.
    static int32_t Get_Display_Name(cID id, cBPC_String* out);

    // The club related to any ID (the Club converter); null when there is none.
    static void* Club_Of(const cID* id);
    // The player or club an ID of that type names; null for an empty or other ID and for none. Straight from
    // the game's collection while the registry resolves the type by it, else the live entity the registry gives.
    // Inline: the match engines and the daily passes resolve players in their inner loops.
    static cKT_Player* Core_Player(cID id) {
        if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Player) return nullptr;
        return Direct(KTCORE_TYPEID_Player, player_table) ? player_table.items->Item_At(id.GetItemIndex())
                                                          : Core_Player_Elsewhere(id);
    }
    // The same for clubs: every player asks for its club in the daily passes.
    static cKT_Club* Core_Club(cID id) {
        if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
        return Direct(KTCORE_TYPEID_Club, club_table) ? club_table.items->Item_At(id.GetItemIndex())
                                                      : Core_Club_Elsewhere(id);
    }
    // Whether Core_Player resolves straight from the game's collection, so that what the collection keeps beside
    // its players (their injury states) speaks for what Core_Player would give.
    static bool Core_Players_Direct() { return Direct(KTCORE_TYPEID_Player, player_table); }

    // The filter fields of the game; once per program. Returns the current error.
    static int32_t Register_Filter_Fields();
    // Searches from the form's From ID: the entity it names, or the whole collection of a bare type.
    static int32_t FS_Search_From_ID(cFS_Form* form);
    // Whether the filter fields are in place (the search does nothing before).
    static bool Fields_Registered();

private:
    static inline cKT_TypeInfo_Table<cKT_Player> player_table;
    static inline cKT_TypeInfo_Table<cKT_Club> club_table;

    // Whether the registry resolves the type from the kept table's collection of the running core.
    template <typename T>
    static bool Direct(uint16_t type, const cKT_TypeInfo_Table<T>& table) {
        const cBPC_TypeID_System* types = BPC_TypeIDSystem();
        if (types == nullptr || KT_Game_Core == nullptr || KT_Game_Core != table.core) return false;
        const cBPC_TypeID_Entry* entry = types->GetEntry(type);
        return entry != nullptr && entry->name[0] != '\0' && entry->resolver == table.own;
    }

    // Core_Player for a core it has not seen yet or a registry that resolves players otherwise.
    static cKT_Player* Core_Player_Elsewhere(cID id);
    static cKT_Club* Core_Club_Elsewhere(cID id);
};

// The program's type information, made on first use.
cKT_TypeInfo& KT_TypeInfo();

bool Is_Club_ID(cID id);
bool Is_Stadium_ID(cID id);
bool Is_League_Or_Cup_ID(cID id);
bool Is_Facility_Type_ID(cID id);
bool Is_ComManager_ID(cID id);
bool Is_Chairman_ID(cID id);
// A CatalogueFacility ID with a record's index word.
cID Make_CatalogueFacility_ID(uint16_t index);
