/** @file kt_clublist.cpp The clubs' file, save block and day stage (reports name this file as their source). */
#include <algorithm>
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
#include "kt_core.h"

namespace {
int32_t Club_Day(cKT_Club* club, void* argument) {
    return KT_Club_Services().Club_Day(*club, *static_cast<const int32_t*>(argument));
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

int32_t cKT_Clubs::Process_Day(int32_t argument) {
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Process(Club_Day, &argument);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("CLUBS ERROR: Error Processing Clubs");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    Count_Recent_Transfers();
    Rank_League_Clubs();
    return BPC_Error().GetCurrent();
}
