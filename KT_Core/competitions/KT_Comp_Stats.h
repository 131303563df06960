/** @file KT_Comp_Stats.h Statistic entries of a competition: the players, managers and clubs counted over played fixtures. */
#pragma once

#include <cstdint>
#include <vector>

#include "cID.h"

// One person or club of a statistics list.
struct cKT_Stat_Entry {
    cID id;
    int32_t count = 0;    // matches counted
    int32_t value_a = 0;  // summed value
    int32_t value_b = 0;  // a second sum, or the highest value
    int32_t value_c = 0;  // the lowest value, 0 while none
};
static_assert(sizeof(cKT_Stat_Entry) == 20, "a statistic entry is five 32-bit words");

enum KT_Stat_Kind : int32_t {
    KT_STAT_RATING = 3,
    KT_STAT_YOUNG_RATING = 4,
    KT_STAT_MANAGER = 5,
    KT_STAT_BEST_ELEVEN = 6,
    KT_STAT_GOALS = 7,
    KT_STAT_ATTENDANCE = 8,
    KT_STAT_CLUB_DISCIPLINE = 9,
    KT_STAT_PLAYER_DISCIPLINE = 10,
    KT_STAT_RECORDS = 11,
};

enum KT_Stat_Period : int32_t {
    KT_STAT_MONTH = 0,
    KT_STAT_SEASON = 1,
};

constexpr int32_t KT_BEST_ELEVEN_SLOTS = 11;
constexpr int32_t KT_YOUNG_PLAYER_AGE = 21;

// Sorts the entries stably by the kind's order (kinds 3-5 and 7-10), entries without a match last.
void KT_Sort_Stat_Entries(int32_t kind, std::vector<cKT_Stat_Entry>* entries);

// What the best-eleven rule reads of a player: his position (1-18) and whether he may be chosen.
struct cKT_Eleven_Candidate {
    int32_t position = 0;
    bool eligible = false;
};
using KT_Eleven_Lookup = cKT_Eleven_Candidate (*)(cID player);

// Moves the best eleven by slot to the front of the rating entries, slot 0 first; the others keep their order
// behind them. Returns how many were chosen.
int32_t KT_Pick_Best_Eleven(std::vector<cKT_Stat_Entry>* entries, KT_Eleven_Lookup lookup);
