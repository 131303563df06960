/** @file cKT_Person.h Every named human of the game: identity, names, age, club, salary questions and retirement. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "BPC_Time.h"
#include "cDBString.h"
#include "cID.h"
#include "cKT_Character.h"
#include "cKT_Person_Services.h"

class cKT_Club;

// The game clock's now; 0 without a core.
KT_GameTime KT_Now();

// What a new person is rolled from.
struct sKT_Roll_Record {
    uint32_t seed = 0;
    uint16_t type = 0;
    uint16_t index = 0;
    cID club;
    uint32_t experience = 0;  // 0: rolled from the club
    int32_t keep_identity = 0;
};

// Answers of cKT_Person::Evaluate_Salary_Offer.
enum eKT_Offer_Answer : int32_t {
    KT_OFFER_ACCEPT = 1,
    KT_OFFER_CONTINUE = 2,
    KT_OFFER_CONTINUE_LOW_TERM = 3,
    KT_OFFER_WALK_AWAY = 4,
};

class cKT_Person : public cKT_Character {
public:
    static constexpr int32_t RECORD_SIZE = 64;
    static constexpr uint32_t CHECK_WORD = 1234;
    static constexpr int32_t CHARACTER_PART_OFFSET = 48;
    static constexpr int32_t TEXT_SIZE = 1024;

    // Status word bits.
    static constexpr uint32_t STATUS_ACTIVE = 0x1u;
    static constexpr uint32_t STATUS_INITIALISED = 0x2u;
    static constexpr int32_t STATUS_ROUND_SHIFT = 2;      // bits 2-4 answered-offer count
    static constexpr int32_t STATUS_BAND_SHIFT = 5;       // bits 5-7 experience band - 1
    static constexpr int32_t STATUS_COUNTDOWN_SHIFT = 8;  // bits 8-10 retirement countdown

    cKT_Person();
    ~cKT_Person() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;
    int32_t Update() override;
    int32_t Assign_CV() override;
    int32_t Release_CV() override;

    virtual void Reset_DB_Links();
    virtual void Reset();
    virtual int32_t Roll_Character(const sKT_Roll_Record& record);
    virtual int32_t Roll_Character_Seeded(uint32_t seed, uint16_t type, uint16_t index);
    virtual int32_t Reroll_Character();
    virtual int32_t Randomise_Identity();
    virtual int32_t On_Person_Removed(cID person);
    virtual int32_t Is_Staff() const;
    virtual int32_t Is_Active() const;
    virtual void Set_Active(int32_t on);
    virtual int32_t Is_Initialised() const;
    virtual void Set_Initialised(int32_t on);
    virtual int32_t Get_Firstname() const;
    virtual void Set_Firstname(int32_t string_index);
    virtual cDBString* Get_Firstname_DBString();
    virtual const cDBString* Get_Firstname_DBString() const;
    virtual int32_t Get_Lastname() const;
    virtual void Set_lastname(int32_t string_index);
    virtual cDBString* Get_Lastname_DBString();
    virtual const cDBString* Get_Lastname_DBString() const;
    virtual const char* Get_Firstname_Text() const;
    virtual const char* Get_Stored_Firstname_Text() const;
    virtual const char* Get_Lastname_Text() const;
    virtual const char* Get_Stored_Lastname_Text() const;
    virtual void Get_Full_Name(char* buffer, size_t size) const;
    virtual void Get_Stored_Full_Name(char* buffer, size_t size) const;
    virtual void Get_Short_Name(char* buffer, size_t size) const;
    virtual void Get_Stored_Short_Name(char* buffer, size_t size) const;
    virtual KT_GameTime Get_DOB() const;
    virtual void Set_DOB(KT_GameTime dob);
    virtual uint32_t Get_Age() const;
    virtual cID Get_Club_ID(cID* out) const;
    virtual cKT_Club* Get_Club() const;
    virtual void Set_Club(cID club);
    virtual void Leave_Club();
    virtual void Set_Club_ID(cID club);
    virtual cID Get_Nationality_ID() const;
    virtual void Set_Nationality_ID(cID country);
    virtual int32_t Get_Negotiation_Round() const;
    virtual void Set_Negotiation_Round(int32_t round);
    virtual const char* Get_Experience_Text() const;
    virtual int32_t Get_Experience_Level() const;
    virtual void Get_Salary_Text(char* buffer, size_t size) const;
    virtual int32_t Get_Salary() const;
    virtual void Get_Contract_Expiry_Text(char* buffer, size_t size) const;
    virtual void Get_Job_Text(char* buffer, size_t size) const;
    virtual uint32_t Get_Contract_Days_Left() const;
    virtual void Add_To_Club();
    virtual int32_t Evaluate_Salary_Offer(uint32_t amount, int32_t term, cID club);
    virtual int32_t Get_Release_Cost() const;
    virtual int32_t Give_Contract(int32_t salary, int32_t years);
    virtual uint32_t Get_Base_Salary_Demand() const;
    virtual uint32_t Get_Salary_Demand_For_Club(cID club);
    virtual int32_t Get_Contract_Years_Wanted() const;
    virtual void Announce_Contract();
    virtual void Post_Status_Message();
    virtual int32_t Process_Retirement();
    virtual int32_t Get_Retirement_Age() const;
    virtual int32_t Retire();
    virtual int32_t Get_Days_To_Retire() const;
    virtual int32_t Remove_From_Game();
    virtual const char* Get_Age_Description() const;
    virtual uint32_t Get_Salary_Demand(cID club);

    // Non-virtual helpers.
    cID Get_Person_ID() const { return id; }
    uint32_t Get_Status() const { return status; }
    KT_GameTime Get_Joined() const { return joined; }
    void Set_Joined(KT_GameTime t) { joined = t; }
    KT_GameTime Get_Days_At_Club() const;
    int32_t Get_Retirement_Countdown() const;
    void Set_Retirement_Countdown(int32_t n);
    uint32_t Calc_Checksum() const;
    // A manager or user (their names may come from the managers table).
    bool Is_Manager_Or_User() const;
    bool Is_Player() const;

    // The 64-byte person part, its character part included.
    void Fill_Person_Part(uint8_t* part) const;
    // Fills the 64-byte person part at `part` inside the owner's record and writes the owner's record
    // (then the CV record when there is a CV).
    int32_t Serialise_Out(uint8_t* part, const uint8_t* owner_record, int32_t owner_size);
    // Restores the person part (and the CV record that follows when the part says so).
    int32_t Serialise_In(const uint8_t* part);

protected:
    // Tells the game's players that his club field may have changed (cKT_Players_Clubless.cpp).
    void Note_Club_Change() const;

    uint32_t status = 0;
    cID id;
    cDBString firstname;
    cDBString lastname;
    KT_GameTime dob = 0;
    cID nationality;
    cID club;
    KT_GameTime joined = 0;

private:
    bool Find_Own_Contract(sKT_Contract_Facts* out) const;
    void Roll_Identity(uint32_t seed, cID home_country, bool from_managers_table);
    void Set_Band_Bits();
};
