/** @file cKT_NG_Coach.h A coach, hired by a club to train its players. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cKT_Person.h"

// One skill a training group works on.
struct sKT_Training_Entry {
    static constexpr uint32_t FLAG_CHANGED = 0x1u;
    cID id;             // CoachTask g * 100 + k; none in group 0
    int32_t skill = 0;  // a key of his CV; 0 = empty
    int32_t group = 0;  // the group that filled it
    uint32_t flags = 0;
};

struct cKT_Calendar_Entry;

// What friendly arranging asks of the fixtures and competitions: the game's own unless another instance is
// installed.
class cKT_Coach_Friendlies {
public:
    cKT_Coach_Friendlies() = default;
    virtual ~cKT_Coach_Friendlies() = default;
    cKT_Coach_Friendlies(const cKT_Coach_Friendlies&) = delete;
    cKT_Coach_Friendlies& operator=(const cKT_Coach_Friendlies&) = delete;

    // The club's free dates, earliest first.
    virtual void Get_Free_Dates(cID club, std::vector<KT_GameTime>& out);
    // The plugged-in leagues in progress.
    virtual void Get_Leagues(std::vector<cID>& out);
    // The clubs of the league's active table.
    virtual void Get_Table_Clubs(cID league, std::vector<cID>& out);
    // The club arranges a friendly on one of the dates its last free dates gave; false when it cannot.
    virtual bool Arrange_Friendly(cID club, cID opponent, KT_GameTime date, bool home);

private:
    // The calendar days behind the last free dates.
    std::vector<cKT_Calendar_Entry*> free_days;
};

cKT_Coach_Friendlies& KT_Coach_Friendlies();
// Installs an instance, or the base again with null; the caller keeps ownership.
void KT_Set_Coach_Friendlies(cKT_Coach_Friendlies* friendlies);

class cKT_NG_Coach : public cKT_Person {
public:
    static constexpr int32_t MESSAGE_STATUS = 343;
    static constexpr const char* SALARY_FUNCTION = "core.coach.cKT_Coach_GetSalaryDemand";
    static constexpr int32_t GROUPS = 5;
    static constexpr int32_t ENTRIES = 8;
    static constexpr int32_t KINDS = 5;
    static constexpr int32_t REHABILITATION_WORDS = 4;
    static constexpr uint32_t FLAG_SAVED = 0x1u;
    // Tries at one free date before it goes without a friendly.
    static constexpr int32_t FRIENDLY_ATTEMPTS = 32;

    // The save record: his training and counters, the check word, then the person part.
    static constexpr int32_t SAVE_RECORD_SIZE = 788;
    static constexpr uint32_t CHECK_WORD = 3456;
    static constexpr int32_t CHECK_OFFSET = 720;
    static constexpr int32_t PERSON_PART_OFFSET = 724;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;

    cKT_NG_Coach();
    ~cKT_NG_Coach() override;

    int32_t FS_Search(cFS_Form* form) override;
    int32_t Update() override;
    void Reset() override;
    int32_t On_Person_Removed(cID person) override;
    int32_t Is_Staff() const override;
    int32_t Get_Contract_Years_Wanted() const override;
    void Post_Status_Message() override;
    uint32_t Get_Salary_Demand(cID club) override;
    // 55..65, fixed while he stays at the same club.
    virtual int32_t Get_Personal_Rating() const;

    // Every entry emptied and given its id.
    void Reset_Groups();
    // The entry a CoachTask id names (g * 100 + k, g 1..4); null otherwise.
    sKT_Training_Entry* Get_Group_Entry(cID entry_id);
    int32_t Count_Group_Entries() const;
    // The ids of group 1..4's entries (only those with a skill unless `all`) into a list sized 8; the count.
    int32_t Get_Training_Group_Skills(int32_t group, cBPC_Filter<cID>* list, bool all) const;
    // His CV entry of the kind (1..4) with the highest code; none without a CV.
    cID Get_Top_Skill_Of_Kind(int32_t kind) const;
    // The ids of his CV entries whose skill is of the kind (1..4), in CV order, into a list sized for his whole CV;
    // the count. Nothing for another kind or without a CV.
    int32_t Get_Available_Skills(int32_t kind, cBPC_Filter<cID>* list) const;
    void Mark_Player_Skills_In_Use() const;
    void Refresh_Skills_In_Use();
    void Auto_Arrange_Training();
    // Up to n friendlies for his club when a user manages it; how many were arranged.
    int32_t Auto_Arrange_Friendlies(int32_t n);
    // The day's training; 1 when it ran.
    int32_t Train();
    void Apply_Unity_Adjusters();
    void Clear_Rehabilitation();

    // Fills the record (cleared here first) and writes it with his career history. Returns the current error.
    int32_t Serialise_Out(uint8_t* record);
    // A wrong check word or a field no coach can hold raises an error and leaves him reset.
    int32_t Serialise_In(const uint8_t* record);

    // The skill kind (0..4) of a skill key.
    static int32_t Skill_Kind(int32_t skill);
    // The position group (0-4) whose players training group 1-4 trains; 0 for another group.
    static int32_t Position_Group_Of(int32_t group);

    uint32_t coach_flags = 0;
    sKT_Training_Entry groups[GROUPS][ENTRIES];
    int32_t rehabilitation[REHABILITATION_WORDS] = {};
    float experience_given[KINDS] = {};
    float assignments[KINDS] = {};
    float training_days[KINDS] = {};
    uint8_t trained_today[KINDS] = {};

private:
    int32_t Band_Entries() const;
    void Train_Group(int32_t group, sKT_Training_Entry& entry, float experience, int32_t kind);
};
