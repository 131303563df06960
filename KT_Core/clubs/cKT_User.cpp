/** @file cKT_User.cpp The user: the manager the person at the keyboard plays. */
#include "cKT_User.h"

#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"

namespace {
constexpr int32_t OFF_FIRST_NAME = 40;
constexpr int32_t OFF_SURNAME = 104;
constexpr int32_t OFF_NOTED_CLUBS = 560;
constexpr int32_t OFF_MANAGER_CHECK = 5496;
constexpr uint32_t MANAGER_CHECK = 3456;
// The person part of the record.
constexpr int32_t OFF_ID = cKT_User::SAVE_ID_OFFSET;
constexpr int32_t OFF_NATIONALITY = OFF_ID + 24;
constexpr int32_t OFF_CLUB = OFF_ID + 28;
constexpr int32_t OFF_PERSON_CHECK = OFF_ID + 32;
constexpr uint32_t PERSON_CHECK = 1234;
constexpr uint16_t MAX_CLUB_INDEX = 2047;

void Copy_Name(char* out, const char* text) {
    std::memset(out, 0, cKT_User::NAME_SIZE);
    if (text != nullptr) std::memcpy(out, text, strnlen(text, cKT_User::NAME_SIZE - 1));
}

}  // namespace

cKT_User::~cKT_User() = default;

void cKT_User::Set_Name(const char* first, const char* last) {
    Copy_Name(first_name, first);
    Copy_Name(surname, last);
}

void cKT_User::Set_Employer_ID(cID new_id) {
    Set_ID(new_id);
    employer_id = new_id;
}

bool cKT_User::Club_List_Add(cID club_id) {
    if (club_id.GetTypeIndex() != KTCORE_TYPEID_Club || club_id.GetItemIndex() == 0 || Club_List_Contains(club_id) ||
        static_cast<int32_t>(noted_clubs.size()) >= NOTED_CLUBS)
        return false;
    noted_clubs.push_back(club_id.GetItemIndex());
    return true;
}

bool cKT_User::Club_List_Remove(cID club_id) {
    auto it = std::find(noted_clubs.begin(), noted_clubs.end(), club_id.GetItemIndex());
    if (club_id.GetTypeIndex() != KTCORE_TYPEID_Club || it == noted_clubs.end()) return false;
    noted_clubs.erase(it);
    return true;
}

bool cKT_User::Club_List_Contains(cID club_id) const {
    return club_id.GetTypeIndex() == KTCORE_TYPEID_Club &&
           std::find(noted_clubs.begin(), noted_clubs.end(), club_id.GetItemIndex()) != noted_clubs.end();
}

void cKT_User::Serialise_Out(uint8_t* record) const {
    std::memcpy(record + OFF_FIRST_NAME, first_name, NAME_SIZE - 1);
    std::memcpy(record + OFF_SURNAME, surname, NAME_SIZE - 1);
    for (size_t i = 0; i < noted_clubs.size() && i < static_cast<size_t>(NOTED_CLUBS); ++i)
        BPC_PutU32(record + OFF_NOTED_CLUBS + 4 * static_cast<int32_t>(i), noted_clubs[i]);
    BPC_PutU32(record + OFF_MANAGER_CHECK, MANAGER_CHECK);
    cID own;
    Get_ID(&own);
    BPC_PutU32(record + OFF_ID, own.GetValue());
    BPC_PutU32(record + OFF_NATIONALITY, user_nationality.GetValue());
    BPC_PutU32(record + OFF_CLUB, user_club.GetValue());
    BPC_PutU32(record + OFF_PERSON_CHECK, PERSON_CHECK);
}

int32_t cKT_User::Serialise_In(const uint8_t* record) {
    const cID own = Saved_ID_Of_Type(BPC_GetU32(record + OFF_ID), KTCORE_TYPEID_User);
    if (BPC_GetU32(record + OFF_MANAGER_CHECK) != MANAGER_CHECK || BPC_GetU32(record + OFF_PERSON_CHECK) != PERSON_CHECK ||
        own.GetItemIndex() == 0)
        return BPC_SETERROR(BPC_ERR_SS_BAD_SECTION);
    char name[NAME_SIZE] = {};
    std::memcpy(name, record + OFF_FIRST_NAME, NAME_SIZE - 1);
    Copy_Name(first_name, name);
    std::memcpy(name, record + OFF_SURNAME, NAME_SIZE - 1);
    Copy_Name(surname, name);
    noted_clubs.clear();
    for (int32_t i = 0; i < NOTED_CLUBS; ++i) {
        const uint32_t index = BPC_GetU32(record + OFF_NOTED_CLUBS + 4 * i);
        // Only club indexes join the list; a damaged entry is dropped.
        if (index != 0 && index <= MAX_CLUB_INDEX) Club_List_Add(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(index)));
    }
    Set_Employer_ID(own);
    user_nationality = Saved_ID_Of_Type(BPC_GetU32(record + OFF_NATIONALITY), KTCORE_TYPEID_Country);
    user_club = Saved_ID_Of_Type(BPC_GetU32(record + OFF_CLUB), KTCORE_TYPEID_Club);
    user_active = 1;
    return BPC_Error().GetCurrent();
}
