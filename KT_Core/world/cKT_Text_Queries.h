/** @file cKT_Text_Queries.h The names and texts of people, clubs, stadiums, competitions and countries that game texts show. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

// A person's names as game texts show them.
struct cKT_Person_Texts {
    std::string first;  // the known-as name for a player who has one
    std::string last;
    bool known_as = false;
    bool active = true;
};

// The texts answer through the installed instance; until one is installed the game's own entities answer.
// An ID that names nothing gives empty texts.
class cKT_Text_Queries {
public:
    cKT_Text_Queries() = default;
    virtual ~cKT_Text_Queries() = default;
    cKT_Text_Queries(const cKT_Text_Queries&) = delete;
    cKT_Text_Queries& operator=(const cKT_Text_Queries&) = delete;

    // False when the ID resolves to no person.
    virtual bool Get_Person_Texts(cID person, cKT_Person_Texts* out);
    // The current user's ID, none without one.
    virtual cID Get_Current_User();
    virtual std::string Get_Position_Group_Text(cID player);
    virtual std::string Get_Injury_Name(cID player);
    virtual std::string Get_Injury_Text(cID player);
    virtual std::string Get_Club_Short_Name(cID club);
    virtual cID Get_Club_Stadium(cID club);
    // False when the ID is no club or it has no chairman.
    virtual bool Get_Chairman_Texts(cID club, cKT_Person_Texts* out);
    virtual std::string Get_Stadium_Name(cID stadium);
    // The full name of the plugged-in competition at the index.
    virtual std::string Get_Competition_Name(int32_t index);
    virtual std::string Get_Country_Name(cID country);
};

// The installed instance (never null).
cKT_Text_Queries& KT_Text_Queries();
// Installs an instance, or the game's own answers again with null; the caller keeps ownership.
void KT_Set_Text_Queries(cKT_Text_Queries* queries);
