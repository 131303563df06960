/** @file cKT_Countries.h The countries of the world: countries.bin, the COUNTRY save block and the country lists. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_Country.h"

class cFS_Form;

class cKT_Countries : public cKT_Collection<cKT_Country> {
public:
    static constexpr const char* NAME = "Countries";
    static constexpr const char* SAVE_NAME = "COUNTRIES";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr int32_t SAVE_ITEM_COUNT = 60001;
    static constexpr int32_t RECORD_SIZE = 8;
    static constexpr int32_t SAVE_RECORD_SIZE = 20;
    static constexpr const char* SAVE_TAG = "COUNTRY";

    int32_t Create(const char* new_name, int32_t count);

    // Loads countries.bin from the assets folder; returns the current error.
    int32_t PnP_Initialise();
    // The loader proper, from any path.
    int32_t Load_File(const char* path);
    int32_t Save_Block();
    int32_t Load_Block();
    // Nothing to do each day; acts only on a new day (clock flag 0x02), and with argument 1 only once created.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags);

    // The country at a line, null (no message) when the line holds none.
    cKT_Country* Get(int32_t line);
    cKT_Country* Get_By_ID(cID id);

    // Sets the active bit of each listed country; one the world lacks is only reported. Returns how many were set.
    int32_t Activate(const int32_t* indexes, int32_t count);

    int32_t Get_Sorted_Country_IDs(cBPC_Filter<cID>* list);
    int32_t Get_Active_Country_IDs(cBPC_Filter<cID>* list);
    int32_t List_Active_Countries(cBPC_Filter<cID>* list);
    // Up to six clubs that could offer the current user a job; returns how many the list holds.
    int32_t Find_Job_Clubs(cBPC_Filter<cID>* list);
    // Runs every country's FS_Search; returns how many answered 1.
    int32_t FS_Search_All(cFS_Form* form);
};

