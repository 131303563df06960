/** @file cKTME_Match.h The parts of the user's live match: its two sides. */
#pragma once

#include <cstdint>

#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"

// Team A plays for the fixture's home club, team B for the away club.
class cKTME_Match : public cKTME_Match_Parts {
public:
    void Reset() override;
    void Initialise(cKT_Fix* fixture, cKTME_Control& control) override;
    int32_t Check_Lineup(int32_t side) override;
    cKTME_Team* Get_Team(int32_t side) override;
    cKTME_Player* Find_Player(int32_t side, cID person) override;
    void Init_Special_Roles(int32_t side) override;
    void Push_Caches() override;
    void Clear_Caches() override;
    void Consume_Caches() override;

    cKTME_Team teams[2];
};
