/** @file cKT_Player_Bot_test.cpp Bot players: the template's rating range, the copied skills, birth dates and the collection's bots. */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KT_PeopleWorld.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

constexpr uint16_t CLUB = 9;

class PlayerBot : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        ASSERT_EQ(pool.Create(), BPC_ERR_OK);
        clubs.clubs[CLUB];
    }
    // A pool player whose rating is `rating` (full ability factor: the rating is the potential).
    cKT_Player* Add(int32_t line, int32_t rating) {
        EXPECT_EQ(pool.Create_Item(line), line);
        cKT_Player* p = pool.Item_At(line);
        p->Set_Skill_Field(cKT_Player_Attributes::POTENTIAL, rating);
        for (int32_t f = cKT_Player_Attributes::FIRST_SKILL; f <= cKT_Player_Attributes::LAST_SKILL; ++f)
            p->Set_Skill_Field(f, 50);
        return p;
    }
    static int32_t Birth_Year(const cKT_Player& p) {
        BPC_PackedTime packed = 0;
        Decompose_Time(p.Get_DOB(), &packed);
        return static_cast<int32_t>(Packed_Year(packed));
    }

    cKT_Players pool;
};

TEST_F(PlayerBot, TheTemplateIsDrawnFromTheClubsRatingRange) {
    struct Case {
        const char* name;
        // Of the pool, lines 1..; random lines are drawn below the highest one, so a filler of rating 1 ends
        // each pool of more than one player.
        std::vector<int32_t> ratings;
        int32_t club_rating;           // 0: no club
        int32_t base_ability;          // the template's rating - 8, at least 22
    };
    const Case cases[] = {
        {"no club: 38..58", {35, 50, 70, 1}, 0, 42},
        {"a club of 90: 58..80", {35, 50, 70, 1}, 90, 62},
        {"a club of 20: 30..40", {35, 50, 70, 1}, 20, 27},
        {"a club of 55: 30..53", {25, 52, 60, 1}, 55, 44},
        {"none in range: the last pick stands", {90}, 0, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeededGame seeded(1234);
        pool.Reset();
        ASSERT_EQ(pool.Create(), BPC_ERR_OK);
        for (size_t i = 0; i < c.ratings.size(); ++i) Add(static_cast<int32_t>(i + 1), c.ratings[i]);
        cKT_Player bot;
        bot.Set_Bot(true);
        if (c.club_rating != 0) {
            clubs.clubs[CLUB].player_facts.rating = c.club_rating;
            bot.Set_Contract_Club_ID(Club_ID(CLUB));
        }
        EXPECT_EQ(cKT_Player::Create_Bot(&bot, cID(), &pool), 1);
        EXPECT_EQ(bot.Get_Base_Ability(), c.base_ability);
        EXPECT_EQ(bot.Get_Club_ID(nullptr).GetItemIndex(), 0);  // a bot belongs to no club
    }
}

TEST_F(PlayerBot, OverManyDrawsTheTemplateAndBirthYearStayInRange) {
    // Every rating 1..99 once, so each range has players inside and outside it.
    for (int32_t rating = 1; rating <= 99; ++rating) Add(rating, rating);
    struct Case {
        const char* name;
        int32_t club_rating;  // 0: no club
        int32_t low, high;
    };
    const Case cases[] = {
        {"no club", 0, 38, 58},
        {"a low club", 10, 30, 40},
        {"a high club", 95, 63, 80},
    };
    SeededGame seeded(4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clubs.clubs[CLUB].player_facts.rating = c.club_rating;
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < 200; ++i) {
            cKT_Player bot;
            bot.Set_Bot(true);
            if (c.club_rating != 0) bot.Set_Contract_Club_ID(Club_ID(CLUB));
            ASSERT_EQ(cKT_Player::Create_Bot(&bot, cID(), &pool), 1);
            const int32_t rating = bot.Get_Base_Ability() + 8;  // the template's
            ASSERT_GE(rating, c.low);
            ASSERT_LE(rating, c.high);
            const int32_t year = Birth_Year(bot);
            ASSERT_GE(year, 2011 - 34);
            ASSERT_LE(year, 2011 - 17);
            seen.push_back(rating);
        }
        // The draws spread over the range rather than settling on one player.
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), c.low);
        EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), c.high);
    }
}

TEST_F(PlayerBot, WithoutPlayersToCopyThereIsNoBot) {
    cKT_Player bot;
    bot.Set_Bot(true);
    EXPECT_EQ(cKT_Player::Create_Bot(&bot, cID(), &pool), 0);
    EXPECT_EQ(bot.Is_Active(), 0);

    BPC_Error().ResetForTests();
    EXPECT_EQ(pool.Create_Bot(Club_ID(CLUB)), cID());
    EXPECT_EQ(pool.GetCount(), 0);  // nothing half-built left behind
    EXPECT_EQ(pool.bot_count, 0);
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(PlayerBot, SkillsAreTheTemplatesLessTwoWithWeakOnesRedrawn) {
    cKT_Player* model = Add(4, 50);
    model->Set_Skill_Field(3, 2);   // 2 stays 2, then is redrawn
    model->Set_Skill_Field(4, 17);  // 15 stays
    model->Set_Skill_Field(5, 60);
    model->Set_Skill_Field(6, 16);  // 14 is redrawn
    model->Set_Position(9);
    model->Set_Contract_Club_ID(Club_ID(CLUB));
    model->Get_Attributes().shirt = 4;
    model->Get_Attributes().loan_shirt = 33;
    model->Set_Loan_Club(CLUB + 1);  // on loan: his present number is the loan one
    cKT_Player bot;
    bot.Set_Bot(true);
    bot.Set_Wage_Word(bot.Get_Wage_Word() | (1u << 21));
    bot.Set_Skill_Field(cKT_Player_Attributes::RECORDED_AGE, 30);
    ASSERT_EQ(cKT_Player::Create_Bot(&bot, cID(KTCORE_TYPEID_Country, 12), &pool), 1);
    for (int32_t f : {3, 6}) {
        EXPECT_GE(bot.Get_Skill_Field(f), 10) << f;
        EXPECT_LE(bot.Get_Skill_Field(f), 19) << f;
    }
    EXPECT_EQ(bot.Get_Skill_Field(4), 15);
    EXPECT_EQ(bot.Get_Skill_Field(5), 58);
    EXPECT_EQ(bot.Get_Skill_Field(22), 48);
    EXPECT_EQ(bot.Get_Position(), 2);
    EXPECT_EQ(bot.Get_Attributes().shirt, 33);
    EXPECT_EQ(bot.Get_Skill_Field_1(), 100);
    EXPECT_FLOAT_EQ(bot.GetMorale(), 100.0f);
    EXPECT_EQ(bot.Get_Recorded_Age(), 0);
    EXPECT_EQ(bot.Get_Base_Ability(), 42);
    EXPECT_GE(bot.Get_Potential(), 42);
    EXPECT_EQ(bot.Get_Wage_Word() & (1u << 21), 0u);
    EXPECT_EQ(bot.Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 12));
}

TEST_F(PlayerBot, BotsAreSeventeenToThirtyFourByBirthYear) {
    Add(1, 50);
    SeededGame seeded(99);
    int32_t youngest = 0, oldest = 9999;
    for (int32_t i = 0; i < 300; ++i) {
        cKT_Player bot;
        bot.Set_Bot(true);
        cKT_Player::Create_Bot(&bot, cID(), &pool);
        const int32_t year = Birth_Year(bot);
        youngest = std::max(youngest, year);
        oldest = std::min(oldest, year);
        BPC_PackedTime packed = 0;
        Decompose_Time(bot.Get_DOB(), &packed);
        EXPECT_EQ(Packed_Hour(packed), 0u);
    }
    EXPECT_EQ(youngest, 2011 - 17);
    EXPECT_EQ(oldest, 2011 - 34);
}

TEST_F(PlayerBot, TheCollectionsBotCopiesOneOfItsPlayersAndIsActive) {
    Add(1, 50);
    const cID id = pool.Create_Bot(Club_ID(CLUB));
    ASSERT_NE(id.GetItemIndex(), 0);
    const cKT_Player* bot = pool.Item_At(id.GetItemIndex());
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->Get_Base_Ability(), 42);
    EXPECT_EQ(bot->Is_Active(), 1);
    EXPECT_TRUE(bot->Is_Bot());
    EXPECT_GE(bot->Get_Potential(), 42);
    EXPECT_EQ(pool.bot_count, 1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
