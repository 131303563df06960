/** @file cKT_NG_AllSkills.cpp Every skill entry held by the people of the game, and its save block. */
#include "cKT_NG_AllSkills.h"

#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "KT_Block_Records.h"
#include "cSS_System.h"

cKT_NG_AllSkills* KT_AllSkills = nullptr;

cKT_NG_AllSkills::~cKT_NG_AllSkills() {
    if (KT_AllSkills == this) KT_AllSkills = nullptr;
}

int32_t cKT_NG_AllSkills::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

int32_t cKT_NG_AllSkills::Create_Collection() {
    Clear();
    return Create();
}

int32_t cKT_NG_AllSkills::Save_Block() {
    return KT_Write_Block_Records(*this, BLOCK_TAG, cKT_CV_Entry::RECORD_SIZE,
                                  [](const cKT_CV_Entry& entry, uint8_t* record) {
                                      cKT_CV_Entry copy;
                                      cKT_CV_Entry::Copy_Clear(&copy, &entry);
                                      copy.Write_Record(record);
                                  });
}

int32_t cKT_NG_AllSkills::Load_Block() {
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(BLOCK_TAG, cKT_CV_Entry::RECORD_SIZE, ITEM_COUNT, records);
    if (count < 0) return BPC_Error().GetCurrent();
    if (count == 0) return BPC_SETERROR(BPC_ERR_SS_NO_DATA);

    Delete_All();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* bytes = records.data() + static_cast<size_t>(i) * cKT_CV_Entry::RECORD_SIZE;
        // A record that is no entry's refuses the block, even one whose line is dropped below.
        cKT_CV_Entry record;
        if (!record.Read_Record(bytes)) {
            Delete_All();
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        const int32_t line = BPC_GetU16(bytes + 20);
        if (Create_Item(line) == NO_LINE) {
            BPC_ErrorPrintf("Serialise In: AllSkills - Cant Create ID [%d]", line);
            continue;
        }
        Item_At(line)->Copy(&record);
    }
    return BPC_Error().GetCurrent();
}

int32_t KT_Save_AllSkills() {
    if (KT_AllSkills != nullptr) return KT_AllSkills->Save_Block();
    return SS_System().WriteBlockHeader(cKT_CV_Entry::RECORD_SIZE, cKT_NG_AllSkills::BLOCK_TAG, 0);
}

int32_t KT_Load_AllSkills() {
    if (KT_AllSkills != nullptr) return KT_AllSkills->Load_Block();
    // Nothing to fill: the block is still read, so the sections after it stay in step.
    cKT_NG_AllSkills scratch;
    scratch.Create();
    return scratch.Load_Block();
}
