/** @file cKT_NG_Physio.h A physio, hired by a club to treat its injured players. */
#pragma once

#include <cstdint>
#include <memory>

#include "cBPC_Filter.h"
#include "cKT_NG_Physio_Data.h"
#include "cKT_Person.h"

class cKT_Player;

class cKT_NG_Physio : public cKT_Person {
public:
    // The save record: the treatment work first, the check word, then the person part, whose first word is
    // the physio's ID, then the three weekly records.
    static constexpr int32_t SAVE_RECORD_SIZE = 5744;
    static constexpr uint32_t CHECK_WORD = 3456;
    static constexpr int32_t FLAGS_OFFSET = 4208;
    static constexpr int32_t CHECK_OFFSET = 4212;
    static constexpr int32_t PERSON_PART_OFFSET = 4216;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;
    static constexpr uint32_t SAVED_WORK_RECORD = 0x8u;
    static constexpr int32_t MESSAGE_STATUS = 307;
    static constexpr const char* SALARY_FUNCTION = "core.physio.cKT_Physio_GetSalaryDemand";
    static constexpr uint32_t IN_TREATMENT = 0x800u;  // the player's status bit while a slot works on him

    cKT_NG_Physio();
    ~cKT_NG_Physio() override;

    int32_t FS_Search(cFS_Form* form) override;
    int32_t Update() override;
    // The character's CV, his stored level, and a fresh work record.
    int32_t Assign_CV() override;
    int32_t Release_CV() override;
    void Reset() override;
    int32_t On_Person_Removed(cID person) override;
    int32_t Is_Staff() const override;
    int32_t Get_Contract_Years_Wanted() const override;
    void Post_Status_Message() override;
    uint32_t Get_Salary_Demand(cID club) override;
    virtual void Mark_Skills_In_Use();
    // With automatic treatment his day puts the club's assessed injured players into free slots himself.
    void Set_Auto_Treatment(bool on) { Set_User_Hire(on); }
    virtual int32_t Get_Rating_Cap() const;
    // 55..65, fixed while he stays at the same club.
    virtual int32_t Get_Personal_Rating() const;

    // --- Slots (all 0 / none without a work record).
    int32_t Count_Used_Slots() const;
    int32_t First_Free_Slot() const;
    // Slot -1 takes the first free one; the template's progress and five words are copied. The slot's id, or
    // none when no slot is free or the slot is out of range.
    cID Assign_Slot(int32_t slot, const sKT_Physio_Slot& templ);
    void Clear_Slots(cID target, int32_t kind);
    int32_t List_Slot_IDs(cBPC_Filter<cID>* list) const;
    // The skill a slot trains: kind 1 the injury's physio skill while its player is injured; 2-7 skills 44-49.
    int32_t Get_Slot_Skill(int32_t slot) const;
    float Get_Effectiveness(int32_t slot) const;
    float Get_Injury_Skill_Fraction(const cKT_Injury& injury) const;
    // The slot skill's two icons and two resource ids; the defaults for an empty slot, zeros for a slot
    // whose skill is none.
    void Get_Slot_Icons(int32_t slot, uint32_t out[4]) const;
    // Takes the club's injured, assessed players into free slots (a user's hire at a user club).
    void Auto_Assign();

    // --- The ring of finished treatments.
    cID Add_History(cID player, const cKT_Injury& injury);
    cID Find_History(cID player, KT_GameTime injury_start) const;
    int32_t List_History(cBPC_Filter<cID>* list) const;

    // The day's slot pass; 1 when any slot ran.
    int32_t Run_Slots();
    // One routine of a slot with its budget; 1 when the slot is finished.
    int32_t Run_Slot(int32_t slot, float budget);
    void Assess_One();
    void Recovery_Pass();
    void Record_Week();

    int32_t Serialise_Out(uint8_t* record);
    // A wrong check word, or a slot, index or record no physio can hold, raises an error and leaves him reset.
    int32_t Serialise_In(const uint8_t* record);

    cKT_NG_Physio_Data* Get_Work() const { return work.get(); }

private:
    int32_t Treat(sKT_Physio_Slot& slot, float budget);
    int32_t Squad_Routine(int32_t slot, float budget);
    void Healed_Messages(cKT_Player& player, const cKT_Injury& injury);
    void Learn_From(const cKT_Player& player, int32_t skill);
    void Create_Work();

    std::unique_ptr<cKT_NG_Physio_Data> work;
};

// The user's physio's effectiveness for a slot over his used slots; 0 without one.
float Get_User_Physio_Effect(int32_t slot);
// A slot kind's text (core strings 361-367, 381 for any other).
const char* Get_Staff_Slot_Text(int32_t kind);
