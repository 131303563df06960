/** @file cKT_Competition_test.cpp Running competitions: rules from their records, lifecycle, queries and the save record. */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "cKT_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace comp_test;

// Base fixture for the running-competition tests. Load builds a competition through the binary
// record path, so rules, clubs, definition id and calendar come out of parsed bytes. Tests that
// need a state no record holds set fields or rules on the competition directly.
class Competition : public CompWorld {
protected:
    // A competition read from its record.
    void Load(cKT_Competition& c, const Rules_Def& rules, const std::vector<uint16_t>& clubs = {},
              const std::vector<Day_Def>& days = {}) {
        const std::string bytes = Competition_Record(9, rules, clubs, {}, days);
        cBPC_Reader reader = Reader_Of(bytes);
        // A fatal assertion in a void helper leaves only the helper, so a test goes on after a
        // failed read and its later expectations then fail as well.
        ASSERT_EQ(c.Load_Binary(reader), 1);
    }
    // A match on part of a line is enough, so the tests name only the wording they care about and
    // not the whole printed line.
    bool Has_Line(const DebugCapture& capture, const std::string& text) {
        return std::any_of(capture.Get().begin(), capture.Get().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(Competition, ARecordGivesEveryRuleAndTheDefinitionsType) {
    Rules_Def rules{.format = 2, .teams = 18, .legs = 2, .win = 7, .draw = 7, .bench = 7, .max_subs = 3,
                    .extra_time = 1, .home = 0, .penalties = 3, .away_goals = 2, .takers = 15, .replay = 1,
                    .european = 1, .definition = 44};
    // Starts from a default competition, so the values checked below can be put down to the record
    // read.
    cKT_Competition c;
    Load(c, rules, {}, {{0, 12, 0x101, 4}, {0, 30, 0x80, 0}});
    EXPECT_EQ(c.id, Comp_ID(9));
    const struct {
        const cKT_Comp_Rule& rule;
        uint32_t value;
    } fields[] = {
        {cKT_Competition::ROUND_TYPE, 2},     {cKT_Competition::TEAM_AMOUNT, 18}, {cKT_Competition::PLAY_AMOUNT, 2},
        {cKT_Competition::POINTS_WIN, 7},     {cKT_Competition::POINTS_DRAW, 7},  {cKT_Competition::BENCH_SUBS, 7},
        {cKT_Competition::MAX_SUBS, 3},       {cKT_Competition::EXTRA_TIME, 1},   {cKT_Competition::CAN_PLAY_AT_HOME, 0},
        {cKT_Competition::PENALTIES, 3},      {cKT_Competition::AWAY_GOALS, 2},   {cKT_Competition::NUM_PEN_TAKERS, 15},
        {cKT_Competition::REPLAY_ALLOWED, 1},
    };
    for (const auto& f : fields) EXPECT_EQ(c.Get_Rule(f.rule), f.value) << f.rule.first;
    EXPECT_TRUE(c.Has_State(cKT_Competition::EUROPEAN));
    EXPECT_TRUE(c.Has_State(cKT_Competition::HAS_CALENDAR));
    // Neither this word nor the tv1_time of 14 below is among the values the test passes in; both
    // come from the helpers that build the record.
    EXPECT_EQ(c.node_words[0], 0xA1A1A1A1u);
    EXPECT_EQ(c.Get_PnP_ID(), League(44));
    ASSERT_EQ(c.calendar.size(), 2u);
    EXPECT_EQ(c.calendar[0].day_index, 12);
    EXPECT_EQ(c.calendar[0].day_type, 0x101u);
    EXPECT_EQ(c.calendar[0].extra, 4);
    EXPECT_EQ(c.calendar[0].tv1_time, 14);
    // A calendar day carries the id of the competition it was read for, 9 here, although the day
    // given to Load does not name one.
    EXPECT_EQ(c.calendar[0].competition, Comp_ID(9));

    // The definition's type follows from format and index together. Format 1 with index 7 gives a
    // league and format 9 with the same index a cup, while format 2 gives League(44) above but
    // Cup(31) here. Index 90 with format 1 and index 0 with format 17 give no definition at all.
    const struct {
        uint32_t format, index;
        cID definition;
    } ids[] = {
        {1, 90, cID()},     {17, 0, cID()},      {17, 5, League(5)}, {2, 31, Cup(31)},
        {4, 32, Cup(32)},   {1, 7, League(7)},   {9, 7, Cup(7)},     {16, 3, Cup(3)},
    };
    for (const auto& i : ids) {
        cKT_Competition d;
        Rules_Def r;
        r.format = i.format;
        r.definition = i.index;
        Load(d, r);
        EXPECT_EQ(d.Get_PnP_ID(), i.definition) << i.format << "/" << i.index;
    }
}

TEST_F(Competition, AMainLeagueRecordsItselfInItsDefinitionAndKeepsItsFirstYearClubs) {
    services.definitions[7] = {.flags_a = 1};
    services.definitions[8] = {.flags_a = 1u | (1u << 14)};
    cKT_Competition league;
    Rules_Def rules;
    rules.definition = 7;
    // The 0 among the clubs is an empty place. It is left out of the first-year list, which closes
    // up to 4, 5, 6 in record order.
    Load(league, rules, {4, 5, 0, 6});
    EXPECT_EQ(services.calls, std::vector<std::string>{"main9 7"});
    const std::vector<cID> first_year = {Club_ID(4), Club_ID(5), Club_ID(6)};
    EXPECT_EQ(*league.Get_Table().Get_First_Year_Clubs(), first_year);
    EXPECT_EQ(league.Get_Table().Get_Competition(), &league);
    // The test adds no club to the table itself, so the yes for club 5 rests on what reading the
    // record left behind.
    EXPECT_EQ(league.Has_Club(Club_ID(5), 0), 1);
    EXPECT_EQ(league.Has_Club(Club_ID(7), 0), 0);

    // The rules are reused with only the definition index changed. Definition 8 differs from 7 in
    // bit 14 of flags_a, and with that bit set the competition does not record itself as the
    // definition's main one.
    services.calls.clear();
    cKT_Competition european;
    rules.definition = 8;
    Load(european, rules);
    EXPECT_TRUE(services.calls.empty());
}

// A league's count is half the clubs, rounded down, times clubs less one, times legs: 20 clubs
// over two legs give 10 * 19 * 2 = 380, and 5 clubs give 2 * 4 * 2 = 16, not 20. The knockout
// cases count pairs times legs, so 16 clubs over two legs give 16. Allowing replays adds a reserve
// on top: 8 becomes 11, 4 becomes 6, and even 0 becomes 1.
TEST_F(Competition, FixtureCountsFollowFormatLegsAndReplays) {
    const struct {
        uint32_t format, teams, legs, replay;
        int32_t count;
    } cases[] = {
        {1, 20, 2, 0, 380}, {1, 20, 1, 0, 190}, {1, 5, 2, 0, 16}, {7, 16, 1, 1, 11},
        {7, 16, 2, 0, 16},  {3, 4, 2, 1, 6},    {17, 0, 1, 0, 0}, {1, 0, 2, 1, 1},
    };
    for (const auto& c : cases) {
        cKT_Competition comp;
        comp.Set_Rule(cKT_Competition::ROUND_TYPE, c.format);
        comp.Set_Rule(cKT_Competition::TEAM_AMOUNT, c.teams);
        comp.Set_Rule(cKT_Competition::PLAY_AMOUNT, c.legs);
        comp.Set_Rule(cKT_Competition::REPLAY_ALLOWED, c.replay);
        EXPECT_EQ(comp.Get_Fixture_Count(), c.count) << c.format << "/" << c.teams << "/" << c.legs << "/" << c.replay;
    }
}

TEST_F(Competition, ClearDropsPointsAndStateButKeepsTheOtherRules) {
    cKT_Competition c;
    Rules_Def rules;
    rules.bench = 6;
    // Loaded as 0 on purpose for the check below: the rule reads 1 after Clear, so Clear sets it
    // and does not merely leave it alone.
    rules.home = 0;
    rules.european = 1;
    rules.definition = 3;
    Load(c, rules, {4}, {{0, 1, 0x1, 0}});
    // These two bits are set by hand so that Clear has running state to drop; the mask below
    // covers several state bits and must find NOT_RUNNING alone.
    c.flags |= cKT_Competition::FIXTURES_SCHEDULED | cKT_Competition::ENDED;
    c.booked_results = 12;
    c.question_counters[1] = 3;
    c.Clear();
    EXPECT_EQ(c.Get_Points_Win(), 0u);
    EXPECT_EQ(c.Get_Points_Draw(), 0u);
    EXPECT_EQ(c.Get_Play_Amount(), 0u);
    EXPECT_EQ(c.Get_Rule(cKT_Competition::BENCH_SUBS), 6u);
    EXPECT_EQ(c.Get_Team_Amount(), 20u);
    EXPECT_EQ(c.Get_Rule(cKT_Competition::CAN_PLAY_AT_HOME), 1u);
    EXPECT_EQ(c.flags & 0x401C0003u, cKT_Competition::NOT_RUNNING);
    EXPECT_EQ(c.id, cID());
    EXPECT_EQ(c.definition, cID());
    EXPECT_EQ(c.booked_results, 0);
    EXPECT_EQ(c.question_counters[1], 0);
    // The cleared range runs backwards, from 2100 to 1990, so it holds no date, and a minimum and
    // maximum taken from there would accept the first real date between them.
    EXPECT_EQ(Packed_Year(c.first_date), 2100u);
    EXPECT_EQ(Packed_Year(c.last_date), 1990u);
    // A null pointer, not an empty list, stands for having no first-year clubs, so callers must
    // test it before use.
    EXPECT_EQ(c.Get_Table().Get_First_Year_Clubs(), nullptr);
}

TEST_F(Competition, DefinitionQueriesAnswerWithAndWithoutADefinition) {
    // The answers below are packed in these words: priority 37 starts at bit 6 of flags_a, bit 0
    // marks the definition as plugged in, bit 14 makes it external, and bit 10 of flags_b makes it
    // a league level.
    services.definitions[4] = {.flags_a = 1u | (37u << 6) | (1u << 14), .flags_b = 1u << 10};
    services.names[4] = "Premier Division";
    services.definitions[6] = {.flags_a = 0};
    // Having no definition gives priority 50, while a definition that is unplugged, empty or past
    // the last gives 0. A pool is active and has its own name even though its definition is not
    // plugged in. The cup stage shares definition 4's words with the league but is no league
    // stage, so the flag alone does not decide that.
    const struct {
        const char* what;
        uint32_t format;
        cID definition;
        int32_t priority, active;
        bool external, league_stage;
        std::string name;
    } cases[] = {
        {"none", 1, cID(), 50, 0, false, false, KT_NOT_LOCALISED},
        {"plugged in", 1, League(4), 37, 1, true, true, "Premier Division"},
        {"cup stage", 5, Cup(4), 37, 1, true, false, "Premier Division"},
        {"not plugged in", 1, League(6), 0, 0, false, false, KT_NOT_LOCALISED},
        {"empty slot", 1, League(5), 0, 0, false, false, KT_NOT_LOCALISED},
        {"past the last", 1, League(60), 0, 0, false, false, KT_NOT_LOCALISED},
        {"pool", 17, League(6), 0, 1, false, false, "Pool"},
    };
    for (const auto& c : cases) {
        cKT_Competition comp;
        comp.Set_ID(Comp_ID(2));
        comp.Set_Rule(cKT_Competition::ROUND_TYPE, c.format);
        comp.definition = c.definition;
        EXPECT_EQ(comp.Get_Priority(), c.priority) << c.what;
        EXPECT_EQ(comp.Is_Active(), c.active) << c.what;
        EXPECT_EQ(comp.Is_External(), c.external) << c.what;
        EXPECT_EQ(comp.Is_League_Stage(), c.league_stage) << c.what;
        EXPECT_EQ(comp.Get_Name(), c.name) << c.what;
    }
    cKT_Competition unnamed;
    unnamed.Set_Rule(cKT_Competition::ROUND_TYPE, 3);
    EXPECT_EQ(unnamed.Get_Name(), KT_NOT_LOCALISED);
    EXPECT_EQ(cKT_Competition::Get_Format_Name(99), std::string(KT_NOT_LOCALISED));
}

// End reports success with 1 even when it does nothing, so a caller cannot tell from the result
// that the competition never started. The state stays as it was and no service is called.
TEST_F(Competition, EndBeforeStartOnlyWarns) {
    cKT_Competition c;
    c.Set_ID(Comp_ID(12));
    c.Set_Rule(cKT_Competition::ROUND_TYPE, 1);
    DebugCapture capture;
    EXPECT_EQ(c.End(nullptr), 1);
    EXPECT_TRUE(Has_Line(capture, "Trying to END comp [12] - and it has not STARTED yet"));
    EXPECT_FALSE(c.Has_State(cKT_Competition::ENDED));
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(Competition, ALeagueSeasonStartsEndsHonoursAndKeepsItsFinalTable) {
    // Two titles and three clubs at the foot, taken from the definition's words.
    services.definitions[7] = {.flags_a = 1u | (2u << 20) | (3u << 25), .flags_b = 1u << 10};
    services.names[7] = "First League";
    cKT_Competition c;
    Rules_Def rules;
    rules.definition = 7;
    rules.teams = 6;
    Load(c, rules);
    // Reading the record already logged a call for the main league, so the log is emptied to leave
    // only what Start and End do.
    services.calls.clear();
    ASSERT_EQ(c.Get_Table().Prepare(&c), BPC_ERR_OK);
    // Points fall as the club id rises, 29 for club 1 down to 24 for club 6, so a club's id is
    // also its final position.
    for (uint16_t club = 1; club <= 6; ++club) c.Get_Table().Add_Club(Club_ID(club))->Set_Points(30u - club);
    DebugCapture capture;
    EXPECT_EQ(c.Start(nullptr), 1);
    EXPECT_FALSE(c.Has_State(cKT_Competition::NOT_RUNNING));
    EXPECT_TRUE(Has_Line(capture, "--- STARTING COMPETITION First League-"));
    EXPECT_EQ(c.End(nullptr), 1);
    EXPECT_TRUE(Has_Line(capture, "--- ENDING COMPETITION First League-"));
    EXPECT_TRUE(c.Has_State(cKT_Competition::ENDED));
    EXPECT_TRUE(c.Has_State(cKT_Competition::NOT_RUNNING));
    // The order matters: titles go from the top down, clubs 1 and 2, then the foot is handled from
    // the last place up, 6, 5, 4, and the definition hears of the end after all of them.
    const std::vector<std::string> calls = {"start 7",        "honour 1",      "honour 2", "season-end 6",
                                            "season-end 5", "season-end 4", "end 7"};
    EXPECT_EQ(services.calls, calls);
    // End stored the finished table as last season's, which is why emptying the current table
    // below loses nothing.
    EXPECT_EQ(c.Get_Last_Year_Table().GetCount(), 6);
    EXPECT_EQ(c.Get_Last_Year_Table().Get_Club_At(1), Club_ID(1));
    // Ended and no stage of its definition under way: the screens show last season's table.
    c.Get_Table().Empty();
    EXPECT_EQ(&c.Get_Active_Table(), &c.Get_Last_Year_Table());
    // Once a stage of the definition is under way and the current table has a club again, the
    // active table switches back to the current one.
    services.definitions[7].table_stage_started = true;
    c.Get_Table().Add_Club(Club_ID(3));
    EXPECT_EQ(&c.Get_Active_Table(), &c.Get_Table());
    // The second argument picks the table: 1 asks last season's, where club 5 finished, and 0 the
    // current one, which now holds only club 3.
    EXPECT_EQ(c.Has_Club(Club_ID(5), 1), 1);
    EXPECT_EQ(c.Has_Club(Club_ID(5), 0), 0);
}

// The definition still asks for two titles and three clubs at the foot, but a format 4 stage
// honours at most its winner, and over two legs nobody.
TEST_F(Competition, AStageHonoursItsWinnerOnlyOverOneLeg) {
    services.definitions[7] = {.flags_a = 1u | (2u << 20) | (3u << 25)};
    for (uint32_t legs : {1u, 2u}) {
        // The log is emptied before the record is read, so the exact lists below also show that
        // reading a format 4 stage does not record it as the definition's main competition.
        services.calls.clear();
        cKT_Competition c;
        Rules_Def rules;
        rules.format = 4;
        rules.legs = legs;
        rules.definition = 7;
        Load(c, rules);
        ASSERT_EQ(c.Get_Table().Prepare(&c), BPC_ERR_OK);
        c.Get_Table().Add_Club(Club_ID(8))->Set_Points(3);
        // The winner is added second, so club 9 being honoured proves that the order by points
        // counts and not the order of entry.
        c.Get_Table().Add_Club(Club_ID(9))->Set_Points(9);
        c.Get_Table().Sort(cKT_Comp_Table::SORT_LEAGUE);  // as every booked result leaves it
        c.Start(nullptr);
        c.End(nullptr);
        const std::vector<std::string> one_leg = {"start 7", "honour 9", "end 7"};
        const std::vector<std::string> two_legs = {"start 7", "end 7"};
        EXPECT_EQ(services.calls, legs == 1 ? one_leg : two_legs) << legs;
    }
}

// Whether a league splits depends on its definition: index 6 does and index 7 is refused with 0
// and a printed line. The service is given the competition's id, 4, not the definition's.
TEST_F(Competition, OnlyTheSplittingLeagueSplitsAndFixturesGoWithTheirBit) {
    cKT_Competition c;
    c.Set_ID(Comp_ID(4));
    c.definition = League(6);
    EXPECT_EQ(c.Split(nullptr), 1);
    EXPECT_EQ(services.calls, std::vector<std::string>{"split 4"});
    c.definition = League(7);
    DebugCapture capture;
    EXPECT_EQ(c.Split(nullptr), 0);
    EXPECT_TRUE(Has_Line(capture, "Splitting a league that has no split"));

    services.calls.clear();
    c.flags |= cKT_Competition::FIXTURES_SCHEDULED;
    EXPECT_EQ(c.Remove_Fixtures(), 1);
    EXPECT_FALSE(c.Has_State(cKT_Competition::FIXTURES_SCHEDULED));
    services.days_left = 7;
    EXPECT_EQ(c.Get_Match_Days_Left(), 7);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"remove-fixtures 4", "count-days66 0"}));
}

// Holds one competition with every saved kind of state filled in, and the record written from it.
// Tests read that record, or damaged copies of it, into a second competition made by Fresh,
// because a save carries running state on top of a structure that was read before.
class CompetitionRecord : public Competition {
protected:
    void SetUp() override {
        Competition::SetUp();
        Rules_Def rules;
        rules.teams = 8;
        rules.definition = 90;
        Load(saved, rules, {3, 4, 5});
        ASSERT_EQ(saved.Get_Table().Prepare(&saved), BPC_ERR_OK);
        for (uint16_t club = 1; club <= 4; ++club) {
            cKT_Comp_Table_Entry* e = saved.Get_Table().Add_Club(Club_ID(club));
            e->Set_Points(20u - club);
            e->Set_Goals_For(club);
            e->Set_Split_Mark(club % 2);
        }
        // The copy is emptied and given one row of its own, so last season holds only club 30 and
        // a load that mixed up the two tables would show.
        saved.Get_Last_Year_Table().Copy(saved.Get_Table());
        saved.Get_Last_Year_Table().Empty();
        saved.Get_Last_Year_Table().Add_Club(Club_ID(30))->Set_Drawn(5);
        saved.flags |= cKT_Competition::ENDED | cKT_Competition::FIXTURES_SCHEDULED | cKT_Competition::ONE_YEAR_SEASON;
        saved.booked_results = 41;
        saved.question_counters[0] = 2;
        saved.first_date = Make_Packed_Time(3, 8, 2011);
        saved.last_date = Make_Packed_Time(20, 5, 2012);
        saved.season_start = Make_Packed_Time(6, 8, 2011);
        // Zero stands for a date that is not set and must come back as zero.
        saved.season_end = 0;
        // Filled with a nonzero pattern first, so bytes that Serialise_Out does not write keep
        // 0xCC and cannot pass for zeros, as the check of bytes 24 to 31 relies on.
        record.assign(cKT_Competition::RECORD_SIZE, 0xCC);
        saved.Serialise_Out(record.data());
    }
    // A competition of the same structure as the saved one, before the save is read.
    void Fresh(cKT_Competition& c) {
        Rules_Def rules;
        rules.teams = 8;
        Load(c, rules, {3, 4, 5});
    }

    cKT_Competition saved;
    std::vector<uint8_t> record;
};

TEST_F(CompetitionRecord, ARecordRoundTripsStateDatesAndBothTables) {
    EXPECT_EQ(BPC_GetU32(record.data() + 2856), 1111u);
    // The expression comes to 23: bits 1, 2, 4 and 16 are set and bit 8 is clear.
    EXPECT_EQ(BPC_GetU32(record.data()), 0x1Fu & (1u | 2u | 4u | 16u));
    for (int32_t at = 24; at < 32; ++at) EXPECT_EQ(record[static_cast<size_t>(at)], 0) << at;
    cKT_Competition loaded;
    Fresh(loaded);
    // The saved competition had 2 here and this one has 9, yet 0 is expected: the counters are not
    // carried by the record, and reading it resets them.
    loaded.question_counters[0] = 9;
    ASSERT_EQ(loaded.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_EQ(loaded.flags, saved.flags);
    EXPECT_EQ(loaded.booked_results, 41);
    EXPECT_EQ(loaded.question_counters[0], 0);
    EXPECT_EQ(loaded.first_date, saved.first_date);
    EXPECT_EQ(loaded.last_date, saved.last_date);
    EXPECT_EQ(loaded.season_start, saved.season_start);
    EXPECT_EQ(loaded.season_end, 0u);
    ASSERT_EQ(loaded.Get_Table().GetCount(), 4);
    for (int32_t p = 1; p <= 4; ++p) {
        // Comparing the whole packed word checks every field in it at once, at each position.
        EXPECT_EQ(loaded.Get_Table().Item_At(p)->word1, saved.Get_Table().Item_At(p)->word1);
    }
    EXPECT_EQ(loaded.Get_Last_Year_Table().Get_Club_At(1), Club_ID(30));
    EXPECT_STREQ(loaded.Get_Last_Year_Table().GetName(), cKT_Comp_Table::LAST_SEASON_NAME);
    EXPECT_EQ(loaded.Get_Checksum(), saved.Get_Checksum());
    // The checksum sees the tables.
    loaded.Get_Last_Year_Table().Item_At(1)->Set_Drawn(6);
    EXPECT_NE(loaded.Get_Checksum(), saved.Get_Checksum());

    // Saving needs a record.
    saved.Serialise_Out(nullptr);
}

// A damaged record must either be refused with the competition untouched, or be read into tables
// that still keep their own rules. The fixed seed lets a failing round be repeated.
TEST_F(CompetitionRecord, SeededMutationsAreRefusedWholeOrReadWellFormed) {
    std::mt19937 random(20261214);
    int32_t refused = 0;
    for (int32_t round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bad = record;
        const int32_t flips = 1 + static_cast<int32_t>(random() % 4);
        for (int32_t f = 0; f < flips; ++f) {
            // Mostly the counts, clubs, state and mark, where damage matters; sometimes anywhere.
            static const size_t hot[] = {0, 4, 8, 32, 36, 48, 1236, 1240, 1440, 1444, 1448, 2648, 2652, 2856};
            // About one change in three may hit any byte; the others pick a listed offset and one
            // of the four bytes starting there.
            const size_t at = random() % 3 == 0 ? random() % bad.size() : hot[random() % std::size(hot)] + random() % 4;
            // The new byte can equal the old one, so a round may leave the record intact. Such a
            // round has to load, which is why no single round demands a refusal.
            bad[at] = static_cast<uint8_t>(random());
        }
        cKT_Competition loaded;
        Fresh(loaded);
        const int32_t checksum = loaded.Get_Checksum();
        // Clears the error of an earlier round, so the code checked after a refusal belongs to
        // this load.
        BPC_Error().ResetForTests();
        if (loaded.Serialise_In(bad.data()) != BPC_ERR_OK) {
            ++refused;
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SS_CORRUPT_SAVE);
            // An equal checksum, which covers the tables too, shows that a refusal late in the
            // record has not left an earlier part already applied.
            EXPECT_EQ(loaded.Get_Checksum(), checksum) << round;
        } else {
            for (const cKT_Comp_Table* t : {&loaded.Get_Table(), &loaded.Get_Last_Year_Table()}) {
                EXPECT_LE(t->GetCount(), cKT_Comp_Table::MAX_SAVED);
                for (int32_t p = 1; p <= t->GetHighest(); ++p) {
                    const cKT_Comp_Table_Entry* e = t->Item_At(p);
                    ASSERT_NE(e, nullptr);
                    // Looking up each row's club must lead back to the same row. A club listed
                    // twice would fail here, since one lookup cannot return both positions.
                    EXPECT_EQ(t->Get_Position(e->Get_Club_ID()), p);
                }
            }
            std::vector<uint8_t> again(cKT_Competition::RECORD_SIZE);
            loaded.Serialise_Out(again.data());
            EXPECT_EQ(BPC_GetU32(again.data() + 2856), 1111u);
        }
        BPC_Error().ResetForTests();
    }
    // Makes sure the refusal branch was really exercised: without it the test would also pass if
    // nearly every damaged record were accepted.
    EXPECT_GT(refused, 100);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
