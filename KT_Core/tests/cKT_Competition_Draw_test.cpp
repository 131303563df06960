/** @file cKT_Competition_Draw_test.cpp The draw: who is drawn from which table and in which order, club records, entry money and failures. */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "KT_DrawWorld.h"
#include "KT_StageWorld.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Game_Comp_Services.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::League_ID;
using comp_test::Competition_Node;
using comp_test::Cup;
using comp_test::League;
using comp_test::Plug_Def;
using comp_test::Question_Record;
using comp_test::Rules;
using comp_test::Rules_Def;
using people_test::Club_ID;

constexpr uint32_t LEAGUE_CLASS = 1;
constexpr uint32_t CUP_CLASS = 7;
constexpr uint32_t POOL_CLASS = 17;
constexpr uint32_t TEST_QUESTION = 9;

// Question TEST_QUESTION refuses club 12 and takes every other club that exists.
int32_t Register_Test_Question(cKT_Comp_System& system) {
    return system.Register_Question(TEST_QUESTION, [](cKT_Competition*, cKT_Competition*, cKT_Club* club, int32_t) {
        return club != nullptr && club->id != Club_ID(12) ? 1 : 0;
    });
}

bool Printed(const DebugCapture& capture, const std::string& part) {
    return std::any_of(capture.Get().begin(), capture.Get().end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Definitions 3 and 4 (leagues) and 6 (a domestic cup), structures read by the game's competition system,
// clubs 11-14 and 21-24 with 1000 each, and the user managing club 22.
class Draw : public stage_test::StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        KT_Comp_Question_Registrar = Register_Test_Question;
        Define(League(3), 1u << cPnP_Competition::A_LEVEL_SHIFT, cPnP_Competition::B_LEAGUE_LEVEL);
        Define(League(4), 2u << cPnP_Competition::A_LEVEL_SHIFT, cPnP_Competition::B_LEAGUE_LEVEL);
        Define(Cup(6), 0);
        for (uint16_t club : {11, 12, 13, 14, 21, 22, 23, 24}) Add_Club(club).balance = 1000;
        Make_User(22);
    }

public:
    // Leagues 1 (definition 3) and 2 (definition 4) of four clubs feed cup 5 (definition 6, six places, one
    // leg): league 2's places 1-3 and league 1's places 1-2 through question node 4 first, then in the second
    // pass league 2's places 1-4 and league 1's places 3-4.
    // The destination's class is a league's: without match days it lays nothing and keeps the drawn order,
    // which a cup would shuffle for its pairs.
    void Load_Cup_Structure(uint32_t cup_format = 5, uint32_t cup_class = LEAGUE_CLASS) {
        Rules_Def cup = Rules(cup_format, 6, cup_format == 17 ? 0 : 6);
        cup.legs = 1;
        Load({Competition_Node(1, LEAGUE_CLASS, Rules(1, 4, 3), {}, {{1, 2, 3, 0, 4, 4}, {3, 4, 1, 2, 1, 5}}, {}),
              Competition_Node(2, LEAGUE_CLASS, Rules(1, 4, 4), {}, {{1, 3, 1, 0, 1, 5}, {1, 4, 1, 2, 1, 5}}, {}),
              Question_Record(4, TEST_QUESTION, {{0, 0, 0, 0, 1, 5}}), Competition_Node(5, cup_class, cup, {}, {}, {})},
             5);
        Fill(Comp(1).Get_Table(), Comp(1), {11, 12, 13, 14});
        Fill(Comp(2).Get_Table(), Comp(2), {21, 22, 23, 24});
    }
};

TEST_F(Draw, TwoPassesDrawTheSourcesThisYearsTablesThroughTheQuestionAndFillTheFreePlaces) {
    Load_Cup_Structure();
    cKT_Competition& cup = Comp(5);
    cup.flags |= cKT_Competition::FIXTURES_SCHEDULED;
    DebugCapture capture;
    ASSERT_EQ(cup.Draw(nullptr), 1);

    // First pass: league 2's 21-23, then 11 (the question refuses 12). Second pass, two places left: 21-23 are in
    // already, 24 takes one, 13 the last; 14 is not reached.
    EXPECT_EQ(Clubs(cup.Get_Table()), (std::vector<uint16_t>{21, 22, 23, 11, 24, 13}));
    EXPECT_TRUE(Printed(capture, "[12]] Failed Question [9]"));
    EXPECT_TRUE(Printed(capture, "ALREADY IN DESTINATION [21]"));
    EXPECT_TRUE(Printed(capture, "[2]][THIS YEARS TABLE] -- Table Pos's [1] To [4] - Pos [4]"));
    EXPECT_FALSE(Printed(capture, "DRAW ERROR"));
    EXPECT_TRUE(Printed(capture, ">> Draw 6 Club - Should Be 6"));

    // The drawn clubs enter the domestic cup; computer clubs get the entry money, the user's club gets it as
    // prize money; the refused and the unreached clubs are untouched.
    for (uint16_t index : {21, 23, 11, 24, 13}) {
        EXPECT_EQ(Club(index).cup_index, 6) << index;
        EXPECT_EQ(Club(index).cup_format, 5) << index;
        EXPECT_EQ(Club(index).balance, 101000) << index;
    }
    EXPECT_EQ(Club(22).cup_index, 6);
    EXPECT_EQ(Club(22).balance, 1000);
    EXPECT_EQ(prizes.paid, (std::vector<std::string>{"22:100000:" + std::to_string(KTCORE_TYPEID_League) + "/1"}));
    for (uint16_t index : {12, 14}) {
        EXPECT_EQ(Club(index).cup_index, 0) << index;
        EXPECT_EQ(Club(index).balance, 1000) << index;
    }
    // The user's club told the definition; its fixtures were taken out and its stage is now the current one.
    const cPnP_Competition& definition = *core().pnp_comp_sys.Get(6);
    EXPECT_NE(definition.flags_b & cPnP_Competition::B_USER_TOLD, 0u);
    EXPECT_FALSE(cup.Has_State(cKT_Competition::FIXTURES_SCHEDULED));
    EXPECT_EQ(definition.current_stage, 5);
}

TEST_F(Draw, APoolDrawsItsClubsButRecordsPaysAndSchedulesNothing) {
    Load_Cup_Structure(17, POOL_CLASS);
    // A pool draws from final standings.
    Fill(Comp(1).Get_Last_Year_Table(), Comp(1), {11, 12, 13, 14});
    Fill(Comp(2).Get_Last_Year_Table(), Comp(2), {21, 22, 23, 24});
    cKT_Competition& pool = Comp(5);
    ASSERT_EQ(pool.Draw(nullptr), 1);
    EXPECT_EQ(Clubs(pool.Get_Table()), (std::vector<uint16_t>{21, 22, 23, 11, 24, 13}));
    for (uint16_t index : {21, 22, 11}) {
        EXPECT_EQ(Club(index).cup_index, 0);
        EXPECT_EQ(Club(index).balance, 1000);
    }
    EXPECT_TRUE(prizes.paid.empty());
}

TEST_F(Draw, FailuresStopTheDrawAndAnEmptyResultReplaysLastSeasonsClubs) {
    struct Case {
        const char* what;
        bool questions;                         // the question table holds the plug's question
        std::function<void(Draw&)> arrange;     // after the structure is read
        int32_t result;
        std::vector<uint16_t> drawn;  // in table order
        bool sorted;                  // compare the drawn clubs as a set
        const char* printed;
        bool staged;  // the draw went on to its fixtures and stage
    };
    auto unplug = [](Draw& t, uint16_t definition) {
        t.core().pnp_comp_sys.Get(definition)->flags_a &= ~cPnP_Competition::A_PLUGGED_IN;
    };
    const Case cases[] = {
        {"no function for the plug's question", false, [](Draw&) {}, 0, {21, 22, 23}, false,
         ":: Unhandled question [ 9 ]", false},
        {"an active source lacks an entry in the plug's range", true,
         [](Draw& t) { Fill(t.Comp(1).Get_Table(), t.Comp(1), {11}); }, 0, {21, 22, 23, 11}, false,
         ">>>> ERROR entry cant be found --> Comp [", false},
        {"an inactive source's missing entries are passed over", true,
         [&](Draw& t) {
             Fill(t.Comp(1).Get_Table(), t.Comp(1), {11});
             unplug(t, 3);
         },
         1, {21, 22, 23, 11, 24}, false, ">>>> DRAW ERROR: Not enough team after draw with a plugged in comp - Comp [",
         true},
        {"nobody drawn: last season's clubs again, shuffled", true,
         [&](Draw& t) {
             Fill(t.Comp(1).Get_Table(), t.Comp(1), {});
             Fill(t.Comp(2).Get_Table(), t.Comp(2), {});
             unplug(t, 3);
             unplug(t, 4);
             Fill(t.Comp(5).Get_Last_Year_Table(), t.Comp(5), {14, 13, 24, 23, 12, 11});
             t.Comp(5).flags |= cKT_Competition::ENDED;
         },
         1, {11, 12, 13, 14, 23, 24}, true, ">> Draw 6 Club - Should Be 6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KT_Comp_Question_Registrar = c.questions ? Register_Test_Question : nullptr;
        Load_Cup_Structure();
        c.arrange(*this);
        core().pnp_comp_sys.Get(6)->current_stage = 0;
        DebugCapture capture;
        EXPECT_EQ(Comp(5).Draw(nullptr), c.result);
        std::vector<uint16_t> drawn = Clubs(Comp(5).Get_Table());
        if (c.sorted) std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_TRUE(Printed(capture, c.printed));
        EXPECT_EQ(core().pnp_comp_sys.Get(6)->current_stage, c.staged ? 5 : 0);
        for (uint16_t definition : {3, 4}) core().pnp_comp_sys.Get(definition)->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    }
}

TEST_F(Draw, EntryMoneyOnARichClubWrapsLikeEveryBankBalance) {
    Load_Cup_Structure();
    Club(21).balance = INT32_MAX - 50000;
    ASSERT_EQ(Comp(5).Draw(nullptr), 1);
    EXPECT_EQ(Club(21).balance, INT32_MIN + 49999);
}

TEST_F(Draw, EntryMoneyAndClubRecordsFollowTheDefinitionDrawnInto) {
    Define(Cup(31), cPnP_Competition::A_EUROPEAN);
    Define(Cup(32), cPnP_Competition::A_EUROPEAN);
    Define(League(7), 2u << cPnP_Competition::A_LEVEL_SHIFT, cPnP_Competition::B_LEAGUE_LEVEL);
    const int32_t league_type = KTCORE_TYPEID_League;
    struct Case {
        uint32_t definition, format, legs;
        int32_t money;               // the computer club's gain; the user's club gets it as prize money
        std::vector<int32_t> messages;  // the user hears of an ended stage he was drawn into, and of a tournament's league
    };
    const Case cases[] = {
        {31, 1, 2, 4000000, {469, 635, 1030}}, {31, 5, 2, 3000000, {469, 635}}, {32, 1, 2, 600000, {475, 638, 1030}},
        {32, 5, 1, 250000, {475, 638}},  {6, 5, 1, 100000, {}},           {6, 5, 0, 0, {}},
        {7, 1, 2, 0, {825}},  // a league level: the user's chairman states his expectations
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.definition) + "/" + std::to_string(c.format) + "/" + std::to_string(c.legs));
        Rules_Def destination = Rules(c.format, 2, c.definition);
        destination.legs = c.legs;
        Load({Competition_Node(1, LEAGUE_CLASS, Rules(1, 4, 4), {}, {{1, 2, 1, 0, 1, 5}}, {}),
              Competition_Node(5, c.format == 1 ? LEAGUE_CLASS : CUP_CLASS, destination, {}, {}, {})},
             5);
        // Leagues, European tournaments and their stages draw from final standings, a domestic cup from this year.
        Fill(Comp(1).Get_Last_Year_Table(), Comp(1), {21, 22});
        Fill(Comp(1).Get_Table(), Comp(1), {21, 22});
        Comp(5).flags |= cKT_Competition::ENDED;
        for (uint16_t index : {21, 22}) {
            cKT_Club& club = Club(index);
            club.balance = 1000;
            club.history_count = 3;
            club.competition = League_ID(1);
            club.cup_index = 0;
            club.other_comp_index = 0;
            club.other_comp_format = 0;
        }
        Club(22).flags |= cKT_Club::FLAG_USER_CLUB;
        core().pnp_comp_sys.Get(static_cast<int32_t>(c.definition))->flags_b &= ~cPnP_Competition::B_USER_TOLD;
        prizes.paid.clear();
        inbox.calls.clear();

        ASSERT_EQ(Comp(5).Draw(nullptr), 1);
        EXPECT_EQ(Clubs(Comp(5).Get_Table()), (std::vector<uint16_t>{21, 22}));
        EXPECT_EQ(Club(21).balance, 1000 + c.money);
        EXPECT_EQ(Club(22).balance, 1000);
        const std::vector<std::string> paid =
            c.money == 0 ? std::vector<std::string>{}
                         : std::vector<std::string>{"22:" + std::to_string(c.money) + ":" + std::to_string(league_type) + "/1"};
        EXPECT_EQ(prizes.paid, paid);
        std::vector<int32_t> messages;
        for (const auto& call : inbox.calls) messages.push_back(call.type);
        EXPECT_EQ(messages, c.messages);

        for (uint16_t index : {21, 22}) {
            const cKT_Club& club = Club(index);
            if (c.definition == 7) {
                EXPECT_EQ(club.competition, League(7));
                EXPECT_EQ(BPC_Bits(club.flags2, cKT_Club::LEVEL_SHIFT, 3), 2u);
                EXPECT_EQ(club.history_count, 0);
            } else {
                EXPECT_EQ(club.history_count, 3);
            }
            if (c.definition == 6) {
                EXPECT_EQ(club.cup_index, 6);
            }
            if (c.definition == 31 || c.definition == 32) {
                EXPECT_EQ(club.other_comp_index, c.definition);
                EXPECT_EQ(club.other_comp_format, c.format);
            }
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
