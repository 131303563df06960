/** @file KT_Handlers_Cup_Draw_test.cpp The draw messages over a domestic league and the two international tournaments. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_Inf67_World.h"
#include "cKT_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace inf67_test;

const cID NONE;
constexpr uint16_t NODE_B = stats_test::OTHER_NODE;   // definition 4, or a tournament's stage
// The type ids are set when the game registers its types, after static start-up.
cID Stage_B_ID() { return cID(KTCORE_TYPEID_PDQCompetition, NODE_B); }

// The stream's answer after r.
int32_t After(int32_t r) {
    // Works on a copy, so predicting the second draw leaves the caller's r as it was.
    int32_t seed = r;
    return Random_Next_Seed(&seed);
}
// The first draw r with r mod m = row whose next draw is col mod 3.
int32_t Forcing(int32_t m, int32_t row, int32_t col) {
    // Starts at 1, so 0 is never returned. There is no upper limit: the search ends only because
    // some r meets both conditions, and a row or column out of range (row not below m, col not
    // below 3) would loop without end.
    for (int32_t r = 1;; ++r)
        if (r % m == row && After(r) % 3 == col) return r;
}

// Clubs 11-23 rated from 90 down by five a club; the tournaments 31 and 32 defined.
class CupDraw : public Inf67World {
protected:
    // The ratings fall with the club number, so strength order can be read off it: 11 has 90, 12
    // has 85, 15 has 70 and 23 has 30. All four definitions used here are put at stage 1, the
    // stage that Stage_B gives its node by default.
    void SetUp() override {
        Inf67World::SetUp();
        for (uint16_t club : Make_Clubs(15, 9)) Managed(club);
        for (uint16_t club = 11; club <= 23; ++club) Club(club).rating = static_cast<uint8_t>(90 - 5 * (club - 11));
        // Both tournaments carry the European flag, but so can definition 4 later on. That lets
        // the tests separate being international from having wordings of one's own.
        for (uint16_t index : {uint16_t{31}, uint16_t{32}})
            Define(cID(KTCORE_TYPEID_League, index), cPnP_Competition::A_EUROPEAN)->current_stage = 1;
        Definition(3).current_stage = 1;
        Definition(4).current_stage = 1;
    }
    // Dereferenced unchecked, so the index must already be defined.
    static cPnP_Competition& Definition(uint16_t index) { return *KT_PnP_Comp_Sys->Item_At(index); }
    // Node B's table holds the clubs, played under the definition at the stage.
    void Stage_B(const std::vector<uint16_t>& table, uint16_t definition_index, uint32_t stage = 1) {
        // The one node is reused by all rows: each call puts it under another definition and
        // replaces its team amount, stage and table, so nothing of the previous row should be
        // relied on.
        cKT_Competition& node = Comp(NODE_B);
        node.definition = cID(KTCORE_TYPEID_League, definition_index);
        node.Set_Rule(cKT_Competition::TEAM_AMOUNT, static_cast<uint32_t>(table.size()));
        // With the default of 1 the node matches the current stage set in SetUp, which is how
        // messages given only a definition come to this table.
        node.Set_Rule(cKT_Competition::ROUND_TYPE, stage);
        Fill(node.Get_Table(), node, table);
    }
};

// Message 1030 tells a user whom his club has drawn. The wording depends on the stage together
// with the competition, not on the stage alone.
TEST_F(CupDraw, TheUsersOpponentByStageAndCompetition) {
    User_At(12);
    struct Case {
        uint16_t definition;  // 4 domestic
        uint32_t stage;
        int32_t r;
        int32_t result;
        int32_t drawn;
    };
    // The same stage can be accepted in one competition and refused in another: 5 gives 1030 in
    // the domestic cup but is refused under 31, and 6 gives 1076 under 31 but is refused under 32.
    // Stage 15 under 31 draws 1079 for r 0 and r 1 alike, and still takes one random step.
    const std::vector<Case> cases = {
        {4, 5, 0, 0, 1030},   {4, 14, 1, 0, 1049},  {4, 16, 2, 0, 1056},  {4, 11, 0, 1, 0},
        {4, 12, 0, 1, 0},     {4, 13, 0, 1, 0},     {4, 1, 0, 1, 0},      {31, 15, 0, 0, 1079},
        {31, 15, 1, 0, 1079}, {31, 6, 1, 0, 1076},  {31, 16, 0, 0, 1081}, {31, 5, 0, 1, 0},
        {32, 7, 0, 0, 1061},  {32, 16, 1, 0, 1070}, {32, 6, 0, 1, 0},     {32, 15, 1, 0, 1068},
    };
    for (const Case& c : cases) {
        Stage_B({11, 12, 13, 14}, c.definition, c.stage);
        const Outcome outcome = Call(1030, {Club_ID(13), Stage_B_ID()}, c.r);
        const std::string name = std::to_string(c.definition) + " stage " + std::to_string(c.stage) + " r " +
                                 std::to_string(c.r);
        EXPECT_EQ(outcome.result, c.result) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(outcome.steps, c.result == 0 ? 1 : 0) << name;
        // Checked for refused rows as well: the competition is written before the stage is judged.
        EXPECT_EQ(Tokens().competition, c.definition) << name;
    }
    // The last row left the node under tournament 32, so an accepted domestic case is set up again
    // before the other tokens are read.
    Stage_B({11, 12, 13, 14}, 4, 5);
    Call(1030, {Club_ID(13), Stage_B_ID()}, 0);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(13));
    // The user's club comes second and its stadium is the one named, though the message was sent
    // about club 13.
    EXPECT_EQ(Tokens().clubs[1], Club_ID(12));
    EXPECT_EQ(Tokens().stadium, Stadium_ID(12));
    EXPECT_EQ(Tokens().league_1, stats_test::DEFINITION);

    // An international definition with no wordings of its own.
    Definition(4).flags_a |= cPnP_Competition::A_EUROPEAN;
    EXPECT_EQ(Call(1030, {Club_ID(13), Stage_B_ID()}, 0).result, 1);
}

// At stage 1 the message speaks of a group instead of one opponent. The user's own club is left
// out and the others keep their table order: 14, 12, 11, 13 gives 14, 11, 13.
TEST_F(CupDraw, TheUsersGroupNamesTheOtherClubsInTableOrderAndLeavesMissingSlotsEmpty) {
    User_At(12);
    struct Case {
        uint16_t definition;
        std::vector<uint16_t> table;
        int32_t r;
        int32_t drawn;
        cID clubs[3];
    };
    // The club passed in need not be in the group, as 13 is missing from the last two tables. A
    // group holding only the user's club is still accepted, with three empty slots.
    const std::vector<Case> cases = {
        {32, {14, 12, 11, 13}, 1, 1733, {Club_ID(14), Club_ID(11), Club_ID(13)}},
        {31, {13, 11, 12, 14}, 0, 1073, {Club_ID(13), Club_ID(11), Club_ID(14)}},
        {32, {12, 11}, 0, 1732, {Club_ID(11), NONE, NONE}},
        {31, {12}, 1, 1074, {NONE, NONE, NONE}},
    };
    for (const Case& c : cases) {
        Stage_B(c.table, c.definition);
        const Outcome outcome = Call(1030, {Club_ID(13), Stage_B_ID()}, c.r);
        EXPECT_EQ(outcome.result, 0) << c.definition;
        EXPECT_EQ(outcome.drawn, c.drawn) << c.definition;
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Tokens().clubs[i], c.clubs[i]) << c.definition << " slot " << i;
    }
}

TEST_F(CupDraw, TheUsersOpponentRefusals) {
    // This stage is accepted once there is a user, so each refusal below comes from the single
    // thing its call changes. The call without a user has to run before User_At.
    Stage_B({11, 12, 13, 14}, 4, 5);
    EXPECT_EQ(Call(1030, {Club_ID(13), Stage_B_ID()}).result, 1) << "no user";
    User_At(12);
    EXPECT_EQ(Call(1030, {Player_ID(13), Stage_B_ID()}).result, 1) << "not a club";
    EXPECT_EQ(Call(1030, {Club_ID(40), Stage_B_ID()}).result, 1) << "a club that is not there";
    EXPECT_EQ(Call(1030, {Club_ID(13), cID(KTCORE_TYPEID_League, NODE_B)}).result, 1) << "not a running competition";
    EXPECT_EQ(Call(1030, {Club_ID(13), cID(KTCORE_TYPEID_PDQCompetition, 40)}).result, 1) << "no competition there";
    EXPECT_EQ(Call(1030, {Club_ID(13)}).result, 1) << "one argument";
}

// Message 1430 draws twice: the first picks a club from the stage's clubs sorted by strength, the
// second picks one of three wordings.
TEST_F(CupDraw, PairingsOfAStagePickTheClubByTheDrawAndRefuseADrawBeyondTheList) {
    // Listed weakest first, so that a pick by table position instead of by rating would name the
    // wrong club.
    std::vector<uint16_t> thirteen;
    for (uint16_t club = 23; club >= 11; --club) thirteen.push_back(club);
    struct Case {
        uint16_t definition;
        int32_t k;  // the first draw and 12
        int32_t col;
        uint16_t club;
        int32_t drawn;
    };
    // The value k is a position in the sorted list: 0, 4, 8 and 12 give clubs 11, 15, 19 and 23.
    // The domestic lines fit three blocks of three, starting at 1430 for k 0, 1433 for both 4 and
    // 8, and 1436 for 12. So k 8 with col 1 draws 1434, and k 12 with col 2 draws 1438.
    const std::vector<Case> cases = {
        {4, 0, 2, 11, 1432},   {4, 4, 0, 15, 1433},   {4, 8, 1, 19, 1434},
        {4, 12, 2, 23, 1438},  {31, 0, 0, 11, 1394},  {31, 12, 1, 23, 1401},
        {32, 4, 2, 15, 1417},  {32, 12, 0, 23, 1418},
    };
    for (const Case& c : cases) {
        Stage_B(thirteen, c.definition);
        // A first draw that leaves k when divided by 16 also gives k when masked with 12. The
        // definition goes in as a cup here and as a league below; both kinds are accepted.
        const Outcome outcome = Call(1430, {cID(KTCORE_TYPEID_Cup, c.definition)}, Forcing(16, c.k, c.col));
        const std::string name = std::to_string(c.definition) + " k " + std::to_string(c.k);
        EXPECT_EQ(outcome.result, 0) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(outcome.steps, 2) << name;
        EXPECT_EQ(Tokens().clubs[0], Club_ID(c.club)) << name;
        EXPECT_EQ(Tokens().manager, Manager_ID(c.club)) << name;
        EXPECT_EQ(Tokens().competition, c.definition) << name;
    }
    // Four clubs: a draw of 4, 8 or 12 lies beyond them and nothing past the list is read.
    for (const int32_t k : {4, 8, 12}) {
        const Outcome outcome = Call(1430, {cID(KTCORE_TYPEID_League, 3)}, k);
        EXPECT_EQ(outcome.result, 1) << k;
        // A single step: the refusal falls after the club draw and before the wording draw.
        EXPECT_EQ(outcome.steps, 1) << k;
        EXPECT_EQ(Tokens().clubs[0], NONE) << k;
    }
    // 16 and 12 have no bit in common, so the position is 0 and the strongest of the four is
    // named.
    EXPECT_EQ(Call(1430, {cID(KTCORE_TYPEID_League, 3)}, 16).result, 0) << "k 0 is within four";
    // Thirteen clubs are put back under definition 4, so that the refusal can only come from the
    // flag set next and not from a short list.
    Stage_B(thirteen, 4);
    Definition(4).flags_a |= cPnP_Competition::A_EUROPEAN;
    EXPECT_EQ(Call(1430, {cID(KTCORE_TYPEID_League, 4)}, 16).result, 1) << "international, neither 31 nor 32";
    EXPECT_EQ(Call(1430, {cID(KTCORE_TYPEID_League, 40)}).result, 1) << "no definition";
}

TEST_F(CupDraw, SemiFinalsNameAllButTheSecondStrongestAndAvoidTheManagersWordingWithoutOne) {
    struct Case {
        uint16_t definition;
        int32_t row;
        int32_t col;
        bool managed;
        int32_t drawn;
    };
    // Each row of wordings belongs to one club, and one wording in some rows mentions the manager.
    // Without a manager that one is swapped for a neighbour: 1447 becomes 1446 and 1422 becomes
    // 1423. Where the drawn wording does not need him, as with 1425, his absence changes nothing.
    const std::vector<Case> cases = {
        {4, 0, 0, true, 1439},  {4, 1, 1, true, 1443},  {4, 2, 2, true, 1447},   {4, 2, 2, false, 1446},
        {31, 0, 2, true, 1405}, {31, 2, 0, true, 1409}, {32, 0, 1, true, 1422},  {32, 0, 1, false, 1423},
        {32, 1, 1, false, 1425},
    };
    for (const Case& c : cases) {
        Stage_B({12, 14, 13, 11}, c.definition);
        // Strongest first: 11, 12, 13, 14; the named club is 11, 13 or 14.
        const uint16_t named = c.row == 0 ? 11 : (c.row == 1 ? 13 : 14);
        // Only the named club loses its manager, since the others have no part in the choice of
        // wording.
        Club(named).staff.manager = c.managed ? Manager_ID(named) : NONE;
        const Outcome outcome = Call(1439, {cID(KTCORE_TYPEID_Cup, c.definition)}, Forcing(3, c.row, c.col));
        const std::string name = std::to_string(c.definition) + " row " + std::to_string(c.row);
        EXPECT_EQ(outcome.result, 0) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(Tokens().clubs[0], Club_ID(named)) << name;
        EXPECT_EQ(Tokens().stadium, Stadium_ID(named)) << name;
        // Gives the club a manager again, as later rows name the same clubs.
        Managed(named);
    }
    // The stage must hold exactly four clubs: five and three are both refused with 7.
    Stage_B({11, 12, 13, 14, 15}, 4);
    EXPECT_EQ(Call(1439, {cID(KTCORE_TYPEID_Cup, 4)}).result, 7) << "five clubs";
    Stage_B({11, 12, 13}, 4);
    EXPECT_EQ(Call(1439, {cID(KTCORE_TYPEID_Cup, 4)}).result, 7) << "three clubs";
    // Back to a valid four, which leaves the European flag as the only reason for the refusal with
    // 1.
    Stage_B({11, 12, 13, 14}, 4);
    Definition(4).flags_a |= cPnP_Competition::A_EUROPEAN;
    EXPECT_EQ(Call(1439, {cID(KTCORE_TYPEID_Cup, 4)}).result, 1) << "international, neither 31 nor 32";
}

// A final's preview names the favourite first, unless the ratings are far enough apart and the
// draw turns to the weaker club.
TEST_F(CupDraw, AFinalsFavouriteByRatingWithCloseRatingsAlwaysOnRowZero) {
    User_At(13);
    struct Case {
        uint16_t definition;
        std::vector<uint16_t> table;
        uint8_t rating_b;  // the second listed club's; the first's is 60
        int32_t r;
        int32_t drawn;
        uint16_t club1;
        cID manager;
        uint16_t club2;
    };
    // A gap of 2 counts as close: the higher rated club comes first and the line fits 1472 + r, so
    // r 2 gives 1474. A gap of 3 is not close, and After(r) picks the wording. With r 2 the weaker
    // club 12 is then named first, from the lines starting at 1469, while r 3 keeps the favourite,
    // from 1466.
    const std::vector<Case> cases = {
        {4, {11, 12}, 58, 2, 1474, 11, Manager_ID(11), 12},
        {4, {12, 11}, 58, 1, 1473, 12, Manager_ID(12), 11},
        {31, {11, 12}, 62, 0, 1454, 12, Manager_ID(12), 11},
        {32, {11, 12}, 57, 1, 1457 + After(1) % 3, 11, Manager_ID(11), 12},
        {4, {11, 12}, 57, 2, 1469 + After(2) % 3, 12, Manager_ID(12), 11},
        {4, {13, 11}, 57, 3, 1466 + After(3) % 3, 13, User_ID(1), 11},
    };
    for (const Case& c : cases) {
        // Ratings follow the place in the table, not the club, so the same two clubs can trade the
        // part of favourite between rows.
        Club(c.table[0]).rating = 60;
        Club(c.table[1]).rating = c.rating_b;
        Stage_B(c.table, c.definition);
        const Outcome outcome = Call(1466, {Stage_B_ID()}, c.r);
        const std::string name = std::to_string(c.definition) + " r " + std::to_string(c.r);
        EXPECT_EQ(outcome.result, 0) << name;
        EXPECT_EQ(outcome.drawn, c.drawn) << name;
        EXPECT_EQ(Tokens().clubs[0], Club_ID(c.club1)) << name;
        // Club 13 belongs to the user, so its row expects User_ID(1) where the others expect the
        // club's own manager.
        EXPECT_EQ(Tokens().manager, c.manager) << name;
        EXPECT_EQ(Tokens().clubs[1], Club_ID(c.club2)) << name;
        EXPECT_EQ(Tokens().competition, c.definition) << name;
    }
    // The codes tell the failures apart: 7 for an id of the wrong kind, 11 for a competition that
    // is not there, and 1 for a final whose clubs do not fit.
    EXPECT_EQ(Call(1466, {cID(KTCORE_TYPEID_League, NODE_B)}).result, 7);
    EXPECT_EQ(Call(1466, {cID(KTCORE_TYPEID_PDQCompetition, 40)}).result, 11);
    Stage_B({11, 12, 14}, 4);
    EXPECT_EQ(Call(1466, {Stage_B_ID()}).result, 1) << "three clubs";
    // Two clubs again, so that only the missing manager can cause the last refusal. Club 12 is the
    // second one listed: both finalists need a manager, not just the first.
    Stage_B({11, 12}, 4);
    Club(12).staff.manager = NONE;
    EXPECT_EQ(Call(1466, {Stage_B_ID()}).result, 1) << "a club without a manager";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
