/** @file cKT_Save_Result.h The saved result of a fixture: a 604-byte bit-packed record of the finished match. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_HAM_Match.h"

class cFS_Form;

// One line-up entry as its fields.
struct cKT_Result_Entry {
    uint32_t player = 0;      // 15-bit player index, 0 = empty
    uint32_t shootout = 0;    // 0 did not take one, 1 took one and missed, 2 scored
    uint32_t descriptor = 0;  // statistic descriptor index (11 bits)
    uint32_t counter_j = 0;   // 5 bits
    int32_t position = 0;     // signed 8 bits
    uint32_t counter_a = 0;   // low 8 bits
    uint32_t minutes = 0;     // 7 bits; 0 = did not play
    uint32_t completion = 0;  // 7 bits
};

struct cKT_Result_Injury {
    uint16_t player = 0;  // player index, 0 = none
    uint8_t kind = 0;
    uint8_t minute = 0;
};

struct cKT_Result_Event {
    uint32_t player = 0;  // 0 = empty slot
    uint32_t minute = 0;  // 7 bits
    uint32_t flag = 0;    // goals: the engine's flag; bookings: sent off
};

// Team A (side 0) is always the home side, team B (side 1) the away side. The record is kept as its saved
// bytes, so that the save record and the result are one image; every field is read and written byte-wise.
class cKT_Save_Result {
public:
    static constexpr int32_t SIZE = 604;
    static constexpr int32_t GOALS = 8;
    static constexpr int32_t BOOKINGS = 10;
    static constexpr int32_t SUBS = 3;
    static constexpr int32_t INJURIES = 3;
    static constexpr int32_t LINEUP = 18;
    static constexpr uint32_t MAX_ATTENDANCE = 131071;  // 17 bits
    static constexpr int32_t DESCRIPTOR_CAPACITY = 2000;
    static constexpr int32_t DESCRIPTOR_FIRST = 32;  // entries below are never matched or handed out

    void Reset();
    // Zeroes the injuries and both line-ups.
    void Clear_Lineups();
    void Clear() {
        Reset();
        Clear_Lineups();
    }

    // Writers. A goal or substitution beyond a side's slots is reported and dropped; a booking beyond them is
    // dropped silently (0).
    void Result_Add_Goal(uint32_t scorer, uint32_t flag, int32_t side, uint32_t minute);
    void Result_Add_Sub(uint32_t coming_on, uint32_t going_off, int32_t side, uint32_t minute);
    int32_t Result_Add_Booking(uint32_t minute, uint32_t player, int32_t side, uint32_t sent_off);
    // The whole result from a finished quick-result match (its final line-ups and stat block); the match's
    // card fields are cleared where the result has no booking slot left for them, so the engine and the
    // result agree.
    void Build_From_Match(cKT_HAM_Match* match);

    // The index of the descriptor table entry holding these five counters, appending it while the table
    // (`count` of `capacity` entries used) has room. `table` is the game's player library when null.
    static uint32_t Intern_Stat_Descriptor(uint32_t c, uint32_t f, uint32_t h, uint32_t g, uint32_t e,
                                           uint32_t* table = nullptr, int32_t* count = nullptr);
    // Interns every named player's fouls, shots, shots on target, saves and offsides and stores the index in
    // the summary word of his record.
    static void Assign_Stat_Descriptors(cKT_HAM_Match* match);

    // Readers.
    uint32_t Get_Attendance() const;
    void Set_Attendance(uint32_t attendance);  // cut to 17 bits
    // Stores the attendance of a played match as 1..MAX_ATTENDANCE, so that it always reads as played;
    // returns what was stored.
    uint32_t Mark_Played(uint32_t attendance);
    bool Has_Been_Played() const { return Get_Attendance() != 0; }
    bool Get_Extra_Time() const;
    void Set_Extra_Time(bool on);
    bool Get_Shootout() const;
    void Set_Shootout(bool on);
    uint32_t Get_Counter_D_Total(int32_t side) const;
    void Set_Counter_D_Total(int32_t side, uint32_t total);

    // Goal n (0-7) or booking n (0-9) of a side; false for a number or side out of range.
    bool Get_Goal(int32_t side, int32_t n, cKT_Result_Event* goal) const;
    bool Get_Booking(int32_t side, int32_t n, cKT_Result_Event* booking) const;
    // Substitution n (0-2): player going off, coming on (in `flag`'s place: see the out fields) and minute.
    bool Get_Sub(int32_t side, int32_t n, uint32_t* going_off, uint32_t* coming_on, uint32_t* minute) const;
    bool Get_Injury(int32_t side, int32_t n, cKT_Result_Injury* injury) const;
    void Set_Injury(int32_t side, int32_t n, const cKT_Result_Injury& injury);
    // Largest minute among a side's goals; -1 when none.
    int32_t Get_Last_Goal_Minute(int32_t side) const;
    int32_t Count_Goals(int32_t side) const;

    cKT_Result_Entry Get_Entry(int32_t side, int32_t n) const;
    void Set_Entry(int32_t side, int32_t n, const cKT_Result_Entry& entry);
    // The player id at entry 0-17 of a side; none for an entry or side out of range or an empty entry.
    cID Get_Lineup_Player(int32_t side, int32_t n) const;
    // Team A's 18 entries then team B's: true with the side and entry of the player.
    bool Find_Player_Entry(cID player, int32_t* side, int32_t* n) const;
    bool Has_Player(cID player) const { return Find_Player_Entry(player, nullptr, nullptr); }
    // -1 when the id is no Player id or no active player; 0 in team A's line-up; 1 otherwise.
    int32_t Get_Player_Team(cID player) const;
    bool Find_Injury_Entry(cID player, int32_t* side, int32_t* n) const;

    // --- Queries of the finished match (cKT_Save_Result_Queries.cpp). Every one answers 0 for a side, entry
    // or player the result does not hold.
    // Goal kinds: minute-byte flag clear, flag set, every goal.
    static constexpr int32_t GOALS_UNFLAGGED = 0;
    static constexpr int32_t GOALS_FLAGGED = 4;
    static constexpr int32_t GOALS_ALL = 5;
    // The side's goals of the kind with a minute in [from, to); -1 leaves a bound open.
    int32_t Count_Goals(int32_t from, int32_t side, int32_t kind, int32_t to) const;
    // The side's used booking slots whose sending-off bit equals `sent_off` (0 or 1).
    int32_t Count_Bookings(uint32_t sent_off, int32_t side) const;
    // The side's scorers in slot order, one id per goal, before the minute (-1: all); appended while the list
    // has room. Returns how many there are.
    int32_t Get_Scorers(cBPC_Filter<cID>* list, int32_t side, int32_t before) const;
    // Mean completion percent of the side's entries with counter A; 0 when there are none.
    int32_t Get_Team_Completion_Percent(int32_t side) const;
    // Sum over the side's players: kind 0 counter A, 1 completion, 2 J, 3 F (sub-kind 0) or H (1), 4 C, 5 E.
    int32_t Get_Team_Stat_Total(int32_t side, int32_t kind, int32_t sub_kind) const;

    // Player statistic kinds of Get_Player_Stat.
    enum Player_Stat : int32_t {
        STAT_COUNTER_A = 0, STAT_COMPLETION = 1, STAT_GOALS = 2, STAT_INJURY_MINUTE = 3, STAT_MINUTES = 5,
        STAT_SENT_OFF_MINUTE = 6, STAT_BOOKED_MINUTE = 7, STAT_SUBSTITUTED_MINUTE = 8, STAT_COUNTER_F = 9,
        STAT_COUNTER_H = 10, STAT_COUNTER_J = 12, STAT_COUNTER_G = 14, STAT_COUNTER_C = 15, STAT_COUNTER_E = 16,
        STAT_BOOKINGS = 17, STAT_SENT_OFF = 18, STAT_SHOOTOUT_TAKEN = 21, STAT_SHOOTOUT_SCORED = 22,
        STAT_REPLACED_BY = 23, STAT_POSITION = 24, STAT_RATING = 25,
    };
    // One statistic of a player of either line-up; `entry` is his line-up entry when the caller has it. A
    // player who does not resolve to an active player is reported and answers 0.
    int32_t Get_Player_Stat(cID player, int32_t kind, const cKT_Result_Entry* entry = nullptr) const;
    // His match rating, 4-10, over the goals while he was on the pitch; 0 when he played no minutes.
    float Get_Player_Rating(int32_t side, cID player) const;
    // Each side's goals of the whole match, as the ratings read them: once for rating many of its players.
    struct Rating_Goals {
        int32_t home = 0;
        int32_t away = 0;
    };
    Rating_Goals Get_Rating_Goals() const;
    // Get_Player_Rating for a player whose entry Find_Player_Entry finds at (found_side, n), with the match's goals.
    float Get_Player_Rating(int32_t side, cID player, int32_t found_side, int32_t n, const Rating_Goals& goals) const;
    // The position he played when he played any minutes, else 0.
    int32_t Get_Player_Position(cID player) const;
    // The number of the side's entries that scored in the shoot-out.
    int32_t Count_Shootout_Goals(int32_t side) const;
    // Runs the form's search on every player of both line-ups.
    void Search_Players(cFS_Form* form) const;

    uint32_t Calc_Checksum() const;

    const uint8_t* Bytes() const { return bytes; }
    void Copy_From(const uint8_t* image);

private:
    uint32_t Word(int32_t offset) const;
    void Put_Word(int32_t offset, uint32_t value);
    uint32_t Field(int32_t offset, int32_t first, int32_t width) const;
    void Put_Field(int32_t offset, int32_t first, int32_t width, uint32_t value);
    // A statistic of the player on his team's side (Get_Player_Stat once the side is known).
    int32_t Side_Stat(cID player, int32_t side, int32_t kind, const cKT_Result_Entry* entry) const;
    // The player index of a lineup entry (side 0 or 1, n below LINEUP): all the searches for a player read.
    uint32_t Entry_Player(int32_t side, int32_t n) const;
    // Get_Player_Rating past the search for his entry; the match's goals are read here when not given.
    float Rating_At(int32_t side, cID player, int32_t found_side, int32_t n, const Rating_Goals* goals) const;

    uint8_t bytes[SIZE] = {};
};

// The live match's name for the one descriptor table: fouls, shots, shots on target, saves, offsides.
inline uint32_t Find_Or_Add_Pattern(uint32_t fouls, uint32_t shots, uint32_t on_target, uint32_t saves, uint32_t offsides) {
    return cKT_Save_Result::Intern_Stat_Descriptor(fouls, shots, on_target, saves, offsides);
}
