/** @file cKT_Competition.h A running competition or competition stage: its rules, dates, tables and lifecycle. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cKT_Comp_Base.h"
#include "cKT_Comp_Day_Entry.h"
#include "cKT_Comp_Services.h"
#include "cKT_Comp_Table.h"

class cKT_Club;
class cPnP_Competition;

// One rule field: its word (0 the rule word, 1 rule word 2), first bit and width.
struct cKT_Comp_Rule {
    int32_t word;
    int32_t first;
    int32_t width;
};

class cKT_Competition : public cKT_Comp_Base {
public:
    static constexpr int32_t RECORD_SIZE = 2860;
    static constexpr int32_t TABLE_OFFSET = 32;
    static constexpr int32_t LAST_TABLE_OFFSET = 1444;
    static constexpr int32_t CHECK_OFFSET = 2856;
    static constexpr uint32_t CHECK_VALUE = 1111;

    // Format codes.
    static constexpr uint32_t FORMAT_LEAGUE = 1;
    static constexpr uint32_t FORMAT_STAGE_LAST = 4;  // 2-4: further stages of a league definition
    static constexpr uint32_t FORMAT_EVERY_SEASON = 16;
    static constexpr uint32_t FORMAT_POOL = 17;
    static constexpr uint16_t NO_DEFINITION_INDEX = 90;
    static constexpr uint16_t SPLIT_DEFINITION_INDEX = 6;  // the one league that splits
    static constexpr int32_t NO_DEFINITION_PRIORITY = 50;
    static constexpr int32_t MAX_TEAMS = 99;  // what a table record can hold

    // Rule word state bits.
    static constexpr uint32_t NOT_RUNNING = 1u << 0;
    static constexpr uint32_t FIXTURES_SCHEDULED = 1u << 1;
    static constexpr uint32_t ENDED = 1u << 18;
    static constexpr uint32_t HAS_CALENDAR = 1u << 19;
    static constexpr uint32_t ONE_YEAR_SEASON = 1u << 20;
    static constexpr uint32_t EUROPEAN = 1u << 30;

    // The rule fields.
    static constexpr cKT_Comp_Rule POINTS_DRAW{0, 2, 4};
    static constexpr cKT_Comp_Rule POINTS_WIN{0, 6, 4};
    static constexpr cKT_Comp_Rule TEAM_AMOUNT{0, 10, 8};
    static constexpr cKT_Comp_Rule ROUND_TYPE{0, 21, 5};
    static constexpr cKT_Comp_Rule BENCH_SUBS{0, 26, 3};
    static constexpr cKT_Comp_Rule CAN_PLAY_AT_HOME{0, 29, 1};
    static constexpr cKT_Comp_Rule MAX_SUBS{1, 0, 2};
    static constexpr cKT_Comp_Rule EXTRA_TIME{1, 2, 1};
    static constexpr cKT_Comp_Rule REPLAY_ALLOWED{1, 3, 1};
    static constexpr cKT_Comp_Rule PLAY_AMOUNT{1, 4, 3};
    static constexpr cKT_Comp_Rule PENALTIES{1, 7, 2};
    static constexpr cKT_Comp_Rule AWAY_GOALS{1, 9, 2};
    static constexpr cKT_Comp_Rule NUM_PEN_TAKERS{1, 11, 5};

    cKT_Competition();
    ~cKT_Competition() override;

    // Empties the competition: not running, no plugs, points and state bits cleared, dates reset, tables
    // cleared; the other rule fields stay.
    void Clear() override;
    int32_t Is_Active() const override;
    // The competition's record of the structure file (see cKT_Comp_Base); refuses a team amount or a
    // first-year club count above MAX_TEAMS and a calendar day outside the calendar.
    int32_t Load_Binary(cBPC_Reader& reader) override;
    int32_t Get_Checksum() const override;

    uint32_t Get_Rule(const cKT_Comp_Rule& rule) const;
    void Set_Rule(const cKT_Comp_Rule& rule, uint32_t value);
    uint32_t Get_Format() const { return Get_Rule(ROUND_TYPE); }
    uint32_t Get_Team_Amount() const { return Get_Rule(TEAM_AMOUNT); }
    uint32_t Get_Points_Win() const { return Get_Rule(POINTS_WIN); }
    uint32_t Get_Points_Draw() const { return Get_Rule(POINTS_DRAW); }
    uint32_t Get_Play_Amount() const { return Get_Rule(PLAY_AMOUNT); }
    uint32_t Get_Away_Goals() const { return Get_Rule(AWAY_GOALS); }
    bool Has_State(uint32_t bit) const { return (flags & bit) != 0; }
    bool Has_Format_1_To_4() const { return Get_Format() >= FORMAT_LEAGUE && Get_Format() <= FORMAT_STAGE_LAST; }
    bool Is_Other_Format() const { return !Has_Format_1_To_4(); }

    cID Get_PnP_ID() const { return definition; }
    // The definition's facts; false without one.
    bool Get_Definition(cKT_Comp_Definition_Facts* facts) const;
    // The same without table_stage_started, for the flags read on every fixture.
    bool Get_Definition_Flags(cKT_Comp_Definition_Facts* facts) const;
    bool Is_External() const;
    bool Is_League_Stage() const;
    int32_t Get_Priority() const;
    cKT_Comp_Table& Get_Table() { return this_year; }
    cKT_Comp_Table& Get_Last_Year_Table() { return last_year; }
    const cKT_Comp_Table& Get_Table() const { return this_year; }
    const cKT_Comp_Table& Get_Last_Year_Table() const { return last_year; }
    cKT_Comp_Table& Get_Active_Table();
    int32_t Has_Club(cID club, int32_t which) const;
    int32_t Get_Match_Days_Left() const;
    std::string Get_Format_Name() const;
    static const char* Get_Format_Name(uint32_t format);

    // The competition's calendar day (see cKT_Comp_Calendar::Process_Calendar_Day).
    int32_t Process_Day(BPC_PackedTime date) override;
    // The draw of the season's clubs from the draw list's sources (cKT_Competition_Draw.cpp): 1 when done or
    // nothing to do; 0, nothing scheduled, at a question the table lacks or an entry an active source lacks.
    virtual int32_t Draw(const cKT_Comp_Day_Entry* entry);
    // Hooks of the calendar day; each answers 1 (done) unless a kind of competition has more to do.
    virtual int32_t Match_Day_Tomorrow(const cKT_Comp_Day_Entry* /*entry*/) { return 1; }
    virtual int32_t End_Of_Week() { return 1; }
    virtual int32_t End_Of_Month() { return 1; }
    virtual int32_t End_Of_Year() { return 1; }
    virtual int32_t Calendar_Entry_Hook(const cKT_Comp_Day_Entry* /*entry*/) { return 1; }
    // Another calendar day for a fixture between the clubs (see cKT_Comp_Calendar::Reschedule).
    virtual cKT_Comp_Day_Entry* Reschedule(const cKT_Comp_Day_Entry* entry, cID club_a, cID club_b);
    virtual int32_t Start(const cKT_Comp_Day_Entry* entry);
    virtual int32_t End(const cKT_Comp_Day_Entry* entry);
    virtual int32_t Split(const cKT_Comp_Day_Entry* entry);
    virtual std::string Get_Name() const;
    virtual int32_t Schedule_Fixtures() { return 1; }
    virtual int32_t Remove_Fixtures();
    virtual int32_t Get_Fixture_Count() const;
    // The RECORD_SIZE-byte save record (zeroed here); nothing for a null record.
    virtual void Serialise_Out(uint8_t* record) const;
    // Restores the state bits, the booked-results counter, the dates and both tables. A record without its
    // check value or with a damaged table raises BPC_ERR_SS_CORRUPT_SAVE and changes nothing. Returns the
    // current error.
    virtual int32_t Serialise_In(const uint8_t* record);

    uint32_t rules2 = 0;
    int32_t question_counters[2] = {};
    uint32_t node_words[2] = {};
    uint32_t spare = 0;
    int32_t booked_results = 0;  // results booked into this year's table
    float att_mod = 1.0f;
    cID definition;
    BPC_PackedTime first_date = 0;
    BPC_PackedTime last_date = 0;
    BPC_PackedTime season_start = 0;
    BPC_PackedTime season_end = 0;
    // The calendar days read with the competition, until the competition calendar takes them.
    std::vector<cKT_Comp_Day_Entry> calendar;

    // A date as minutes since 1800, as records and checksums hold it; 0 for an unset date or one the calendar
    // cannot place.
    static KT_GameTime To_Game_Time(BPC_PackedTime date);

private:
    // Clubs honoured at the end of a season.
    void Honour_Clubs();
    // One plug of the draw list; free places count down in the second pass. 0 stops the draw.
    int32_t Draw_Plug(const cKT_Comp_Plug& plug, bool second_pass, int32_t* free_places);
    // The club's competition fields for the definition it was drawn into.
    void Record_Drawn_Club(cKT_Club& club, const cPnP_Competition& drawn_into);
    // The entry money of the European tournaments and the cups.
    void Pay_Entry_Money(cKT_Club& club, const cPnP_Competition& drawn_into);

    cKT_Comp_Table this_year;
    cKT_Comp_Table last_year;
};
