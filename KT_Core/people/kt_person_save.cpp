/** @file kt_person_save.cpp The 64-byte person part of every person's save record. */
#include <cmath>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cKT_Person.h"

namespace {
// Turns a person into a block of 32-bit words at fixed offsets and back again, with the character
// part following at CHARACTER_PART_OFFSET. Saving runs from Serialise_Out through Fill_Person_Part
// and ends in the character base class. Loading tests the check word and the ranges first, then
// reads the character part, and takes over the remaining fields last. Both directions share these
// offsets and shifts, so a change to the layout affects writer and reader alike, and existing
// saves too.
constexpr int32_t PERSON_SAVE_OFF_ID = 0;
constexpr int32_t OFF_FIRST = 4;
constexpr int32_t OFF_FIRST_OVERLAY = 8;
constexpr int32_t OFF_LAST = 12;
constexpr int32_t OFF_LAST_OVERLAY = 16;
constexpr int32_t OFF_DOB = 20;
constexpr int32_t PERSON_SAVE_OFF_NATIONALITY = 24;
constexpr int32_t PERSON_SAVE_OFF_CLUB = 28;
constexpr int32_t OFF_CHECK = 32;
constexpr int32_t OFF_JOINED = 36;
constexpr int32_t PERSON_SAVE_OFF_MORALE = 40;
constexpr int32_t PERSON_SAVE_OFF_FLAGS = 44;

constexpr uint32_t FLAG_ALWAYS = 0x1u;
constexpr int32_t FLAG_ROUND_SHIFT = 1;
constexpr int32_t FLAG_BAND_SHIFT = 4;
constexpr uint32_t FLAG_CLEAR_REQUEST = 0x80u;
// Saves made before the countdown was kept hold 0 here: no retirement under way.
constexpr int32_t FLAG_COUNTDOWN_SHIFT = 8;
constexpr uint32_t MAX_COUNTDOWN = 2;  // a retirement is announced two updates ahead
// Passed where the other refusal passes __LINE__, so this report keeps its number when the code
// above it moves.
constexpr int32_t PERSON_SAVE_BAD_CHECK_LINE = 1946;

// Both ends count as inside; NaN and the infinities are refused.
bool In_Range(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
}  // namespace

void cKT_Person::Fill_Person_Part(uint8_t* part) const {
    BPC_PutU32(part + PERSON_SAVE_OFF_ID, id.GetValue());
    // The signed indexes travel as raw bits: -1 is stored as 0xFFFFFFFF and the cast on loading
    // makes it -1 again.
    BPC_PutU32(part + OFF_FIRST, static_cast<uint32_t>(firstname.GetStringIndex()));
    BPC_PutU32(part + OFF_FIRST_OVERLAY, static_cast<uint32_t>(firstname.GetOverlayIndex()));
    BPC_PutU32(part + OFF_LAST, static_cast<uint32_t>(lastname.GetStringIndex()));
    BPC_PutU32(part + OFF_LAST_OVERLAY, static_cast<uint32_t>(lastname.GetOverlayIndex()));
    BPC_PutU32(part + OFF_DOB, dob);
    BPC_PutU32(part + PERSON_SAVE_OFF_NATIONALITY, nationality.GetValue());
    BPC_PutU32(part + PERSON_SAVE_OFF_CLUB, club.GetValue());
    BPC_PutU32(part + OFF_CHECK, CHECK_WORD);
    BPC_PutU32(part + OFF_JOINED, joined);
    BPC_PutF32(part + PERSON_SAVE_OFF_MORALE, morale);
    // Bit 0 is always set, bits 1-3 hold the round, 4-6 the status band, 7 the clear request and
    // the countdown starts at bit 8. Round 2, band 5, a clear request and countdown 1 give 1 + 4 +
    // 80 + 128 + 256 = 469.
    uint32_t flags = FLAG_ALWAYS;
    // Not masked, so the round must stay within 0 to 7: an 8 would become 16 and land in the
    // band's lowest bit.
    flags |= static_cast<uint32_t>(Get_Negotiation_Round()) << FLAG_ROUND_SHIFT;
    flags |= ((status >> STATUS_BAND_SHIFT) & 7u) << FLAG_BAND_SHIFT;
    if (clear_request != 0) flags |= FLAG_CLEAR_REQUEST;
    flags |= static_cast<uint32_t>(Get_Retirement_Countdown()) << FLAG_COUNTDOWN_SHIFT;
    BPC_PutU32(part + PERSON_SAVE_OFF_FLAGS, flags);
    Fill_Character_Part(part + CHARACTER_PART_OFFSET);
}

int32_t cKT_Person::Serialise_Out(uint8_t* part, const uint8_t* owner_record, int32_t owner_size) {
    Fill_Person_Part(part);
    return cKT_Character::Serialise_Out(part + CHARACTER_PART_OFFSET, owner_record, owner_size);
}

int32_t cKT_Person::Serialise_In(const uint8_t* part) {
    // A record that is not a person's, or whose values no person can hold, changes nothing.
    if (BPC_GetU32(part + OFF_CHECK) != CHECK_WORD)
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, "kt_person", PERSON_SAVE_BAD_CHECK_LINE);
    const float saved_morale = BPC_GetF32(part + PERSON_SAVE_OFF_MORALE);
    // Peeked at inside the character part, so that a bad experience is refused before the base
    // class reads anything. The 8 must match where that part keeps it.
    const float saved_experience = BPC_GetF32(part + CHARACTER_PART_OFFSET + 8);
    const uint32_t flags = BPC_GetU32(part + PERSON_SAVE_OFF_FLAGS);
    // Three bits can hold up to 7, so 3 to 7 are possible in a damaged record and are refused
    // below.
    const uint32_t countdown = (flags >> FLAG_COUNTDOWN_SHIFT) & 7u;
    if (!In_Range(saved_morale, 0.0f, 100.0f) || !In_Range(saved_experience, 0.0f, EXPERIENCE_SCALE) ||
        countdown > MAX_COUNTDOWN)
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "kt_person", __LINE__);

    // The history is read first, under the record's ID that picks its skills: refused, it leaves the person as it was.
    const cID old_id = id;
    id = cID::FromValue(BPC_GetU32(part + PERSON_SAVE_OFF_ID));
    cKT_Character::Serialise_In(part + CHARACTER_PART_OFFSET);
    // The shared error state decides here, as the base class's return value is not looked at.
    if (BPC_ISFATAL()) {
        id = old_id;
        return BPC_Error().GetCurrent();
    }
    firstname.SetStringIndex(static_cast<int32_t>(BPC_GetU32(part + OFF_FIRST)));
    firstname.SetOverlayIndex(static_cast<int32_t>(BPC_GetU32(part + OFF_FIRST_OVERLAY)));
    lastname.SetStringIndex(static_cast<int32_t>(BPC_GetU32(part + OFF_LAST)));
    lastname.SetOverlayIndex(static_cast<int32_t>(BPC_GetU32(part + OFF_LAST_OVERLAY)));
    dob = BPC_GetU32(part + OFF_DOB);
    nationality = cID::FromValue(BPC_GetU32(part + PERSON_SAVE_OFF_NATIONALITY));
    club = cID::FromValue(BPC_GetU32(part + PERSON_SAVE_OFF_CLUB));
    Set_Negotiation_Round(static_cast<int32_t>((flags >> FLAG_ROUND_SHIFT) & 7u));
    // Replaces the three band bits alone; the other status bits keep their present values.
    status = (status & ~(7u << STATUS_BAND_SHIFT)) | (((flags >> FLAG_BAND_SHIFT) & 7u) << STATUS_BAND_SHIFT);
    joined = BPC_GetU32(part + OFF_JOINED);
    SetMorale(saved_morale);
    clear_request = (flags & FLAG_CLEAR_REQUEST) != 0 ? 1 : 0;
    Set_Retirement_Countdown(static_cast<int32_t>(countdown));
    // Neither mark is read from the record: a person who loads is made active and initialised, and
    // a refused one never gets this far.
    Set_Active(1);
    Set_Initialised(1);
    return BPC_Error().GetCurrent();
}
