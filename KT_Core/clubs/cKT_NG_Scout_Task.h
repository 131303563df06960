/** @file cKT_NG_Scout_Task.h One scouting task slot: its target, criteria, progress, report block and saved record. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"

class cKT_Player;

enum eKT_Scout_Task_Kind : int32_t {
    KT_SCOUT_TASK_NONE = 0,
    KT_SCOUT_TASK_PLAYER = 1,
    KT_SCOUT_TASK_CLUB = 2,
    KT_SCOUT_TASK_LEAGUE = 3,
    KT_SCOUT_TASK_COUNTRY = 4,
    KT_SCOUT_TASK_ABROAD = 5,
};

// Which players a country or abroad candidate test takes, by their knowledge.
enum eKT_Scout_Candidates : int32_t {
    KT_SCOUT_CANDIDATES_ALL = 0,
    KT_SCOUT_CANDIDATES_KNOWN = 1,
    KT_SCOUT_CANDIDATES_UNKNOWN = 2,
};

// What scouting asks of the competitions: a league task's clubs, country and name. Until one is installed the
// game's competitions and countries answer.
class cKT_Scout_Leagues {
public:
    cKT_Scout_Leagues() = default;
    virtual ~cKT_Scout_Leagues() = default;
    cKT_Scout_Leagues(const cKT_Scout_Leagues&) = delete;
    cKT_Scout_Leagues& operator=(const cKT_Scout_Leagues&) = delete;

    // Whether a League or Cup ID names a competition of the game.
    virtual bool Resolves(cID league);
    // The country of a resolving league; none otherwise.
    virtual cID Get_Country(cID league);
    // The clubs of the league's running competitions.
    virtual void Get_Clubs(cID league, std::vector<cID>& out);
    // The country's clubs outside any league or cup.
    virtual void Get_Non_League_Clubs(cID country, std::vector<cID>& out);
    virtual std::string Get_Name(cID league);
};

cKT_Scout_Leagues& KT_Scout_Leagues();
// Installs an instance, or the game's answers again with null; the caller keeps ownership.
void KT_Set_Scout_Leagues(cKT_Scout_Leagues* leagues);

class cKT_NG_Scout_Task {
public:
    static constexpr int32_t RECORD_SIZE = 124;
    static constexpr int32_t REPORT_WORDS = 17;
    static constexpr int32_t REPORT_OFFSET = 56;
    static constexpr uint32_t VALID_MARK = 777;
    // The League ID of this index stands for the country target's clubs outside any league.
    static constexpr uint16_t NON_LEAGUE_INDEX = 31268;
    static constexpr int32_t AGE_ANY = 1;
    static constexpr int32_t VALUE_ANY = 43;
    static constexpr uint8_t MAX_POSITION = 18;
    static constexpr uint8_t MAX_PROGRESS = 100;

    // Report block words.
    enum : int32_t {
        REPORT_PLAYER = 0,
        REPORT_CLUB = 1,
        REPORT_LEAGUE = 2,
        REPORT_COUNTRY = 3,
        REPORT_AGE_BAND = 4,
        REPORT_POSITION = 5,
        REPORT_VALUE_BAND = 6,
        REPORT_NO_TARGET = 7,
        REPORT_SPARE = 8,
        REPORT_COUNTRY_VALID = 9,
        REPORT_LEAGUE_VALID = 10,
        REPORT_CLUB_VALID = 11,
        REPORT_PLAYER_VALID = 12,
    };

    // Every field but the task ID back to 0 and the players under study dropped.
    void Clear();
    cID Get_ID() const { return id; }
    bool Is_Non_League() const;

    // Fills the report block from the target and marks each ID of the right type.
    void Resolve_Target();
    // Targets and criteria rebuilt from a report block; the kind from its first valid ID.
    void From_Report(const uint32_t words[REPORT_WORDS]);
    void Copy_Report(const cKT_NG_Scout_Task& from);

    // The target's name into the buffer; false (nothing written) when the target does not resolve.
    bool Get_Description(char* buffer, size_t size) const;
    // The icon's resource ID; its resource type (3 for badges and flags, else 0) when asked.
    uint32_t Get_Icon(int32_t* resource_type) const;

    int32_t Matches_Criteria(const cKT_Player& player) const;
    int32_t Is_Country_Candidate(const cKT_Player& player, eKT_Scout_Candidates mode) const;
    // `home` is the user's club's country.
    int32_t Is_Abroad_Candidate(const cKT_Player& player, eKT_Scout_Candidates mode, cID home) const;

    // The 124-byte record; the players under study are not saved.
    void Write_Record(uint8_t* record) const;
    // False for a record no slot can hold (a kind, position or task ID out of range); the task is then unchanged.
    bool Read_Record(const uint8_t* record, cID slot_id);

    uint8_t progress = 0;
    int32_t players_completed = 0;
    int32_t days_active = 0;
    int32_t kind = KT_SCOUT_TASK_NONE;
    cID country;
    cID league;
    cID club;
    cID player;
    int32_t age_band = 0;
    int32_t criterion_a = 0;
    int32_t value_band = 0;
    int32_t criterion_b = 0;
    uint8_t position = 0;
    cID id;
    uint32_t report[REPORT_WORDS] = {};
    std::vector<cID> under_study;
};
