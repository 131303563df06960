/** @file KT_Name_Overlay.cpp The users' renames applied to the game's records: the base overlay, then the user's own. */
#include "KT_Name_Overlay.h"

#include <string>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_TypeID_System.h"
#include "cDBSystem.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"

namespace {

// The object is returned as the common base class, so callers use dynamic_cast to learn whether it
// really is the class they need.
cESYS_Base* Entity_As(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr ? static_cast<cESYS_Base*>(types->GetObject(type, &id)) : nullptr;
}

// The name handle an entry of this kind renames, or null.
cDBString* Name_Handle(cID id, uint32_t kind) {
    // Each kind is paired with the record type it may rename. A mismatch, such as a stadium name
    // on a club's ID, ends in null and the entry is passed over.
    const uint16_t type = id.GetTypeIndex();
    if (kind == DB_KIND_CLUB_NAME) {
        return type == KTCORE_TYPEID_Club ? KT_TypeInfo_Lookups().Get_Club_Name_Handle(id) : nullptr;
    }
    if (kind == DB_KIND_STADIUM_NAME) {
        auto* stadium = dynamic_cast<cKT_Stadium*>(type == KTCORE_TYPEID_Stadium ? Entity_As(type, id) : nullptr);
        return stadium != nullptr ? stadium->Get_DB_Name() : nullptr;
    }
    if (kind == DB_KIND_FIRST_NAME || kind == DB_KIND_LAST_NAME) {
        // The lookup goes through the Person type whatever type the ID carries, so one branch
        // serves the different sorts of people; the cast then rejects what is not a person.
        auto* person = dynamic_cast<cKT_Person*>(Entity_As(KTCORE_TYPEID_Person, id));
        if (person == nullptr) return nullptr;
        return kind == DB_KIND_FIRST_NAME ? person->Get_Firstname_DBString() : person->Get_Lastname_DBString();
    }
    if (kind == DB_KIND_KNOWN_AS) {
        auto* player = dynamic_cast<cKT_Player*>(type == KTCORE_TYPEID_Player ? Entity_As(type, id) : nullptr);
        return player != nullptr ? player->Get_Known_As_DBString() : nullptr;
    }
    if (kind == DB_KIND_COMPETITION_NAME || kind == DB_KIND_COMPETITION_SHORT_NAME) {
        if ((type != KTCORE_TYPEID_League && type != KTCORE_TYPEID_Cup) || KT_Game_Core == nullptr) return nullptr;
        // The collection is asked by item index alone, so the full ID is compared afterwards.
        // Otherwise an entry for cup 12 could rename a league found at index 12.
        cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(id.GetItemIndex());
        if (definition == nullptr || definition->id != id) return nullptr;
        return kind == DB_KIND_COMPETITION_NAME ? definition->Get_Full_Name_DBString()
                                                : definition->Get_Short_Name_DBString();
    }
    return nullptr;
}

// The folder and the file name joined, with doubled separators made single.
std::string Overlay_Path(const char* folder, const char* file) {
    // A separator is always added, so a folder with or without a trailing one works: "data/" first
    // gives "data//base.db". Each pass of the loop removes one character, so "a///b" becomes
    // "a//b" and then "a/b".
    std::string path = std::string(folder != nullptr ? folder : "") + "/" + file;
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//")) path.erase(at, 1);
    return path;
}

}  // namespace

// A null record or one without a matching handle raises no error; the returned code is whatever
// was current already.
int32_t KT_Apply_Name_Overlay_Entry(const cDBEntryRecord* record, int32_t overlay_index) {
    if (record == nullptr) return BPC_Error().GetCurrent();
    cDBString* handle = Name_Handle(record->id, record->kind);
    if (handle != nullptr) handle->SetOverlayIndex(overlay_index);
    return BPC_Error().GetCurrent();
}

int32_t KT_Load_Name_Overlays() {
    // The apply function has to be set before the first load, since entries are applied while they
    // are being loaded.
    DB_System().SetApplyFunction(KT_Apply_Name_Overlay_Entry);
    DB_System().LoadOverlay(Overlay_Path(BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]"), "base.db").c_str(), true);
    // After a fatal error the user's file is not tried. Otherwise it comes second, so where both
    // files rename the same record the user's link replaces the base one.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    DB_System().LoadOverlay(Overlay_Path(BPC_Paths().GetDbFolder().c_str(), "ktdb.db").c_str(), false);
    return BPC_Error().GetCurrent();
}

int32_t Revert_Name_Links() {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return BPC_Error().GetCurrent();
    // Every used line, not only the first `count` ones: a collection may have empty lines below its last item.
    for (int32_t line = 1; line < core->players.GetCapacity(); ++line) {
        if (cKT_Player* player = core->players.Item_At(line)) player->Reset_DB_Links();
    }
    for (int32_t line = 1; line < core->stadiums.GetCapacity(); ++line) {
        if (cKT_Stadium* stadium = core->stadiums.Item_At(line)) stadium->Clear_Name_Link();
    }
    for (int32_t line = 1; line < core->managers.GetCapacity(); ++line) {
        if (cKT_NG_Manager* manager = core->managers.Item_At(line)) manager->Reset_DB_Links();
    }
    for (int32_t line = 1; line < core->clubs.GetCapacity(); ++line) {
        // An overlay index of -1 means no link.
        if (cKT_Club* club = core->clubs.Item_At(line)) club->Get_DB_Name()->SetOverlayIndex(-1);
    }
    for (int32_t line = 1; line < core->pnp_comp_sys.GetCapacity(); ++line) {
        if (cPnP_Competition* competition = core->pnp_comp_sys.Item_At(line)) competition->Reset_Names();
    }
    return BPC_Error().GetCurrent();
}

int32_t KT_Relink_Name_Overlay() {
    if (KT_Game_Core == nullptr) return BPC_Error().GetCurrent();
    // The links are dropped first because ApplyAll touches only names that have an entry now. A
    // name whose entry is gone would otherwise keep an index belonging to another entry.
    Revert_Name_Links();
    // Set again here so that relinking does not depend on KT_Load_Name_Overlays having run before.
    DB_System().SetApplyFunction(KT_Apply_Name_Overlay_Entry);
    return DB_System().ApplyAll();
}
