/** @file cKT_City.cpp A city of the world, home of clubs and stadiums. */
#include "cKT_City.h"

#include "cBPC_MSA.h"

cKT_City::~cKT_City() = default;

void cKT_City::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_City::Set_ID(cID new_id) { id = new_id; }

const char* cKT_City::Get_Name() const {
    // The city table's own strings hold the names its records point at.
    const cBPC_MSA_Cities& table = BPC_MSA_Cities();
    const cBPC_MSA_CityRecord* record = table.GetRecord(id.GetItemIndex());
    if (record == nullptr) return "Not Defined";
    return table.GetString(record->U32At(8));
}
