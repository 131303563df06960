/** @file cKT_Game_Comp_Queries.h What the world and the fixtures ask of the competitions, answered by the game's systems. */
#pragma once

#include "cKT_Comp_Queries.h"

class cKT_Competition;

// Definitions from the plugged-in competition system (KT_PnP_Comp_Sys), running competitions and their
// calendar from the competition system (KT_Comp_Sys), fixtures from the game's fixture system.
class cKT_Game_Comp_Queries : public cKT_Comp_Queries {
public:
    int32_t Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running) override;
    int32_t Get_Cups(cBPC_Filter<cID>* list, cID country) override;
    bool Is_League(cID competition) override;
    int32_t Get_Table_Club_IDs(cID definition, cBPC_Filter<cID>* list) override;
    int32_t Get_Table_Position(cID definition, cID club) override;
    int32_t Get_Club_Count(cID definition) override;
    cID Get_Main_League(cID country) override;
    // Flag word A of the definition, with bit 10 (KT_PNP_FLAG_LEAGUE) taken from flag word B's league level.
    bool Get_PnP_Flags(uint16_t index, uint32_t* flags) override;
    bool Get_Competition_Flags(uint16_t index, uint32_t* flags) override;
    bool Get_Fixture(cID fixture, cKT_Fixture_Facts* facts) override;
    int32_t Count_Club_Fixtures(cID club, cID competition) override;
    // The match days (calendar entries meeting the mask) of the league's running competition from today on.
    int32_t Count_Fixtures_Left(cID league, uint32_t kind_mask) override;
    int32_t Is_Club_Qualified_For_Europe(cID club) override;
    bool Get_Fix_Competition(uint16_t index, cKT_Fix_Comp_Facts* facts) override;
    bool Get_Fix_Definition_ID(uint16_t index, cID* definition) override;
    bool Get_Fix_Definition(cID definition, cKT_Fix_Definition_Facts* facts) override;
    cKT_Calendar_Entry* Reschedule(uint16_t competition, const cKT_Calendar_Entry* entry, cID club_a,
                                   cID club_b) override;
    cKT_Calendar_Entry* Find_Calendar_Entry(int32_t day_index, cID competition) override;
};

// The game's instance: what KT_Comp_Queries() answers while a core runs and no other is installed.
cKT_Game_Comp_Queries& KT_Game_Comp_Queries();
