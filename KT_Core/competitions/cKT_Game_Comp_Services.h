/** @file cKT_Game_Comp_Services.h What running competitions ask of the definitions, fixtures and calendar, answered by the game. */
#pragma once

#include "cKT_Comp_Services.h"

class cPnP_Competition;

// Definitions from the plugged-in competition system (KT_PnP_Comp_Sys), fixtures from the game's fixture
// system, calendar days from the competition system. The clubs' side is not the game's yet: those calls keep
// the plain answers.
class cKT_Game_Comp_Services : public cKT_Comp_Services {
public:
    int32_t Get_Highest_Definition() override;
    bool Get_Definition(cID definition, cKT_Comp_Definition_Facts* facts) override;
    bool Get_Definition_Flags(cID definition, cKT_Comp_Definition_Facts* facts) override;
    bool Get_Full_Name(cID definition, std::string* name) override;
    void On_Stage_Start(cID definition, cKT_Competition& stage) override;
    void On_Stage_End(cID definition, cKT_Competition& stage) override;
    void Set_Main_Competition(cID definition, cID competition) override;
    void Count_Running_Competition(cID definition) override;
    void Remove_Fixtures(cID competition) override;
    int32_t Count_Calendar_Entries(BPC_PackedTime date, const cKT_Competition& competition, uint32_t mask) override;
    // The league's split fixtures; 0 for a competition that is no league.
    int32_t Split_League(cKT_Competition& competition) override;
    int32_t List_Replay_Days(cID definition, std::vector<cKT_Calendar_Entry*>* out) override;

    // The definition at the id's index; null for an id without index or an empty slot.
    static cPnP_Competition* Find(cID definition);
};

// The game's instance: what KT_Comp_Services() answers while a core runs and no other is installed.
cKT_Game_Comp_Services& KT_Game_Comp_Services();
