/** @file cKT_Game_Comp_Queries_test.cpp The game's own answers of the competition seams: definitions, running competitions, calendar. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_CompFakes.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Comp_System.h"
#include "cKT_Game_Comp_Queries.h"
#include "cKT_Game_Comp_Services.h"
#include "cKT_Game_Stage_Queries.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace comp_test;

std::string Record(uint16_t index, uint32_t class_code, const Rules_Def& rules, const std::vector<uint16_t>& clubs,
                   const std::vector<Day_Def>& days) {
    std::string out = Competition_Record(index, rules, clubs, {}, days);
    std::string code;
    Put_U32(code, class_code);
    return out.replace(4, 4, code);
}

// Definitions 3 (a plugged-in league) and 31 (a European tournament) in the core's plugged-in system, and a
// structure of league 1 (definition 3), stage 2 (definition 31) and a pool, read with nothing installed on the
// competition seams: the game's own instances answer.
class GameComps : public CompWorld {
protected:
    void SetUp() override {
        CompWorld::SetUp();
        KT_Set_Comp_Services(nullptr);
        KT_Comp_Sys = &core().comp_system;
        KT_PnP_Comp_Sys = &core().pnp_comp_sys;
        core().clock.packed_now = Make_Packed_Time(1, 7, 2011);
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        league = core().pnp_comp_sys.Create_Definition(League(3));
        europe = core().pnp_comp_sys.Create_Definition(Cup(31));
        ASSERT_NE(league, nullptr);
        ASSERT_NE(europe, nullptr);
        league->flags_a = cPnP_Competition::A_PLUGGED_IN | (2u << cPnP_Competition::A_LEVEL_SHIFT) | (40u << 6);
        league->flags_b = cPnP_Competition::B_LEAGUE_LEVEL;
        europe->flags_a = cPnP_Competition::A_EUROPEAN;
        for (uint16_t club : {11, 12, 13}) Add_Club(club);

        Rules_Def main = Rules_Def();
        main.format = 1;
        main.teams = 3;
        main.definition = 3;
        Rules_Def stage = Rules_Def();
        stage.format = 2;
        stage.teams = 4;
        stage.definition = 31;
        Rules_Def pool = Rules_Def();
        pool.format = 17;
        pool.definition = 0;
        std::string file = "CMP";
        file.push_back('\0');
        Put_U32(file, 3);
        Put_U32(file, 3);
        file += Record(1, 1, main, {11, 12, 13},
                       {{0, 10, KT_DAY_START}, {0, 200, KT_DAY_MATCH}, {0, 260, KT_DAY_REPLAY}, {0, 250, KT_DAY_MATCH},
                        {0, 220, KT_DAY_REPLAY}, {0, 300, KT_DAY_END}});
        file += Record(2, 5, stage, {}, {{0, 230, KT_DAY_REPLAY}});
        file += Record(3, 17, pool, {}, {});
        ASSERT_EQ(core().comp_system.Load_Bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "test"),
                  BPC_ERR_OK);
        ASSERT_EQ(core().comp_system.Kickstart_Competitions(), BPC_ERR_OK);
    }
    void TearDown() override {
        core().comp_system.Clear();
        core().pnp_comp_sys.Clear();
        CompWorld::TearDown();
    }
    cKT_Core& core() { return world.core; }

    cPnP_Competition* league = nullptr;
    cPnP_Competition* europe = nullptr;
};

TEST_F(GameComps, ReadingTheStructureTellsTheDefinitionsTheirStages) {
    EXPECT_EQ(league->main_competition, Comp_ID(1));
    EXPECT_EQ(league->stage_count, 1);
    EXPECT_EQ(europe->main_competition, cID());  // a stage of a European tournament is never a main league
    EXPECT_EQ(europe->stage_count, 1);

    EXPECT_EQ(KT_Get_Running_Competition(3), core().comp_system.Get_Competition(1));
    EXPECT_EQ(KT_Get_Running_Competition(31), nullptr);
    EXPECT_EQ(KT_Get_Running_Competition(0), nullptr);
    EXPECT_EQ(KT_Get_Running_Competition(7), nullptr);
    EXPECT_EQ(KT_Get_Running_Competition(60000), nullptr);
}

TEST_F(GameComps, TheWorldsQueriesAnswerFromTheRunningLeague) {
    cKT_Comp_Queries& comps = KT_Comp_Queries();
    EXPECT_EQ(&comps, &KT_Game_Comp_Queries());
    EXPECT_TRUE(comps.Is_League(League(3)));
    EXPECT_FALSE(comps.Is_League(Cup(31)));
    EXPECT_EQ(comps.Get_Club_Count(League(3)), 3);
    EXPECT_GE(comps.Get_Table_Position(League(3), Club_ID(12)), 1);
    EXPECT_EQ(comps.Get_Table_Position(League(3), Club_ID(99)), -1);
    EXPECT_EQ(comps.Get_Table_Position(Cup(31), Club_ID(12)), -1);
    cBPC_Filter<cID> list;
    EXPECT_EQ(comps.Get_Table_Club_IDs(League(3), &list), 3);

    uint32_t flags = 0;
    ASSERT_TRUE(comps.Get_PnP_Flags(3, &flags));
    EXPECT_NE(flags & KT_PNP_FLAG_LEAGUE, 0u);  // the league level of flag word B
    EXPECT_EQ((flags >> 3) & 7u, 2u);           // the division of flag word A
    ASSERT_TRUE(comps.Get_PnP_Flags(31, &flags));
    EXPECT_NE(flags & KT_PNP_FLAG_EUROPEAN, 0u);
    EXPECT_FALSE(comps.Get_PnP_Flags(4, &flags));
    ASSERT_TRUE(comps.Get_Competition_Flags(1, &flags));
    EXPECT_EQ(flags, core().comp_system.Get_Competition(1)->flags);
    EXPECT_FALSE(comps.Get_Competition_Flags(4, &flags));

    // Country 82's fixed main league is definition 19, which this world lacks.
    EXPECT_EQ(comps.Get_Main_League(cID(KTCORE_TYPEID_Country, 82)), cID());

    // Match days left from 1 July: the two in the second half of the reference year; none without a league.
    EXPECT_EQ(comps.Count_Fixtures_Left(League(3), KT_DAY_MATCH | KT_DAY_LATER_MATCH), 2);
    EXPECT_EQ(comps.Count_Fixtures_Left(Cup(31), KT_DAY_MATCH), -1);
}

TEST_F(GameComps, TheFixturesReadTheirCompetitionDefinitionAndCalendar) {
    cKT_Comp_Queries& comps = KT_Comp_Queries();
    cKT_Fix_Comp_Facts facts;
    ASSERT_TRUE(comps.Get_Fix_Competition(1, &facts));
    EXPECT_EQ(facts.id, Comp_ID(1));
    EXPECT_EQ(facts.definition, League(3));
    EXPECT_EQ(facts.round_type, 1u);
    EXPECT_EQ(facts.play_amount, 2u);
    EXPECT_EQ(facts.priority, 40);
    EXPECT_FALSE(facts.external);
    EXPECT_NE(facts.name, nullptr);
    EXPECT_EQ(facts.season_start, core().comp_system.Get_Competition(1)->season_start);
    ASSERT_TRUE(comps.Get_Fix_Competition(3, &facts));
    EXPECT_STREQ(facts.name, "Pool");
    EXPECT_FALSE(comps.Get_Fix_Competition(4, &facts));
    // The narrow definition query agrees with the full facts at every index, empty slots included.
    for (uint16_t index = 0; index <= 5; ++index) {
        cKT_Fix_Comp_Facts full;
        const bool found = comps.Get_Fix_Competition(index, &full);
        cID definition(KTCORE_TYPEID_League, 77);
        EXPECT_EQ(comps.Get_Fix_Definition_ID(index, &definition), found) << index;
        EXPECT_EQ(definition, found ? full.definition : cID(KTCORE_TYPEID_League, 77)) << index;
    }

    cKT_Fix_Definition_Facts definition;
    ASSERT_TRUE(comps.Get_Fix_Definition(Cup(31), &definition));
    EXPECT_EQ(definition.flags_a, cPnP_Competition::A_EUROPEAN);
    EXPECT_FALSE(comps.Get_Fix_Definition(League(4), &definition));

    const cKT_Calendar_Entry* start = comps.Find_Calendar_Entry(10, Comp_ID(1));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->day_type, KT_DAY_START);
    EXPECT_EQ(comps.Find_Calendar_Entry(11, Comp_ID(1)), nullptr);
    // No spare days: nowhere to move to.
    EXPECT_EQ(comps.Reschedule(1, comps.Find_Calendar_Entry(200, Comp_ID(1)), Club_ID(11), Club_ID(12)), nullptr);
    EXPECT_EQ(comps.Reschedule(4, start, Club_ID(11), Club_ID(12)), nullptr);
}

TEST_F(GameComps, TheReplayDaysOfADefinitionComeFromItsCompetitionsInCalendarOrder) {
    const struct {
        cID definition;
        std::vector<int32_t> cells;
    } cases[] = {{League(3), {220, 260}}, {Cup(31), {230}}, {League(4), {}}, {cID(), {}}};
    for (const auto& c : cases) {
        std::vector<cKT_Calendar_Entry*> days;
        EXPECT_EQ(KT_Comp_Services().List_Replay_Days(c.definition, &days), static_cast<int32_t>(c.cells.size()));
        std::vector<int32_t> cells;
        for (const cKT_Calendar_Entry* day : days) cells.push_back(day->day_index);
        EXPECT_EQ(cells, c.cells) << c.definition.GetItemIndex();
    }
}

TEST_F(GameComps, TheDefinitionsSeeTheirStagesTablesAndAverageStrength) {
    cPnP_Stage_Queries& stages = KT_PnP_Stage_Queries();
    EXPECT_EQ(&stages, &KT_Game_Stage_Queries());
    std::vector<cPnP_Stage_Facts> found;
    EXPECT_EQ(stages.Get_Stages(League(3), &found), 1);
    EXPECT_EQ(found[0].id, Comp_ID(1));
    EXPECT_EQ(found[0].format, 1);
    EXPECT_EQ(found[0].play_amount, 2u);
    EXPECT_TRUE(found[0].active);
    EXPECT_EQ(stages.Get_Stages(cID(), &found), 3);

    std::vector<cID> clubs;
    stages.Get_Table_Clubs(Comp_ID(1), &clubs);
    EXPECT_EQ(clubs.size(), 3u);
    stages.Get_First_Year_Clubs(Comp_ID(1), &clubs);
    EXPECT_EQ(clubs, (std::vector<cID>{Club_ID(11), Club_ID(12), Club_ID(13)}));
    int32_t position = 0, entries = 0, played = -1;
    ASSERT_TRUE(stages.Get_League_Standing(Comp_ID(1), Club_ID(13), &position, &entries, &played));
    EXPECT_GE(position, 1);
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(played, 0);
    EXPECT_FALSE(stages.Get_League_Standing(Comp_ID(2), Club_ID(13), &position, &entries, &played));
    EXPECT_FALSE(stages.Get_Stage(If_ID(1), nullptr));

    // The average strength of the group over every club of the definition's tables.
    this->clubs.clubs[11].strength[2] = 10.0f;
    this->clubs.clubs[12].strength[2] = 20.0f;
    this->clubs.clubs[13].strength[2] = 60.0f;
    EXPECT_FLOAT_EQ(KT_Get_Average_Club_Strength(*league, 2), 30.0f);
    EXPECT_FLOAT_EQ(KT_Get_Average_Club_Strength(*league, 3), 0.0f);
    EXPECT_FLOAT_EQ(KT_Get_Average_Club_Strength(*europe, 2), 0.0f);  // no clubs

    stages.Clear_Table(Comp_ID(1));
    EXPECT_EQ(core().comp_system.Get_Competition(1)->Get_Table().GetCount(), 0);
}

// The flags alone: the same facts as the full answer but for the look over the running stages, which is
// left out (false); an installed services object without its own answer gives its full facts the same way.
TEST_F(GameComps, TheDefinitionsFlagsAreItsFactsWithoutTheStageLook) {
    // The league's running stage has its fixtures made.
    core().comp_system.Get_Competition(1)->flags |= KT_STAGE_RULE_SCHEDULED;
    ASSERT_TRUE(league->Has_Table_Stage_Started());
    cFakeCompServices fake;
    fake.definitions[3] = {7u, 9u, true, false, true};
    for (cKT_Comp_Services* services : {static_cast<cKT_Comp_Services*>(&KT_Game_Comp_Services()),
                                        static_cast<cKT_Comp_Services*>(&fake)}) {
        for (const cID definition : {League(3), Cup(31), League(4)}) {
            cKT_Comp_Definition_Facts full, flags;
            const bool found = services->Get_Definition(definition, &full);
            ASSERT_EQ(services->Get_Definition_Flags(definition, &flags), found) << definition.GetValue();
            if (!found) continue;
            EXPECT_EQ(flags.flags_a, full.flags_a);
            EXPECT_EQ(flags.flags_b, full.flags_b);
            EXPECT_EQ(flags.domestic_cup, full.domestic_cup);
            EXPECT_EQ(flags.european_cup, full.european_cup);
            EXPECT_FALSE(flags.table_stage_started);
        }
    }
    cKT_Comp_Definition_Facts full;
    ASSERT_TRUE(KT_Game_Comp_Services().Get_Definition(League(3), &full));
    EXPECT_TRUE(full.table_stage_started);
}

TEST_F(GameComps, AnInstalledFakeStillAnswersInsteadOfTheGame) {
    cFakeCompServices fake;
    KT_Set_Comp_Services(&fake);
    EXPECT_EQ(&KT_Comp_Services(), &fake);
    KT_Set_Comp_Services(nullptr);
    EXPECT_EQ(&KT_Comp_Services(), &KT_Game_Comp_Services());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
