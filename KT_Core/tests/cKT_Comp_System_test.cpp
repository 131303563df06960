/** @file cKT_Comp_System_test.cpp The competition system: kestrel.cob read byte by byte, refused files, the linked flow. */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "KT_RecordingComp.h"
#include "KT_SaveHarness.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cKT_Comp_Cup.h"
#include "cKT_Comp_League.h"
#include "cKT_Comp_Pool.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace comp_test;

// Searches each captured line for the text as a substring, so a check can name the telling part of
// a message and ignore what is printed around it.
bool Printed(const DebugCapture& capture, const std::string& part) {
    return std::any_of(capture.Get().begin(), capture.Get().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Two leagues (three and four first-year clubs), a pool, a question node and a cup; plugs of both commands.
std::vector<std::string> Sample_Records() {
    // The arguments are format, team amount and definition index: the load test reads this node
    // back as format 1 with 18 teams and definition League(3). That test also reads back the rules
    // set below, so a changed value here must be changed there.
    Rules_Def league = Rules(1, 18, 3);
    league.win = 3;
    league.draw = 1;
    league.legs = 2;
    league.penalties = 2;
    league.away_goals = 1;
    league.takers = 11;
    league.replay = 1;
    Rules_Def stage = Rules(2, 4, 31);
    stage.european = 1;
    // Positions in this list matter, because Refused_Cases replaces or edits records 1 (stage), 2
    // (pool) and 3 (question) by position. A plug's six numbers are first, last, kind, pass, then
    // the target's node kind (1 competition, 4 question) and index. So {1, 2, 3, 0, 4, 4} leads
    // from league 1 into question node 4, whose own plug leads on to cup 5.
    return {
        Competition_Node(1, 1, league, {11, 12, 13},
                         {{1, 2, 3, 0, 4, 4}, {3, 3, 1, 2, 1, 5}},
                         {{0, 10, KT_DAY_START}, {0, 9, KT_DAY_DRAW}, {0, 20, KT_DAY_MATCH}, {0, 300, KT_DAY_END}}),
        Competition_Node(2, 1, stage, {21, 22, 23, 24}, {{1, 1, 2, 0, 1, 5}}, {}),
        Competition_Node(3, 17, Rules(17, 8, 0), {}, {}, {}),
        Question_Record(4, 9, {{0, 0, 0, 0, 1, 5}}),
        Competition_Node(5, 7, Rules(7, 16, 90), {}, {},
                         {{0, 400, KT_DAY_DRAW | KT_DAY_START, 1}, {0, 450, KT_DAY_MATCH | KT_DAY_FIXED},
                          {0, 500, KT_DAY_END}}),
    };
}

// Gives each test the competition system inside the fake world's core and loads structure files
// into it from memory. The services record the calls they receive as text, which lets tests check
// side effects and their order.
class CompSys : public CompWorld {
protected:
    void SetUp() override {
        CompWorld::SetUp();
        // The global has to point at this world's system, since code outside the fixture reaches
        // the system through it.
        KT_Comp_Sys = &sys();
        // The year matters: the load test expects season dates in 2011 and 2012, counted from this
        // clock.
        core().clock.packed_now = Make_Packed_Time(1, 7, 2011);
        services.definitions[3] = {};
        // Bit 0 marks a definition as plugged in. It is clear here for both definitions, so a
        // kickstart would fill neither league until CompSysGame sets it for definition 3.
        services.definitions[31].flags_a = 1u << 14;
    }
    void TearDown() override {
        // The system lives in the world's core, so it is emptied before the base class takes its
        // own teardown steps.
        sys().Clear();
        CompWorld::TearDown();
    }
    cKT_Core& core() { return world.core; }
    cKT_Comp_System& sys() { return world.core.comp_system; }
    int32_t Load(const std::string& bytes) {
        // The length goes along with the pointer because the bytes are binary: a zero byte inside
        // the file must not end it.
        return sys().Load_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "kestrel.cob");
    }
    // Dereferences without a check, so use it just for indexes the loaded structure holds. In the
    // sample that is 1, 2, 3 and 5; index 4 was the question node and gives null.
    cKT_Competition& Comp(uint16_t index) { return *sys().Get_Competition(index); }
    // Nothing of a refused file stays: no node, calendar or fixture system, and no league remains its
    // definition's main competition.
    void Expect_Empty(const std::string& what) {
        EXPECT_EQ(sys().GetCount(), 0) << what;
        EXPECT_FALSE(sys().Get_Calendar().Is_Created()) << what;
        EXPECT_EQ(sys().Get_Fixture_System(), nullptr) << what;
        EXPECT_EQ(sys().Get_Question_Count(), 0) << what;
        // A file may be refused before or after its league was made the main competition of
        // definition 3. Where "main1 3" was recorded, the search starts from that call, so the
        // "main0 3" that undoes it must come later; where it was not, nothing needs undoing.
        const auto made = std::find(services.calls.begin(), services.calls.end(), "main1 3");
        if (made != services.calls.end()) {
            EXPECT_NE(std::find(made, services.calls.end(), "main0 3"), services.calls.end()) << what;
        }
        // Stage counts have no undoing call to look for, so a refused load must not have made one
        // at all. The calls have to be cleared before each load, or those of an earlier good load
        // would fail this check.
        EXPECT_EQ(std::count_if(services.calls.begin(), services.calls.end(),
                                [](const std::string& c) { return c.rfind("count", 0) == 0; }),
                  0)
            << what;
    }
};

TEST_F(CompSys, TheStructureFileIsReadFieldByFieldAndLinked) {
    DebugCapture capture;
    // The 6 is the highest index the file announces, one above the last node used, so a structure
    // may have empty places.
    ASSERT_EQ(Load(Structure_File(Sample_Records(), 6)), BPC_ERR_OK);

    // The question node is gone; the class codes made the kinds.
    EXPECT_EQ(sys().GetCount(), 4);
    // Resolving the question does not move the others up: cup 5 stays at index 5 and place 4 is
    // left empty.
    EXPECT_EQ(sys().Item_At(4), nullptr);
    EXPECT_NE(dynamic_cast<cKT_Comp_League*>(sys().Item_At(1)), nullptr);
    EXPECT_NE(dynamic_cast<cKT_Comp_League*>(sys().Item_At(2)), nullptr);
    EXPECT_NE(dynamic_cast<cKT_Comp_Pool*>(sys().Item_At(3)), nullptr);
    EXPECT_NE(dynamic_cast<cKT_Comp_Cup*>(sys().Item_At(5)), nullptr);

    // The values below come from the first sample record, so a reader that skips or swaps a field
    // shows up as a wrong rule here.
    cKT_Competition& league = Comp(1);
    EXPECT_EQ(league.id, Comp_ID(1));
    EXPECT_EQ(league.Get_Format(), 1u);
    EXPECT_EQ(league.Get_Team_Amount(), 18u);
    EXPECT_EQ(league.Get_Points_Win(), 3u);
    EXPECT_EQ(league.Get_Points_Draw(), 1u);
    EXPECT_EQ(league.Get_Play_Amount(), 2u);
    EXPECT_EQ(league.Get_Rule(cKT_Competition::PENALTIES), 2u);
    EXPECT_EQ(league.Get_Away_Goals(), 1u);
    EXPECT_EQ(league.Get_Rule(cKT_Competition::NUM_PEN_TAKERS), 11u);
    EXPECT_EQ(league.Get_Rule(cKT_Competition::REPLAY_ALLOWED), 1u);
    EXPECT_EQ(league.node_words[0], 0xA1A1A1A1u);
    EXPECT_EQ(league.Get_PnP_ID(), League(3));
    EXPECT_EQ(*league.Get_Table().Get_First_Year_Clubs(),
              (std::vector<cID>{Club_ID(11), Club_ID(12), Club_ID(13)}));
    // Format 2 with definition 31: a cup definition; the European bit comes from the file.
    EXPECT_EQ(Comp(2).Get_PnP_ID(), Cup(31));
    EXPECT_TRUE(Comp(2).Has_State(cKT_Competition::EUROPEAN));
    EXPECT_EQ(Comp(2).Get_Table().Get_First_Year_Clubs()->size(), 4u);
    EXPECT_EQ(Comp(3).Get_PnP_ID(), cID());  // a pool with index 0
    EXPECT_EQ(Comp(5).Get_PnP_ID(), cID());  // index 90

    // Draw lists: the plug linked last is drawn first; the plug through the question carries its number.
    ASSERT_EQ(Comp(5).Get_Plug_Count(), 3);
    const cKT_Comp_Plug* draw = Comp(5).Get_Plugs();
    EXPECT_EQ(draw[0].Get_Node(), Comp_ID(2));
    EXPECT_EQ(draw[0].Get_Question(), 0u);
    EXPECT_EQ(draw[1].Get_Node(), Comp_ID(1));
    // This one comes from {3, 3, 1, 2, 1, 5}: first is 3, and the fourth number, 2, makes it a
    // second-pass plug.
    EXPECT_TRUE(draw[1].Is_Second_Pass());
    EXPECT_EQ(draw[1].Get_First(), 3u);
    EXPECT_EQ(draw[2].Get_Node(), Comp_ID(1));
    // The number 9 is the question's own, not its node index 4. Last 2 and kind 3 come from the
    // plug that led into the question, {1, 2, 3, 0, 4, 4}, and not from the zeros in the
    // question's own plug.
    EXPECT_EQ(draw[2].Get_Question(), 9u);
    EXPECT_EQ(draw[2].Get_Last(), 2u);
    EXPECT_EQ(draw[2].Get_Kind(), 3u);
    // Plugs are written with the competition that supplies the clubs but end up with the one that
    // draws them, so the league keeps none.
    EXPECT_EQ(Comp(1).Get_Plug_Count(), 0);

    // Definitions: the domestic league is its definition's main competition; both count their stages.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"main1 3", "count 3", "count 31"}));

    // The calendar: entries on their cells, dated in the reference years; first and last dates from the
    // start and end days.
    const cKT_Comp_Calendar& calendar = sys().Get_Calendar();
    const cKT_Comp_Day_Entry* start = calendar.Find_In_Cell(10, Comp_ID(1));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->day_type, KT_DAY_START);
    EXPECT_EQ(start->tv1_time, 14);
    EXPECT_EQ(start->g_time, 0);
    BPC_PackedTime date = 0;
    Decompose_Time(start->date, &date);
    // Cell 0 is 1 January 2002, so cell 10 is 11 January.
    EXPECT_EQ(date, Make_Packed_Time(11, 1, 2002));
    // The draw on day 9 is earlier than the start on day 10, yet the first date is the start day.
    // The end day 300 is day 301 of the year, 28 October.
    EXPECT_EQ(league.first_date, Make_Packed_Time(11, 1, 2002));
    EXPECT_EQ(league.last_date, Make_Packed_Time(28, 10, 2002));
    EXPECT_TRUE(league.Has_State(cKT_Competition::ONE_YEAR_SEASON));
    EXPECT_TRUE(league.Has_State(cKT_Competition::HAS_CALENDAR));
    // Cells past 365 are one day behind: cell 366 is 1 January 2003.
    EXPECT_EQ(Comp(5).first_date, Make_Packed_Time(4, 2, 2003));
    EXPECT_EQ(Comp(5).last_date, Make_Packed_Time(15, 5, 2003));
    // Season dates in the running season: a season of 2003 days lies a year ahead.
    EXPECT_EQ(Packed_Year(league.season_start), 2011u);
    EXPECT_EQ(Packed_Year(league.season_end), 2011u);
    EXPECT_EQ(Packed_Year(Comp(5).season_start), 2012u);
    EXPECT_EQ(Packed_Year(Comp(5).season_end), 2012u);

    // A competition without days is reported, not refused.
    EXPECT_TRUE(Printed(capture, "Competition [Pool] - [3] - Does not have DRAW Day"));
    EXPECT_TRUE(Printed(capture, "Competition [Pool] - [3] - Does not have END Day"));
    EXPECT_FALSE(Printed(capture, "- [1] - Does not have"));

    // The system made its fixture system (the game's from now on) and the question table.
    ASSERT_NE(sys().Get_Fixture_System(), nullptr);
    // The global accessor must hand out this very object, otherwise the game would book fixtures
    // in one system while competitions used another.
    EXPECT_EQ(&KT_Fixtures(), sys().Get_Fixture_System());
    EXPECT_EQ(sys().Get_Question_Count(), cKT_Comp_System::QUESTION_COUNT);

    sys().Clear();
    EXPECT_NE(&KT_Fixtures(), nullptr);
    EXPECT_EQ(sys().GetCount(), 0);
}

// Same bytes as the in-memory test but through a real file, so it checks the path from disk; two
// spot values are enough to show that the whole file arrived.
TEST_F(CompSys, TheFileIsReadWholeFromItsPath) {
    TestFolder folder;
    const std::string path = folder.Write("kestrel.cob", Structure_File(Sample_Records(), 6));
    ASSERT_EQ(sys().Load_File(path.c_str()), BPC_ERR_OK);
    EXPECT_EQ(sys().GetCount(), 4);
    EXPECT_EQ(Comp(5).Get_Plug_Count(), 3);
}

TEST_F(CompSys, AQuestionTableTakesEachNumberOnce) {
    // The registrar is a global that fills a new table. It is taken away just while the table is
    // made, then put back so that later tests get the game's questions.
    const auto registrar = KT_Comp_Question_Registrar;
    KT_Comp_Question_Registrar = nullptr;  // an empty table
    ASSERT_EQ(sys().Create_Question_Table(cKT_Comp_System::QUESTION_COUNT), 1);
    KT_Comp_Question_Registrar = registrar;
    const KT_Comp_Question yes = [](cKT_Competition*, cKT_Competition*, cKT_Club*, int32_t) { return 1; };
    DebugCapture capture;
    // 21 is the last valid number, since the table has 22 entries counted from 0. That makes 22
    // below the first number out of range.
    EXPECT_EQ(sys().Register_Question(21, yes), 1);
    EXPECT_EQ(sys().Register_Question(21, yes), 0);
    EXPECT_TRUE(Printed(capture, "PDQ Question Sys:Trying to register Function in an already taken slot"));
    EXPECT_EQ(sys().Register_Question(22, yes), 0);
    EXPECT_TRUE(Printed(capture, "PDQ Question Sys:Trying to register Function with bad QUESTION_TYPE"));
    EXPECT_EQ(sys().Get_Question(21), yes);
    // An unfilled entry and a negative number give the same null, so callers cannot tell them
    // apart.
    EXPECT_EQ(sys().Get_Question(5), nullptr);
    EXPECT_EQ(sys().Get_Question(-1), nullptr);
}

TEST_F(CompSys, TheGamesQuestionsFillEntriesOneToTwentyOne) {
    ASSERT_EQ(sys().Create_Question_Table(cKT_Comp_System::QUESTION_COUNT), 1);
    // Entry 0 stays empty, which is why the loop below starts at 1. A plug without a question
    // carries the number 0.
    EXPECT_EQ(sys().Get_Question(0), nullptr);
    for (int32_t n = 1; n < cKT_Comp_System::QUESTION_COUNT; ++n) EXPECT_NE(sys().Get_Question(n), nullptr) << n;
    // Questions 3 and 4 are one rule.
    EXPECT_EQ(sys().Get_Question(cKT_Comp_System::FIRST_12_WITH_USER_CLUB),
              sys().Get_Question(cKT_Comp_System::FIRST_12_WITH_USER_CLUB_B));
    // Registering them again refuses every one and changes nothing.
    DebugCapture capture;
    const KT_Comp_Question first = sys().Get_Question(1);
    // The result is 1 although the entries were taken: refusals are printed, not returned.
    EXPECT_EQ(sys().Register_Questions(), 1);
    EXPECT_TRUE(Printed(capture, "PDQ Question Sys:Trying to register Function in an already taken slot"));
    EXPECT_EQ(sys().Get_Question(1), first);
}

struct Refused_Case {
    const char* what;
    std::string bytes;
};

std::vector<Refused_Case> Refused_Cases() {
    const std::vector<std::string> good = Sample_Records();
    // Returns a changed copy and leaves the good records as they were, so the cases do not build
    // on one another.
    auto with = [&](size_t at, const std::string& record) {
        std::vector<std::string> records = good;
        records[at] = record;
        return records;
    };
    std::string bad_magic = Structure_File(good, 6);
    bad_magic[2] = 'X';
    std::string negative_plugs = good[1];
    // Bytes 36 and 37 of the stage's record hold its plug count; with both at 0xFF the signed
    // 16-bit value is -1. Any change to the record layout or to the number of bytes before that
    // field moves this offset.
    negative_plugs[36] = '\xFF';
    negative_plugs[37] = '\xFF';
    std::vector<std::string> twice = good;
    twice.push_back(good[1]);
    std::vector<uint16_t> hundred(100, 7);
    // The optional third argument of Structure_File replaces the record count in the file: five
    // records announced as six make the reader run past the end. The second argument is the
    // highest index, so 0x10000 is the first value that does not fit 16 bits, and 4 is too low for
    // cup 5.
    return {
        {"bad magic", bad_magic},
        {"only the magic", "CMP"},
        {"a count past the file", Structure_File(good, 6, 6)},
        {"a huge count", Structure_File(good, 6, 0xFFFFFFFF)},
        {"a highest index past 16 bits", Structure_File(good, 0x10000)},
        {"a node above the highest index", Structure_File(good, 4)},
        {"node index 0", Structure_File(with(2, Competition_Node(0, 17, Rules(17, 8, 0), {}, {}, {})), 6)},
        {"node kind 3", Structure_File(with(3, [&] {
                                           // Edits a copy of the question record so that byte 3
                                           // names kind 3; the sample uses kinds 1 and 4.
                                           std::string q = good[3];
                                           q[3] = 3;
                                           return q;
                                       }()),
                                       6)},
        {"a node index twice", Structure_File(twice, 6)},
        {"a plug to no node", Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), {}, {{1, 1, 1, 0, 1, 6}}, {})), 6)},
        {"a plug naming a node by another kind",
         Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), {}, {{1, 1, 1, 0, 4, 5}}, {})), 6)},
        {"two questions in a row", Structure_File(with(3, Question_Record(4, 9, {{0, 0, 0, 0, 4, 4}})), 6)},
        {"a day past the calendar",
         Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), {}, {}, {{0, 733, KT_DAY_DRAW}})), 6)},
        {"a team amount of 100", Structure_File(with(2, Competition_Node(3, 17, Rules(17, 100, 0), {}, {}, {})), 6)},
        {"100 first-year clubs", Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), hundred, {}, {})), 6)},
        {"a negative plug count", Structure_File(with(1, negative_plugs), 6)},
        {"a first-year club twice", Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), {7, 8, 7}, {}, {})), 6)},
        // 2059 would wrap onto club 11 in a table entry's 11 bits.
        {"first-year club 2059", Structure_File(with(2, Competition_Node(3, 17, Rules(17, 8, 0), {2059}, {}, {})), 6)},
    };
}

TEST_F(CompSys, RefusedFilesLeaveNothingBuilt) {
    for (const Refused_Case& c : Refused_Cases()) {
        services.calls.clear();
        DebugCapture capture;
        EXPECT_EQ(Load(c.bytes), BPC_ERR_FILE) << c.what;
        Expect_Empty(c.what);
        // The error state outlives a load, so it is reset here; otherwise the next case would
        // start with the failure of this one.
        BPC_Error().ResetForTests();
    }
    TestFolder folder;
    DebugCapture capture;
    // The folder is new and nothing was written to it, so the path is valid but the file is
    // absent. The loader reports that with the same "Bad Header" text.
    const std::string missing = folder.Path("kestrel.cob");
    EXPECT_EQ(sys().Load_File(missing.c_str()), BPC_ERR_FILE);
    EXPECT_TRUE(Printed(capture, "Cant load the Binary comp file [" + missing + "] - Bad Header"));
    Expect_Empty("missing file");
}

TEST_F(CompSys, AFileCutAnywhereIsRefused) {
    const std::string whole = Structure_File(Sample_Records(), 6);
    DebugCapture capture;
    // Tries each shorter length, from no bytes at all to one byte less than the whole. The full
    // length is left out because that file is valid.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        services.calls.clear();
        EXPECT_EQ(Load(whole.substr(0, cut)), BPC_ERR_FILE) << cut;
        Expect_Empty("cut at " + std::to_string(cut));
        BPC_Error().ResetForTests();
    }
}

TEST_F(CompSys, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid = Structure_File(Sample_Records(), 6);
    // A fixed seed makes a failure repeatable. The generator runs on from round to round, so a
    // failing round has to be reached from round 0.
    std::mt19937 rng(34034);
    DebugCapture capture;
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        services.calls.clear();
        const int32_t result = Load(fixtures::Mutate(valid, rng));
        if (result != BPC_ERR_OK) {
            ++refused;
            EXPECT_EQ(result, BPC_ERR_FILE) << round;
            // The round before may have loaded well and nothing clears it in between. A refused
            // file must therefore remove the earlier structure too, not just its own parts.
            Expect_Empty("round " + std::to_string(round));
            BPC_Error().ResetForTests();
            continue;
        }
        // Well-formed: competitions only, each at its own index, drawing from competitions that exist.
        for (int32_t index = 1; index <= sys().GetHighest(); ++index) {
            const cKT_Comp_Base* node = sys().Item_At(index);
            if (node == nullptr) continue;
            // An assertion and not an expectation, because the cast to cKT_Competition below
            // relies on it.
            ASSERT_TRUE(node->Is_Competition_Node()) << round;
            EXPECT_EQ(node->id.GetItemIndex(), index) << round;
            EXPECT_LE(static_cast<const cKT_Competition*>(node)->Get_Team_Amount(), 99u) << round;
            for (int32_t p = 0; p < node->Get_Plug_Count(); ++p) {
                EXPECT_NE(sys().Get_Competition(node->Get_Plugs()[p].Get_Node().GetItemIndex()), nullptr) << round;
            }
        }
        BPC_Error().ResetForTests();
    }
    // Guards the test itself: if the mutations stopped doing damage, the checks above would pass
    // without having refused a file.
    EXPECT_GT(refused, 0);
}

// A new game's structure: the clubs the first-year lists name resolve, the league's definition is plugged in.
class CompSysGame : public CompSys {
protected:
    void SetUp() override {
        CompSys::SetUp();
        // These are the clubs in the first-year lists of league 1 and stage 2. They must exist
        // before the kickstart resolves them.
        for (uint16_t club : {11, 12, 13, 21, 22, 23, 24}) Add_Club(club);
        services.definitions[3].flags_a = 1;
        ASSERT_EQ(Load(Structure_File(Sample_Records(), 6)), BPC_ERR_OK);
        ASSERT_EQ(sys().Kickstart_Competitions(), BPC_ERR_OK);
        // Drops the calls made by loading and kickstart, so tests can compare the whole list with
        // what they caused themselves.
        services.calls.clear();
    }
};

TEST_F(CompSysGame, KickstartFillsTheActiveTablesAndCopiesThemToLastYear) {
    EXPECT_EQ(Comp(1).Get_Table().GetCount(), 3);
    EXPECT_EQ(Comp(1).Get_Last_Year_Table().GetCount(), 3);
    // The copy has to name its competition as well, not just hold the same three clubs.
    EXPECT_EQ(Comp(1).Get_Last_Year_Table().Get_Competition(), &Comp(1));
    for (uint16_t club : {11, 12, 13}) EXPECT_EQ(Comp(1).Get_Last_Year_Table().Has_Club(Club_ID(club)), 1) << club;
    // Definition 31 is not plugged in: its stage stays empty and keeps its first-year list.
    EXPECT_EQ(Comp(2).Get_Table().GetCount(), 0);
    EXPECT_EQ(Comp(2).Get_Table().Get_First_Year_Clubs()->size(), 4u);
    EXPECT_EQ(Comp(5).Get_Table().GetCount(), 0);
}

TEST_F(CompSysGame, TheSeasonEndEmptiesEveryTableAndTakesOutEveryFixture) {
    EXPECT_EQ(sys().Season_End(), 1);
    for (uint16_t index : {1, 2, 3, 5}) EXPECT_EQ(Comp(index).Get_Table().GetCount(), 0) << index;
    // Last year's table keeps the three clubs from the kickstart: the season end empties this
    // season's table without touching the older one.
    EXPECT_EQ(Comp(1).Get_Last_Year_Table().GetCount(), 3);
    // One call per competition in index order, including those that never had a fixture.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"remove-fixtures 1", "remove-fixtures 2", "remove-fixtures 3",
                                                        "remove-fixtures 5"}));
}

TEST_F(CompSysGame, LookupsFindCompetitionsByDefinitionFormatAndEuropeanMark) {
    cBPC_Filter<cID> list;
    auto listed = [&] { return std::vector<cID>(list.GetItems(), list.GetItems() + list.GetCount()); };
    // The same list is used again for the lookups below. Each successful one replaces the
    // contents, or the one-item comparisons would fail.
    EXPECT_EQ(sys().Get_European_Competitions(&list), 1);
    EXPECT_EQ(listed(), std::vector<cID>{Comp_ID(2)});
    EXPECT_EQ(sys().Get_Stage_Competitions(2, Cup(31), &list), 1);
    EXPECT_EQ(listed(), std::vector<cID>{Comp_ID(2)});
    EXPECT_EQ(sys().Get_Stage_Competitions(1, League(3), &list), 1);
    EXPECT_EQ(listed(), std::vector<cID>{Comp_ID(1)});
    // Both parts must match: definition 3 exists, but its competition has format 1.
    EXPECT_EQ(sys().Get_Stage_Competitions(2, League(3), &list), 0);
    EXPECT_EQ(sys().Get_Competitions(&list, League(3)), 1);
    EXPECT_EQ(listed(), std::vector<cID>{Comp_ID(1)});
    // A definition id without an index leaves the list as it was.
    list.Reallocate(4);
    // Competition 9 does not exist, so finding it still in the list proves that neither lookup
    // wrote there.
    list.Add(Comp_ID(9));
    EXPECT_EQ(sys().Get_Stage_Competitions(1, League(0), &list), 0);
    EXPECT_EQ(sys().Get_Competitions(&list, cID()), 0);
    EXPECT_EQ(listed(), std::vector<cID>{Comp_ID(9)});
}

TEST_F(CompSys, TheDayStageRunsEveryCompetitionInIndexOrderUntilAFatalError) {
    ASSERT_EQ(sys().Create(10), BPC_ERR_OK);
    sys().Get_Calendar().Create();
    std::vector<std::string> log;
    const BPC_PackedTime today = core().clock.packed_now;
    std::vector<cRecordingComp*> made;
    // Inserted out of order on purpose: a log of 2, 5, 7 can then come from the index order alone
    // and not from the order of insertion.
    for (uint16_t index : {7, 2, 5}) {
        auto* competition = new cRecordingComp();
        competition->Set_ID(Comp_ID(index));
        competition->log = &log;
        competition->tagged = true;
        cKT_Comp_Day_Entry start;
        // Taken from the clock and not written as a number, so the start day falls on the day
        // being processed whatever date the fixture sets.
        start.day_index = cKT_Comp_Calendar::Get_Cell_Index(today, *competition);
        start.day_type = KT_DAY_START;
        competition->calendar.push_back(start);
        ASSERT_EQ(sys().Insert_At(competition, index), index);
        ASSERT_TRUE(sys().Get_Calendar().Add_Entries(*competition));
        made.push_back(competition);
    }
    EXPECT_EQ(sys().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"start 2", "start 5", "start 7"}));

    log.clear();
    made[2]->fatal = {"start"};  // competition 5
    EXPECT_EQ(sys().Process_Day(), BPC_ERR_GENERIC);
    // Competition 5 still logs its start because it fails while running it; 7 comes after it and
    // is not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"start 2", "start 5"}));
}

class CompSysSave : public CompSysGame {
protected:
    int32_t Save_Block() { return harness.Save([this] { return sys().Serialise_Out(); }); }
    int32_t Load_Block() {
        // The load runs inside the harness, which leaves the result in a global; it is handed back
        // from there.
        harness.Load([this] { return sys().Serialise_In(); });
        return kt_test::g_load_result;
    }
    // Builds the block's contents by hand, one record per competition in index order with gaps
    // skipped. For the sample that makes four records, for competitions 1, 2, 3 and 5.
    std::vector<uint8_t> Records() {
        std::vector<uint8_t> out;
        for (int32_t index = 1; index <= sys().GetHighest(); ++index) {
            if (const cKT_Competition* c = sys().Get_Competition(index)) {
                std::vector<uint8_t> record(cKT_Competition::RECORD_SIZE, 0);
                c->Serialise_Out(record.data());
                out.insert(out.end(), record.begin(), record.end());
            }
        }
        return out;
    }
    kt_test::SaveHarness harness;
};

TEST_F(CompSysSave, TheBlockRestoresEveryCompetitionInOrder) {
    Comp(1).booked_results = 7;
    Comp(1).flags |= cKT_Competition::ENDED;
    Comp(5).booked_results = 3;
    Comp(5).season_start = Make_Packed_Time(4, 2, 2012);
    ASSERT_EQ(Save_Block(), BPC_ERR_OK);

    // The saved values are overwritten first, so the checks after loading can pass only if the
    // block put them back.
    Comp(1).booked_results = 0;
    Comp(1).flags &= ~cKT_Competition::ENDED;
    Comp(1).Get_Table().Empty();
    Comp(5).booked_results = 0;
    Comp(5).season_start = 0;
    ASSERT_EQ(Load_Block(), BPC_ERR_OK);
    EXPECT_EQ(Comp(1).booked_results, 7);
    EXPECT_TRUE(Comp(1).Has_State(cKT_Competition::ENDED));
    EXPECT_EQ(Comp(1).Get_Table().GetCount(), 3);
    EXPECT_EQ(Comp(5).booked_results, 3);
    EXPECT_EQ(Comp(5).season_start, Make_Packed_Time(4, 2, 2012));
}

TEST_F(CompSysSave, ABlockOfAnotherStructureOrWithoutACheckValueIsRefused) {
    Comp(1).booked_results = 7;
    Comp(5).booked_results = 3;
    std::vector<uint8_t> records = Records();
    Comp(1).booked_results = Comp(5).booked_results = 0;

    // The second record lacks its check value: the first is read, reading stops there.
    std::vector<uint8_t> bad = records;
    // Damages the check value of record 2, which belongs to competition 2. Competition 1 keeps the
    // 7 it read before that point, while competition 5, the fourth record, stays at 0.
    BPC_PutU32(bad.data() + cKT_Competition::RECORD_SIZE + cKT_Competition::CHECK_OFFSET, 1112);
    ASSERT_EQ(harness.Save([&] {
        return kt_test::WriteRawBlocks({{"COMP_SYS", cKT_Competition::RECORD_SIZE, 4, bad}});
    }), BPC_ERR_OK);
    EXPECT_EQ(Load_Block(), BPC_ERR_SS_CORRUPT_SAVE);
    EXPECT_EQ(Comp(1).booked_results, 7);
    EXPECT_EQ(Comp(5).booked_results, 0);
    BPC_Error().ResetForTests();

    // Fewer or more records than competitions: nothing is applied.
    Comp(1).booked_results = 0;
    for (const int32_t count : {3, 5}) {
        std::vector<uint8_t> block = records;
        // The block is cut to three records or filled up with zeros to five, and its count says
        // the same. It is consistent in itself, so the mismatch with the four competitions is what
        // gets it refused.
        block.resize(static_cast<size_t>(count) * cKT_Competition::RECORD_SIZE, 0);
        ASSERT_EQ(harness.Save([&] {
            return kt_test::WriteRawBlocks({{"COMP_SYS", cKT_Competition::RECORD_SIZE, count, block}});
        }), BPC_ERR_OK);
        EXPECT_NE(Load_Block(), BPC_ERR_OK) << count;
        EXPECT_TRUE(BPC_ISFATAL()) << count;
        // Even the good first record must not be applied here, unlike the case above: the count is
        // compared before a record is read.
        EXPECT_EQ(Comp(1).booked_results, 0) << count;
        BPC_Error().ResetForTests();
    }
}

TEST_F(CompSysSave, TablesNamingAClubTheGameLacksAreRefusedOnceTheClubsAreIn) {
    EXPECT_EQ(sys().Refuse_Unknown_Clubs(), BPC_ERR_OK);
    EXPECT_EQ(Comp(1).Get_Table().GetCount(), 3);

    // Last year's table and the first-year lists are checked as well as this season's table.
    struct Case { const char* what; std::function<void()> damage; };
    const std::vector<Case> cases{
        {"this season", [this] { ASSERT_NE(Comp(1).Get_Table().Add_Club(Club_ID(99)), nullptr); }},
        {"last season", [this] { Comp(1).Get_Last_Year_Table().Item_At(1)->Set_Club_Index(98); }},
        {"first year", [this] {
             Comp(2).Get_Table().Create_First_Year_List(1);
             ASSERT_TRUE(Comp(2).Get_Table().Add_First_Year_Club(Club_ID(97)));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sys().Kickstart_Competitions(), BPC_ERR_OK) << c.what;
        c.damage();
        EXPECT_EQ(sys().Refuse_Unknown_Clubs(), BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        // One unknown club anywhere empties both tables of all four competitions, not just the
        // damaged one.
        for (uint16_t index : {1, 2, 3, 5}) {
            EXPECT_EQ(Comp(index).Get_Table().GetCount(), 0) << c.what << index;
            EXPECT_EQ(Comp(index).Get_Last_Year_Table().GetCount(), 0) << c.what << index;
        }
        BPC_Error().ResetForTests();
    }
}

TEST_F(CompSysSave, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    const std::string good = kt_test::StreamOf({{"COMP_SYS", cKT_Competition::RECORD_SIZE, 4, Records()}});
    std::mt19937 random(34340);
    // Values to plant in the stream. 99 and 100 lie on either side of the largest table a save may
    // hold, and the last two are negative when read as signed counts.
    const std::vector<uint32_t> words{0, 1, 4, 99, 100, 1111, 2860, 0xFFFFFFFFu, 0x80000000u};
    DebugCapture capture;
    for (int round = 0; round < 120; ++round) {
        const std::string bytes = kt_test::DamageStream(good, random, round, words);
        // Some damage is refused when the stream is written, which leaves nothing to load in that
        // round.
        if (harness.SaveStream(bytes) != BPC_ERR_OK) continue;
        if (Load_Block() == BPC_ERR_OK) {
            for (uint16_t index : {1, 2, 3, 5}) {
                EXPECT_EQ(Comp(index).id, Comp_ID(index)) << round;
                EXPECT_LE(Comp(index).Get_Table().GetCount(), 99) << round;
                EXPECT_LE(Comp(index).Get_Last_Year_Table().GetCount(), 99) << round;
            }
        } else {
            EXPECT_TRUE(BPC_ISFATAL()) << round;
        }
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
