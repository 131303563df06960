/** @file cKT_CV_Entry.cpp One skill entry of a person's skill list: copying and its 28-byte record. */
#include "cKT_CV_Entry.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"

// The ID and owner are copied too, so the target takes on the source's identity; a caller that
// wants a separate entry must set them afterwards.
void cKT_CV_Entry::Copy(const cKT_CV_Entry* source) {
    if (source == nullptr) {
        BPC_SETERROR(BPC_ERR_GENERIC);
        return;
    }
    times_trained = source->times_trained;
    reserved = source->reserved;
    // With a target word of 0xA07 and a source word of 0x103, 0xA00 is kept and 0x103 merged in,
    // giving 0xB03.
    skill = (skill & ~COPIED_SKILL_BITS) | (source->skill & COPIED_SKILL_BITS);
    rating = source->rating;
    points = source->points;
    cap = source->cap;
    id = source->id;
    owner = source->owner;
}

// Clearing first also zeroes bits 9-31 of the skill word, which Copy alone would keep. The two
// pointers must differ, or the source is wiped before it is read. A null source leaves the target
// cleared and raises Copy's error.
void cKT_CV_Entry::Copy_Clear(cKT_CV_Entry* target, const cKT_CV_Entry* source) {
    if (target == nullptr) {
        BPC_SETERROR(BPC_ERR_GENERIC);
        return;
    }
    *target = cKT_CV_Entry();
    target->Copy(source);
}

// The offsets must stay in step with the read order in Read_Record.
void cKT_CV_Entry::Write_Record(uint8_t* record) const {
    BPC_PutU16(record + 0, times_trained);
    BPC_PutU16(record + 2, reserved);
    BPC_PutU32(record + 4, skill);
    BPC_PutF32(record + 8, rating);
    BPC_PutF32(record + 12, points);
    BPC_PutF32(record + 16, cap);
    BPC_PutU32(record + 20, id);
    BPC_PutU32(record + 24, owner);
}

bool cKT_CV_Entry::Read_Record(const uint8_t* record) {
    // Values go into locals first, so a refused record leaves the entry unchanged.
    cBPC_Reader in(record, RECORD_SIZE);
    const uint16_t new_times = in.U16("times trained");
    const uint16_t new_reserved = in.U16("reserved");
    const uint32_t new_skill = in.U32("skill");
    const float new_rating = in.F32("rating");
    const float new_points = in.F32("points");
    const float new_cap = in.F32("cap");
    const uint32_t new_id = in.U32("id");
    const uint32_t new_owner = in.U32("owner");
    if (in.Failed()) {
        BPC_ErrorPrintf("Skill entry refused: %s", in.Why());
        return false;
    }
    times_trained = new_times;
    reserved = new_reserved;
    skill = new_skill;
    rating = new_rating;
    points = new_points;
    cap = new_cap;
    id = new_id;
    owner = new_owner;
    return true;
}
