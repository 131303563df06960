/** @file cKT_NG_Manager_System.cpp The club managers of the world: managers.bin, the MANAGER block and the free managers. */
#include "cKT_NG_Manager_System.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cKT_NG_Staff_Lists.h"
#include "cSS_System.h"

namespace {
// Fills the manager collection from fixed-size asset records or from a save block, then answers
// which managers have no club. Both asset loaders open their source and pass it to Apply, which
// creates the collection and reads each record into the line its own index names. Prepare_Managers
// then sets the rating and salary of those who have a club. The free-manager list is cached behind
// the stale flag, so code that changes a manager's club must call Mark_Changed before the list is
// asked for again.
constexpr const char* MANAGER_SYSTEM_WHO = "cKT_NG_Manager_System";
constexpr int32_t FAR_BOUND = 10000000;
constexpr int32_t NEAR_ENOUGH = 10000;

// An ID of the club type with item index 0 counts as no club, so its manager is free.
bool Manager_System_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }
bool Is_Free(const cKT_NG_Manager* manager) { return !Manager_System_Is_Club(manager->Get_Club_ID(nullptr)); }
}  // namespace

cKT_NG_Manager_System::~cKT_NG_Manager_System() = default;

int32_t cKT_NG_Manager_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

void cKT_NG_Manager_System::Clear() {
    cKT_Collection<cKT_NG_Manager>::Clear();
    // The cached IDs name managers that are gone, so the next Get_Free_Managers call has to
    // rebuild the list.
    stale = 1;
    free_list.Clear();
}

int32_t cKT_NG_Manager_System::PnP_Initialise() {
    const std::string path = KT_Assets_File("managers.bin");
    const std::string missing = "cKT_NG_Manager_System::PnP_Initialise - unable to get file [" + path + "]";
    cBPC_AssetFile file;
    const int32_t code = KT_Read_Asset_File(file, path, cKT_NG_Manager::PNP_RECORD_SIZE, MANAGER_SYSTEM_WHO, missing.c_str(),
                                            BPC_ERR_FILE_NOT_OPEN);
    if (code != BPC_ERR_OK) {
        // A failed read also drops the managers loaded earlier, so the caller is left with an
        // empty collection and an error, not with old data.
        Clear();
        return BPC_SETERROR(code);
    }
    return Apply(file);
}

int32_t cKT_NG_Manager_System::Load_Managers(const uint8_t* data, size_t size, const char* path) {
    cBPC_AssetFile file;
    const int32_t code = KT_Open_Asset_Bytes(file, data, size, path, cKT_NG_Manager::PNP_RECORD_SIZE, MANAGER_SYSTEM_WHO);
    if (code != BPC_ERR_OK) {
        Clear();
        return BPC_SETERROR(code);
    }
    return Apply(file);
}

int32_t cKT_NG_Manager_System::Apply(const cBPC_AssetFile& file) {
    // An error from Create stops the load only when it is also fatal; a lesser one lets the
    // records be read.
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("MANAGERS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = file.Record(i).Bytes("record", cKT_NG_Manager::PNP_RECORD_SIZE);
        const int32_t index = static_cast<int32_t>(BPC_Bits(BPC_GetU16(record + 10), 0, 12));
        if (index == 0) continue;
        // A line already taken (the same index twice) keeps its first manager.
        if (Create_Item(index) == NO_LINE) continue;
        // One unreadable record empties the whole collection, including the managers already read,
        // so a partial set is not kept.
        if (Item_At(index)->Read_PnP_Record(record) == 0) {
            BPC_ErrorPrintf("PnP Error: Cant initialise manager array element %d", static_cast<int32_t>(i));
            Clear();
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_Manager_System::Prepare_Manager(cKT_NG_Manager* manager) {
    if (manager == nullptr) return BPC_Error().GetCurrent();
    const cID club = manager->Get_Club_ID(nullptr);
    // A manager without a club keeps his rating, salary and initialised flag as they were, and
    // this is not an error.
    if (!Manager_System_Is_Club(club)) return BPC_Error().GetCurrent();
    cKT_Club_Player_Facts facts;
    // His save record holds 1-100 whatever rating his club reports.
    if (KT_Club_Queries().Get_Player_Facts(club, &facts)) manager->Set_Club_Rating(std::clamp(facts.rating, 1, 100));
    cID id;
    manager->Get_ID(&id);
    manager->Set_Manager_Salary(KT_Club_Queries().Calc_Manager_Salary(id, club));
    manager->Set_Initialised(1);
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_Manager_System::Prepare_Managers() {
    return Process([](cKT_NG_Manager* manager, void*) { return Prepare_Manager(manager); }, nullptr);
}

int32_t cKT_NG_Manager_System::Save_Block() { return KT_Save_Staff_Records(*this, BLOCK_TAG); }

int32_t cKT_NG_Manager_System::Load_Block() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(BLOCK_TAG, cKT_NG_Manager::SAVE_RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    // An empty block returns before Create.
    if (count == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, MANAGER_SYSTEM_WHO, __LINE__);
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("MANAGERS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return KT_Load_Staff_Records(*this, count, KTCORE_TYPEID_Manager, "Manager");
}

int32_t cKT_NG_Manager_System::List_Free_Managers(cBPC_Filter<cID>& list) const {
    list.Clear();
    std::vector<std::pair<float, cID>> found;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_NG_Manager* manager = Item_At(line);
        if (manager == nullptr || !Is_Free(manager)) continue;
        cID id;
        manager->Get_ID(&id);
        found.emplace_back(manager->Get_Experience_Curve(), id);
    }
    const int32_t count = static_cast<int32_t>(found.size());
    if (!list.Reallocate(count + 1)) return 0;
    // The stable sort keeps managers with equal curves in line order, so the same collection gives
    // the same list.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : found) list.Add(entry.second);
    return count;
}

const cBPC_Filter<cID>& cKT_NG_Manager_System::Get_Free_Managers() {
    if (stale != 0) {
        List_Free_Managers(free_list);
        stale = 0;
    }
    return free_list;
}

cID cKT_NG_Manager_System::Find_Free_Manager_For(cID club) const {
    cKT_Club_Job_Facts facts;
    // Without job facts the target is 0, which favours the least experienced free managers. The
    // squad average loses its fraction before it is compared.
    const int32_t target =
        KT_Club_Queries().Get_Job_Facts(club, &facts) ? static_cast<int32_t>(facts.squad_average) : 0;
    cID best;
    int32_t best_distance = FAR_BOUND;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_NG_Manager* manager = Item_At(line);
        if (manager == nullptr || !Is_Free(manager)) continue;
        const int32_t distance = std::abs(static_cast<int32_t>(manager->Get_Experience()) - target);
        if (distance < best_distance) {
            best_distance = distance;
            manager->Get_ID(&best);
        }
        // The search settles for the first manager closer than 10,000, even if a later one is
        // closer still. With distances 12,000, 9,500 and 200 in line order, the second is returned
        // and the third is not looked at.
        if (distance < NEAR_ENOUGH) break;
    }
    return best;
}

int32_t cKT_NG_Manager_System::FS_Search_All(cFS_Form* form) { return KT_Staff_Search_All(*this, form); }
