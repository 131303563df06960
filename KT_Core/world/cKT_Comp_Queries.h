/** @file cKT_Comp_Queries.h What the world asks of the competitions: a country's leagues and cups and their tables. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"

// The competition system answers through the installed instance; until one is installed this base answers
// as a world without competitions.
class cKT_Comp_Queries {
public:
    cKT_Comp_Queries() = default;
    virtual ~cKT_Comp_Queries() = default;
    cKT_Comp_Queries(const cKT_Comp_Queries&) = delete;
    cKT_Comp_Queries& operator=(const cKT_Comp_Queries&) = delete;

    // The plugged-in leagues of the country (only those whose running competition is in progress when asked)
    // appended while the list has room; returns how many there are.
    virtual int32_t Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running);
    virtual int32_t Get_Cups(cBPC_Filter<cID>* list, cID country);
    // True when the ID resolves through the League resolver to a league definition.
    virtual bool Is_League(cID competition);
    // The clubs of the definition's running competition's table in use, in table order, while the list has room;
    // returns how many it holds.
    virtual int32_t Get_Table_Club_IDs(cID definition, cBPC_Filter<cID>* list);
    // 1-based place of the club in that table, -1 when it is not in it.
    virtual int32_t Get_Table_Position(cID definition, cID club);
    // The number of clubs of the definition's running competition.
    virtual int32_t Get_Club_Count(cID definition);
    // The fixed main league of a main country; none for the others.
    virtual cID Get_Main_League(cID country);
};

// The installed instance (never null).
cKT_Comp_Queries& KT_Comp_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Comp_Queries(cKT_Comp_Queries* queries);
