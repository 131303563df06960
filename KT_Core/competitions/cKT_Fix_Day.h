/** @file cKT_Fix_Day.h A fixture day: the fixtures of one date, newest first, and the definitions that play on it. */
#pragma once

#include <bitset>
#include <cstdint>
#include <list>

#include "BPC_Time.h"
#include "cID.h"

class cKT_Fix;

class cKT_Fix_Day {
public:
    // Definition indexes run to 127.
    static constexpr int32_t DEFINITION_CAPACITY = 128;

    cKT_Fix_Day() = default;
    virtual ~cKT_Fix_Day() = default;
    cKT_Fix_Day(const cKT_Fix_Day&) = delete;
    cKT_Fix_Day& operator=(const cKT_Fix_Day&) = delete;

    // Date and time 0, no fixtures, no definitions. The fixtures themselves stay the fixture system's.
    virtual void Clear();

    bool Is_Competition_Day(int32_t definition_index) const;
    void Set_Definition(int32_t definition_index);
    // The first fixture in list order (unplayed only unless `include_played`) in which the club or, when
    // given, the opponent plays on either side; null when none.
    cKT_Fix* Find_Club_Fixture(cID club, cID opponent, bool include_played) const;
    bool Has_Definition_Fixture(cID definition) const;
    // The day's fixtures of the definition in list order, at most `capacity`; returns the count.
    int32_t Get_Definition_Fixtures(cKT_Fix** out, int32_t capacity, cID definition) const;
    // Unlinks the fixture (not deleted); clears its definition's bit when no other fixture of it remains.
    void Remove_Fixture(cKT_Fix* fixture);
    // Clears the definition's bit unless a fixture of it remains.
    void Refresh_Definition(cID definition);
    uint32_t Calc_Checksum() const;

    BPC_PackedTime date = 0;  // day, month and year only
    KT_GameTime time = 0;
    std::list<cKT_Fix*> fixtures;  // newest first; the fixture system owns them
    std::bitset<DEFINITION_CAPACITY> definitions;
};
