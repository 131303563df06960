/** @file NDS_Club_Parts.h How the club context's primer files hand their tables to its registrar. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "BPC_Debug.h"
#include "cID.h"
#include "cNDS_System.h"

class cNDS_Prime;

struct NDS_Club_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Registers the entries at the club context.
void NDS_Club_Register(cNDS_System& nds, const NDS_Club_Entry* entries, size_t count);
// The squad figures, transfers, lists and charts (NDS_Club_Squad_Primers.cpp).
void NDS_Register_Club_Squad_Primers(cNDS_System& nds);
// Fixture IDs into date order (the fixture lists' own order).
void NDS_Club_Sort_Fixtures(std::vector<cID>* fixtures);

// A field registered with nothing to show: its warning on every call, and nothing filled.
template <const char* TEXT>
int32_t NDS_Club_Warning(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}
