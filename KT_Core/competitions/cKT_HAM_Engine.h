/** @file cKT_HAM_Engine.h The quick-result engine as the fixtures see it: set a fixture up, play it to its result. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Fix;

// One player of a side as the quick-result engine hands him over after a match.
struct cKT_HAM_Player {
    uint8_t sub_minute = 0;      // taken off at this minute; 0 = not substituted
    uint16_t sub_partner = 0;    // player index of his replacement
    uint8_t caution = 0;         // non-zero: booked
    uint8_t caution_minute = 0;
    uint8_t sent_off = 0;        // non-zero: sent off
    uint8_t sent_off_minute = 0;
    // Statistic words: first A bits 0-8, B 9-17, C 18-22, D 23-27, E 28-31; second F 0-4, G 5-9, H 10-14, J 20-24.
    uint32_t stats[2] = {};
    uint8_t minutes = 0;         // minutes played
    uint8_t shootout = 0;        // bit 0 took a penalty in the shoot-out, bit 1 scored it
    uint16_t descriptor = 0;     // statistic descriptor index (cKT_Save_Result::Assign_Stat_Descriptors)
};

// One line-up place: the player's id, the position word the engine lists with him and his engine record.
struct cKT_HAM_Lineup_Place {
    cID player;
    int32_t position = 0;
    cKT_HAM_Player record;
};

struct cKT_HAM_Goal {
    uint16_t scorer = 0;  // player index
    uint8_t flag = 0;
    uint8_t minute = 0;
};

struct cKT_HAM_Injury {
    uint16_t player = 0;  // player index, 0 = none
    uint8_t kind = 0;
    uint8_t minute = 0;
};

struct cKT_HAM_Side {
    static constexpr int32_t MAX_GOALS = 32;
    static constexpr int32_t LINEUP = 18;
    int32_t goal_count = 0;
    cKT_HAM_Goal goals[MAX_GOALS];
    cKT_HAM_Injury injuries[3];
    int32_t lineup_count = 0;
    cKT_HAM_Lineup_Place lineup[LINEUP];
    uint32_t counter_d_total = 0;
};

// A finished quick-result match: side 0 home, side 1 away.
struct cKT_HAM_Match {
    cKT_HAM_Side sides[2];
    uint32_t attendance = 0;
    bool extra_time = false;
    bool shootout = false;
};

// The quick-result engine seam. The match engine installs its engine here; until then the base plays nothing.
class cKT_HAM_Engine {
public:
    cKT_HAM_Engine() = default;
    virtual ~cKT_HAM_Engine() = default;
    cKT_HAM_Engine(const cKT_HAM_Engine&) = delete;
    cKT_HAM_Engine& operator=(const cKT_HAM_Engine&) = delete;

    // Prepares the fixture for a quick result; a side that is missing or has 10 players or fewer raises a
    // fatal error. 1 when prepared; the base answers 0 (no engine).
    virtual int32_t Setup(cKT_Fix* fixture);
    // Plays the prepared fixture to its end and writes its result and attendance into it; 1 when played.
    virtual int32_t Play_Match();
};

// The installed engine (never null).
cKT_HAM_Engine& KT_HAM_Engine();
// Installs an engine, or the base again with null; the caller keeps ownership.
void KT_Set_HAM_Engine(cKT_HAM_Engine* engine);
