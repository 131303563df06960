/** @file KT_Person_Lookup.h The person an ID names in the game's collections. */
#pragma once

#include "cID.h"

class cKT_Person;

// Players, managers, users, scouts, physios and business managers; null without a game, for an empty line
// or a kind that is not a person.
cKT_Person* KT_Find_Person(cID id);
