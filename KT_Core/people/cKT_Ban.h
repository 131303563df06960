/** @file cKT_Ban.h A player's cards and suspensions of the season, kept apart for local and external competitions. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "KT_Packed_Field.h"
#include "cID.h"

// Informer message types about bans.
enum : int32_t {
    KT_MSG_RED_CARD_NEWS = 68,
    KT_MSG_BAN_NEWS = 69,
    KT_MSG_LOCAL_YELLOW_BAN = 675,
    KT_MSG_LOCAL_RED_CARD = 678,
    KT_MSG_EXTERNAL_YELLOW_BAN = 1223,
    KT_MSG_EXTERNAL_RED_CARD = 1226,
};

// Answers of the availability checks.
enum : int32_t {
    KT_AVAILABILITY_NOT_FOUND = 0,
    KT_AVAILABILITY_AVAILABLE = 1,
    KT_AVAILABILITY_BANNED = 2,
    KT_AVAILABILITY_NOT_AT_CLUB = 3,
    KT_AVAILABILITY_NOT_SELECTED = 4,
    KT_AVAILABILITY_INJURED = 5,
};

class cKT_Ban {
public:
    static constexpr int32_t RECORD_SIZE = 16;

    // Packed fields of words 2 (word 0 here) and 3 (word 1).
    using Field = KT_Packed_Field;
    static constexpr Field LOCAL_STATE{0, 0, 3};
    static constexpr Field LOCAL_RED_CARDS{0, 3, 5};
    static constexpr Field LOCAL_POINTS{0, 8, 9};
    static constexpr Field LOCAL_YELLOW_CARDS{0, 17, 6};
    static constexpr Field LOCAL_MATCHES{0, 23, 4};
    static constexpr Field EXTERNAL_RED_CARDS{0, 27, 3};
    static constexpr Field RESERVED_2{0, 30, 2};
    static constexpr Field EXTERNAL_POINTS{1, 0, 7};
    static constexpr Field EXTERNAL_YELLOW_CARDS{1, 7, 4};
    static constexpr Field EXTERNAL_MATCHES{1, 11, 4};
    static constexpr Field EXTERNAL_STATE{1, 15, 3};
    static constexpr Field BAN_SERVED{1, 18, 1};
    static constexpr Field RESERVED_3{1, 19, 13};

    // 1 for a competition whose plugged-in definition is European, 0 for any other (an unrecognised one is
    // reported and counts as local).
    static int32_t Local_Or_External(cID competition);

    // The start of the competition side's ban with its low 8 bits cleared, bit 0 set while the ban is in force;
    // 0 without a ban.
    uint32_t Is_Banned(cID competition) const;
    // Counts one match of a ban in force off that side's suspension.
    void Serve_Match(cID competition);
    // Runs the yellow-card check of the competition's side (nothing without a plugged-in competition).
    void Add_Yellow_Card(cID competition, cID player);
    // Answer the side's ban state; 0 for an ID that is no player's or a player who cannot be told.
    int32_t Check_League_Yellow_Ban(cID player);
    int32_t Check_Cup_Yellow_Ban(cID player, cID competition);
    // Suspends the player after a red card the match engine has already counted.
    void Add_Red_Card(cID competition, cID player);
    // The season's cards and discipline points to 0 (1 July); starts, states and matches to serve stay.
    void Clear_Season_Counters();
    // Sum of both starts and every field of words 2 and 3.
    uint32_t Calc_Checksum() const;

    // Inline: every squad member's ban is read and written after each match.
    uint32_t Read(Field field) const { return KT_Read_Field(words, field); }
    void Write(Field field, uint32_t value) { KT_Write_Field(words, field, value); }
    // Adds within the field's width.
    void Add(Field field, uint32_t amount) { Write(field, Read(field) + amount); }

    // The 16 bytes of the save record, little-endian.
    void Encode(uint8_t out[RECORD_SIZE]) const;
    void Decode(const uint8_t in[RECORD_SIZE]);

    KT_GameTime local_start = 0;     // game minutes, 0 = none
    KT_GameTime external_start = 0;  // game minutes, 0 = none
    uint32_t words[2] = {};          // the packed fields

private:
    // Sets a ban of the side from `start` unless one starting at or before it is already set.
    void Set_Start(bool external, KT_GameTime start);
    void End_Ban(bool external);
};
