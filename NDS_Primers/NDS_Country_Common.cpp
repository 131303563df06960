/** @file NDS_Country_Common.cpp What the country, competition and table-row primers share. */
#include <cstdint>

#include "BPC_TypeIDs.h"
#include "NDS_Club_Common.h"
#include "NDS_Country_Primers.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Player_Common.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Competition.h"
#include "cKT_Country.h"
#include "cKT_Fix.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

// Turns IDs into live game objects for the country, competition and table-row primers, with null
// for an ID that names nothing suitable. The resolvers check the ID's type before they look it up,
// so callers may pass a record's source unchecked but must test the result. The last function goes
// the other way: it runs a finder over the game's players and writes the player found, or a
// placeholder, into the record.
cKT_Country* NDS_Country_Of(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Country) return nullptr;
    void* object = types->GetObject(KTCORE_TYPEID_Country, &id);
    // The lookup hands back an untyped pointer, and dynamic_cast cannot start from void, hence the
    // step through cESYS_Base.
    return object != nullptr ? dynamic_cast<cKT_Country*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

cPnP_Competition* NDS_Competition_Of(cID id) {
    if (id.GetTypeIndex() != KTCORE_TYPEID_Fixture) return NDS_Club_Definition(id);
    const cKT_Fix* fixture = NDS_Resolve_Fixture_ID(id);
    const cPnP_Competition* definition = fixture != nullptr ? fixture->Get_PnP_Competition() : nullptr;
    // Through the game's own table, so a fixture's stale link never reaches a freed definition.
    return definition != nullptr ? NDS_Club_Definition(definition->id) : nullptr;
}

cKT_Competition* NDS_Competition_Running_Of(cID id) {
    // Both the type and a non-zero item index are needed, because the lookup below gets the index
    // alone and could not tell a league's index from a running competition's.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition || id.GetItemIndex() == 0)
        return nullptr;
    return KT_Game_Core->comp_system.Get_Competition(id.GetItemIndex());
}

void NDS_Country_Show_Player(cNDS_Prime* record, NDS_Country_Find find, cID filter) {
    const cKT_Player* player = nullptr;
    if (KT_Game_Core != nullptr) {
        const cKT_Players& players = KT_Game_Core->players;
        cID found;
        int32_t result = 0;
        switch (find) {
            case NDS_Country_Find::BEST: result = players.Find_Best_Player(&found, filter); break;
            case NDS_Country_Find::SCORER: result = players.Find_Top_Scorer(&found, filter); break;
            case NDS_Country_Find::DISCIPLINE: result = players.Find_Worst_Disciplined(&found, filter); break;
            case NDS_Country_Find::NATIONALITY: result = players.Find_Best_Of_Nationality(&found, filter); break;
        }
        // The found ID is used just when the finder reports success; otherwise the player stays
        // null and the placeholder below is shown.
        if (result != 0) player = NDS_Resolve_Player_ID(found);
    }
    if (player == nullptr) {
        record->text = "-";
        record->linked_id = cID();
        return;
    }
    char name[128] = {};
    player->Get_Short_Name(name, sizeof name);
    record->text = name;
    record->linked_id = NDS_Player_ID(*player);
    NDS_Set_Position_Colour(record, player->Get_Position());
}
