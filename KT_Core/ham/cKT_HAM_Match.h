/** @file cKT_HAM_Match.h The quick-result match record: events, line-ups, balance, stat block and final line-ups. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cKT_HAM_Records.h"

// A named player of a finished side and the position he was listed in.
struct cKT_HAM_Final_Entry {
    cID player;
    uint8_t position = 0;
};

// Side 0 is the home club (line-up A), side 1 the away club (line-up B).
class cKT_HAM_Match {
public:
    static constexpr uint8_t FLAG_FULL_TIME = 1u << 0;
    static constexpr uint8_t FLAG_EXTRA_TIME = 1u << 1;
    static constexpr uint8_t FLAG_SHOOTOUT = 1u << 2;
    static constexpr int32_t FINAL_CAPACITY = cKT_HAM_Lineup::STARTERS + cKT_HAM_Lineup::BENCH;

    cKT_HAM_Match();
    ~cKT_HAM_Match();
    // Records are copied only through Copy_To and Assign, whose rules decide what a copy carries.
    cKT_HAM_Match(const cKT_HAM_Match&) = delete;
    cKT_HAM_Match& operator=(const cKT_HAM_Match&) = delete;

    // Events, balance and stat block emptied; flags, line-ups and final line-ups stay.
    void Clear();
    void Free_Final_Lineups();
    // Copies this record into the target. The target owns copies of the events, so clearing either record
    // never touches the other. Line-ups are copied only when this record has both (else the target has none);
    // a final line-up only with its side's line-up. Copying a record into itself changes nothing.
    void Copy_To(cKT_HAM_Match& target) const;
    // Clears the target and copies the source; nothing when both are one record.
    static void Assign(cKT_HAM_Match& target, const cKT_HAM_Match& source);

    // Inserted after every event of an equal or later minute: the list runs latest first.
    void Add_Event(int32_t kind, int32_t minute, cID player, uint8_t side, int32_t extra);
    // The latest sending-off, injurious foul or stretch end after the minute; null when none.
    const cKT_HAM_Event* Find_Stretch_End(int32_t after) const;
    int32_t Count_Injuries(uint8_t side) const;
    const cKT_HAM_Event* Find_Injury_Between(int32_t low, int32_t high) const;
    const std::vector<cKT_HAM_Event>& Events() const { return events; }
    void Clear_Events() { events.clear(); }

    // The player's entry in line-up A, then B; null without line-ups.
    cKT_HAM_Entry* Find_Lineup_Entry(cID player);
    cKT_HAM_Lineup* Get_Lineup(int32_t side) const;
    // Replaces a side's line-up with a copy of the given one (null removes it).
    void Set_Lineup(int32_t side, std::unique_ptr<cKT_HAM_Lineup> lineup);
    // Gives the side a new, empty line-up.
    cKT_HAM_Lineup& Reset_Lineup(int32_t side, uint8_t bench_size, uint8_t subs_allowed, uint8_t unlimited);
    cKT_HAM_SideRec& Team(int32_t side) { return stats.team[side & 1]; }
    const cKT_HAM_SideRec& Team(int32_t side) const { return stats.team[side & 1]; }
    cKT_HAM_PlayerRec* Players(int32_t side) { return stats.players[side & 1]; }
    int32_t Get_Player_Count(int32_t side) const { return stats.player_count[side & 1]; }
    // Stored only when positive.
    void Set_Player_Count(int32_t side, int32_t count);
    int32_t Get_Territory(int32_t third) const;
    int32_t Get_Defence_Share(int32_t side) const;
    // 120 once full time has been reached, else 90.
    int32_t Get_Match_Length() const { return (flags & FLAG_FULL_TIME) != 0 ? 120 : 90; }

    const cKT_HAM_Final_Entry* Get_Final_Lineup(int32_t side) const { return final_lineup[side & 1]; }
    int32_t Get_Final_Count(int32_t side) const { return final_count[side & 1]; }

    // The named players' records into the stat block and the final line-ups; the line-ups are then freed.
    void Generate_Final_Lineup();
    // Side shot, pass, follow-up and points totals rebuilt from the players; missing shots on target for
    // goals scored are credited backwards from the eleventh final entry.
    void Recount_Team_Totals();
    // The same with the stat block's Records_Unique already known.
    void Recount_Team_Totals(bool records_unique);
    // The player's match rating through Calc_Player_Match_Rating; 0 for an unknown or inactive player.
    float Get_Player_Rating(cID player, int32_t side);

    uint8_t flags = 0;
    cID fixture;
    cID manager[2];
    uint16_t league = 0;
    cKT_HAM_Balance balance;
    cKT_HAM_Stats stats;

private:
    void Copy_Final_Lineup(int32_t side, const cKT_HAM_Match& source);
    // A side's final line-up made anew: every entry empty.
    cKT_HAM_Final_Entry* New_Final_Lineup(int32_t side);

    std::vector<cKT_HAM_Event> events;  // latest minute first
    // The line-ups and final line-ups live in the record, which one engine reuses for every fixture: a quick
    // result allocates none of them. A side's pointer is null while it has none.
    cKT_HAM_Lineup lineup_store[2] = {{cKT_HAM_Lineup::BENCH, 3, 0}, {cKT_HAM_Lineup::BENCH, 3, 0}};
    cKT_HAM_Lineup* lineup[2] = {};
    cKT_HAM_Final_Entry final_store[2][FINAL_CAPACITY];
    cKT_HAM_Final_Entry* final_lineup[2] = {};
    uint8_t final_count[2] = {};
};
