/** @file KT_Bench_Core.h A running core for the benchmarks: nothing of the world loaded, a fixed start date, clubs and players added by hand. */
#pragma once

#include <cstdint>
#include <memory>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

namespace bench_world {

// A core over the default steps without the name generator, its ids resolving, its clock on 1 August 2011, with
// empty clubs, users, players and tactics.
inline std::unique_ptr<cKT_Core> Start_Core() {
    BPC_Error().ResetForTests();
    BPC_System().GetTypes().Initialise();
    if (Get_Year_Table() == nullptr) Initialise_Time();
    cKT_Core_Steps steps = KT_Core_Default_Steps();
    steps.name_generator_build = nullptr;
    auto core = std::make_unique<cKT_Core>(steps);
    cKT_Core& c = *core;
    cKT_TypeInfo::Register_Resolvers();
    c.Start_Clock(Make_Packed_Time(1, 8, 2011));
    c.initialised = 1;
    c.clubs.Create_Collection();
    c.users.Create_Collection();
    c.players.Create();
    c.tactics.Create(cKT_TacticSystem::NAME);
    return core;
}

// The tactic with the eleven positions of the shape.
inline void Add_Tactic(cKT_Core& c, uint16_t index, const uint8_t (&shape)[11]) {
    c.tactics.Create_Item(index);
    cKT_Tactic* tactic = c.tactics.Get_Tactic(index);
    tactic->Set_ID(cID(KTCORE_TYPEID_Tactic, index));
    for (int32_t k = 0; k < 11; ++k) tactic->slots[k].position = shape[k];
}

// A plugged-in club of the league on the tactic.
inline cKT_Club& Add_Club(cKT_Core& c, uint16_t index, uint16_t league, uint16_t tactic) {
    c.clubs.Create_Item(index);
    cKT_Club& club = *c.clubs.Get(index);
    club.id = cID(KTCORE_TYPEID_Club, index);
    club.flags |= cKT_Club::FLAG_PLUGGED_IN;
    club.competition = club.home_league = cID(KTCORE_TYPEID_League, league);
    club.tactic = cID(KTCORE_TYPEID_Tactic, tactic);
    club.selection.Set_Club(club.id);
    return club;
}

// An active player of the club at full ability, of the potential and position; his skills are the caller's.
inline cKT_Player& Add_Player(cKT_Core& c, cKT_Club& club, uint16_t index, int32_t potential, uint8_t position) {
    c.players.Create_Item(index);
    cKT_Player& player = *c.players.Item_At(index);
    player.Set_ID(cID(KTCORE_TYPEID_Player, index));
    player.Set_Ability_Factor(255);
    player.Set_Potential(potential);
    player.Set_Active(1);
    player.Set_Club_ID(club.id);
    club.Squad_Add(cID(KTCORE_TYPEID_Player, index));
    player.Set_Position(position);
    return player;
}

}  // namespace bench_world
