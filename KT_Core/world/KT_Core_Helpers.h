/** @file KT_Core_Helpers.h Small stateless helpers the core's collection code shares: ID tests and builders, lists. */
#pragma once

#include <cmath>
#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"

class cKT_Club;

// True when the item index is set and the type is the named one(s).
bool Is_ID_Of_Type(cID id, uint16_t type);
bool Is_User_ID(cID id);
bool Is_Manager_Or_User_ID(cID id);
bool Is_Physio_ID(cID id);
bool Is_Scout_ID(cID id);
bool Is_Coach_ID(cID id);
bool Is_Country_ID(cID id);
// The ID in a saved word when it has an index and the type, else none: what a damaged save cannot smuggle in.
cID Saved_ID_Of_Type(uint32_t raw, uint16_t type);

// Each club's chairman has the club's index; none without a club.
cID Get_Chairman_ID_Of(const cKT_Club* club);
cID Get_League_ID_Of(uint16_t league_index);

// A row of the managers name table that the table's record test accepts, drawn from a fixed seed so the same
// table always gives the same row; 0 when 1,000 draws find none.
int32_t Pick_Random_Table_Record();

// Removes the first occurrence of a value from a counted list, closing the gap; 1 when removed, else 0.
int32_t Int_List_Remove(int32_t value, cBPC_Filter<int32_t>* list);

float Float_Abs(float value);
float Float_Sin(float value);

// trunc(value) as a 32-bit integer, held at the type's ends; NaN gives 0. For products of saved floats,
// whose range nothing guarantees. Here, not in the helpers' file: every skill and rating read goes through it.
inline int32_t Trunc_To_I32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}
