/** @file cKT_NG_Staff_test.cpp The squad and staff record: shirt numbers by position group. */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "cKT_NG_Staff.h"

using namespace club_test;

namespace {

struct Taken {
    bool flags[cKT_NG_Staff::SHIRT_NUMBERS] = {};
    Taken(std::initializer_list<int32_t> numbers, int32_t from = 0, int32_t to = -1) {
        flags[0] = true;
        for (int32_t n : numbers) flags[n] = true;
        for (int32_t n = from; n <= to; ++n) flags[n] = true;
    }
};

TEST(ShirtNumbers, EachGroupTakesItsLowestFreePreferredNumber) {
    const struct {
        const char* what;
        uint8_t position;
        Taken taken;
        uint8_t number;
    } cases[] = {
        {"goalkeeper, 1 free", 5, Taken({2, 3}), 1},
        {"goalkeeper, 1 taken", 5, Taken({1, 2}), 13},
        {"goalkeeper, 1 and 13 taken", 5, Taken({1, 13, 14}), 15},
        {"defender", 1, Taken({2}), 3},
        {"defender, 2-6 taken", 7, Taken({}, 2, 6), 12},
        {"defender, 2-6 and 12 taken", 8, Taken({12}, 2, 6), 14},
        {"midfielder", 9, Taken({}), 6},
        {"midfielder, 6-8 taken", 14, Taken({}, 6, 8), 11},
        {"midfielder, 6-12 taken", 18, Taken({}, 6, 12), 14},
        {"attacker", 6, Taken({}), 8},
        {"attacker, 8-12 taken", 15, Taken({}, 8, 12), 14},
        {"no position", 0, Taken({}), 0},
        {"beyond the positions", 19, Taken({}), 0},
        {"goalkeeper, all taken", 5, Taken({}, 1, 99), 0},
        {"defender, only 13 free", 2, Taken({}, 1, 12), 14},
    };
    for (const auto& c : cases) EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(c.position, c.taken.flags), c.number) << c.what;
    // 13 is the goalkeepers' alone.
    Taken all_but_13({}, 1, 99);
    all_but_13.flags[13] = false;
    for (uint8_t position : {1, 9, 6}) EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(position, all_but_13.flags), 0) << int(position);
    EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(5, all_but_13.flags), 13);
}

class ShirtSquad : public ClubWorld {
protected:
    cKT_Player& Player(cKT_Club& club, uint16_t index, uint8_t position, uint8_t shirt) {
        cKT_Player& p = Add_Player(club, index, 60);
        p.Set_Position(position);
        p.Get_Attributes().shirt = shirt;
        return p;
    }
};

TEST_F(ShirtSquad, AFreeNumberIsKeptAndATakenOneIsReplacedFromTheGroup) {
    cKT_Club& club = Add_Club(1);
    Player(club, 1, 5, 1);
    Player(club, 2, 1, 2);
    cKT_Player& keeps = Player(club, 3, 9, 23);
    cKT_Player& clash = Player(club, 4, 5, 2);
    cKT_Player& unplaced = Player(club, 5, 0, 1);
    cKT_Player& loaned = Player(club, 6, 15, 1);
    loaned.Set_Loan_Club(7);
    loaned.Get_Attributes().loan_shirt = 2;
    cKT_Player& beyond = Player(club, 7, 2, 120);

    DebugCapture debug;
    for (uint16_t index = 3; index <= 7; ++index) cKT_NG_Staff::Assign_Shirt_Number(Player_ID(index), club);
    EXPECT_EQ(keeps.Get_Attributes().shirt, 23);
    EXPECT_EQ(clash.Get_Attributes().shirt, 13);        // 1 is the first goalkeeper's
    EXPECT_EQ(unplaced.Get_Attributes().shirt, 1);      // no position: no change
    EXPECT_EQ(loaned.Get_Attributes().shirt, 8);        // number in use at the loan club was 2
    EXPECT_EQ(loaned.Get_Attributes().loan_shirt, 8);
    EXPECT_EQ(beyond.Get_Attributes().shirt, 3);        // a number beyond 99 is none
    EXPECT_TRUE(debug.Has("Shirt Number is greater than 99"));
}

}  // namespace
