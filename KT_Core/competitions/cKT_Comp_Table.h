/** @file cKT_Comp_Table.h A competition table (this season's or last), or a statistics form. */
#pragma once

#include <cstdint>

#include "cKT_Comp_Table_Entry.h"
#include "cKT_Collection.h"

class cKT_Comp_Table : public cKT_Collection<cKT_Comp_Table_Entry> {
public:
    static constexpr const char* NAME = "Comp Table";
    static constexpr const char* LAST_SEASON_NAME = "LY Comp Table";
    static constexpr const char* STAT_FORM_NAME = "STATFORM";
    static constexpr int32_t STAT_FORM_COUNT = 100;

    int32_t Create(const char* new_name, int32_t count);
};
