/** @file kt_country.cpp The countries' file, save block and daily step (reports name this file as their source). */
#include "cKT_Countries.h"

#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cKT_Clock.h"
#include "cBPC_Writer.h"
#include "cSS_System.h"

namespace {

// Callback for Process that leaves the country alone and only passes on the current error code.
int32_t NoWork(cKT_Country* /*country*/, void* /*user*/) { return BPC_Error().GetCurrent(); }

// Holds one decoded save record until the whole block has been read. The attributes stand in the
// order first, second, third.
struct SavedCountry {
    cID id;
    uint32_t attributes[3] = {};
    uint32_t flags = 0;
};

}  // namespace

int32_t cKT_Countries::PnP_Initialise() {
    cBPC_String path;
    path.Format("%scountries.bin", BPC_Paths().GetPath("<ASSETS>", "[ASSETS]"));
    return Load_File(path.c_str());
}

// Replaces the countries with those in the file. A missing or refused file clears the collection
// too, so a failed load never leaves the old countries behind.
int32_t cKT_Countries::Load_File(const char* path) {
    cBPC_AssetFile file;
    if (!file.Load(path, RECORD_SIZE)) {
        Clear();
        if (file.IsMissing()) {
            BPC_ErrorPrintf("cKT_Countries::PnP_Initialise - unable to get file [%s]", path ? path : "");
            return BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
        }
        BPC_ErrorPrintf("cKT_Countries::PnP_Initialise - [%s] refused: %s", path ? path : "", file.Why());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    // A result other than BPC_ERR_OK is not enough to give up: loading stops only if the error is
    // also fatal.
    if (Create(NAME, ITEM_COUNT) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("COUNTIRES ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader record = file.Record(i);
        const uint32_t word0 = record.U32("word 0");
        const uint32_t word1 = record.U32("word 1");
        const int32_t index = static_cast<int32_t>(BPC_Bits(word0, 21, 8));
        if (index == 0) continue;
        // Is_Line is tested first, so Create_Item never sees a line out of range. One bad record
        // refuses the whole file.
        if (record.Failed() || !Is_Line(index) || Create_Item(index) == NO_LINE) {
            BPC_ErrorPrintf("PNP COUNTRIES ERROR: Can't create an item");
            Clear();  // nothing half-built: a refused file leaves no countries
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        cKT_Country* country = Get(index);
        country->id = cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(index));
        country->first_attribute = BPC_Bits(word0, 0, 5);
        // Word 1 holds two values side by side: 0x0000018A, or 394, is 3 * 128 + 10, so the second
        // attribute is 10 and the third is 3.
        country->second_attribute = BPC_Bits(word1, 0, 7);
        country->third_attribute = BPC_Bits(word1, 7, 16);
        country->flags |= cKT_Country::FLAG_LOADED_1 | cKT_Country::FLAG_LOADED_2;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Countries::Save_Block() {
    cSS_System& ss = SS_System();
    // The header states the number of records ahead of them, so the loop below has to write
    // exactly one for each existing country.
    ss.WriteBlockHeader(SAVE_RECORD_SIZE, SAVE_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Country* country = Get(line);
        if (country == nullptr) continue;
        uint8_t bytes[SAVE_RECORD_SIZE] = {};
        // Five 32-bit values, 20 bytes, must fit SAVE_RECORD_SIZE. Load_Block reads them back in
        // this same order, so a change here needs the same change there.
        cBPC_Writer record(bytes, sizeof bytes);
        record.PutU32("id", country->id.GetValue());
        record.PutU32("first attribute", country->first_attribute);
        record.PutU32("second attribute", country->second_attribute);
        record.PutU32("third attribute", country->third_attribute);
        record.PutU32("flags", country->flags & cKT_Country::SAVED_FLAGS);
        ss.WriteBytes(bytes, SAVE_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Countries::Load_Block() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(SAVE_TAG, SAVE_RECORD_SIZE, SAVE_ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_SETERROR(BPC_ERR_GENERIC);
    const int32_t count = ss.GetCount();
    if (count == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    // Every record is read before the countries are replaced, so a save cut short leaves them as they were.
    std::vector<SavedCountry> saved(static_cast<size_t>(count));
    for (SavedCountry& entry : saved) {
        uint8_t bytes[SAVE_RECORD_SIZE] = {};
        ss.ReadBytes(bytes, SAVE_RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader record(bytes, sizeof bytes);
        entry.id = cID::FromValue(record.U32("id"));
        for (uint32_t& attribute : entry.attributes) attribute = record.U32("attribute");
        // Masked on reading as well as on writing, so a stray bit in the save can't switch on a
        // flag that is not meant to be saved.
        entry.flags = record.U32("flags") & cKT_Country::SAVED_FLAGS;
    }

    // From here on the old countries are gone; the failures above return before this point.
    if (Create(SAVE_NAME, SAVE_ITEM_COUNT) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("Loading Countries --> Cant Purge and initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (const SavedCountry& entry : saved) {
        const int32_t index = entry.id.GetItemIndex();
        // A record naming no country line, or one already taken, is dropped; the rest still load.
        if (entry.id.GetTypeIndex() != KTCORE_TYPEID_Country || !Is_Line(index) || Create_Item(index) == NO_LINE)
            continue;
        cKT_Country* country = Get(index);
        country->id = entry.id;
        country->first_attribute = entry.attributes[0];
        country->second_attribute = entry.attributes[1];
        country->third_attribute = entry.attributes[2];
        // Swaps only the saved bits and keeps the others as Create_Item left them. With a mask of
        // 0x3, flags of 0x5 and a saved 0x2 would give 0x6.
        country->flags = (country->flags & ~cKT_Country::SAVED_FLAGS) | entry.flags;
    }
    return BPC_Error().GetCurrent();
}

// Does nothing unless the clock flags announce a new day. With an argument of 1 the collection
// must also be allocated.
int32_t cKT_Countries::Process_Day(int32_t argument, uint32_t clock_flags) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Process(NoWork, nullptr);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("COUNTRY ERROR: Error Processing Countries");
        BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}
