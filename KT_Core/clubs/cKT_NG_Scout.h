/** @file cKT_NG_Scout.h A scout, hired by a club to watch players: his task slots, scouted players and daily work. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cKT_NG_Scout_Task.h"
#include "cKT_Person.h"

class cKT_Player;

class cKT_NG_Scout : public cKT_Person {
public:
    // The save record: counters, the scouted players, eight task records, the check word, then the person part.
    static constexpr int32_t SAVE_RECORD_SIZE = 1480;
    static constexpr int32_t TASKS_OFFSET = 416;
    static constexpr int32_t CHECK_OFFSET = 1412;
    static constexpr int32_t PERSON_PART_OFFSET = 1416;
    static constexpr int32_t ID_OFFSET = PERSON_PART_OFFSET;
    static constexpr uint32_t CHECK_WORD = 3456;

    static constexpr int32_t TASK_SLOTS = 8;
    static constexpr int32_t MAX_SCOUTED = 100;
    static constexpr int32_t GROUP_COUNTERS = 4;

    // Informer messages.
    static constexpr int32_t MESSAGE_STATUS = 295;
    static constexpr int32_t MESSAGE_PLAYER_KNOWN = 851;
    static constexpr int32_t MESSAGE_COUNTRY_HALFWAY = 1849;
    static constexpr const char* SALARY_FUNCTION = "core.scout.cKT_Scout_GetSalaryDemand";
    // The characteristics besides modesty that set the contract length he wants.
    static constexpr int32_t CONTRACT_A = 3;
    static constexpr int32_t CONTRACT_B = 1;

    // Scouting flags of a player's status word.
    static constexpr uint32_t PLAYER_EXCLUDED = 1u << 5;
    static constexpr uint32_t PLAYER_IN_VIEW = 1u << 9;
    static constexpr uint32_t PLAYER_REPORT_SEEN = 1u << 10;

    cKT_NG_Scout();
    ~cKT_NG_Scout() override;

    int32_t FS_Search(cFS_Form* form) override;
    // The common day, then his tasks; he works only for a club a user manages.
    int32_t Update() override;
    int32_t Is_Staff() const override;
    void Reset() override;
    int32_t On_Person_Removed(cID person) override;
    int32_t Get_Contract_Years_Wanted() const override;
    void Post_Status_Message() override;
    uint32_t Get_Salary_Demand(cID club) override;

    // --- Slots and tasks (cKT_NG_Scout.cpp). Usable slots are 0 .. band - 1.
    int32_t Get_Usable_Slots() const;
    cKT_NG_Scout_Task* Get_Task_Slot(cID task_id);
    cKT_NG_Scout_Task& Get_Slot(int32_t slot) { return tasks[slot]; }
    const cKT_NG_Scout_Task& Get_Slot(int32_t slot) const { return tasks[slot]; }
    int32_t First_Free_Slot() const;
    bool Is_Task_List_Empty() const;
    bool Is_Task_List_Full() const;
    // The null ID when no usable slot is free.
    cID Add_Task(const cKT_NG_Scout_Task& task);
    // The first usable slot aimed at the target (by the ID's type); null when none.
    cKT_NG_Scout_Task* Find_Task(cID target);
    // Clears every slot, usable or not, aimed at the target.
    void Remove_Task(cID target);
    void Clear_Task(cID task_id);
    // Appends the usable slots' task IDs; returns how many.
    int32_t List_Task_IDs(std::vector<cID>& out) const;
    int32_t Count_Active_Work() const;

    // 1 when the player is (now) listed, 0 when the list is full.
    int32_t Add_Scouted_Player(cID player);
    // 1 when the player was listed and is no longer, 0 when he was not listed; the others keep their order.
    int32_t Remove_Scouted_Player(cID player);
    const std::vector<cID>& Get_Scouted_Players() const { return scouted; }
    // Days scouting over whole days since his contract with his club began; 0 before a whole day.
    float Get_Usage_Ratio() const;

    static bool Is_New_Report_Player(const cKT_Player& player);
    static bool Is_Seen_Report_Player(const cKT_Player& player);
    void Mark_All_Reports_Seen();
    void Mark_Skills_In_Use();

    int32_t Get_Days_Scouting() const { return days_scouting; }
    int32_t Get_Tasks_Given() const { return tasks_given; }
    int16_t Get_Group_Counter(int32_t i) const { return group_counters[i]; }
    void Set_Group_Counter(int32_t i, int16_t value) { group_counters[i] = value; }
    int32_t Get_Spare() const { return spare; }
    void Set_Spare(int32_t value) { spare = value; }

    // --- Judgement and work (cKT_NG_Scout_Work.cpp). Skill lists get each key used, once.
    // The player's knowledge at which he counts as fully known (the scouting scale over 1,095).
    static float Get_Full_Knowledge();
    float Get_Task_Ability(const cKT_NG_Scout_Task* task, std::vector<int32_t>* skills) const;
    float Get_Judgement(const cKT_Player* player, std::vector<int32_t>* skills) const;
    // The scout's noisy view of a number about the player: the same player always draws the same noise, which
    // shrinks as the player becomes known. Clamped to 0..cap.
    float Estimate_Value(float value, cID player, float cap) const;
    // The daily loop over his slots (a user club's scout only).
    void Process_Tasks();
    int32_t Work_Player_Task(cKT_NG_Scout_Task& task, float points);
    int32_t Work_Club_Task(cKT_NG_Scout_Task& task, float points);
    int32_t Work_League_Task(cKT_NG_Scout_Task& task, float points);
    int32_t Work_Country_Task(cKT_NG_Scout_Task& task, float points);
    int32_t Work_Abroad_Task(cKT_NG_Scout_Task& task, float points);

    // The scout's own fields of the record (no person part); Serialise_In refuses a record they cannot hold.
    void Fill_Scout_Part(uint8_t* record) const;
    int32_t Serialise_Out(uint8_t* record);
    // A wrong check word raises BPC_ERR_SS_BAD_SECTION, a task no slot can hold or a negative counter
    // BPC_ERR_SS_CORRUPT_LOAD; both leave the scout reset.
    int32_t Serialise_In(const uint8_t* record);

private:
    struct Pool;
    void Reset_Work();
    cID Own_Club() const;
    cID Own_Country() const;
    int32_t Work_Pool_Task(cKT_NG_Scout_Task& task, float points);
    bool Build_Pool(cKT_NG_Scout_Task& task, Pool& pool) const;
    void Draw_Candidates(cKT_NG_Scout_Task& task, const Pool& pool, int32_t wanted) const;
    void Finish_Message(const cKT_NG_Scout_Task& task) const;

    cKT_NG_Scout_Task tasks[TASK_SLOTS];
    std::vector<cID> scouted;
    int16_t group_counters[GROUP_COUNTERS] = {};
    int32_t days_scouting = 0;
    int32_t tasks_given = 0;
    int32_t spare = 0;
};

// The scout the ID names in the game's scouts; null for another ID.
cKT_NG_Scout* KT_Find_Scout(cID id);
