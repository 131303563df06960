/** @file cKT_CV_Entry.cpp One skill entry of a person's skill list: copying and its 28-byte record. */
#include "cKT_CV_Entry.h"

#include "BPC_Bytes.h"
#include "cBPC_Error.h"

void cKT_CV_Entry::Copy(const cKT_CV_Entry* source) {
    if (source == nullptr) {
        BPC_SETERROR(BPC_ERR_GENERIC);
        return;
    }
    times_trained = source->times_trained;
    reserved = source->reserved;
    skill = (skill & ~COPIED_SKILL_BITS) | (source->skill & COPIED_SKILL_BITS);
    rating = source->rating;
    points = source->points;
    cap = source->cap;
    id = source->id;
    owner = source->owner;
}

void cKT_CV_Entry::Copy_Clear(cKT_CV_Entry* target, const cKT_CV_Entry* source) {
    if (target == nullptr) {
        BPC_SETERROR(BPC_ERR_GENERIC);
        return;
    }
    *target = cKT_CV_Entry();
    target->Copy(source);
}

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

void cKT_CV_Entry::Read_Record(const uint8_t* record) {
    times_trained = BPC_GetU16(record + 0);
    reserved = BPC_GetU16(record + 2);
    skill = BPC_GetU32(record + 4);
    rating = BPC_GetF32(record + 8);
    points = BPC_GetF32(record + 12);
    cap = BPC_GetF32(record + 16);
    id = BPC_GetU32(record + 20);
    owner = BPC_GetU32(record + 24);
}
