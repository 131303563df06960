/** @file cKT_PlayerStats.h A player's season statistics, one packed entry per kind of competition. */
#pragma once

#include <cstdint>

#include "KT_Packed_Field.h"
#include "cID.h"

// Statistics kinds: 0-5 one entry each, 6-9 sums of entries.
enum : int32_t {
    KT_STATS_EUROPEAN = 0,    // European competitions other than the two below
    KT_STATS_LEAGUE = 1,
    KT_STATS_CUP = 2,         // every other competition
    KT_STATS_CUP_SPECIAL = 3, // other competitions with item index 30, 64 or 66
    KT_STATS_EUROPE_31 = 4,
    KT_STATS_EUROPE_32 = 5,
    KT_STATS_EUROPE_BOTH = 6,  // 4 and 5
    KT_STATS_CUPS = 7,         // 2 and 3
    KT_STATS_DOMESTIC = 8,     // 1, 2 and 3
    KT_STATS_ALL = 9,          // 1 to 5
};

// Index into the player library past its end; such a shot record reads as no shots.
constexpr uint32_t KT_PLAYER_LIBRARY_SIZE = 2000;

// The statistics kind of a plugged-in competition from its flags and item index.
int32_t KT_Stats_Kind_Of(uint32_t pnp_flags, uint16_t index);

// One quick-result engine entry of a player in a settled fixture.
struct KT_Quick_Result_Entry {
    uint32_t words[4] = {};
};

class cKT_PlayerStats {
public:
    static constexpr int32_t KIND_COUNT = 6;
    static constexpr int32_t ENTRY_SIZE = 12;
    static constexpr int32_t RECORD_SIZE = KIND_COUNT * ENTRY_SIZE;

    // Packed fields: word 0 or 1 of an entry.
    using Field = KT_Packed_Field;
    static constexpr Field POINTS{0, 0, 11};
    static constexpr Field APPEARANCES{0, 11, 10};
    static constexpr Field RED_CARDS{0, 21, 5};
    static constexpr Field YELLOW_CARDS{0, 26, 6};
    static constexpr Field RATING_SUM{1, 0, 10};
    static constexpr Field GOALS{1, 10, 6};
    static constexpr Field SHOTS_ON_TARGET{1, 16, 8};
    static constexpr Field SHOTS_OFF_TARGET{1, 24, 8};

    struct Entry {
        uint32_t words[2] = {};
        float performance = 0.0f;
    };

    // Getters: a League or Cup ID that resolves to a competition selects that competition's kind, otherwise
    // `kind` is read; 6-9 sum their entries, any other kind reads 0.
    uint32_t Get_Appearances(int32_t kind, cID competition) const;
    // Get_Appearances(KT_STATS_ALL, cID()) without resolving a kind: every player's day reads it, so the
    // total is kept by every writer of the words rather than summed.
    uint32_t Get_All_Appearances() const { return all_appearances; }
    // The same total summed from the entries.
    uint32_t Sum_All_Appearances() const;
    uint32_t Get_Stat_Total(int32_t kind, cID competition) const;
    uint32_t Get_Red_Cards(int32_t kind, cID competition) const;
    uint32_t Get_Yellow_Cards(int32_t kind, cID competition) const;
    uint32_t Get_Goals(int32_t kind, cID competition) const;
    uint32_t Get_Shots_On_Target(int32_t kind, cID competition) const;
    uint32_t Get_Shots_Off_Target(int32_t kind, cID competition) const;
    uint32_t Get_Shots(int32_t kind, cID competition) const;
    uint32_t Get_Rating_Sum(int32_t kind, cID competition) const;
    float Get_Performance_Total(int32_t kind, cID competition) const;
    // Rating sum x 10 / appearances (0 without appearances).
    uint32_t Get_Average_Rating(int32_t kind, cID competition) const;
    // Performance total / appearances; the total itself without appearances.
    float Get_Average_Performance(int32_t kind, cID competition) const;

    // 1 when the player has more than 15 league (6 other) appearances in the resolving competition, else 0.
    int32_t Is_Regular(cID competition) const;
    // Zeroes the entry of the kind, or every entry of a combination.
    void Clear(int32_t kind, cID competition);
    // Zeroes every entry.
    void Clear_All();
    // Clears the kinds a move between the clubs no longer counts; every kind but 0 when either is not a club.
    void Reset_For_Move(cID old_club, cID new_club);

    // Adds a quick-result entry of the player (whose club is `club`) in the fixture: 0 when the player or entry
    // is missing or the fixture or its competition cannot be found, else 1 (also when he did not play).
    int32_t Add_Quick_Result(cID fixture, cID player, cID club, const KT_Quick_Result_Entry* entry);
    // What the write-back needs of the fixture, looked up once for a whole line-up: its kind is -1 when the
    // fixture or its competition cannot be found.
    struct Quick_Fixture {
        int32_t kind = -1;
        cID home;
    };
    static Quick_Fixture Find_Quick_Fixture(cID fixture);
    // As above with the fixture already looked up.
    int32_t Add_Quick_Result(const Quick_Fixture& fixture, cID player, cID club, const KT_Quick_Result_Entry* entry);
    // Adds the player's line-up entry of the fixture's saved result: 0 when the player, fixture, result or
    // competition is missing or he is on neither side, 1 otherwise (also when he did not play).
    int32_t Add_Match_Result(cID player, cID club, cID fixture);

    // Adds to one field of one entry, wrapping within the field's width.
    void Add(int32_t kind, Field field, uint32_t amount);
    uint32_t Read(int32_t kind, Field field) const;

    // The 72 bytes of the save record, little-endian.
    void Encode(uint8_t out[RECORD_SIZE]) const;
    void Decode(const uint8_t in[RECORD_SIZE]);

    // The words are written only through the writers above (and Decode), which keep the appearances total.
    Entry entries[KIND_COUNT];

private:
    uint32_t all_appearances = 0;  // Sum_All_Appearances(), kept
    void Recount_Appearances() { all_appearances = Sum_All_Appearances(); }
    int32_t Resolve_Kind(int32_t kind, cID competition) const;
    uint32_t Sum(int32_t kind, cID competition, Field field) const;
};
