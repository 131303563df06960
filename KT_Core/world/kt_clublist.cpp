/** @file kt_clublist.cpp The clubs' file, save block and day stage (reports name this file as their source). */
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "KT_Block_Records.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_Club_Services.h"
#include "cKT_Clubs.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
struct Club_Day_Walk {
    const cKT_Clubs* clubs;
    int32_t argument;
};

int32_t Club_Day(cKT_Club* club, void* user) {
    const auto* walk = static_cast<const Club_Day_Walk*>(user);
    // The clubs and their squads lie apart in memory and each step starts with misses on them: the club after
    // next (the walk goes by line, which is the club's item index) is asked for while this one's step runs,
    // and the next one's squad, its own fields asked for during the step before.
    const int32_t line = club->id.GetItemIndex();
    if (const cKT_Club* after_next = walk->clubs->Item_At(line + 2)) after_next->Prefetch_Day_Fields();
    if (const cKT_Club* next = walk->clubs->Item_At(line + 1)) next->Prefetch_Squad();
    return KT_Club_Services().Club_Day(*club, walk->argument);
}

// The user's record keeps his club's selection.
bool Clublist_Keeps_Selection(const cKT_Club& club) { return club.staff.manager.GetTypeIndex() != KTCORE_TYPEID_User; }

int32_t Clublist_Refuse_Selection(int32_t record, const char* why) {
    BPC_WarningPrintf("Club selections refused: record %d %s", record, why);
    return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
}
}  // namespace

int32_t cKT_Clubs::Create_Collection() {
    if (Create(NAME) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("CLUBS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Clubs::PnP_Initialise(const char* folder) {
    if (folder == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    const std::string path = KT_Data_Path(folder, "clubs.bin");
    cBPC_String missing;
    missing.Format("PnP cKT_Clubs::PnP_Initialise - unable to get file size [%s]", path.c_str());
    cBPC_AssetFile file;
    const int32_t read = KT_Read_Asset_File(file, path, cKT_Club::PNP_RECORD_SIZE, "cKT_Clubs::PnP_Initialise",
                                            missing.c_str(), BPC_ERR_FILE_NOT_OPEN);
    if (read != BPC_ERR_OK) return BPC_SETERROR(read);

    std::vector<int32_t> created;
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader reader = file.Record(i);
        uint8_t record[cKT_Club::PNP_RECORD_SIZE] = {};
        reader.CopyBytes("record", record, sizeof record);
        const int32_t index = static_cast<int32_t>(BPC_Bits(BPC_GetU32(record + 28), 7, 11));
        // A club that plays in several competitions keeps the record of the first folder that lists it.
        if (index == 0 || Item_At(index) != nullptr) continue;
        if (reader.Failed() || Create_Item(index) == NO_LINE || Get(index)->Load_PnP_Record(record) == 0) {
            BPC_ErrorPrintf("PNP CLUB ERROR: Cant initialise Club array element [%d]", index);
            if (Item_At(index) != nullptr) created.push_back(index);
            // Nothing half-built: the clubs of this file go again, and with them their stadium and manager links.
            for (int32_t line : created) {
                Unlink(*Get(line));
                Remove_Item(line);
            }
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        created.push_back(index);
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Clubs::Save_Block() {
    return KT_Write_Block_Records(*this, SAVE_TAG, cKT_Club::SAVE_RECORD_SIZE,
                                  [](const cKT_Club& club, uint8_t* record) { club.Serialise_Out(record); });
}

int32_t cKT_Clubs::Load_Block() {
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(SAVE_TAG, cKT_Club::SAVE_RECORD_SIZE, ITEM_COUNT, records);
    if (count < 0) return BPC_Error().GetCurrent();
    if (count == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    Clear();
    if (Create(SAVE_NAME) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * cKT_Club::SAVE_RECORD_SIZE;
        const cID saved = cID::FromValue(BPC_GetU32(record + cKT_Club::SAVE_ID_OFFSET));
        const int32_t index = saved.GetItemIndex();
        // A record that names no club line, or a line already taken, is dropped; the rest still load.
        if (saved.GetTypeIndex() != KTCORE_TYPEID_Club || Create_Item(index) == NO_LINE) {
            BPC_WarningPrintf("Cant Create Club [%d]", index);
            continue;
        }
        Get(index)->Serialise_In(record);
        if (BPC_ISFATAL()) {
            // A refused record leaves no club of the block in use.
            Clear();
            break;
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Clubs::Save_Selections() {
    int32_t count = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line)
        if (const cKT_Club* club = Item_At(line); club != nullptr && Clublist_Keeps_Selection(*club)) ++count;
    SS_System().WriteBlockHeader(SELECTION_RECORD_SIZE, SELECTIONS_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t record[SELECTION_RECORD_SIZE];
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Club* club = Item_At(line);
        if (club == nullptr || !Clublist_Keeps_Selection(*club)) continue;
        std::memset(record, 0, sizeof record);
        BPC_PutU32(record, club->id.GetValue());
        club->selection.Serialise_Out(record + 4);
        SS_System().WriteBytes(record, SELECTION_RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Clubs::Load_Selections(bool take) {
    cSS_BlockHeader next;
    SS_System().PeekBlockHeader(&next);
    // Saves made before the block was kept go on with the next section.
    if (BPC_ISFATAL() || std::strcmp(next.tag, SELECTIONS_TAG) != 0) return BPC_Error().GetCurrent();
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(SELECTIONS_TAG, SELECTION_RECORD_SIZE, ITEM_COUNT, records);
    if (count < 0 || !take) return BPC_Error().GetCurrent();
    // Every record is checked before any selection is taken.
    std::vector<std::pair<cKT_Club*, cKT_Team_Selection>> read;
    read.reserve(static_cast<size_t>(count));
    std::vector<bool> seen(static_cast<size_t>(GetCapacity()) + 1, false);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * SELECTION_RECORD_SIZE;
        const cID owner = cID::FromValue(BPC_GetU32(record));
        cKT_Club* club = Find(owner);
        if (club == nullptr || club->id != owner) return Clublist_Refuse_Selection(i, "names no club of the save");
        if (!Clublist_Keeps_Selection(*club)) return Clublist_Refuse_Selection(i, "names a user's club");
        const size_t line = static_cast<size_t>(owner.GetItemIndex());
        if (line >= seen.size() || seen[line]) return Clublist_Refuse_Selection(i, "names a club twice");
        seen[line] = true;
        cKT_Team_Selection selection;
        if (selection.Serialise_In(record + 4) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
        if (selection.club.GetValue() != 0 && selection.club != owner)
            return Clublist_Refuse_Selection(i, "holds another club's selection");
        read.emplace_back(club, selection);
    }
    for (auto& [club, selection] : read) club->selection = selection;
    return BPC_Error().GetCurrent();
}

int32_t cKT_Clubs::Process_Day(int32_t argument) {
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Club_Day_Walk walk{this, argument};
    Process(Club_Day, &walk);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("CLUBS ERROR: Error Processing Clubs");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    Count_Recent_Transfers();
    Rank_League_Clubs();
    return BPC_Error().GetCurrent();
}
