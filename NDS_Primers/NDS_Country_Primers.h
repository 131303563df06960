/** @file NDS_Country_Primers.h The country, competition and table-row contexts' primers. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Comp_Table;
class cKT_Competition;
class cNDS_System;
class cKT_Country;
class cNDS_Prime;
class cPnP_Competition;

// Step 31: the country context (11) but field 165.
void NDS_Register_Country_Primers(cNDS_System& nds);
// Step 5: field 165 of the country context, the interface user's chosen country, beside the chosen club.
void NDS_Register_Country_Choice_Primers(cNDS_System& nds);
// Step 26: the competition context (5) but the two table lists.
void NDS_Register_Competition_Primers(cNDS_System& nds);
// Step 18: the table lists 258 and 1162 of context 5 and the table-row context (23).
void NDS_Register_Comp_Table_Primers(cNDS_System& nds);

// --- What the three groups share (NDS_Country_Common.cpp).
// A Country ID's country; null for another kind of ID or a country the game does not hold.
cKT_Country* NDS_Country_Of(cID id);
// The definition of a League or Cup ID, or of a fixture's competition; null otherwise.
cPnP_Competition* NDS_Competition_Of(cID id);
// The running competition a PDQCompetition ID names; null otherwise.
cKT_Competition* NDS_Competition_Running_Of(cID id);
// The player one of the players' finders picks for the filter (a country or a competition definition): linked, his
// short name in his position group's colour; "-" and no link without one.
enum class NDS_Country_Find { BEST, SCORER, DISCIPLINE, NATIONALITY };
void NDS_Country_Show_Player(cNDS_Prime* record, NDS_Country_Find find, cID filter);
// The store becomes a table store holding the table's rows sorted in league order (with `bottom` > 0 only its last
// `bottom` rows), and the definition they came from; 0 without a store or when none can be made.
int32_t NDS_Comp_Table_Copy(cNDS_Prime* record, const cKT_Comp_Table& source, const cPnP_Competition* definition,
                            int32_t bottom);
