/** @file KT_Handlers_Moods_test.cpp Player mood and transfer-status messages, and the grumbles the players post, over a small world. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_HandlerWorld.h"
#include "cKT_IMBase.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace handler_test;

// Indices of three clubs that differ in who manages them: a proper manager, nobody, and a coach.
constexpr uint16_t CLUB = 2, NO_MANAGER = 6, COACHED = 8;
// One player for each situation a handler can meet: a managed club, no club, a club without a
// manager, and a club whose manager slot holds a coach.
constexpr uint16_t PLAYER = 1, FREE_PLAYER = 7, UNMANAGED = 10, COACHED_PLAYER = 9;

// The defaults describe a call that is accepted and leaves all three slots empty, so a row names
// just what differs. Designated initialisers must follow the order of the fields, so moving a
// field here breaks the rows below.
struct Case {
    int32_t type = 0;
    std::vector<cID> args{};
    int32_t r = -1;
    int32_t result = 0;
    int32_t drawn = 0;
    cID person1{}, club1{}, manager{};
    int32_t steps = -1;  // -1: one draw when accepted, none when refused
};

// SetUp builds the clubs and players, a test sends a message type through Call, and Check compares
// the outcome and the shared text slots with a Case. The last test goes through the player's own
// posting instead and reads the inbox.
class MoodHandlers : public HandlerWorld {
protected:
    void SetUp() override {
        HandlerWorld::SetUp();
        cKT_Club& club = Managed_Club(CLUB);
        Add_Player(club, PLAYER, 70);
        // He joins through the club and then loses his club id, which makes him a registered
        // player without a club.
        Add_Player(club, FREE_PLAYER, 60).Set_Club_ID(cID());
        cKT_Club& unmanaged = Managed_Club(NO_MANAGER);
        unmanaged.staff.manager = cID();
        Add_Player(unmanaged, UNMANAGED, 60);
        cKT_Club& coached = Managed_Club(COACHED);
        // The slot is filled, but with an id of another kind. Handlers that need a manager must
        // look at the type of the id and not merely at whether it is empty.
        coached.staff.manager = cID(KTCORE_TYPEID_Coach, 1);
        Add_Player(coached, COACHED_PLAYER, 60);
    }
    // The types of the messages in the inbox, in line order.
    std::vector<int32_t> Inbox_Types() const {
        std::vector<int32_t> types;
        // Inbox lines count from 1 up to and including ITEM_COUNT, and an empty line gives null
        // and is skipped.
        for (int32_t line = 1; line <= cKT_InformerSystem::ITEM_COUNT; ++line)
            if (const cKT_IMBase* message = inbox.Get_Message(line)) types.push_back(message->Type);
        return types;
    }
    static void Check(const Case& c, const Outcome& outcome, const cKT_Text_Context& tokens) {
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        // A row that leaves steps at -1 expects one draw when accepted and none when refused, so a
        // handler that draws before its checks fails here. The slots are compared on refusal too,
        // which catches values left from an earlier call.
        EXPECT_EQ(outcome.steps, c.steps >= 0 ? c.steps : (c.result == 0 ? 1 : 0));
        EXPECT_EQ(tokens.players[0], c.person1);
        EXPECT_EQ(tokens.clubs[0], c.club1);
        EXPECT_EQ(tokens.manager, c.manager);
    }
};

TEST_F(MoodHandlers, EachTypeChecksThePlayersClubAndManagerAndDrawsItsWording) {
    const cID p = Player_ID(PLAYER), club = Club_ID(CLUB), manager = Manager_ID(CLUB);
    std::vector<Case> cases;
    // Each of these types has two wordings, itself and the next number. An odd draw gives the
    // second, so r = 1 turns 140 into 141, and an even one such as 30 keeps 140.
    for (int32_t grumble : {140, 142, 144, 146, 156, 158, 160, 162, 164, 166, 168, 170, 172, 174}) {
        cases.push_back({.type = grumble, .args = {p}, .r = 1, .drawn = grumble + 1, .person1 = p, .club1 = club, .manager = manager});
        cases.push_back({.type = grumble, .args = {p}, .r = 30, .drawn = grumble, .person1 = p, .club1 = club, .manager = manager});
    }
    // The draw is again taken modulo the number of wordings: for type 271, 9 over five leaves 4
    // and gives 275. Type 792 is about a club and leaves the player and manager slots empty.
    const Case more[] = {
        // Refusals write no slot.
        {.type = 140, .args = {Player_ID(FREE_PLAYER)}, .result = 1},
        {.type = 172, .args = {Player_ID(UNMANAGED)}, .result = 1},
        {.type = 156, .args = {Player_ID(COACHED_PLAYER)}, .result = 1},
        {.type = 174, .args = {club}, .result = 3},
        {.type = 174, .args = {}, .result = 3},
        {.type = 128, .args = {p}, .r = 5, .drawn = 130, .person1 = p, .club1 = club, .manager = manager},
        {.type = 131, .args = {p}, .r = 4, .drawn = 132, .person1 = p, .club1 = club, .manager = manager},
        {.type = 134, .args = {p}, .r = 30, .drawn = 134, .person1 = p, .club1 = club, .manager = manager},
        {.type = 187, .args = {p}, .r = 5, .drawn = 189, .person1 = p, .club1 = club, .manager = manager},
        {.type = 190, .args = {p}, .r = 7, .drawn = 191, .person1 = p, .club1 = club, .manager = manager},
        {.type = 227, .args = {p}, .r = 1, .drawn = 228, .person1 = p, .club1 = club, .manager = manager},
        {.type = 229, .args = {p}, .r = 30, .drawn = 229, .person1 = p, .club1 = club, .manager = manager},
        // 1561 draws from four, two of them no type of their own.
        {.type = 1561, .args = {p}, .r = 28, .drawn = 1561, .person1 = p, .club1 = club, .manager = manager},
        {.type = 1561, .args = {p}, .r = 29, .drawn = 1562, .person1 = p, .club1 = club, .manager = manager},
        {.type = 1561, .args = {p}, .r = 30, .drawn = 126, .person1 = p, .club1 = club, .manager = manager},
        {.type = 1561, .args = {p}, .r = 31, .drawn = 127, .person1 = p, .club1 = club, .manager = manager},
        {.type = 792, .args = {club}, .r = 1, .drawn = 793, .club1 = club},
        {.type = 792, .args = {p}, .result = 4},
        // The scripts' notes read nothing.
        {.type = 13, .args = {p}, .r = 2, .drawn = 15},
        {.type = 16, .args = {}, .r = 30, .drawn = 16},
        {.type = 271, .args = {}, .r = 9, .drawn = 275},
        {.type = 3129, .args = {}, .r = 31, .drawn = 3130},
        {.type = 3113, .args = {}, .r = 1, .drawn = 3114},
        {.type = 373, .args = {}, .r = 5, .drawn = 375},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " r " + std::to_string(c.r));
        Check(c, Call(c.type, c.args, c.r), Tokens());
    }
    // Case has no field for the stadium, so this slot is checked apart, straight after a call that
    // fills it.
    EXPECT_EQ(Call(1561, {p}).result, 0);
    EXPECT_EQ(Tokens().stadium, Stadium_ID(CLUB));
}

// Both types give the same results, because the club and not the requested type decides the
// wording: 1677 or 1679 for other clubs, 1681 for the user's. A missing manager or a coach is no
// refusal here; the manager slot just stays empty.
TEST_F(MoodHandlers, BothClubReactionTypesChooseByTheClub) {
    const cID p = Player_ID(PLAYER), club = Club_ID(CLUB);
    const Case cases[] = {
        {.args = {p}, .r = 2, .drawn = 1679, .person1 = p, .club1 = club, .manager = Manager_ID(CLUB)},
        {.args = {p}, .r = 30, .drawn = 1677, .person1 = p, .club1 = club, .manager = Manager_ID(CLUB)},
        {.args = {Player_ID(UNMANAGED)}, .r = 1, .drawn = 1679, .person1 = Player_ID(UNMANAGED), .club1 = Club_ID(NO_MANAGER)},
        {.args = {Player_ID(COACHED_PLAYER)}, .r = 30, .drawn = 1677, .person1 = Player_ID(COACHED_PLAYER),
         .club1 = Club_ID(COACHED)},
        {.args = {Player_ID(FREE_PLAYER)}, .result = 1, .person1 = Player_ID(FREE_PLAYER)},
        {.args = {club}, .result = 3},
    };
    for (int32_t type : {1677, 1680}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(type) + " r " + std::to_string(c.r));
            Check(c, Call(type, c.args, c.r), Tokens());
        }
    }
    // Comes after the loop, whose rows expect club 2 under its own manager. From here on the same
    // player and the same draw of 1 lead to 1681.
    Make_User(CLUB);
    for (int32_t type : {1677, 1680}) {
        SCOPED_TRACE(type);
        Check({.args = {p}, .r = 1, .drawn = 1681, .person1 = p, .club1 = club, .manager = User_ID(1)}, Call(type, {p}, 1),
              Tokens());
    }
    // The club is still the user's, but there is no user to name. The player and club are already
    // written when the call is refused.
    core().users.current_user = nullptr;
    Check({.args = {p}, .result = 1, .person1 = p, .club1 = club}, Call(1680, {p}), Tokens());
}

TEST_F(MoodHandlers, AListedPlayersValueIsShownAsItStandsAndNotKept) {
    cKT_Player& player = *core().players.Item_At(PLAYER);
    // A cache of -1 means that no value is stored, so the message has to work the value out.
    player.Set_Value_Cache(-1);
    const int32_t value = player.Get_Base_Value();
    ASSERT_GT(value, 0);
    EXPECT_EQ(Call(184, {Player_ID(PLAYER)}, 5).drawn, 186);
    EXPECT_EQ(Tokens().money, value);
    // Neither Get_Base_Value nor the message may fill the cache as a side effect.
    EXPECT_EQ(player.Get_Value_Cache(), -1);
    player.Set_Value_Cache(123456);
    EXPECT_EQ(Call(184, {Player_ID(PLAYER)}).result, 0);
    // A stored value is shown to the last digit. Quoted like the money in job offers, 123456 would
    // have become 120'000.
    EXPECT_EQ(Tokens().money, 123456);
}

// The seed from which the grumble steps of a player with this status go as wanted (-1 for a step that misses).
int32_t Seed_For(uint16_t status, int32_t first_k, int32_t second_k) {
    // Replays the draws for one seed after another until both steps end as asked. A hit on both is
    // rare: 3 in 100 times 1 in 5, times 5 in 100 times 1 in 4, or about one seed in 13'000, hence
    // the generous limit.
    for (int32_t seed = 1; seed < 50000000; ++seed) {
        int32_t s = seed;
        int32_t k1 = -1, k2 = -1;
        // The sequence has to match the player's own: no draw without a fitting bit, one for the
        // chance, and a second for the table entry only after a hit. An extra or missing draw
        // would shift all that follow. Here 0 to 2 count as a hit, in the next step 0 to 4.
        if ((status & (2 | 16)) != 0 && Random_Next_Seed(&s) % 100 < 3) k1 = Random_Next_Seed(&s) % 5;
        if ((status & (4 | 32)) != 0 && Random_Next_Seed(&s) % 100 <= 4) k2 = Random_Next_Seed(&s) % 4;
        if (k1 == first_k && k2 == second_k) return seed;
    }
    return -1;
}

TEST_F(MoodHandlers, AnUnsettledPlayersGrumbleComesFromTheTableOfHisFirstBitAndTheSecondStepWins) {
    struct Row {
        uint16_t status;
        int32_t first_k;   // -1: step 1 misses
        int32_t second_k;  // -1: step 2 misses
        std::vector<int32_t> posted;
    };
    // The last column comes from the table of the deciding bit, at the drawn entry. In the row
    // with bits 2 and 4 both steps hit, and the 164 posted is entry 1 of bit 4, the same as in the
    // row before it.
    const Row rows[] = {
        {2, 1, -1, {142}},
        {16, 4, -1, {174}},
        {2 | 16, 3, -1, {144}},     // bit 2 before bit 16
        {4, -1, 2, {158}},
        {32, -1, 3, {172}},
        {4 | 32, -1, 1, {164}},     // bit 4 before bit 32
        {2 | 4, 2, 1, {164}},       // the second step replaces the first
        {16 | 32, 1, -1, {162}},
        {2 | 32, -1, -1, {}},
    };
    cKT_Player& player = *core().players.Item_At(PLAYER);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + std::to_string(row.first_k) + " " + std::to_string(row.second_k));
        // Empties the inbox so that the comparison below sees this row's message alone.
        inbox.Remove_All_Messages();
        player.Set_Transfer_Status_Word(row.status);
        const int32_t seed = Seed_For(row.status, row.first_k, row.second_k);
        ASSERT_GT(seed, 0);
        // Set last, directly before the posting, because any draw in between would use up part of
        // the sequence the seed was chosen for.
        Game_Random_Seed = seed;
        player.Post_Listing_News();
        EXPECT_EQ(Inbox_Types(), row.posted);
        // A row that posts nothing leaves the text slots as they were, so they say nothing about
        // it.
        if (!row.posted.empty()) {
            EXPECT_EQ(KT_Text_Context().players[0], Player_ID(PLAYER));
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
