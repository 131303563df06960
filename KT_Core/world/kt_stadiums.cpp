/** @file kt_stadiums.cpp The stadiums' file, save block and daily step (reports name this file as their source). */
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cKT_Clock.h"
#include "cBPC_Writer.h"
#include "cKT_Stadiums.h"
#include "cSS_System.h"

namespace {
constexpr uint32_t SAVE_MARKER = 223;

// Process calls this for a stadium with the address of the day's argument in user. The result is
// the current error state, not anything Update returns.
int32_t Update_Stadium(cKT_Stadium* stadium, void* user) {
    if (stadium->Skip_Update() == 0) stadium->Update(*static_cast<const int32_t*>(user));
    return BPC_Error().GetCurrent();
}

// Holds one decoded save record until the whole block has been read. The three flags are kept in
// record order: C, D, E.
struct SavedStadium {
    cID id;
    uint8_t plugged_in = 0;
    uint32_t capacity = 0;
    cID club;
    uint8_t flags[3] = {};
    uint8_t name[cDBString::SAVE_SIZE] = {};
};
}  // namespace

int32_t cKT_Stadiums::PnP_Initialise() {
    cBPC_String path;
    path.Format("%sstadiums.bin", BPC_Paths().GetPath("<ASSETS>", "[ASSETS]"));
    return Load_File(path.c_str());
}

// Fills the collection from fixed-size records of two words, the second giving the stadium's line.
// The error set tells a missing file from a refused one, and both leave the collection cleared.
int32_t cKT_Stadiums::Load_File(const char* path) {
    cBPC_AssetFile file;
    if (!file.Load(path, RECORD_SIZE)) {
        Clear();
        if (file.IsMissing()) {
            BPC_ErrorPrintf("cKT_Stadiums::PnP_Initialise - unable to get file [%s]", path ? path : "");
            return BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
        }
        BPC_ErrorPrintf("cKT_Stadiums::PnP_Initialise - [%s] refused: %s", path ? path : "", file.Why());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    // Only a fatal error stops the load here; a result other than OK that isn't fatal lets it go
    // on.
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("STADIUMS ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader record = file.Record(i);
        const uint32_t word0 = record.U32("word 0");
        const uint32_t word1 = record.U32("word 1");
        const int32_t index = static_cast<int32_t>(BPC_Bits(word1, 0, 11));
        // Index 0 marks a record without a stadium. It is passed over before the checks below,
        // which would refuse the whole file.
        if (index == 0) continue;
        // Stricter than Load_Block: one bad line number, or one line that can't be created,
        // rejects the entire file instead of dropping that record.
        if (record.Failed() || !Is_Line(index) || Create_Item(index) == NO_LINE) {
            BPC_ErrorPrintf("PNP STADIUMS ERROR: Can't create an item");
            Clear();  // nothing half-built: a refused file leaves no stadiums
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        cKT_Stadium* stadium = Get(index);
        // The id is built from the type and the line, so it agrees with the stadium's place in the
        // collection. Name, club and flags C and D stay as Create_Item left them.
        stadium->id = cID(KTCORE_TYPEID_Stadium, static_cast<uint16_t>(index));
        stadium->capacity = BPC_Bits(word0, 10, 17);
        stadium->flag_e = 1;
        stadium->plugged_in = 1;
    }
    return BPC_Error().GetCurrent();
}

// The header announces GetCount() records and the loop writes one for each occupied line, so the
// two must agree. The order and widths of the fields must match the reads in Load_Block; change
// both together.
int32_t cKT_Stadiums::Save_Block() {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(SAVE_RECORD_SIZE, SAVE_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Lines start at 1 and may have gaps, so the loop runs to the highest line and skips the empty
    // ones.
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Stadium* stadium = Get(line);
        if (stadium == nullptr) continue;
        uint8_t bytes[SAVE_RECORD_SIZE] = {};
        uint8_t name[cDBString::SAVE_SIZE] = {};
        stadium->name.Serialise_Out(name);
        cBPC_Writer record(bytes, sizeof bytes);
        record.PutU32("id", stadium->id.GetValue());
        record.PutU8("plugged-in flag", stadium->plugged_in);
        // The id and the flag take 5 bytes; 3 more put the capacity at offset 8. Later the club
        // ends at 16, and three flags with one zero byte put the name at 20.
        record.PutZeros("padding", 3);
        record.PutU32("capacity", stadium->capacity);
        record.PutU32("club", stadium->club.GetValue());
        record.PutU8("flag C", stadium->flag_c);
        record.PutU8("flag D", stadium->flag_d);
        record.PutU8("flag E", stadium->flag_e);
        record.PutZeros("padding", 1);
        record.PutBytes("name", name, sizeof name);
        record.PutU32("marker", SAVE_MARKER);
        ss.WriteBytes(bytes, SAVE_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

// Works in two passes: decode every record into a temporary list, then rebuild the collection from
// it. Any fatal read error returns during the first pass.
int32_t cKT_Stadiums::Load_Block() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(SAVE_TAG, SAVE_RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    // An empty block is reported as an error before Create is reached, so the present stadiums
    // stay.
    if (count == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    // Every record is read before the stadiums are replaced, so a save cut short leaves them as they were.
    std::vector<SavedStadium> saved(static_cast<size_t>(count));
    for (SavedStadium& entry : saved) {
        uint8_t bytes[SAVE_RECORD_SIZE] = {};
        ss.ReadBytes(bytes, SAVE_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader record(bytes, sizeof bytes);
        entry.id = cID::FromValue(record.U32("id"));
        entry.plugged_in = record.U8("plugged-in flag");
        record.Skip("padding", 3);
        entry.capacity = record.U32("capacity");
        entry.club = cID::FromValue(record.U32("club"));
        for (uint8_t& flag : entry.flags) flag = record.U8("flag");
        record.Skip("padding", 1);
        record.CopyBytes("name", entry.name, sizeof entry.name);
    }

    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (const SavedStadium& entry : saved) {
        const int32_t index = entry.id.GetItemIndex();
        // A record naming no stadium line, or one already taken, is dropped; the rest still load.
        if (entry.id.GetTypeIndex() != KTCORE_TYPEID_Stadium || !Is_Line(index) || Create_Item(index) == NO_LINE)
            continue;
        // Get can be used without a null test because Create_Item has just succeeded for this
        // line.
        cKT_Stadium* stadium = Get(index);
        stadium->name.Serialise_In(entry.name);
        stadium->id = entry.id;
        stadium->plugged_in = entry.plugged_in;
        stadium->capacity = entry.capacity;
        stadium->club = entry.club;
        stadium->flag_c = entry.flags[0];
        stadium->flag_d = entry.flags[1];
        stadium->flag_e = entry.flags[2];
    }
    return BPC_Error().GetCurrent();
}

// Runs the daily update over the collection, and does nothing unless the clock flags announce a
// new day.
int32_t cKT_Stadiums::Process_Day(int32_t argument, uint32_t clock_flags) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    // With argument 1, a collection that was not allocated is passed over quietly. Other arguments
    // go on to Process whatever the flag says.
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    // The callback gets the address of this local parameter, which is valid only until Process_Day
    // returns.
    Process(Update_Stadium, &argument);
    // The callback's errors are seen through the shared error state. A fatal one is logged and
    // then reported as the generic error.
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("STADIUMS ERROR: Error Processing Stadiums");
        BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}
