/** @file cKT_TacticSystem.cpp A set of tactics: loading tactics.bin, copying a set, and the TACTICS save block. */
#include "cKT_TacticSystem.h"

#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "KT_Asset_Files.h"
#include "KT_Block_Records.h"
#include "KT_Positions.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cSS_System.h"

namespace {

constexpr const char* TACTICSYSTEM_WHO = "cKT_Tactics::PnP_Initialise";

// Reads the formation id straight from the raw record, so it can be checked before a tactic is
// unpacked. The bits must stay the same as FORMATION in cKT_Tactic.cpp.
uint32_t Formation_Of(const uint8_t* record) { return BPC_Bits(BPC_GetU32(record), 17, 5); }

}  // namespace

int32_t cKT_TacticSystem::Create(const char* new_name) { return Create_Named(new_name, ITEM_COUNT); }

int32_t cKT_TacticSystem::PnP_Initialise() {
    const std::string path = KT_Assets_File("tactics.bin");
    const std::string missing = "cKT_Tactics::PnP_Initialise - unable to get file [" + path + "]";
    cBPC_AssetFile file;
    const int32_t code = KT_Read_Asset_File(file, path, cKT_Tactic::FILE_RECORD_SIZE, TACTICSYSTEM_WHO, missing.c_str(),
                                            BPC_ERR_FILE_NOT_OPEN);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    // Loading from disk and from memory differ only in how the file is opened; from here both
    // follow the same path, so the checks are the same.
    return Apply_Tactics(file, path.c_str());
}

int32_t cKT_TacticSystem::Load_Tactics(const uint8_t* data, size_t size, const char* path) {
    cBPC_AssetFile file;
    const int32_t code = KT_Open_Asset_Bytes(file, data, size, path, cKT_Tactic::FILE_RECORD_SIZE, TACTICSYSTEM_WHO);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    return Apply_Tactics(file, path);
}

// Works in two passes: the first only checks records, the second creates and fills the tactics. A
// file refused in the first pass leaves the present set as it was.
int32_t cKT_TacticSystem::Apply_Tactics(const cBPC_AssetFile& file, const char* path) {
    // A formation given twice would fail to be created half-way: the file is refused before anything is.
    bool seen[FORMATION_COUNT + 1] = {};
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = file.Record(i).Bytes("record", cKT_Tactic::FILE_RECORD_SIZE);
        const uint32_t formation = Formation_Of(record);
        // Records the second pass would skip are not checked at all. The upper limit also keeps
        // the index into seen within the array, since the 5-bit field can hold values up to 31.
        if (formation == 0 || formation > FORMATION_COUNT) continue;
        cKT_Tactic scratch;
        // Unpacked into a throwaway tactic, because the positions are spread over the record's bit
        // fields and can be judged only once they are taken apart.
        scratch.Unpack(record);
        if (!scratch.Positions_Valid()) {
            BPC_WarningPrintf("%s: formation %u has a slot position above %d", path != nullptr ? path : "", formation,
                              KT_POSITION_COUNT);
            return BPC_SETERROR(BPC_ERR_FILE);
        }
        // The first record of a formation marks it and moves on; only a second one reaches the
        // error below.
        if (!seen[formation]) {
            seen[formation] = true;
            continue;
        }
        BPC_ErrorPrintf("PNP TACTICS ERROR: Can't create an item");
        BPC_WarningPrintf("%s: formation %u is given twice", path != nullptr ? path : "", formation);
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    if (Create(NAME) != BPC_ERR_OK) {
        BPC_ErrorPrintf("cKT_TacticSystem: Error --> Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = file.Record(i).Bytes("record", cKT_Tactic::FILE_RECORD_SIZE);
        const uint32_t formation = Formation_Of(record);
        // Formation 0 is an unused record and passes silently, while an id above the range is
        // skipped with a warning. Neither makes the load fail.
        if (formation == 0) continue;
        if (formation > FORMATION_COUNT) {
            BPC_WarningPrintf("%s: record %u skipped: formation %u is not one of 1 to %d", path != nullptr ? path : "",
                              i, formation, FORMATION_COUNT);
            continue;
        }
        // The formation id is also the line, so a tactic is found by its formation and not by its
        // place in the file.
        const int32_t line = static_cast<int32_t>(formation);
        Create_Item(line);
        cKT_Tactic* tactic = Item_At(line);
        // The result of Create_Item is not looked at; a failed creation shows up here as a missing
        // item.
        if (tactic == nullptr) {
            BPC_ErrorPrintf("PNP TACTICS ERROR: Can't get an item");
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        tactic->Unpack(record);
    }
    return BPC_Error().GetCurrent();
}

cKT_TacticSystem* cKT_TacticSystem::Assign(const cKT_TacticSystem& source) {
    // Without this, assigning a set to itself would clear the source before it is copied.
    if (&source == this) return this;
    Clear();
    Create_Fixed(NAME, source.GetCapacity() - 1);
    for (int32_t line = 1; line <= source.GetHighest(); ++line) {
        const cKT_Tactic* tactic = source.Item_At(line);
        // Each tactic keeps its line number, so gaps in the source stay gaps here. A line that
        // cannot be created is left out and the copy goes on.
        if (tactic == nullptr || Create_Item(line) == NO_LINE) continue;
        cKT_Tactic* copy = Item_At(line);
        copy->id = tactic->id;
        copy->defined = tactic->defined;
        copy->setting = tactic->setting;
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) copy->slots[k] = tactic->slots[k];
        copy->type = tactic->type;
        for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) copy->substitutes[s] = tactic->substitutes[s];
    }
    return this;
}

int32_t cKT_TacticSystem::Save_Block() {
    return KT_Write_Block_Records(*this, BLOCK_TAG, cKT_Tactic::SAVE_RECORD_SIZE,
                                  [](const cKT_Tactic& tactic, uint8_t* record) { tactic.Serialise_Out(record); });
}

int32_t cKT_TacticSystem::Load_Block() {
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(BLOCK_TAG, cKT_Tactic::SAVE_RECORD_SIZE, ITEM_COUNT, records);
    // A negative count signals a failed read, and the present tactics are still in place at this
    // point.
    if (count < 0) return BPC_Error().GetCurrent();
    // A selection made from a tactic with an unknown position could not be saved again: refuse it here.
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * cKT_Tactic::SAVE_RECORD_SIZE;
        // Byte 82 holds the formation id, as cKT_Tactic::Serialise_Out writes it. It is read as
        // signed, so a byte of 200 becomes -56 and is rejected by the range test.
        const int32_t formation = static_cast<int8_t>(record[82]);
        if (formation < 1 || formation > FORMATION_COUNT) continue;  // skipped below
        if (!cKT_Tactic::Saved_Positions_Valid(record)) {
            BPC_WarningPrintf("Serialise In: Tactics - record %d has a slot position above %d", i, KT_POSITION_COUNT);
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cKT_TacticSystem", __LINE__);
        }
    }

    // The old set is given up only after every record has passed the check, so a refused block
    // does not cost the tactics already loaded.
    Clear();
    Create(NAME);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * cKT_Tactic::SAVE_RECORD_SIZE;
        const int32_t formation = static_cast<int8_t>(record[82]);
        // An id of 0 is dropped without a word, whereas other ids outside the range are reported.
        // The rest of the block is still loaded in both cases.
        if (formation == 0) continue;
        if (formation < 0 || formation > FORMATION_COUNT) {
            BPC_WarningPrintf("Serialise In: Tactics - record %d skipped: formation %d is not one of 1 to %d", i,
                              formation, FORMATION_COUNT);
            continue;
        }
        // Unlike in Apply_Tactics, a line that cannot be created does not end the load: the record
        // is passed over.
        if (Create_Item(formation) == NO_LINE) continue;
        cKT_Tactic* tactic = Item_At(formation);
        tactic->Clear();
        tactic->Serialise_In(record);
    }
    return BPC_Error().GetCurrent();
}
