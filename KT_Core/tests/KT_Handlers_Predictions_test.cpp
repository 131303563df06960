/** @file KT_Handlers_Predictions_test.cpp League predictions over a ten-club league whose table, strength and managers the test sets. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_HandlerLeagueWorld.h"
#include "cKT_IMBase.h"
#include "cKT_TypeInfo.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using handler_test::Outcome;
using handler_test::Seed_Before;
using club_test::Club_ID;

constexpr uint16_t NODE = stats_test::LEAGUE_NODE;
constexpr uint16_t SMALL_NODE = stats_test::OTHER_NODE;

cID Competition(uint16_t node) { return cID(KTCORE_TYPEID_PDQCompetition, node); }
cID Kind(int32_t kind) { return cID::FromValue(static_cast<uint32_t>(kind)); }

// The draws of the game stream after a seed whose first draw is r.
std::vector<int32_t> Draws(int32_t r, int32_t count) {
    int32_t seed = Seed_Before(r);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(Random_Next_Seed(&seed));
    return out;
}

// Clubs 11-20 finish in that order by points, but their own table lists them from 20 up to 11. By strength
// they stand at the places below; club 18 has no manager and club 17's manager id is a club's.
class PredictionHandlers : public handler_test::LeagueHandlerWorld {
protected:
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        cKT_Competition& league = Comp(NODE);
        league.Set_Rule(cKT_Competition::TEAM_AMOUNT, 10);
        const std::vector<uint16_t> made = Make_Clubs(11, 10);
        Fill(league.Get_Table(), league, std::vector<uint16_t>(made.rbegin(), made.rend()));
        for (const auto& [club, place] : STRENGTH_PLACE) {
            cKT_Club& object = Club(club);
            object.rating = static_cast<uint8_t>(100 - 5 * place);
            object.staff.manager = club_test::Manager_ID(club);
            league.Get_Table().Find_Entry(Club_ID(club))->Set_Points(static_cast<uint32_t>(60 - club));
        }
        Club(18).staff.manager = cID();
        Club(17).staff.manager = Club_ID(17);
    }

    // The template the handler must take: the type's first + 9 x group + the kind's offset + the variant.
    static int32_t Expected(int32_t first, int32_t d, int32_t kind, int32_t variant_draw) {
        const int32_t group = d > 0 ? 0 : d <= -2 ? 1 : 2;
        const int32_t offset = kind == 0 ? 0 : kind == 1 ? 3 : 6;
        return first + 9 * group + offset + variant_draw % 3;
    }

    static inline const std::map<uint16_t, int32_t> STRENGTH_PLACE = {
        {11, 3}, {12, 1}, {13, 4}, {14, 5}, {15, 6}, {16, 9}, {17, 2}, {18, 7}, {19, 8}, {20, 10}};
};

TEST_F(PredictionHandlers, TheChosenPlaceAgainstTheStrengthPlacePicksTheWording) {
    struct Case {
        int32_t type;
        int32_t kind;
        int32_t r;  // the place draw
        uint16_t club;
        int32_t d;
        int32_t draws;  // place, variant and delay draws made
        bool manager_shown = false;
        int32_t number = 0;  // 0: not shown
        int32_t delay_span = 0;
    };
    const Case cases[] = {
        // Top three: place 1 + R mod 3, compared with the place before.
        {1232, 0, 3, 11, 3, 2},
        {1232, 1, 1, 12, 0, 2},
        {1232, 2, 2, 13, 2, 2},
        {1232, 5, 2, 13, 2, 2},
        {1232, -1, 2, 13, 2, 2},
        {1259, 0, 2, 15, 2, 3, false, 0, 7},
        {1259, 1, 1, 16, 4, 3, false, 0, 7},
        {1286, 0, 3, 17, -4, 3, true, 0, 14},
        {1286, 2, 2, 19, 0, 3, true, 0, 14},
        {1313, 1, 3, 14, 2, 3, true, 3, 3},
        {1313, 0, 1, 12, 0, 3, true, 1, 3},
        {1340, 2, 2, 16, 7, 3, true, 11, 4},
        {1340, 0, 1, 15, 5, 3, true, 9, 4},
        // Near the bottom: place 10 - (1 + R mod 6) of the own table, where the order is reversed.
        {1367, 0, 6, 12, 1 - 9, 3, true, 0, 5},
        {1367, 1, 1, 13, 4 - 8, 3, true, 0, 5},
        {1367, 2, 2, 14, 5 - 7, 3, true, 0, 5},
        {1367, 0, 3, 15, 6 - 6, 3, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " kind " + std::to_string(c.kind) + " r " + std::to_string(c.r));
        const std::vector<int32_t> draws = Draws(c.r, 3);
        const Outcome outcome = Call(c.type, {Competition(NODE), Kind(c.kind)}, c.r);
        ASSERT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, Expected(c.type, c.d, c.kind, draws[1]));
        EXPECT_EQ(outcome.steps, c.draws);
        const cKT_Text_Context& tokens = KT_Text_Context();
        EXPECT_EQ(tokens.clubs[0], Club_ID(c.club));
        EXPECT_EQ(tokens.league_1, stats_test::DEFINITION);
        EXPECT_EQ(tokens.manager, c.manager_shown ? Club(c.club).staff.manager : cID());
        EXPECT_EQ(tokens.numbers[0], c.number);
        EXPECT_EQ(tokens.ordinal, c.number);
        if (c.delay_span > 0) {
            EXPECT_EQ(inbox.Get_Template(outcome.drawn)->Delay_Days, 1 + draws[2] % c.delay_span);
        }
    }
}

TEST_F(PredictionHandlers, WithoutAManagerTheSeventhToNinthFamilyNeverTakesItsLastWording) {
    // Place 8 is the managerless club 18 (d = 0); place 9 club 19 with a manager (d = 0).
    int32_t found = 0;
    for (int32_t r = 1; r < 300 && found < 2; ++r) {
        const std::vector<int32_t> draws = Draws(r, 2);
        if (draws[1] % 3 != 2 || (r % 3 != 1 && r % 3 != 2)) continue;
        ++found;
        const bool managerless = r % 3 == 1;
        SCOPED_TRACE("r " + std::to_string(r));
        const Outcome outcome = Call(1286, {Competition(NODE), Kind(9)}, r);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.drawn, managerless ? 1311 : 1312);
        EXPECT_EQ(KT_Text_Context().manager, managerless ? cID() : club_test::Manager_ID(19));
    }
    EXPECT_EQ(found, 2);
}

TEST_F(PredictionHandlers, RefusalsLeaveWhatWasWrittenBeforeThem) {
    Comp(SMALL_NODE).Get_Table().Empty();
    struct Case {
        const char* what;
        int32_t type;
        cID competition;
        int32_t r;
        int32_t league = 0;  // League1 as written before the refusal
        uint16_t club = 0;   // Club1 and its manager as written
    };
    const Case cases[] = {
        {"no competition id", 1232, Club_ID(11), 1},
        {"an index without a competition", 1232, Competition(40), 1},
        {"an empty table", 1259, Competition(SMALL_NODE), 1, stats_test::OTHER_DEFINITION},
        {"a club whose manager is a club", 1340, Competition(NODE), 3, stats_test::DEFINITION, 17},
        {"a club whose manager is a player", 1313, Competition(NODE), 3, stats_test::DEFINITION, 14},
        {"a club without a manager", 1340, Competition(NODE), 4, stats_test::DEFINITION, 18},
        {"a club near the bottom whose manager is a club", 1367, Competition(NODE), 5, stats_test::DEFINITION, 17},
    };
    Club(14).staff.manager = cID(KTCORE_TYPEID_Player, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Call(c.type, {c.competition, Kind(0)}, c.r);
        EXPECT_EQ(outcome.result, 1);
        EXPECT_EQ(outcome.drawn, 0);
        const cKT_Text_Context& tokens = KT_Text_Context();
        EXPECT_EQ(tokens.league_1, c.league);
        EXPECT_EQ(tokens.clubs[0], c.club != 0 ? Club_ID(c.club) : cID());
        EXPECT_EQ(tokens.manager, c.club != 0 ? Club(c.club).staff.manager : cID());
    }
}

TEST_F(PredictionHandlers, ASmallTableDrawsTheBottomPlaceTwiceAndOneClubRefuses) {
    // Node 2 holds clubs 11-14 without points: a league lists them by name.
    const Outcome four = Call(1367, {Competition(SMALL_NODE), Kind(0)}, 7);
    EXPECT_EQ(four.result, 0);
    EXPECT_EQ(four.steps, 4);
    const int32_t k = 1 + Draws(7, 2)[1] % 3;
    EXPECT_EQ(KT_Text_Context().clubs[0], Comp(SMALL_NODE).Get_Table().Get_Club_At(4 - k));

    for (const Outcome& far : {Call(1286, {Competition(SMALL_NODE), Kind(0)}, 3), Call(1259, {Competition(SMALL_NODE)}, 1)}) {
        EXPECT_EQ(far.result, 1) << "no seventh or fifth place in four";
    }

    Comp(SMALL_NODE).Get_Table().Empty();
    ASSERT_NE(Comp(SMALL_NODE).Get_Table().Add_Club(Club_ID(11)), nullptr);
    const Outcome one = Call(1367, {Competition(SMALL_NODE), Kind(0)}, 7);
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.drawn, 0);
}

TEST_F(PredictionHandlers, TheDrawnDelayStaysOnTheTemplateForLaterMessages) {
    const int32_t r = 1;
    const std::vector<int32_t> draws = Draws(r, 3);
    const Outcome outcome = Call(1259, {Competition(NODE), Kind(1)}, r);
    ASSERT_EQ(outcome.result, 0);
    cKT_ISMessageTemplate* drawn = inbox.Get_Template(outcome.drawn);
    EXPECT_EQ(drawn->Delay_Days, 1 + draws[2] % 7);
    // A message made later from that template, by the inbox itself, takes the delay over.
    const cID args[] = {Competition(NODE), Kind(1)};
    Game_Random_Seed = Seed_Before(r);
    cKT_IMBase* message = inbox.Add_Message(Competition(NODE), 1259, args, 2);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Template, drawn);
    EXPECT_EQ(message->Delay, 1 + draws[2] % 7);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
