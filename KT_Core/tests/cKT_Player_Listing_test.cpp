/** @file cKT_Player_Listing_test.cpp The transfer-status setter, an AI club's listing decision and the listing news. */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KT_PlayerLife.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

class PlayerListing : public PlayerLife {};

// The two values the setter draws first: lo 2..4 and hi 4..6.
std::pair<int32_t, int32_t> Setter_Draws(int32_t seed) {
    const int32_t a = Random_Next_Seed(&seed);
    const int32_t b = Random_Next_Seed(&seed);
    return {a % 3 + 2, b % 3 + 4};
}

}  // namespace

TEST_F(PlayerListing, TheSetterFollowsTheRulesOfEachValue) {
    constexpr uint16_t AI = 2, USER = 3, NONE = 0;
    const struct {
        uint16_t old, s;
        uint16_t club;
        bool loan, locked, bot;
        uint16_t expected;
        std::vector<int32_t> messages;
        bool considered;
        int32_t countdown;  // the listing countdown after, from 2 before
    } cases[] = {
        {1, 1, AI, false, false, false, 1, {}, false, 2},
        {1, 8, AI, false, false, false, 8, {}, true, 0},
        {1, 16, AI, false, false, false, 16, {128}, true, 0},
        {16, 16, AI, false, false, false, 16, {}, true, 0},        // listed already: no news again
        {1, 32, AI, false, false, false, 32, {134}, true, 0},
        {0x4405, 2, AI, false, false, false, 0x4406, {1561}, false, 0},  // bits 1-2, 10, 12, 14, 15 kept
        {0x4405, 4, AI, false, false, false, 0x4404, {131}, false, 0},
        {0x0027, 0x1000, AI, false, false, false, 0x1006, {1561}, false, 0},  // bit 1 stays
        {0x0027, 1024, AI, false, false, false, 0x0407, {1561}, false, 3},  // bits 0-2 kept too; back in 3 months
        {1, 0x2000, AI, false, false, false, 0x2000, {}, false, 0},
        {1, 64, AI, false, false, false, 64, {}, false, 0},
        {1, 2048, AI, false, false, false, 2048, {}, false, 2},
        {1, 512, AI, false, false, false, 512, {}, true, 2},
        {512, 8, AI, false, false, false, 512, {}, false, 2},       // open to approaches holds
        {2048, 8, AI, false, false, false, 2048, {}, false, 2},     // on loan by status: only contract values
        {2048, 2, AI, false, false, false, 2, {1561}, false, 0},
        {256, 1, AI, false, false, false, 256, {}, false, 2},       // the free list holds
        {1, 8, AI, true, false, false, 1, {}, false, 2},            // on loan: nothing
        {1, 256, AI, true, false, false, 1, {}, false, 2},          // on loan: never released
        {1, 16, AI, false, true, false, 1, {}, false, 2},           // a locked offer
        {1, 16, AI, false, false, true, 1, {}, false, 2},           // a bot
        {1, 16, USER, false, false, false, 16, {}, false, 2},       // the user's own decision, no news
        {1, 2, USER, false, false, false, 2, {}, false, 0},
        {1, 16, NONE, false, false, false, 16, {}, true, 0},        // no club: no news
        {1, 3, AI, false, false, false, 1, {}, false, 2},           // no such status
        {1, 0, AI, false, false, false, 1, {}, false, 2},
        {1, 0x8000, AI, false, false, false, 1, {}, false, 2},
    };
    uint16_t index = 10;
    for (const auto& c : cases) {
        cLifePlayer& p = Make(++index, c.club);
        p.Set_Transfer_Status_Word(c.old);
        p.Set_Listing_Countdown(2);
        if (c.loan) p.Set_Loan_Club(c.club == NONE ? 9 : c.club);
        if (c.locked) clubs.locked_offers.insert(Player_ID(index).GetValue());
        p.Set_Bot(c.bot);
        informer.posts.clear();
        clubs.considered.clear();
        SeededGame game(1000 + index);
        p.Set_Transfer_Status(c.s);
        SCOPED_TRACE(testing::Message() << "old " << c.old << " s " << c.s << " club " << c.club);
        EXPECT_EQ(p.Get_Transfer_Status(), c.expected);
        EXPECT_EQ(informer.Types(), c.messages);
        for (const auto& post : informer.posts) {
            EXPECT_EQ(post.from, cID(KTCORE_TYPEID_News, 0));
            EXPECT_EQ(post.attached, Player_ID(index));
        }
        EXPECT_EQ(clubs.considered.size(), c.considered ? 1u : 0u);
        EXPECT_EQ(p.Get_Listing_Countdown(), c.countdown);
        int32_t copy = 1000 + index;
        Random_Next_Seed(&copy);
        Random_Next_Seed(&copy);
        EXPECT_EQ(Game_Random_Seed, copy);  // two draws whatever happens
    }
}

TEST_F(PlayerListing, ReleaseEndsTheContractAndTakesHimOffTheSquad) {
    cLifePlayer& p = Make(20);
    p.Set_Transfer_Status(cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(p.Get_Contract_End(), 0u);
    EXPECT_GT(p.Get_Renewal_Date(), KT_Now());  // an end of 0 has no renewal day to reach
    ASSERT_EQ(clubs.squad_changes.size(), 1u);
    EXPECT_EQ(clubs.squad_changes[0].club, Club_ID(AI_CLUB));
    EXPECT_EQ(clubs.squad_changes[0].player, Player_ID(20));
    EXPECT_FALSE(clubs.squad_changes[0].added);

    // Open to approaches gives way to release only without a second club.
    cLifePlayer& open = Make(21);
    open.Set_Transfer_Status_Word(cKT_Player::TS_OPEN_TO_APPROACHES);
    open.Set_Second_Club(4);
    open.Set_Transfer_Status(cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(open.Get_Transfer_Status(), cKT_Player::TS_OPEN_TO_APPROACHES);
    open.Set_Second_Club(0);
    open.Set_Transfer_Status(cKT_Player::TS_FREE_LIST);
    EXPECT_EQ(open.Get_Transfer_Status(), cKT_Player::TS_FREE_LIST);
}

TEST_F(PlayerListing, TheUsersListingDrawsThePressOrTheChairman) {
    const KT_GameTime now = KT_Now();
    clubs.clubs[USER_CLUB].player_facts.reference_time = now - 129601;
    // Seeds where lo and hi differ, so each answer picks one reaction.
    int32_t seed = 1;
    while (Setter_Draws(seed).first == Setter_Draws(seed).second) ++seed;
    const auto [lo, hi] = Setter_Draws(seed);

    cLifePlayer& p = Make(30, USER_CLUB);
    clubs.squad_listed = hi;
    for (int round = 0; round < 2; ++round) {  // the press comments once
        SeededGame game(seed);
        p.Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    }
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_8);
    ASSERT_EQ(informer.Types(), std::vector<int32_t>{331});
    EXPECT_EQ(informer.posts[0].from, cID(KTCORE_TYPEID_Press, static_cast<uint16_t>(hi)));

    informer.posts.clear();
    clubs.squad_listed = lo;
    for (int round = 0; round < 2; ++round) {
        SeededGame game(seed);
        p.Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    }
    ASSERT_EQ(informer.Types(), std::vector<int32_t>{792});
    EXPECT_EQ(informer.posts[0].from, cID(KTCORE_TYPEID_Chairman, 1));
    EXPECT_EQ(informer.posts[0].attached, Club_ID(USER_CLUB));

    // A chairman who looked at the club within 90 days says nothing; other counts draw nobody.
    informer.posts.clear();
    clubs.clubs[USER_CLUB].player_facts.reference_time = now - 129600;
    cFakeInformer fresh;
    KT_Set_Informer_Queries(&fresh);
    SeededGame game(seed);
    p.Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    clubs.squad_listed = 7;
    p.Set_Transfer_Status(cKT_Player::TS_TRANSFER_8);
    EXPECT_TRUE(fresh.posts.empty());
    KT_Set_Informer_Queries(&informer);
}

TEST_F(PlayerListing, AnAIClubListsOnlyPlayersTooGoodForItAndSettled) {
    const struct {
        int32_t rating;       // against the club's 50
        int32_t months_since_move;
        int32_t age;
        bool top_club, user_club, on_loan, warned;
        int32_t club_rating;
        int32_t expected_low, expected_high;  // listings out of 10,000 days
    } cases[] = {
        {53, 0, 25, false, false, false, false, 50, 0, 0},        // d 3: never
        {55, 0, 25, false, false, false, false, 50, 60, 150},     // d 5: 1 %
        {58, 0, 25, false, false, false, false, 50, 140, 270},    // d 8: 2 %
        {70, 0, 25, false, false, false, false, 50, 230, 380},    // d 20: 3 %
        {70, 1, 25, false, false, false, false, 50, 0, 0},        // moved lately
        {70, 0, 34, false, false, false, false, 50, 0, 0},        // too old
        {70, 0, 25, true, false, false, false, 50, 0, 0},         // a top club keeps everyone
        {70, 0, 25, false, true, false, false, 50, 0, 0},         // the user decides
        {70, 0, 25, false, false, true, false, 50, 0, 0},
        {70, 0, 25, false, false, false, true, 50, 0, 0},
        {99, 0, 25, false, false, false, false, 84, 0, 0},        // a club rated 84 or more
    };
    for (const auto& c : cases) {
        auto& facts = clubs.clubs[AI_CLUB].player_facts;
        facts.rating = c.club_rating;
        facts.top_club = c.top_club;
        facts.user_club = c.user_club;
        cLifePlayer& p = Make(40);
        p.rating = c.rating;
        p.age = c.age;
        if (c.on_loan) p.Set_Loan_Club(AI_CLUB);
        p.Set_Status_Bit(cKT_Player::STATUS_RETIREMENT_WARNED, c.warned);
        SeededGame game(4711);
        int32_t listings = 0;
        for (int day = 0; day < 10000; ++day) {
            p.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
            p.Set_Months_Since_Move(c.months_since_move);
            p.Consider_Listing();
            if (p.Get_Transfer_Status() == cKT_Player::TS_CONTRACT_2) ++listings;
        }
        EXPECT_GE(listings, c.expected_low) << c.rating << "/" << c.club_rating;
        EXPECT_LE(listings, c.expected_high) << c.rating << "/" << c.club_rating;
    }
}

TEST_F(PlayerListing, AContractListedPlayerMovesToTheTransferListOrBack) {
    cLifePlayer& p = Make(50);
    p.rating = 70;
    p.age = 25;
    SeededGame game(99);
    int32_t days = 0;
    p.Set_Transfer_Status_Word(cKT_Player::TS_CONTRACT_2);
    while (p.Get_Transfer_Status() == cKT_Player::TS_CONTRACT_2 && days < 10000) {
        p.Consider_Listing();
        ++days;
    }
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_16);
    EXPECT_EQ(informer.Types(), std::vector<int32_t>{128});

    // Outside the transfer windows he stays where he is.
    clubs.clubs[AI_CLUB].player_facts.transfer_window = 1;
    p.Set_Transfer_Status_Word(cKT_Player::TS_CONTRACT_2);
    for (int day = 0; day < 2000; ++day) p.Consider_Listing();
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_CONTRACT_2);

    // A player no better than his club comes off the list.
    p.rating = 52;
    p.Consider_Listing();
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    p.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_32);
    p.Consider_Listing();
    EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_32);  // only 2 and 16 go back
}

TEST_F(PlayerListing, ListingNewsComesFromTheTablesOfTheStatus) {
    const std::set<int32_t> contract_2 = {152, 142, 140, 144, 146};
    const std::set<int32_t> transfer_16 = {148, 162, 156, 168, 174};
    const std::set<int32_t> contract_4 = {154, 164, 158, 170};
    const std::set<int32_t> transfer_32 = {150, 166, 160, 172};
    const struct {
        uint16_t status;
        const std::set<int32_t>* types;
        int32_t low, high;  // news items out of 10,000 calls
    } cases[] = {
        {2, &contract_2, 220, 380},
        {16, &transfer_16, 220, 380},
        {4, &contract_4, 400, 600},
        {32, &transfer_32, 400, 600},
        {1, nullptr, 0, 0},
        {64, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        cLifePlayer& p = Make(60);
        p.Set_Transfer_Status_Word(c.status);
        informer.posts.clear();
        SeededGame game(2024);
        for (int i = 0; i < 10000; ++i) p.Post_Listing_News();
        const auto count = static_cast<int32_t>(informer.posts.size());
        EXPECT_GE(count, c.low) << c.status;
        EXPECT_LE(count, c.high) << c.status;
        for (const auto& post : informer.posts) {
            EXPECT_EQ(c.types->count(post.type), 1u) << c.status << ": " << post.type;
            EXPECT_EQ(post.from, cID(KTCORE_TYPEID_News, 0));
            EXPECT_EQ(post.attached, Player_ID(60));
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
