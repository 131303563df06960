/** @file cKT_Comp_Table.h A competition table (this season's or last), or a statistics form. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_Filter.h"
#include "cKT_Collection.h"
#include "cKT_Comp_Table_Entry.h"

class cKT_Competition;

// Entries live in lines 1 .. capacity-1; line order is table order after a sort. The table also carries the
// competition's first-year clubs: those that take part before any draw has filled the table.
class cKT_Comp_Table : public cKT_Collection<cKT_Comp_Table_Entry> {
public:
    static constexpr const char* NAME = "Comp Table";
    static constexpr const char* LAST_SEASON_NAME = "LY Comp Table";
    static constexpr const char* STAT_FORM_NAME = "STATFORM";
    static constexpr int32_t STAT_FORM_COUNT = 100;

    static constexpr int32_t RECORD_SIZE = 1412;
    static constexpr int32_t MAX_SAVED = 99;  // entries, and first-year clubs, a record holds
    static constexpr uint16_t RECORD_MARK = 1111;
    static constexpr int32_t FIRST_YEAR_OFFSET = 1204;
    static constexpr int32_t MARK_OFFSET = 1408;

    enum Sort_Kind : int32_t {
        SORT_LEAGUE = 1,
        SORT_GOAL_DIFFERENCE = 2,
        SORT_GOALS_FOR = 3,
        SORT_GOALS_AGAINST = 4,
        SORT_WON = 5,
        SORT_LOST = 6,
        SORT_RANDOM = 7,
        SORT_RATING = 8,
        SORT_STATURE = 9,
        SORT_NAME = 10,
    };

    cKT_Comp_Table() = default;
    ~cKT_Comp_Table() override;

    int32_t Create(const char* new_name, int32_t count);

    // Owner null, every entry deleted with the lines, the first-year list freed.
    void Clear() override;
    // Every entry deleted.
    void Empty();
    // Sets the owner and makes room for its team amount (or empties a table that has room); returns the error.
    int32_t Prepare(cKT_Competition* competition);

    cKT_Competition* Get_Competition() const { return competition; }
    void Set_Competition(cKT_Competition* owner) { competition = owner; }

    // A new entry for a Club id at the lowest free line; null (table unchanged) for another kind of id, a
    // club already in the table or a full table.
    cKT_Comp_Table_Entry* Add_Club(cID club);
    cKT_Comp_Table_Entry* Find_Entry(cID club) const;
    cKT_Comp_Table_Entry* Find_Club_Entry(cID club) const;
    int32_t Has_Club(cID club) const { return Find_Club_Entry(club) != nullptr ? 1 : 0; }
    // 1-based line of the club; -1 when absent.
    int32_t Get_Position(cID club) const;
    // The club at a line; none for an empty line or one outside the table.
    cID Get_Club_At(int32_t position) const;
    // The list is reset to the entry count and takes the clubs in line order; returns the count.
    int32_t Get_Club_IDs(cBPC_Filter<cID>* list) const;
    int32_t Get_Leader_Margin() const;
    int32_t Count_Country_Clubs() const;

    void Sort(int32_t kind);
    // The club's place (from 1) and the number of entries as a copy of this table sorted into league order would
    // give them, worked out without copying: false when the club has no entry.
    bool League_Place(cID club, int32_t* position, int32_t* entries) const;
    // The league order of two entries once points are on the table: below 0 when `a` goes first.
    static int32_t Compare_League(const cKT_Comp_Table_Entry& a, const cKT_Comp_Table_Entry& b);
    void Split_Halves();
    void Clear_Split_Marks();
    void Shuffle();
    // Books a played fixture into both clubs' entries and re-sorts; 0 when an entry is missing (a home
    // booking made before a missing away entry stays).
    int32_t Add_Result(cKT_Competition* owner, const cKT_Table_Result& result);

    void Copy(const cKT_Comp_Table& source);
    void Assign(const cKT_Comp_Table& source);
    void Copy_And_Sort(const cKT_Comp_Table& source, int32_t kind);

    // The first-year clubs: a list of the given capacity (replacing any old one); Club ids only, while room.
    void Create_First_Year_List(int32_t capacity);
    bool Add_First_Year_Club(cID club);
    const std::vector<cID>* Get_First_Year_Clubs() const { return has_first_year ? &first_year : nullptr; }
    // Fills the table from the first-year list (at most the owner's team amount) when the owner is active,
    // enters each club in the competition, then sorts randomly; 0 when a club finds no line.
    int32_t Fill_From_First_Year_Clubs();

    // The RECORD_SIZE-byte save record (zeroed here).
    void Save_Record(uint8_t* record) const;
    // Rebuilds the table from a record. Counts above MAX_SAVED, a missing mark or an entry that cannot be
    // taken (a club index of 0, past 11 bits or twice) raise BPC_ERR_SS_CORRUPT_SAVE and leave the table
    // empty. Returns the current error.
    int32_t Load_Record(const uint8_t* record);
    // Whether a record can be loaded: counts of at most MAX_SAVED, the mark, and entries of distinct clubs
    // with indexes of 1-2047.
    static bool Check_Record(const uint8_t* record);
    uint32_t Calc_Checksum() const;

private:
    // (Re)creates the lines under a name; the owner and the first-year list stay.
    int32_t Make_Room(const char* new_name, int32_t count);
    void Report_Add_Failure(const char* what, cID club) const;

    cKT_Competition* competition = nullptr;
    std::vector<cID> first_year;
    int32_t first_year_capacity = 0;
    bool has_first_year = false;
};
