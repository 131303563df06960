/** @file cKT_NG_User_Facilities.h The user's four facilities: taken over from his club, handed back, saved. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"
#include "cKT_NG_Club_Facilities.h"

class cKT_NG_User_Facilities {
public:
    static constexpr const char* TRAINING_TAG = "TRAININGCENTRE";
    static constexpr const char* MEDICAL_TAG = "MEDICALCENTRE";
    static constexpr const char* BUSINESS_TAG = "BUSCENTRE";
    // Also the world stadiums' tag: each reader checks its record size, so neither takes the other's block.
    static constexpr const char* STADIUM_TAG = "STADIUM";
    // The club record's bytes of its training, medical and business centre.
    static constexpr int32_t TRAINING_BYTE = 1;
    static constexpr int32_t MEDICAL_BYTE = 2;
    static constexpr int32_t BUSINESS_BYTE = 3;

    cKT_NG_User_Facilities();
    virtual ~cKT_NG_User_Facilities();
    cKT_NG_User_Facilities(const cKT_NG_User_Facilities&) = delete;
    cKT_NG_User_Facilities& operator=(const cKT_NG_User_Facilities&) = delete;

    // Sets the facilities up from the club's centres and its world stadium: 1, or 0 when the club does not
    // exist. Facilities attached to another club are handed back to it first.
    int32_t Attach_To_Club(cID club_id);
    // Hands the centres' catalogue indexes back to the club and clears the stadium. Always 1.
    int32_t Detach_From_Club();
    void Clear_All();
    // Kind 1 training, 2 medical, 3 business centre, 4 stadium; null for another kind.
    cKT_NG_Facility* Get_Facility(int32_t kind);
    // The day of the training centre, business centre, medical centre and stadium; stops at a fatal error.
    // Returns the current error.
    int32_t Process_All(KT_GameTime now);

    // The four blocks, one 100-byte record each. Returns the current error.
    int32_t Save() const;
    // Reads the four blocks into the facilities; a refused block leaves its facility cleared and stops the
    // load. Returns the current error.
    int32_t Load();

    cKT_NG_Training_Centre training_centre;
    cKT_NG_Medical_Centre medical_centre;
    cKT_NG_Business_Centre business_centre;
    cKT_NG_Stadium stadium;
    cID club;  // not saved
};

// The save section of the current user's facilities: the four blocks. After a load the facilities belong to
// the club of the user read before them. Without a current user cleared facilities are written, and read
// ones are dropped.
int32_t KT_Save_User_Facilities();
int32_t KT_Load_User_Facilities();
