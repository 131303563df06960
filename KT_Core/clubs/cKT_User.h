/** @file cKT_User.h The user: the manager the person at the keyboard plays. */
#pragma once

#include <cstdint>
#include <vector>

#include "cID.h"
#include "cKT_NG_Manager.h"

class cKT_User : public cKT_NG_Manager {
public:
    static constexpr int32_t NAME_SIZE = 64;
    static constexpr int32_t SAVE_RECORD_SIZE = 5564;  // one USER block record
    static constexpr int32_t SAVE_ID_OFFSET = 5500;
    static constexpr int32_t NOTED_CLUBS = 16;

    cKT_User() = default;
    ~cKT_User() override;

    // Both names, each cut to NAME_SIZE - 1 characters (a null name is empty).
    void Set_Name(const char* first, const char* last);
    // The user's own ID, kept also as his employer record's ID.
    void Set_Employer_ID(cID new_id);

    // The noted-clubs list (club indexes): adding fails when the club is there already or the list is full.
    bool Club_List_Add(cID club);
    // Clears a club from the list; false when it was not in it.
    bool Club_List_Remove(cID club);
    bool Club_List_Contains(cID club) const;

    // The USER record (SAVE_RECORD_SIZE bytes, cleared by the caller): the fields the user keeps.
    void Serialise_Out(uint8_t* record) const;
    // Rebuilds the user from his record; a record that is not a user's changes nothing and raises
    // BPC_ERR_SS_BAD_SECTION. Returns the current error.
    int32_t Serialise_In(const uint8_t* record);

    char first_name[NAME_SIZE] = {};
    char surname[NAME_SIZE] = {};
    cID employer_id;
    cID user_nationality;
    cID user_club;  // none while he is out of work
    int32_t user_active = 0;
    std::vector<uint16_t> noted_clubs;
};
