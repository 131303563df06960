/** @file cKT_Comp_Calendar.h The competition calendar: two reference years of day cells holding the competitions' day entries. */
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "BPC_Time.h"
#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_Comp_Day_Entry.h"

class cKT_Comp_Base;
class cKT_Competition;

// Cells 0-364 are the days of 2002, 366-731 those of 2003 (365 is never mapped to); a running date maps onto
// a cell by its year's parity within the competition's season, keeping its weekday.
class cKT_Comp_Calendar {
public:
    static constexpr int32_t CELL_COUNT = 733;
    static constexpr int32_t LAST_DAY_CELL = 731;
    static constexpr int32_t SECOND_YEAR_CELL = 366;
    static constexpr uint32_t BASE_YEAR = 2002;
    static constexpr int32_t REPLAY_DAYS = 500;

    cKT_Comp_Calendar();
    ~cKT_Comp_Calendar();
    cKT_Comp_Calendar(const cKT_Comp_Calendar&) = delete;
    cKT_Comp_Calendar& operator=(const cKT_Comp_Calendar&) = delete;

    // No cells (and so no entries), base date 1 January 2002.
    void Reset();
    // Reset, then the 733 cells numbered 0-731 (the last keeps 0).
    void Create();
    bool Is_Created() const { return !cells.empty(); }

    // Takes over the day entries the competition read with its record, each at the front of its cell; prints
    // a warning for a missing draw, start or end day and for more than one draw day. False (nothing taken)
    // without cells or for an entry outside them.
    bool Add_Entries(cKT_Competition& competition);
    // Dates every entry by its cell and widens its competition's first and last dates over its start and end
    // days.
    void Set_Entry_Dates(const cKT_Collection<cKT_Comp_Base>& nodes);
    // Moves the season start and end into the season of `today`.
    static void Advance_Season_Dates(cKT_Competition& competition, BPC_PackedTime today);
    // The cell of a running date for the competition: 0-731.
    static int32_t Get_Cell_Index(BPC_PackedTime date, const cKT_Competition& competition);
    // The cell of a fixed-date entry: the date's day and month in the competition's calendar year.
    static int32_t Get_Fixed_Cell(BPC_PackedTime date, const cKT_Competition& competition);

    // The competition's first entry in the date's cell whose fixed-date bit is `fixed`; null when none.
    cKT_Comp_Day_Entry* Find_Entry(BPC_PackedTime date, const cKT_Competition& competition, bool fixed) const;
    // The competition's first entry in a cell; null when none or outside the calendar.
    cKT_Comp_Day_Entry* Find_In_Cell(int32_t cell, cID competition) const;
    // The first entry of the competition with a bit of `mask` in a later cell (up to 731; from cell 1 when
    // `from` is null).
    cKT_Comp_Day_Entry* Find_Next_Entry(const cKT_Comp_Day_Entry* from, cID competition, uint32_t mask) const;
    // The nearest spare day of the competition in an earlier cell, down to cell 1.
    cKT_Comp_Day_Entry* Find_Previous_Spare(const cKT_Comp_Day_Entry* from, cID competition) const;
    // The n-th (0-based) match day of the competition in cell order.
    cKT_Comp_Day_Entry* Get_Match_Day(cID competition, int32_t n) const;
    // The competition's entries with a bit of `mask` from the date's cell (cell 0 without a date) to cell 730.
    int32_t Count_Entries(const BPC_PackedTime* date, const cKT_Competition& competition, uint32_t mask) const;
    // The filter is reset to 500 places and takes the competition's replay days in cell order; the count.
    int32_t List_Replay_Days(cBPC_Filter<cKT_Comp_Day_Entry*>* filter, cID competition) const;

    // The competition's day: its fixed-date entry, its entry of the day, then tomorrow's match day. Returns
    // the current error.
    int32_t Process_Calendar_Day(cKT_Competition& competition, BPC_PackedTime date);
    // Another day for a fixture between the clubs that cannot stay on the entry's day: the next free day of
    // the same kind, else the nearest free spare day before it; null (reported) when there is none.
    cKT_Comp_Day_Entry* Reschedule(const cKT_Competition& competition, const cKT_Comp_Day_Entry* entry, cID club_a,
                                   cID club_b) const;

    BPC_PackedTime base_date = 0;
    uint32_t spare = 0;

private:
    struct Cell {
        std::list<std::unique_ptr<cKT_Comp_Day_Entry>> entries;
        int16_t day = 0;
    };
    // Start, draw, split, end and the hooks of one entry, each failure reported and the rest still run.
    static void Process_Entry(cKT_Competition& competition, cKT_Comp_Day_Entry* entry, BPC_PackedTime date);
    cKT_Comp_Day_Entry* First_With(int32_t cell, cID competition, uint32_t mask, bool any_bit) const;

    std::vector<Cell> cells;
};
