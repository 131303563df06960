/** @file cKT_NG_Manager.h A club manager: a person with a reputation, a tactic, result counters and the pay of his club. */
#pragma once

#include <algorithm>
#include <cstdint>

#include "cID.h"
#include "cKT_Person.h"

class cKT_Tactic;

// A booked fixture as the managers' result handling reads it (the fixture code fills it).
struct cKT_Manager_Match {
    cID home;
    cID away;
    cID venue;                      // the club whose ground it was; none on a neutral ground
    bool friendly = false;          // friendlies never count
    bool european_fixture = false;  // a European or international fixture
    bool cup = false;               // a domestic cup or a European club cup
    int32_t home_goals = 0;         // every goal of the match, extra time and shoot-out included
    int32_t away_goals = 0;
    int32_t bookings = 0;           // booking entries of both sides, sendings-off among them
    bool home_sent_off = false;     // one of the side's bookings carries the sending-off bit
    bool away_sent_off = false;
    cID winner;                     // the winning club; none for a draw
};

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
    static constexpr int32_t RESULT_COUNTERS = 12;
    // Result counter kinds (index venue + 3 x kind; kind 0 counts every match at the venue).
    static constexpr int32_t KIND_LEAGUE = 1;
    static constexpr int32_t KIND_CUP = 2;
    static constexpr int32_t KIND_EUROPEAN = 3;
    static constexpr int32_t VENUE_HOME = 0;
    static constexpr int32_t VENUE_NEUTRAL = 1;
    static constexpr int32_t VENUE_AWAY = 2;
    // Outcome counters (index outcome + 3 x kind; kind 0 counts every match), kept beside the venue counters.
    static constexpr int32_t OUTCOME_WON = 0;
    static constexpr int32_t OUTCOME_DRAWN = 1;
    static constexpr int32_t OUTCOME_LOST = 2;
    // Informer messages.
    static constexpr int32_t MESSAGE_JOB_AT_RISK = 319;
    static constexpr int32_t MESSAGE_SENT_OFF = 182;
    static constexpr int32_t MESSAGE_DIRTY_TEAM = 180;
    static constexpr int32_t MESSAGE_BAD_DEFEAT = 202;
    static constexpr int32_t MESSAGE_SACKED = 41;
    static constexpr int32_t SACK_PENALTY = 7;
    static constexpr int32_t DIRTY_BOOKINGS = 8;

    cKT_NG_Manager();
    ~cKT_NG_Manager() override;

    int32_t Is_Staff() const override;
    // A filter run over the managers: this one goes into the result when he passes.
    int32_t FS_Search(cFS_Form* form) override;
    // The person's reset, and the manager's own fields cleared (the reputation at check stays).
    void Reset() override;
    // A club takes his tactic and the reputation at check is taken before he joins it.
    void Set_Club(cID club) override;
    // The salary field.
    int32_t Get_Salary() const override;

    virtual int32_t Is_User() const { return 0; }
    // Stores the tactic; a club of his with another tactic takes it and rebuilds its line-up.
    virtual void Set_Tactic(cID tactic_id);
    // The core's tactic of his tactic's index, or null.
    virtual cKT_Tactic* Get_Tactic() const;
    virtual int32_t Get_Reputation() const;
    // Copies his club's rating (1-100), clamps the reputation to -10..110 and takes it as the reputation at
    // check; the last change is measured since the previous update.
    virtual void Update_Reputation();
    // Counts the match, moves the reputation and the goals, and tells the news of a job at risk, a sending-off,
    // a dirty team or a bad defeat. Nothing for a manager without a club. Returns the current error.
    virtual int32_t Process_Match_Result(const cKT_Manager_Match& match);
    // Whether the fall of his reputation since the last update passed the limit his club's rating sets.
    virtual int32_t Is_Job_At_Risk() const;
    // Is_Job_At_Risk as if his reputation were `amount` lower; the reputation is left as it was.
    virtual int32_t Would_Be_At_Risk(int32_t amount);
    // A wrapping sum of the saved fields: it tells a damaged manager.
    virtual uint32_t Get_Checksum() const;
    // A computer manager loses his job: out of his club's record, 7 reputation points, the news told.
    // 0 when he has no club.
    virtual int32_t Sack();

    // The reputation change for the club's manager from the match (table by result, venue and the clubs'
    // ratings); 0 for a friendly, no club or a match of other clubs.
    static int32_t Calc_Reputation_Change(cID club_id, const cKT_Manager_Match& match);
    // The counter index (venue + 3 x kind) the match adds to; -1 without a club. The outcome counters (won,
    // drawn or lost by the goals of the match) of the same kind and of every match move with them.
    int32_t Count_Result(const cKT_Manager_Match& match);

    // His standing in experience (cKT_NG_Manager_Standing.cpp): a score of (int)(100 x sin(experience /
    // 1,000,000 x 90 degrees)); the percentage (truncated) of the other scores not above his, 100 without others.
    static int32_t Experience_Score(float experience);
    static int32_t Experience_Percentile(int32_t score, const int32_t* others, int32_t count);
    // Against the other managers of the running game.
    int32_t Get_Experience_Percentile() const;
    // The competitions he has won: the word the record keeps after the match counters.
    int32_t Get_Competitions_Won_Count() const { return spare_3; }

    int32_t Get_Reputation_At_Check() const { return reputation_at_check; }
    int32_t Get_Last_Change() const { return last_change; }
    int32_t Get_Reputation_At_Update() const { return reputation_at_update; }
    void Set_Reputation(int32_t value) { reputation = value; }
    void Set_Reputation_At_Check(int32_t value) { reputation_at_check = value; }
    int32_t Get_Goals_For() const { return goals_for; }
    int32_t Get_Goals_Against() const { return goals_against; }
    int32_t Get_Result_Count(int32_t index) const {
        return index >= 0 && index < RESULT_COUNTERS ? results[index] : 0;
    }
    int32_t Get_Outcome_Count(int32_t index) const {
        return index >= 0 && index < RESULT_COUNTERS ? outcomes[index] : 0;
    }
    // The outcome counters as a save's career record holds them (RESULT_COUNTERS values, none negative).
    void Set_Outcome_Counts(const int32_t* counts) { std::copy(counts, counts + RESULT_COUNTERS, outcomes); }
    // The copy of his club's rating (1-100, 0 before his club is known).
    int32_t Get_Club_Rating() const { return club_rating; }
    void Set_Club_Rating(int32_t value) { club_rating = value; }
    // The salary his club pays him.
    uint32_t Get_Manager_Salary() const { return static_cast<uint32_t>(salary); }
    void Set_Manager_Salary(uint32_t value) { salary = static_cast<int32_t>(value); }
    cID Get_Tactic_ID() const { return tactic; }
    void Set_Tactic_ID(cID value) { tactic = value; }

    // Fills the manager from one 20-byte managers.bin record: ID, birth date, nationality, reputation, tactic and
    // a character rolled from his ID. Returns 1, or 0 for a null record or an index of 0 (a character that
    // could not be made is reported and the manager kept).
    int32_t Read_PnP_Record(const uint8_t* record);

    // The 96-byte manager part of a save record (a user keeps it inside his own record).
    void Fill_Manager_Part(uint8_t* part) const;
    // Checks a manager part before anything is taken; BPC_ERR_OK or the error to raise.
    static int32_t Check_Manager_Part(const uint8_t* part);
    void Take_Manager_Part(const uint8_t* part);

    // The 164-byte record (and the career history after it) through the serialiser.
    int32_t Serialise_Out(uint8_t* record);
    // The record at `record` inside an owner's record (a user's), the owner's record then written whole.
    int32_t Serialise_Out_Inside(uint8_t* record, const uint8_t* owner_record, int32_t owner_size);
    // A null record raises BPC_ERR_GENERIC; a record without check word 3456 at bytes 96-99
    // BPC_ERR_SS_BAD_SECTION and leaves the manager reset; one with values no manager can hold
    // BPC_ERR_SS_CORRUPT_LOAD and changes nothing.
    int32_t Serialise_In(const uint8_t* record);

protected:
    // Sums are taken in 64 bits and kept to the 32-bit range: a damaged save cannot overflow them.
    static int32_t Saturate(int64_t v);

    int32_t salary = 0;
    cID tactic;
    int32_t goals_for = 0;
    int32_t goals_against = 0;
    int32_t club_rating = 0;
    int32_t reputation = 0;
    int32_t reputation_at_check = 0;
    int32_t last_change = 0;
    int32_t reputation_at_update = 0;
    int32_t spare_1 = 0;
    int32_t spare_2 = 0;
    int32_t results[RESULT_COUNTERS] = {};
    int32_t spare_3 = 0;
    // Kept outside the manager record: a save's career block (see KT_Career_Save.h) carries them.
    int32_t outcomes[RESULT_COUNTERS] = {};
};

// The running game's computer manager of a Manager ID or its user of a User ID; null without a game, for an
// empty line or any other ID.
cKT_NG_Manager* KT_Manager_Of(cID id);
