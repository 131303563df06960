/** @file cKT_HAM_Records.h The quick-result engine's packed records: player and side records, line-ups, events, balance and stat block. */
#pragma once

#include <cstdint>

#include "cID.h"

// A named bit field of a packed record: its word, lowest bit and width.
struct cKT_HAM_Field {
    uint8_t word;
    uint8_t first;
    uint8_t width;

    // Inline: the engine reads and writes these fields in every loop of a pass.
    constexpr uint32_t Mask() const { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u; }
    uint32_t Read(const uint32_t* words) const { return (words[word] >> first) & Mask(); }
    void Write(uint32_t* words, uint32_t value) const {
        const uint32_t mask = Mask() << first;
        words[word] = (words[word] & ~mask) | ((value << first) & mask);
    }
};

// A player's match record, 24 bytes; the fixture code reads these words when it writes the saved result.
struct cKT_HAM_PlayerRec {
    // Word 1.
    static constexpr cKT_HAM_Field SENT_OFF_MINUTE{0, 0, 7};
    static constexpr cKT_HAM_Field FIRST_BOOKING_MINUTE{0, 7, 7};
    static constexpr cKT_HAM_Field COMPLETION{0, 14, 7};
    static constexpr cKT_HAM_Field PASSES{0, 21, 7};
    static constexpr cKT_HAM_Field SPARE_1{0, 28, 4};
    // Word 2.
    static constexpr cKT_HAM_Field MINUTES{1, 0, 8};
    static constexpr cKT_HAM_Field POINTS{1, 8, 7};
    static constexpr cKT_HAM_Field SPARE_2{1, 15, 7};
    static constexpr cKT_HAM_Field SHOTS{1, 22, 5};
    static constexpr cKT_HAM_Field SHOTS_ON_TARGET{1, 27, 5};
    // Word 3.
    static constexpr cKT_HAM_Field SAVES{2, 0, 5};
    static constexpr cKT_HAM_Field FOULS{2, 5, 5};
    static constexpr cKT_HAM_Field SPARE_3{2, 10, 4};
    static constexpr cKT_HAM_Field FOLLOW_UPS{2, 14, 4};
    static constexpr cKT_HAM_Field SPOILED_SHOTS{2, 18, 4};
    static constexpr cKT_HAM_Field GOALS{2, 22, 4};
    static constexpr cKT_HAM_Field SPARE_3B{2, 26, 3};
    static constexpr cKT_HAM_Field BOOKINGS{2, 29, 2};
    // Word 4.
    static constexpr cKT_HAM_Field SPARE_4{3, 0, 3};
    static constexpr cKT_HAM_Field SENDING_OFF_REASON{3, 3, 3};
    static constexpr cKT_HAM_Field OFF_THE_PITCH{3, 6, 1};
    static constexpr cKT_HAM_Field SHOOTOUT_TAKEN{3, 7, 2};
    static constexpr cKT_HAM_Field SHOOTOUT_SCORED{3, 9, 2};
    static constexpr cKT_HAM_Field LINKED_PLAYER{3, 11, 15};
    // Word 5.
    static constexpr cKT_HAM_Field SUB_MINUTE{4, 0, 7};

    uint32_t Get(cKT_HAM_Field field) const { return field.Read(words); }
    // Stores the value cut to the field's width.
    void Set(cKT_HAM_Field field, uint32_t value) { field.Write(words, value); }
    void Add(cKT_HAM_Field field, uint32_t amount) { Set(field, Get(field) + amount); }
    bool Is_Sent_Off() const { return Get(SENT_OFF_MINUTE) != 0 || Get(OFF_THE_PITCH) != 0; }

    uint32_t words[5] = {};
    uint16_t player = 0;   // item index
    uint16_t summary = 0;  // the statistic descriptor, written by the fixture code after the match
};
static_assert(sizeof(cKT_HAM_PlayerRec) == 24);

// A side's totals: three packed words, then the club, goals, injuries and penalties taken.
struct cKT_HAM_SideRec {
    static constexpr int32_t GOAL_SLOTS = 10;
    static constexpr int32_t GOALS_USED = 8;
    static constexpr int32_t INJURY_SLOTS = 3;
    static constexpr int32_t PENALTY_SLOTS = 3;

    // Word 0.
    static constexpr cKT_HAM_Field GOALS{0, 0, 4};
    static constexpr cKT_HAM_Field SPARE_A{0, 4, 3};
    static constexpr cKT_HAM_Field SPARE_B{0, 7, 3};
    static constexpr cKT_HAM_Field SHOTS{0, 10, 7};
    static constexpr cKT_HAM_Field SHOTS_ON_TARGET{0, 17, 6};
    static constexpr cKT_HAM_Field SPOILED_SHOTS{0, 23, 5};
    static constexpr cKT_HAM_Field PENALTIES_CONCEDED{0, 28, 4};
    // Word 1.
    static constexpr cKT_HAM_Field PRESSURE{1, 0, 6};
    static constexpr cKT_HAM_Field FOLLOW_UPS{1, 6, 5};
    static constexpr cKT_HAM_Field PASSES{1, 11, 10};
    static constexpr cKT_HAM_Field COMPLETION{1, 21, 7};
    static constexpr cKT_HAM_Field YELLOW_CARDS{1, 28, 4};
    // Word 2.
    static constexpr cKT_HAM_Field POINTS{2, 0, 10};
    static constexpr cKT_HAM_Field FOULS{2, 10, 7};
    static constexpr cKT_HAM_Field RED_CARDS{2, 17, 3};
    static constexpr cKT_HAM_Field SHOOTOUT_GOALS{2, 20, 4};

    struct Goal {
        cID scorer;  // free while 0
        uint32_t spare = 0;
        uint8_t kind = 0;  // 1 penalty, 0 open play
        int32_t minute = 0;
    };
    struct Injury {
        cID player;
        int32_t kind = 0;  // free while 0
        cID offender;
        uint8_t minute = 0;
    };
    struct Penalty {
        cID taker;
        uint8_t minute = 0;
    };

    uint32_t Get(cKT_HAM_Field field) const { return field.Read(words); }
    void Set(cKT_HAM_Field field, uint32_t value) { field.Write(words, value); }
    void Add(cKT_HAM_Field field, uint32_t amount) { Set(field, Get(field) + amount); }
    // Every count, goal, injury and penalty zeroed; the club stays.
    void Clear_Counts();

    uint32_t words[3] = {};
    cID club;
    Goal goals[GOAL_SLOTS];
    Injury injuries[INJURY_SLOTS];
    Penalty penalties[PENALTY_SLOTS];
};

// A named player of a line-up: his position code and his record.
struct cKT_HAM_Entry {
    uint8_t position = 0;
    cKT_HAM_PlayerRec record;

    bool Has_Player() const { return record.player != 0; }
    cID Player_ID() const;
};

// One side's team sheet for the match.
class cKT_HAM_Lineup {
public:
    static constexpr int32_t STARTERS = 11;
    static constexpr int32_t BENCH = 7;
    static constexpr int32_t LOG = 7;  // record 0 stays empty
    static constexpr int32_t MAX_LOST = 3;
    static constexpr uint8_t GOALKEEPER = 5;

    struct Sub_Log {
        uint16_t off = 0;
        uint16_t on = 0;
        int32_t minute = 0;
    };

    cKT_HAM_Lineup(uint8_t bench_size, uint8_t subs_allowed, uint8_t unlimited);

    // The starter entry of the player's item index, else the bench entry, else null.
    cKT_HAM_Entry* Find_Entry(uint16_t player);
    const cKT_HAM_Entry* Find_Entry(uint16_t player) const;
    int32_t Find_Starter_Slot(uint16_t player) const;
    int32_t Find_Bench_Slot(uint16_t player) const;
    // The first starter in the goalkeeper's position; null when there is none.
    cKT_HAM_Entry* Find_Goalkeeper();
    int32_t Count_Starters() const;
    int32_t Count_Bench() const;
    // No player named twice among the starters and bench.
    bool Names_Unique() const;
    // Find_Entry for a player expected in the same slot as in another copy of this line-up: the slot itself
    // when unique (Names_Unique) and it names him, else the search.
    const cKT_HAM_Entry* Find_Entry_At(uint16_t player, const cKT_HAM_Entry& same, bool unique) const;
    void Copy_Starters(const cKT_HAM_Lineup& from);
    // Slot 0-10 (0-6); "Bad Squad Index" ("Bad Bench Index") and null beyond.
    cKT_HAM_Entry* Starter(int32_t slot);
    cKT_HAM_Entry* Bench(int32_t slot);

    // A starter of slots 1-10 not sent off, drawn from the game's generator; null, without a draw, when none
    // qualifies.
    cKT_HAM_Entry* Random_Outfield_Entry();
    // The best unused, not sent off bench player for the position, by role suitability and current rating;
    // the null id when none.
    cID Choose_Substitute(uint8_t position) const;
    // The leaving starter and the incoming bench player swap records; false when refused.
    bool Substitute(cID off, cID on, int32_t minute);
    // Up to n (at most 11) starters in kicking order: clubs' penalty takers first, then the best finishers.
    void Choose_Shootout_Takers(int32_t n, cID out[STARTERS]) const;
    // Counts a player lost without replacement; false when he is not in the line-up or three are lost.
    bool Lose_Player(cID player);

    cID club;
    uint32_t header[3] = {};  // carried from the team selection, not read by the engine
    cKT_HAM_Entry starters[STARTERS];
    cKT_HAM_Entry bench[BENCH];
    uint8_t players_lost = 0;
    uint8_t subs_made = 0;
    uint8_t bench_size = BENCH;
    uint8_t subs_allowed = 3;
    Sub_Log log[LOG];
    uint8_t unlimited = 0;
};

struct cKT_HAM_Event {
    static constexpr int32_t STRETCH_END = 1;
    static constexpr int32_t SENDING_OFF = 2;
    static constexpr int32_t INJURY = 6;
    static constexpr int32_t INJURIOUS_FOUL = 12;

    int32_t kind = 0;
    int8_t minute = 0;
    cID player;
    uint8_t side = 0;
    int32_t extra = 0;
};

// The pass's shares in per cent.
struct cKT_HAM_Balance {
    enum : int32_t {
        OVERALL_HOME, OVERALL_AWAY, HOME_DEFENCE, HOME_MIDFIELD, HOME_ATTACK, AWAY_ATTACK, AWAY_MIDFIELD,
        AWAY_DEFENCE, BACK_THIRD, MIDDLE_THIRD, FRONT_THIRD, COUNT
    };
    int8_t values[COUNT] = {};
};

struct cKT_HAM_Stats {
    static constexpr int32_t RECORDS = 22;
    static constexpr int32_t NAMED = 18;

    // Both team records but their clubs, the attendance and the first 18 records of each side zeroed.
    void Clear();
    // Everything but the two player counts zeroed.
    void Clear_All();
    // The record of the player among the counted records of side 0, then side 1; null otherwise.
    cKT_HAM_PlayerRec* Find_Player(uint16_t player);
    // No player among the counted records of both sides twice.
    bool Records_Unique() const;
    // Find_Player for a player expected in record n of the side: that record when unique (Records_Unique) and
    // it is his, else the search.
    cKT_HAM_PlayerRec* Find_Player_At(uint16_t player, int32_t side, int32_t n, bool unique);

    uint8_t player_count[2] = {};
    cID venue;
    int32_t attendance = 0;
    cKT_HAM_SideRec team[2];
    cKT_HAM_PlayerRec players[2][RECORDS];
};
