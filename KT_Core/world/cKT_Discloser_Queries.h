/** @file cKT_Discloser_Queries.h What the player code asks of the disclosers: how much of a player a scout report shows. */
#pragma once

#include "cID.h"

// The disclosers answer through the installed instance; until one is installed the game's disclosure table
// answers (nothing known without one).
class cKT_Discloser_Queries {
public:
    cKT_Discloser_Queries() = default;
    virtual ~cKT_Discloser_Queries() = default;
    cKT_Discloser_Queries(const cKT_Discloser_Queries&) = delete;
    cKT_Discloser_Queries& operator=(const cKT_Discloser_Queries&) = delete;

    // The scout report of the player: the percentage of him known and the report's accuracy.
    virtual void Scout_Report(cID player, float* known_percent, float* accuracy);
};

// The installed instance (never null).
cKT_Discloser_Queries& KT_Discloser_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Discloser_Queries(cKT_Discloser_Queries* queries);
