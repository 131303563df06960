/** @file KT_BenchPlayers.h The benchmarks' seeded players: abilities, skills, ages 17 to 35, June contracts over four seasons, a few listed. */
#pragma once

#include <cstdint>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cKT_Player.h"

namespace kt_bench {

inline KT_GameTime Date(uint32_t day, uint32_t month, uint32_t year) {
    const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
    return Recompose_Time(&packed);
}

// Fills the player at `line` from the seeded stream; his club is the caller's to set.
inline void Fill_Player(cKT_Player& p, int32_t line, KT_GameTime now, int32_t& seed) {
    p.Set_Base_Ability(30 + Random_Next_Seed(&seed) % 60);
    for (int32_t f = 3; f <= 22; ++f) p.Set_Skill_Field(f, 20 + Random_Next_Seed(&seed) % 70);
    p.Set_Position(static_cast<uint8_t>(1 + Random_Next_Seed(&seed) % 18));
    p.Set_DOB(now - (17 + Random_Next_Seed(&seed) % 19) * KT_MINUTES_PER_YEAR -
              static_cast<KT_GameTime>(Random_Next_Seed(&seed) % 365) * KT_MINUTES_PER_DAY);
    // The ID records his age.
    p.Set_ID(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
    p.Set_Active(1);
    p.Set_Contract_Expiry(Date(1 + Random_Next_Seed(&seed) % 30, 6, 2013 + Random_Next_Seed(&seed) % 4));
    const int32_t listing = Random_Next_Seed(&seed) % 20;
    p.Set_Transfer_Status_Word(listing == 0 ? cKT_Player::TS_TRANSFER_16
                                            : (listing == 1 ? cKT_Player::TS_CONTRACT_2 : cKT_Player::TS_NOT_LISTED));
    p.Set_Months_Since_Move(Random_Next_Seed(&seed) % 3);
}

}  // namespace kt_bench
