/** @file cKT_NG_Manager.h A club manager: a person with a reputation, a tactic and the pay of his club. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_Person.h"

class cKT_NG_Manager : public cKT_Person {
public:
    static constexpr int32_t PNP_RECORD_SIZE = 20;
    // The save record: the manager part, the check word, then the person part (whose first word is his ID).
    static constexpr int32_t SAVE_RECORD_SIZE = 164;
    static constexpr int32_t PART_SIZE = 96;
    static constexpr int32_t CHECK_OFFSET = 96;
    static constexpr uint32_t CHECK_WORD = 3456;
    static constexpr int32_t PERSON_PART_OFFSET = 100;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;
    static constexpr int32_t REPUTATION_MIN = -10;
    static constexpr int32_t REPUTATION_MAX = 110;

    cKT_NG_Manager() = default;
    ~cKT_NG_Manager() override;

    int32_t Is_Staff() const override;
    // The person's reset, and the manager's own fields cleared.
    void Reset() override;

    virtual int32_t Get_Reputation() const;
    int32_t Get_Previous_Reputation() const { return previous_reputation; }
    void Set_Reputation(int32_t value) { reputation = value; }
    // The copy of his club's rating byte (1-100, 0 before his club is known).
    int32_t Get_Club_Rating() const { return club_rating; }
    void Set_Club_Rating(int32_t value) { club_rating = value; }
    // The salary his club pays him.
    uint32_t Get_Manager_Salary() const { return salary; }
    void Set_Manager_Salary(uint32_t value) { salary = value; }
    cID Get_Tactic_ID() const { return tactic; }
    void Set_Tactic_ID(cID value) { tactic = value; }

    // Keeps the reputation as the previous one, copies the club's rating (clamped 1-100) when he has a club and
    // clamps the reputation to -10..110.
    virtual void Update_Reputation();

    // Fills the manager from one 20-byte managers.bin record: ID, birth date, nationality, reputation, tactic and
    // a character rolled from his ID. Returns 1, or 0 for a null record, an index of 0 or a character that could
    // not be made.
    int32_t Read_PnP_Record(const uint8_t* record);

    // The 96-byte manager part of a save record (a user keeps it inside his own record).
    void Fill_Manager_Part(uint8_t* part) const;
    // Checks a manager part before anything is taken; BPC_ERR_OK or the error to raise.
    static int32_t Check_Manager_Part(const uint8_t* part);
    void Take_Manager_Part(const uint8_t* part);

    // The 164-byte record (and the career history after it) through the serialiser.
    int32_t Serialise_Out(uint8_t* record);
    // A record without check word 3456 at bytes 96-99 raises BPC_ERR_SS_BAD_SECTION, one with values no
    // manager can hold BPC_ERR_SS_CORRUPT_LOAD; a refused record changes nothing.
    int32_t Serialise_In(const uint8_t* record);

protected:
    int32_t reputation = 0;
    int32_t previous_reputation = 0;
    int32_t club_rating = 0;
    uint32_t salary = 0;
    cID tactic;
};
