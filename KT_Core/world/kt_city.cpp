/** @file kt_city.cpp The cities' file and daily step (reports name this file as their source). */
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cKT_Clock.h"
#include "cKT_Cities.h"

namespace {
// Fills the city collection from a file of fixed-size records and walks it on each new day.
// Initialise builds the path and hands it to Load_File, which empties the collection when the file
// or one of its records is refused. Process_Day passes this callback to the walk; it touches no
// city and only hands back the current error code.
int32_t NoWork(cKT_City* /*city*/, void* /*user*/) { return BPC_Error().GetCurrent(); }
}  // namespace

int32_t cKT_Cities::Initialise() {
    cBPC_String path;
    path.Format("%s\\cities.bin", BPC_Paths().GetPath("<ASSETS>", "[ASSETS]"));
    return Load_File(path.c_str());
}

int32_t cKT_Cities::Load_File(const char* path) {
    cBPC_AssetFile file;
    // Cities from an earlier load go in either case. A missing file ends in BPC_ERR_NO_ITEM, one
    // that is there but refused in BPC_ERR_FILE.
    if (!file.Load(path, RECORD_SIZE)) {
        Clear();
        if (file.IsMissing()) {
            BPC_ErrorPrintf("cKT_Cities::Initialise - unable to get file size [%s]", path ? path : "");
            return BPC_SETERROR(BPC_ERR_NO_ITEM);
        }
        BPC_ErrorPrintf("cKT_Cities::Initialise - [%s] refused: %s", path ? path : "", file.Why());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    // Only a fatal error stops the load here; after a milder one the records are still read.
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("PNP CITIES ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader record = file.Record(i);
        const uint32_t word0 = record.U32("word 0");
        const uint16_t value16 = record.U16("16-bit value");
        const int32_t index = static_cast<int32_t>(BPC_Bits(record.U16("index"), 0, 10));
        if (index == 0) continue;
        // The order matters: Create_Item is reached only with a fully read record and an index
        // that is a valid line.
        if (record.Failed() || !Is_Line(index) || Create_Item(index) == NO_LINE) {
            BPC_ErrorPrintf("PNP CITY ERROR: Cant initialise City array element [%d]", index);
            Clear();  // nothing half-built: a refused file leaves no cities
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        cKT_City* city = Get(index);
        city->id = cID(KTCORE_TYPEID_City, static_cast<uint16_t>(index));
        city->country = cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(BPC_Bits(word0, 0, 8)));
        city->value16 = value16;
        // The first word holds two values: 0x00012C05 gives country 5 from its low 8 bits and 300
        // (0x12C) from the upper 24.
        city->value24 = word0 >> 8;
        city->flag_a = 1;
        city->flag_b = 1;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Cities::Process_Day(int32_t argument, uint32_t clock_flags) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    // With argument 1 a collection that was never allocated is left alone; other arguments go on
    // to the walk.
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Process(NoWork, nullptr);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("CITY ERROR: Error Processing Cities");
        BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}
