/** @file cKT_Game_Stage_Queries.h The definitions' view of their running stages, answered by the game's competition system. */
#pragma once

#include "cPnP_Stage_Queries.h"

class cKT_Competition;

// Answers from the running competition system (KT_Comp_Sys) and the game's fixture system.
class cKT_Game_Stage_Queries : public cPnP_Stage_Queries {
public:
    int32_t Get_Stages(cID definition, std::vector<cPnP_Stage_Facts>* out) override;
    bool Get_Stage(cID stage, cPnP_Stage_Facts* facts) override;
    void Get_Table_Clubs(cID stage, std::vector<cID>* out) override;
    void Get_First_Year_Clubs(cID stage, std::vector<cID>* out) override;
    void Get_Active_Table_Clubs(cID stage, std::vector<cID>* out) override;
    bool Get_League_Standing(cID stage, cID club, int32_t* position, int32_t* entries, int32_t* played) override;
    void Clear_Table(cID stage) override;
    const char* Get_Format_Name(int32_t format) override;
    int32_t Get_Fixtures(cID definition, KT_GameTime from, KT_GameTime to, std::vector<cID>* out) override;

    // The running competition a stage id names; null for another kind of id or an empty slot.
    static cKT_Competition* Find(cID stage);
    static cPnP_Stage_Facts Facts_Of(const cKT_Competition& competition);
};

// The game's instance: what KT_PnP_Stage_Queries() answers while a core runs and no other is installed.
cKT_Game_Stage_Queries& KT_Game_Stage_Queries();
