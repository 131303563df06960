/** @file cKT_NG_Physio_Data.h A physio's work: his treatment slots, the ring of finished treatments and three weekly records. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_Injury.h"
#include "cKT_Weekly_History.h"

struct sKT_Physio_Slot {
    static constexpr int32_t RECORD_SIZE = 24;
    uint8_t progress = 0;  // 0..100
    cID id;                // PhysioTask slot + 1
    cID target;            // the player of a kind-1 slot
    int32_t kind = 0;      // 0 empty, 1 treat a player, 2-7 squad routines
    int32_t spare = 0;
    int32_t days = 0;      // days running
};

struct sKT_Physio_History {
    static constexpr int32_t RECORD_SIZE = 40;
    cID id;      // PhysioHistory entry + 1
    cID player;  // none while the entry is free
    cKT_Injury injury;  // as it stood when the treatment ended
};

struct cKT_NG_Physio_Data {
    static constexpr int32_t SLOTS = 8;
    static constexpr int32_t HISTORY = 100;
    static constexpr int32_t KINDS = 8;  // kinds 0..7
    static constexpr uint32_t FLAG_CONDITION = 0x1u;  // kinds 4, 5 ran today
    static constexpr uint32_t FLAG_RECOVERY = 0x2u;   // kinds 3, 7
    static constexpr uint32_t FLAG_FITNESS = 0x4u;    // kinds 2, 6
    static constexpr uint32_t WORK_FLAGS = 0x7u;

    // Every slot and history entry empty, with their ids; the weekly records started for the physio.
    void Init(cID physio);

    uint32_t work_flags = 0;
    sKT_Physio_Slot slots[SLOTS];
    int32_t word_a = 0;
    int32_t word_b = 0;
    int32_t treated = 0;
    sKT_Physio_History history[HISTORY];
    int32_t history_index = 0;
    cKT_Weekly_History condition_week;
    cKT_Weekly_History skill22_week;
    cKT_Weekly_History morale_week;
};
