/** @file cKT_Interface_User.h The front end's record of the person at the keyboard: his typed name, his user and his club. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Club;
class cKT_User;
struct cKT_Staff_Contract;

class cKT_Interface_User {
public:
    static constexpr int32_t NAME_FIELD = 65;  // 63 characters and the ending NUL, and a spare byte
    static constexpr int32_t NAME_CHARS = 63;
    static constexpr int32_t RECORD_SIZE = 152;  // the LOG_USER record
    static constexpr const char* BLOCK_TAG = "LOG_USER";
    static constexpr uint32_t FLAG_KEPT = 1u;  // bit 0, the only one used

    // A null text changes nothing; 1-63 characters are copied; an empty text or one of 64 or more empties the
    // field.
    static void Set_Firstname(const char* text, cKT_Interface_User* record);
    static void Set_Surname(const char* text, cKT_Interface_User* record);
    // The typed name into first name and surname: the first word, and everything after the first space; a
    // single word is the surname with a first name of one space. A null text empties both; a text of 0 or of 64
    // characters or more changes nothing.
    static void Split_User_Name(const char* text, cKT_Interface_User* record);
    // Flag bit 0, reserved word, club, names, user ID and nationality.
    static void Copy(cKT_Interface_User* destination, const cKT_Interface_User& source);
    // Clears flag bit 0, the user ID, nationality, reserved word and club; the names stay.
    static void Reset(cKT_Interface_User* record);
    // Creates the core's user from the record (empty names become one space), makes him the current user and
    // runs the scripts' "core.user.Initialise". Whether a user was made; 0 without a core.
    static bool Initialise_User(cKT_Interface_User* record);
    // Puts the record's user in charge of the club under the contract: the club's manager and the user's old
    // club let go of their men and the club takes him on. Nothing without a contract, for an ID without a type
    // or the club he has.
    static void Move_User_To_Club(cKT_Interface_User* record, cID club_id, const cKT_Staff_Contract* contract);

    // The LOG_USER block: one RECORD_SIZE-byte record of the game's record. A block of another count raises
    // BPC_ERR_SS_CORRUPT_LOAD. Return the current error.
    static int32_t Save();
    static int32_t Load();

    uint32_t flags = 0;
    cID user_id;
    cID nationality;
    uint32_t reserved = 0;
    cID club;
    char first_name[NAME_FIELD] = {};
    char surname[NAME_FIELD] = {};
};

// The game's one record.
cKT_Interface_User& KT_Interface_User();

// The current user's ID, or none without a current user (also written to `out` when given).
cID Get_User_ID(cID* out);
// The current user's club ID, or none without a current user (also written to `out` when given).
cID Get_User_Club_ID(cID* out);
// The current user's club when his club ID is a club's, else null.
cKT_Club* Get_User_Club();
