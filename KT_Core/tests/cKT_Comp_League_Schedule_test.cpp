/** @file cKT_Comp_League_Schedule_test.cpp The league's schedules as position pairings and its prize table. */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cKT_Comp_League.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using Pairings = std::vector<cKT_League_Pairing>;

Pairings Round_Robin(int32_t clubs, int32_t days, int32_t legs) {
    Pairings out;
    KT_League_Round_Robin(clubs, days, legs, &out);
    return out;
}

// No club twice on one match day.
void Expect_One_Match_A_Day(const Pairings& pairings) {
    std::map<int32_t, std::set<int32_t>> playing;
    for (const cKT_League_Pairing& p : pairings) {
        EXPECT_NE(p.home, p.away);
        EXPECT_TRUE(playing[p.match_day].insert(p.home).second) << "day " << p.match_day << " club " << p.home;
        EXPECT_TRUE(playing[p.match_day].insert(p.away).second) << "day " << p.match_day << " club " << p.away;
    }
}

TEST(LeagueRoundRobin, EveryPairMeetsOncePerLegAndLaterLegsTurnTheFirstLegsHomeSides) {
    struct Case {
        int32_t clubs, legs;
    };
    for (const Case c : {Case{2, 1}, Case{4, 1}, Case{6, 2}, Case{10, 2}, Case{20, 2}, Case{8, 3}}) {
        SCOPED_TRACE(testing::Message() << c.clubs << " clubs, " << c.legs << " legs");
        const int32_t rounds = c.clubs - 1;
        const Pairings all = Round_Robin(c.clubs, rounds * c.legs, c.legs);
        ASSERT_EQ(all.size(), static_cast<size_t>(c.legs * c.clubs * (c.clubs - 1) / 2));
        Expect_One_Match_A_Day(all);
        std::map<std::pair<int32_t, int32_t>, int32_t> first_leg_home;  // unordered pair -> home in leg 0
        for (const cKT_League_Pairing& p : all) {
            ASSERT_GE(p.match_day, 0);
            ASSERT_LT(p.match_day, rounds * c.legs);
            EXPECT_EQ(p.leg, static_cast<uint32_t>(p.match_day / rounds));
            const auto key = std::minmax(p.home, p.away);
            if (p.leg == 0) {
                EXPECT_TRUE(first_leg_home.emplace(key, p.home).second) << "pair met twice in the first leg";
                continue;
            }
            const auto first = first_leg_home.find(key);
            ASSERT_NE(first, first_leg_home.end());
            EXPECT_EQ(p.home, p.leg % 2 != 0 ? (first->second == key.first ? key.second : key.first) : first->second);
        }
        EXPECT_EQ(first_leg_home.size(), static_cast<size_t>(c.clubs * (c.clubs - 1) / 2));
    }
}

TEST(LeagueRoundRobin, FirstRoundsFollowTheRotation) {
    // 4 clubs: round 0 (even) has the far club at home; then the order is 1, 4, 2, 3 and round 1 the near one.
    const Pairings four = Round_Robin(4, 3, 1);
    ASSERT_EQ(four.size(), 6u);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{3, 0}, {2, 1}, {0, 2}, {3, 1}, {1, 0}, {3, 2}};
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(std::make_pair(four[k].home, four[k].away), expected[k]) << k;
        EXPECT_EQ(four[k].match_day, static_cast<int32_t>(k / 2));
    }
}

TEST(LeagueRoundRobin, AnOddCountLeavesTheMiddleOfTheRotationOut) {
    // The first club never turns, so with five clubs the third sits out twice and the first never.
    const Pairings five = Round_Robin(5, 5, 1);
    ASSERT_EQ(five.size(), 10u);
    Expect_One_Match_A_Day(five);
    const int32_t sitting_out[5] = {2, 1, 4, 3, 2};
    for (int32_t day = 0; day < 5; ++day) {
        std::set<int32_t> playing;
        for (const cKT_League_Pairing& p : five) {
            if (p.match_day != day) continue;
            playing.insert(p.home);
            playing.insert(p.away);
        }
        EXPECT_EQ(playing.size(), 4u) << day;
        EXPECT_EQ(playing.count(sitting_out[day]), 0u) << day;
    }
}

TEST(LeagueRoundRobin, CountsThatGiveNoRoundGiveNoFixtures) {
    struct Case {
        int32_t clubs, days, legs;
    };
    for (const Case c : {Case{0, 10, 1}, Case{1, 10, 1}, Case{4, 0, 1}, Case{4, 6, 0}, Case{4, 1, 2}, Case{4, -3, 1}}) {
        EXPECT_TRUE(Round_Robin(c.clubs, c.days, c.legs).empty()) << c.clubs << "/" << c.days << "/" << c.legs;
    }
    // More match days than a leg needs: the rotation goes round again.
    EXPECT_EQ(Round_Robin(4, 8, 2).size(), 16u);
}

TEST(LeagueFixedSchedules, TwelveClubsMeetThreeTimesAndTheSplitStaysInsideItsHalves) {
    Pairings twelve;
    KT_League_Twelve_Schedule(&twelve);
    ASSERT_EQ(twelve.size(), 198u);
    Expect_One_Match_A_Day(twelve);
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> homes;
    for (const cKT_League_Pairing& p : twelve) {
        EXPECT_LT(p.match_day, 33);
        EXPECT_EQ(p.leg, 0u);
        homes[std::minmax(p.home, p.away)].push_back(p.home);
    }
    EXPECT_EQ(homes.size(), 66u);
    for (const auto& [pair, home] : homes) {
        ASSERT_EQ(home.size(), 3u);
        // The middle pass turns the first pass round; the last repeats the first.
        EXPECT_NE(home[0], home[1]);
        EXPECT_EQ(home[0], home[2]);
    }
    // Round 1 (t = 0, even) has the second club of each pair at home in passes 0 and 2.
    EXPECT_EQ(twelve[0].home, 1);
    EXPECT_EQ(twelve[0].away, 0);

    Pairings split;
    KT_League_Split_Schedule(&split);
    ASSERT_EQ(split.size(), 30u);
    Expect_One_Match_A_Day(split);
    std::set<std::pair<int32_t, int32_t>> met;
    for (const cKT_League_Pairing& p : split) {
        EXPECT_GE(p.match_day, 33);
        EXPECT_LE(p.match_day, 37);
        EXPECT_EQ(p.home / 6, p.away / 6) << "across the halves";
        EXPECT_TRUE(met.insert(std::minmax(p.home, p.away)).second);
    }
    // First round: the top half's b at home, the bottom half's a.
    EXPECT_EQ(std::make_pair(split[0].home, split[0].away), std::make_pair(1, 0));
    EXPECT_EQ(std::make_pair(split[15].home, split[15].away), std::make_pair(6, 7));

    Pairings five;
    KT_League_Five_Schedule(&five);
    ASSERT_EQ(five.size(), 10u);
    Expect_One_Match_A_Day(five);
    EXPECT_EQ(std::make_pair(five[3].home, five[3].away), std::make_pair(1, 4));
}

TEST(LeaguePrize, ByDivisionAndPosition) {
    const cID full(KTCORE_TYPEID_Country, 29);
    const cID tenth(KTCORE_TYPEID_Country, 99);
    struct Case {
        uint32_t division;
        int32_t position;
        const cID* country;
        int32_t prize;
    };
    const Case cases[] = {
        {1, 0, nullptr, 20000000}, {1, 19, nullptr, 5750000}, {1, 0, &full, 20000000}, {1, 1, &tenth, 1925000},
        {1, 27, nullptr, 100000},  // below nothing: the floor
        {1, 3, &tenth, 1775000},   {2, 0, nullptr, 1000000},  {2, 3, nullptr, 250000}, {3, 0, nullptr, 500000},
        {3, 9, nullptr, 50000},    {4, 1, nullptr, 125000},   {0, 0, nullptr, 100000}, {6, 3, nullptr, 25000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KT_League_Prize(c.division, c.position, c.country), c.prize) << c.division << "/" << c.position;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
