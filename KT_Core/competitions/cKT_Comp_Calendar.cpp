/** @file cKT_Comp_Calendar.cpp The competition calendar: cells, the mapping of running dates, the day's processing and rescheduling. */
#include "cKT_Comp_Calendar.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

namespace {
constexpr uint32_t REFERENCE_SECOND_YEAR = cKT_Comp_Calendar::BASE_YEAR + 1;

// The parity of a year difference, never negative (a date before the season start maps like one after it).
int32_t Parity(int32_t difference) { return ((difference % 2) + 2) % 2; }

int32_t Year_Of(BPC_PackedTime date) { return static_cast<int32_t>(Packed_Year(date)); }

// True for a competition whose first and last dates both lie in the second reference year, so its
// entries sit in the second half of the calendar.
bool Both_In_Second_Year(const cKT_Competition& competition) {
    return Packed_Year(competition.first_date) == REFERENCE_SECOND_YEAR &&
           Packed_Year(competition.last_date) == REFERENCE_SECOND_YEAR;
}

int32_t Clamp_Cell(int32_t cell) { return std::clamp(cell, 0, cKT_Comp_Calendar::LAST_DAY_CELL); }

// Without a game core no clock mark is set, so the week, month and year steps of Process_Entry do
// not run.
uint32_t Comp_Calendar_Clock_Flags() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.flags : 0; }
}  // namespace

cKT_Comp_Calendar::cKT_Comp_Calendar() { Reset(); }

cKT_Comp_Calendar::~cKT_Comp_Calendar() = default;

void cKT_Comp_Calendar::Reset() {
    cells.clear();
    base_date = Make_Packed_Time(1, 1, BASE_YEAR);
    spare = 0;
}

// Drops the old entries first, so pointers to entries handed out earlier are no longer valid after
// this call.
void cKT_Comp_Calendar::Create() {
    Reset();
    cells.resize(CELL_COUNT);
    for (int32_t i = 0; i <= LAST_DAY_CELL; ++i) cells[static_cast<size_t>(i)].day = static_cast<int16_t>(i);
}

// Moves the competition's own day list into the shared cells, stamping each copy with the
// competition's id. The list is empty afterwards, so calling again does not add the days twice.
bool cKT_Comp_Calendar::Add_Entries(cKT_Competition& competition) {
    if (!competition.calendar.empty() && !Is_Created()) return false;
    // Every index is checked before the first entry goes in, so a refusal leaves both the calendar
    // and the competition's list unchanged.
    for (const cKT_Comp_Day_Entry& day : competition.calendar) {
        if (day.day_index < 0 || day.day_index >= CELL_COUNT) return false;
    }
    int32_t draws = 0;
    uint32_t kinds = 0;
    for (const cKT_Comp_Day_Entry& day : competition.calendar) {
        auto entry = std::make_unique<cKT_Comp_Day_Entry>(day);
        entry->competition = competition.id;
        kinds |= entry->day_type;
        if ((entry->day_type & KT_DAY_DRAW) != 0) ++draws;
        // Entries go in at the front, so a search through a cell meets the one added last first.
        cells[static_cast<size_t>(day.day_index)].entries.push_front(std::move(entry));
    }
    // This has to come before the clear, which would make the test fail.
    if (!competition.calendar.empty()) competition.flags |= cKT_Competition::HAS_CALENDAR;
    competition.calendar.clear();

    const std::string name = competition.Get_Name();
    const int32_t index = competition.id.GetItemIndex();
    // A missing or repeated day kind is only reported; the entries stay in and the call still
    // succeeds.
    if ((kinds & KT_DAY_DRAW) == 0) {
        BPC_Printf("****** WARNING ******** Competition [%s] - [%d] - Does not have DRAW Day\n", name.c_str(), index);
    }
    if ((kinds & KT_DAY_START) == 0) {
        BPC_Printf("****** WARNING ******** Competition [%s] - [%d] - Does not have START Day\n", name.c_str(), index);
    }
    if ((kinds & KT_DAY_END) == 0) {
        BPC_Printf("****** WARNING ******** Competition [%s] - [%d] - Does not have END Day\n", name.c_str(), index);
    }
    if (draws > 1) {
        BPC_Printf("****** WARNING ******** Competition [%s] - [%d] - Has More than 1 Drawday\n", name.c_str(), index);
    }
    return true;
}

// Gives each entry its date in the reference years and widens its competition's first and last
// dates to take in the start and end days. Call it after the entries are added, since the season
// mapping below relies on those two dates.
void cKT_Comp_Calendar::Set_Entry_Dates(const cKT_Collection<cKT_Comp_Base>& nodes) {
    if (!Is_Created() || Get_Year_Table() == nullptr) return;
    const KT_GameTime base = Recompose_Time(&base_date);
    int32_t k = 0;
    for (int32_t i = 0; i <= LAST_DAY_CELL; ++i) {
        Cell& cell = cells[static_cast<size_t>(i)];
        // 2002 has no day 365: cells 365 and 366 both stand for 1 January 2003.
        if (cell.day > 365) k = 1;
        for (const auto& entry : cell.entries) {
            entry->day_index = cell.day;
            entry->date = base + static_cast<KT_GameTime>(cell.day - k) * KT_MINUTES_PER_DAY;
            if ((entry->day_type & (KT_DAY_START | KT_DAY_END)) == 0) continue;
            cKT_Comp_Base* node = nodes.Item_At(entry->competition.GetItemIndex());
            if (node == nullptr || !node->Is_Competition_Node()) continue;
            auto* competition = static_cast<cKT_Competition*>(node);
            BPC_PackedTime packed = 0;
            Decompose_Time(entry->date, &packed);
            // The range only grows here: a date already stored outside the entry's day is kept.
            if (Is_Earlier(packed, competition->first_date)) competition->first_date = packed;
            if (Is_Later(packed, competition->last_date)) competition->last_date = packed;
            // Worked out anew after each start or end day, so the flag ends up matching the final
            // range.
            if (Packed_Year(competition->first_date) == Packed_Year(competition->last_date)) {
                competition->flags |= cKT_Competition::ONE_YEAR_SEASON;
            } else {
                competition->flags &= ~cKT_Competition::ONE_YEAR_SEASON;
            }
        }
    }
}

// Sets the dates of the next season once one has ended. A season from August 2002 to May 2003 in
// the reference years that began in 2005 and ends in May 2006 gets August 2006 to May 2007.
void cKT_Comp_Calendar::Advance_Season_Dates(cKT_Competition& competition, BPC_PackedTime today) {
    const int32_t today_year = Year_Of(today);
    const int32_t start_year = Year_Of(competition.season_start);
    // A season that began this year cannot begin again until next year. One from March to November
    // 2002 that began in 2005 and ends that November gets a = 1 and runs from March to November
    // 2006.
    const bool ahead = today_year == start_year ||
                       (start_year == 0 && Packed_Year(competition.first_date) == REFERENCE_SECOND_YEAR);
    const int32_t a = ahead ? 1 : 0;
    BPC_PackedTime start = competition.first_date;
    // When the shift fails, the old season date is kept.
    if (Shift_Time_To_Year(&start, today_year + a) != BPC_TIME_OUT_OF_RANGE) competition.season_start = start;
    BPC_PackedTime end = competition.last_date;
    const int32_t end_year = Year_Of(competition.last_date) + a + today_year - Year_Of(competition.first_date);
    if (Shift_Time_To_Year(&end, end_year) != BPC_TIME_OUT_OF_RANGE) competition.season_end = end;
}

// Maps a running date onto the two reference years by whether it lies an even or odd number of
// years from the season start. With a start in 2005, a day in March 2006 has p = 1 and falls in
// the second year's cells.
int32_t cKT_Comp_Calendar::Get_Cell_Index(BPC_PackedTime date, const cKT_Competition& competition) {
    int32_t p = Parity(Year_Of(date) - Year_Of(competition.season_start));
    // Such a competition has its start year in the second half, so the halves swap: a date in the
    // start year goes from p = 0 to p = 1.
    if (Both_In_Second_Year(competition)) p = Parity(p + 1);
    const int32_t first = SECOND_YEAR_CELL * p;
    if (Get_Year_Table() == nullptr) return first;
    // Both reference years have 365 days, so 1 March lands on the same cell whether or not the
    // running year is a leap year.
    BPC_PackedTime moved = date;
    if (Shift_Time_To_Year(&moved, static_cast<int32_t>(BASE_YEAR) + p) == BPC_TIME_OUT_OF_RANGE) return first;
    return Clamp_Cell(first + Get_Day_Of_Year(&moved));
}

int32_t cKT_Comp_Calendar::Get_Fixed_Cell(BPC_PackedTime date, const cKT_Competition& competition) {
    const int32_t year =
        Year_Of(competition.first_date) + Parity(Year_Of(date) - Year_Of(competition.season_start));
    const BPC_PackedTime moved = Make_Packed_Time(Packed_Day(date), Packed_Month(date), static_cast<uint32_t>(year));
    return Clamp_Cell(Get_Day_Of_Year(&moved));
}

// With any_bit true this finds the competition's first entry having at least one bit of the mask;
// with false, the first having none. A cell outside the calendar gives null, so callers need not
// check the range.
cKT_Comp_Day_Entry* cKT_Comp_Calendar::First_With(int32_t cell, cID competition, uint32_t mask, bool any_bit) const {
    if (cell < 0 || cell >= static_cast<int32_t>(cells.size())) return nullptr;
    for (const auto& entry : cells[static_cast<size_t>(cell)].entries) {
        if (entry->competition != competition) continue;
        const bool has = (entry->day_type & mask) != 0;
        if (has == any_bit) return entry.get();
    }
    return nullptr;
}

cKT_Comp_Day_Entry* cKT_Comp_Calendar::Find_Entry(BPC_PackedTime date, const cKT_Competition& competition,
                                                  bool fixed) const {
    // The flag picks both the date mapping and the kind of entry looked for, so a fixed entry is
    // never returned for an ordinary search or the other way round.
    const int32_t cell = fixed ? Get_Fixed_Cell(date, competition) : Get_Cell_Index(date, competition);
    return First_With(cell, competition.id, KT_DAY_FIXED, fixed);
}

cKT_Comp_Day_Entry* cKT_Comp_Calendar::Find_In_Cell(int32_t cell, cID competition) const {
    if (cell < 0 || cell >= static_cast<int32_t>(cells.size())) return nullptr;
    for (const auto& entry : cells[static_cast<size_t>(cell)].entries) {
        if (entry->competition == competition) return entry.get();
    }
    return nullptr;
}

// The search starts in the cell after the given entry, so a caller can pass each result back in to
// walk through the days. With no entry it starts at cell 1, leaving out cell 0.
cKT_Comp_Day_Entry* cKT_Comp_Calendar::Find_Next_Entry(const cKT_Comp_Day_Entry* from, cID competition,
                                                       uint32_t mask) const {
    if (!Is_Created()) return nullptr;
    for (int32_t cell = from != nullptr ? from->day_index + 1 : 1; cell <= LAST_DAY_CELL; ++cell) {
        if (cell < 0) continue;
        if (cKT_Comp_Day_Entry* found = First_With(cell, competition, mask, true)) return found;
    }
    return nullptr;
}

cKT_Comp_Day_Entry* cKT_Comp_Calendar::Find_Previous_Spare(const cKT_Comp_Day_Entry* from, cID competition) const {
    if (!Is_Created() || from == nullptr) return nullptr;
    // The upper bound keeps the start inside the calendar. From day 10 it tries cells 9 down to 1.
    for (int32_t cell = std::min(from->day_index, CELL_COUNT) - 1; cell >= 1; --cell) {
        if (cKT_Comp_Day_Entry* found = First_With(cell, competition, KT_DAY_SPARE, true)) return found;
    }
    return nullptr;
}

// Counts from 0 in cell order, so n = 2 is the third match day. An entry with both match bits
// counts once.
cKT_Comp_Day_Entry* cKT_Comp_Calendar::Get_Match_Day(cID competition, int32_t n) const {
    if (n < 0) return nullptr;
    for (const Cell& cell : cells) {
        for (const auto& entry : cell.entries) {
            if (entry->competition != competition || (entry->day_type & (KT_DAY_MATCH | KT_DAY_LATER_MATCH)) == 0) {
                continue;
            }
            if (n-- == 0) return entry.get();
        }
    }
    return nullptr;
}

// With a date the count starts at that date's own cell, today included; without one it starts at
// cell 0. An entry matching several bits of the mask counts once.
int32_t cKT_Comp_Calendar::Count_Entries(const BPC_PackedTime* date, const cKT_Competition& competition,
                                         uint32_t mask) const {
    if (!Is_Created()) return 0;
    int32_t count = 0;
    // Cell 731 is never counted.
    for (int32_t cell = date != nullptr ? Get_Cell_Index(*date, competition) : 0; cell < LAST_DAY_CELL; ++cell) {
        for (const auto& entry : cells[static_cast<size_t>(cell)].entries) {
            if (entry->competition == competition.id && (entry->day_type & mask) != 0) ++count;
        }
    }
    return count;
}

// The filter receives pointers to entries the calendar owns, so they must not be used after a
// Reset or Create.
int32_t cKT_Comp_Calendar::List_Replay_Days(cBPC_Filter<cKT_Comp_Day_Entry*>* filter, cID competition) const {
    if (filter == nullptr) return 0;
    filter->Reallocate(REPLAY_DAYS);
    for (const Cell& cell : cells) {
        for (const auto& entry : cell.entries) {
            if (entry->competition == competition && (entry->day_type & KT_DAY_REPLAY) != 0) filter->Add(entry.get());
        }
    }
    return filter->GetCount();
}

// One entry can carry several day kinds, and they run in this order: start, draw, split, end. A
// step that fails only leaves a warning, and the later ones still run.
void cKT_Comp_Calendar::Process_Entry(cKT_Competition& competition, cKT_Comp_Day_Entry* entry, BPC_PackedTime date) {
    const std::string name = competition.Get_Name();
    const uint32_t type = entry->day_type;
    if ((type & KT_DAY_START) != 0 && competition.Start(entry) == 0) {
        BPC_WarningPrintf("Problem processing START DAY for competition [%s]", name.c_str());
    }
    if ((type & KT_DAY_DRAW) != 0 && competition.Draw(entry) == 0) {
        BPC_WarningPrintf("Problem processing DRAW for competition [%s]", name.c_str());
    }
    if ((type & KT_DAY_SPLIT) != 0 && competition.Split(entry) == 0) {
        BPC_WarningPrintf("Problem processing SPLIT for competition [%s]", name.c_str());
    }
    if ((type & KT_DAY_END) != 0) {
        if (competition.End(entry) == 0) BPC_WarningPrintf("Problem processing END DAY for competition [%s]", name.c_str());
        // Comes after End so that End still sees the dates of the season it closes. It runs even
        // when End reports a problem.
        Advance_Season_Dates(competition, date);
    }
    if (entry->extra != 0) competition.Calendar_Entry_Hook(entry);
    const uint32_t clock = Comp_Calendar_Clock_Flags();
    if ((clock & KT_CLOCK_WEEK_MARK) != 0 && competition.End_Of_Week() == 0) {
        BPC_WarningPrintf("Problem processing End of Week for competition [%s]", name.c_str());
    }
    if ((clock & KT_CLOCK_NEW_MONTH) != 0 && competition.End_Of_Month() == 0) {
        BPC_WarningPrintf("Problem processing End of Month for competition [%s]", name.c_str());
    }
    if ((clock & KT_CLOCK_NEW_YEAR) != 0 && competition.End_Of_Year() == 0) {
        BPC_WarningPrintf("Problem processing End of Year for competition [%s]", name.c_str());
    }
}

// Handles the fixed-date entry first, then the ordinary one, and finally looks a day ahead. A day
// with no entry for the competition passes without any processing apart from that look ahead.
int32_t cKT_Comp_Calendar::Process_Calendar_Day(cKT_Competition& competition, BPC_PackedTime date) {
    if (!Is_Created()) return BPC_Error().GetCurrent();
    const cID id = competition.id;
    if (cKT_Comp_Day_Entry* fixed = First_With(Get_Fixed_Cell(date, competition), id, KT_DAY_FIXED, true)) {
        Process_Entry(competition, fixed, date);
    }
    if (cKT_Comp_Day_Entry* today = First_With(Get_Cell_Index(date, competition), id, KT_DAY_FIXED, false)) {
        Process_Entry(competition, today, date);
    }
    BPC_PackedTime tomorrow = date;
    Increment_Day(&tomorrow);
    // The mapping uses the current season_start, which an END day above may have just moved. If it
    // went from 2005 to 2006, a date in June 2006 changes from the second reference year to the
    // first.
    cKT_Comp_Day_Entry* next = First_With(Get_Cell_Index(tomorrow, competition), id, KT_DAY_FIXED, false);
    // Only an ordinary entry with the match bit is announced; a later-match bit alone does not
    // count.
    if (next != nullptr && (next->day_type & KT_DAY_MATCH) != 0 && competition.Match_Day_Tomorrow(next) == 0) {
        BPC_WarningPrintf("Problem processing MATCH DAY TOMORROW for competition [%s]", competition.Get_Name().c_str());
    }
    return BPC_Error().GetCurrent();
}

// Finds another day on which both clubs are free, trying later days from the nearest on and then
// earlier spare days from the nearest back. It only returns the entry; moving the fixture is left
// to the caller, who must also handle null.
cKT_Comp_Day_Entry* cKT_Comp_Calendar::Reschedule(const cKT_Competition& competition, const cKT_Comp_Day_Entry* entry,
                                                  cID club_a, cID club_b) const {
    if (entry == nullptr) return nullptr;
    const int32_t first_year = Year_Of(competition.first_date);
    const int32_t start_year = Year_Of(competition.season_start);
    // A day is free when neither club plays on its date in the running season.
    auto free_day = [&](const cKT_Comp_Day_Entry* day) {
        BPC_PackedTime packed = 0;
        Decompose_Time(day->date, &packed);
        // Turns the entry's reference year into the running one: with first_date in 2002 and
        // season_start in 2005, a day in March 2003 is tested as March 2006.
        const int32_t year = start_year + Parity(Year_Of(packed) - first_year);
        // A date that cannot be shifted counts as taken, so the search moves on to the next day.
        if (Shift_Time_To_Year(&packed, year) == BPC_TIME_OUT_OF_RANGE) return false;
        return KT_Fixtures().Find_Clash(packed, club_a, club_b) == nullptr;
    };
    const uint32_t mask = (entry->day_type & KT_DAY_REPLAY) != 0 ? KT_DAY_REPLAY : KT_DAY_SPARE;
    for (cKT_Comp_Day_Entry* day = Find_Next_Entry(entry, competition.id, mask); day != nullptr;
         day = Find_Next_Entry(day, competition.id, mask)) {
        if (free_day(day)) return day;
    }
    for (cKT_Comp_Day_Entry* day = Find_Previous_Spare(entry, competition.id); day != nullptr;
         day = Find_Previous_Spare(day, competition.id)) {
        if (free_day(day)) return day;
    }
    BPC_WarningPrintf("RESCHED ERROR: Cant find a free Resched day between clubs [%d] [%d] in competition [%s]",
                      club_a.GetItemIndex(), club_b.GetItemIndex(), competition.Get_Name().c_str());
    return nullptr;
}
