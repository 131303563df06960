/** @file KT_PnP_Lookups.h What a competition definition finds through the competition system: its running league and its clubs' strength. */
#pragma once

#include <cstdint>

class cKT_Competition;
class cPnP_Competition;

// The definition's main running competition; null for index 0, an index past the highest definition, an empty
// slot or a definition without one.
cKT_Competition* KT_Get_Running_Competition(int32_t definition_index);
// The average strength of the position group (1-5) over every club of the definition's tables; 0 without clubs.
float KT_Get_Average_Club_Strength(const cPnP_Competition& definition, int32_t group);
