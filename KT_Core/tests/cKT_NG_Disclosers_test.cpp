/** @file cKT_NG_Disclosers_test.cpp Scouting disclosure: disclosers.bin, facts shown by knowledge level and group, the scout report and damaged files. */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_DiscloserFiles.h"
#include "KT_PeopleFakes.h"
#include "TestFolder.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using kt_assets::DiscloserDef;
using people_test::Club;

constexpr uint8_t DEF = 1;
constexpr uint8_t MID = 11;
constexpr uint8_t ATT = 6;
constexpr uint8_t GK = 5;
constexpr int32_t ALWAYS_100 = 6;
constexpr int32_t RATING = 2;
constexpr int32_t FITNESS = 24;

using people_test::cRatedPlayer;

// Every fact active on a scale of 100, needing level 1 of defenders, 2 of midfielders, 3 of attackers and 4 of
// goalkeepers, relevant to every group.
std::vector<DiscloserDef> Graded_Facts() {
    DiscloserDef fact;
    fact.active = true;
    fact.maximum = 100;
    for (uint32_t group = 1; group <= 4; ++group) {
        fact.needed[group] = group;
        fact.relevant[group] = true;
    }
    return std::vector<DiscloserDef>(cKT_NG_Disclosers::FACT_COUNT, fact);
}

class Disclosers : public people_test::BanWorld {
protected:
    void SetUp() override {
        BanWorld::SetUp();
        core->players.real_players = 1095;  // one unit of scouting progress knows a player fully
        clubs.clubs[1];
        clubs.clubs[2].player_facts.user_club = true;
    }
    void TearDown() override {
        people_test::Resolvable().clear();
        BanWorld::TearDown();
    }
    int32_t Load(const std::vector<DiscloserDef>& facts) {
        return table.Initialise_From(folder.Write("disclosers.bin", kt_assets::DisclosersFile(facts)).c_str());
    }
    // Player `index` of the club at a knowledge level 0-5.
    cRatedPlayer& Make(uint16_t index, uint8_t position, int32_t level, uint16_t club = 1) {
        cRatedPlayer& player = players[index];
        player.rating = 50;
        player.Set_ID(cID(KTCORE_TYPEID_Player, index));
        player.Set_Position(position);
        player.Set_Contract_Club_ID(club != 0 ? Club(club) : cID());
        player.Set_Scouting_Progress(static_cast<float>(level) / 5.0f);
        people_test::Resolvable()[index] = &player;
        return player;
    }
    static cID Id(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
    int32_t Shown(int32_t fact, uint16_t index) {
        int32_t value = -7;
        const int32_t shown = table.Disclose(fact, Id(index), 0, &value);
        if (shown == 0) {
            EXPECT_EQ(value, 0);
        }
        return shown;
    }

    TestFolder folder;
    cKT_NG_Disclosers table;
    std::map<uint16_t, cRatedPlayer> players;
};

TEST_F(Disclosers, EachGroupSeesAFactFromItsOwnLevel) {
    ASSERT_EQ(Load(Graded_Facts()), BPC_ERR_OK);
    const struct {
        uint8_t position;
        int32_t needed;
    } groups[] = {{DEF, 1}, {MID, 2}, {ATT, 3}, {GK, 4}, {0, 0}};
    uint16_t index = 10;
    for (const auto& g : groups) {
        if (g.needed > 0) {
            Make(index, g.position, g.needed - 1);
            EXPECT_EQ(Shown(ALWAYS_100, index), 0) << "position " << int{g.position};
            ++index;
        }
        Make(index, g.position, g.needed);
        int32_t value = 0;
        EXPECT_EQ(table.Disclose(ALWAYS_100, Id(index), 0, &value), 1) << "position " << int{g.position};
        EXPECT_EQ(value, 100);
        ++index;
    }
}

TEST_F(Disclosers, TheUsersClubAndBotsShowEveryFactAndHiddenFactsReadAsTheMark) {
    ASSERT_EQ(Load(Graded_Facts()), BPC_ERR_OK);
    Make(1, GK, 0, 2);            // at the user's club
    Make(2, GK, 0).Set_Bot(true);  // a bot
    Make(3, GK, 3);
    EXPECT_EQ(Shown(RATING, 1), 1);
    EXPECT_EQ(Shown(RATING, 2), 1);
    EXPECT_EQ(Shown(RATING, 3), 0);

    char text[8] = "xxxxxxx";
    int32_t value = 0;
    EXPECT_EQ(table.Disclose_Text(ALWAYS_100, Id(3), 0, text, sizeof text, &value), cKT_NG_Disclosers::HIDDEN_VALUE);
    EXPECT_STREQ(text, "\xB6");
    EXPECT_EQ(value, 31268);
    players[3].rating = 77;
    EXPECT_EQ(table.Disclose_Text(RATING, Id(1), 0, text, sizeof text, &value), 50);
    EXPECT_STREQ(text, "50");
    EXPECT_EQ(table.Disclose_Percent(ALWAYS_100, Id(3), 0), -1);
    EXPECT_EQ(table.Disclose_Percent(ALWAYS_100, Id(1), 0), 100);

    // Facts outside the table and players who do not resolve are never disclosed.
    for (int32_t fact : {0, -1, 92, 1000}) EXPECT_EQ(Shown(fact, 1), 0) << fact;
    EXPECT_EQ(Shown(ALWAYS_100, 99), 0);
}

TEST_F(Disclosers, MissingShortOrOvercountedFilesAreRefusedAndDiscloseNothing) {
    Make(1, DEF, 5, 2);
    EXPECT_EQ(table.Initialise_From(folder.Path("absent.bin").c_str()), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_FALSE(table.Has_Records());
    EXPECT_EQ(Shown(ALWAYS_100, 1), 0);

    std::vector<DiscloserDef> short_file = Graded_Facts();
    short_file.pop_back();
    const std::string overcounted = fixtures::AssetFile(
        std::vector<std::string>(91, kt_assets::DiscloserRecord(Graded_Facts()[0])), 92);
    for (const std::string& bytes : {kt_assets::DisclosersFile(short_file), overcounted, std::string("tiny")}) {
        BPC_Error().ResetForTests();
        ASSERT_EQ(Load(Graded_Facts()), BPC_ERR_OK);
        EXPECT_EQ(table.Initialise_From(folder.Write("bad.bin", bytes).c_str()), BPC_ERR_FILE_LOAD);
        EXPECT_FALSE(table.Has_Records());
        EXPECT_EQ(Shown(ALWAYS_100, 1), 0);
    }
}

class DiscloserReport : public Disclosers {
protected:
    // Fact 6 needs level 1 of defenders and is in report kind 2; the rating needs level 3; fitness needs level 2
    // but says nothing of defenders. Every other fact is inactive.
    void SetUp() override {
        Disclosers::SetUp();
        std::vector<DiscloserDef> facts(cKT_NG_Disclosers::FACT_COUNT);
        auto set = [&](int32_t fact, uint32_t needed, bool relevant) {
            DiscloserDef& d = facts[static_cast<size_t>(fact - 1)];
            d.active = true;
            d.maximum = 100;
            d.needed[1] = needed;
            d.relevant[1] = relevant;
        };
        set(ALWAYS_100, 1, true);
        facts[ALWAYS_100 - 1].report_kind[2] = true;
        set(RATING, 3, true);
        set(FITNESS, 2, false);
        ASSERT_EQ(Load(facts), BPC_ERR_OK);
        clubs.has_user = true;
        clubs.user.club = Club(2);
        clubs.clubs[2].squad = {Id(20), Id(21)};
        Make(20, MID, 0, 2).rating = 30;
        Make(21, MID, 0, 2).rating = 50;  // the user's club's mean rating is 40
    }
    struct Report {
        int32_t answer, accuracy, hidden;
    };
    Report Run(int32_t kind, uint16_t index) {
        Report r{0, -1, -1};
        r.answer = table.Scout_Report(kind, Id(index), &r.accuracy, &r.hidden);
        return r;
    }
};

TEST_F(DiscloserReport, TheReportIsOneLevelStricterThanDisclosure) {
    Make(1, DEF, 3).rating = 60;
    EXPECT_EQ(Shown(RATING, 1), 1);  // level 3 shows the rating ...
    Report r = Run(0, 1);            // ... but the report still counts it hidden: 1 of 3 facts
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.accuracy, 100);
    EXPECT_EQ(r.hidden, 33);

    Make(1, DEF, 4).rating = 60;
    r = Run(0, 1);  // the rating is now known: 60 against the club's 40 on a scale of 100 is 80 accurate
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(table.Get_Accuracy(RATING, Id(1), 0), 80);
    EXPECT_EQ(r.accuracy, 90);
    EXPECT_EQ(r.hidden, 0);

    r = Run(2, 1);  // report kind 2 looks only at the facts marked for it
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.accuracy, 100);
    EXPECT_EQ(r.hidden, 0);
}

TEST_F(DiscloserReport, UnscoutedPlayersAndMissingUsersGiveNoReport) {
    Make(1, DEF, 0);
    EXPECT_EQ(Run(0, 1).answer, 0);
    EXPECT_EQ(Run(0, 1).hidden, 100);
    Make(2, DEF, 0, 2);
    EXPECT_EQ(Run(0, 2).answer, 0);
    EXPECT_EQ(Run(0, 2).hidden, 0);  // a player of the user's own club hides nothing
    EXPECT_EQ(Run(0, 99).answer, 0);

    Make(3, DEF, 5);
    clubs.has_user = false;  // no user club to compare with: nothing is accurate
    EXPECT_EQ(table.Get_Accuracy(RATING, Id(3), 0), 0);
    EXPECT_EQ(table.Get_Accuracy(7, Id(3), 0), 100);  // an inactive fact
    const Report r = Run(0, 3);
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.accuracy, 0);  // both known facts compare with nothing
    EXPECT_EQ(r.hidden, 0);
}

TEST_F(Disclosers, FactsReadThePlayersRecord) {
    ASSERT_EQ(Load(Graded_Facts()), BPC_ERR_OK);
    cRatedPlayer& p = Make(1, DEF, 0, 2);
    auto value = [&](int32_t fact, int32_t argument = 0) {
        int32_t v = -7;
        EXPECT_EQ(table.Disclose(fact, Id(1), argument, &v), 1) << fact;
        return v;
    };
    p.rating = 0x1FF;
    EXPECT_EQ(value(RATING), 0xFF);
    EXPECT_EQ(value(ALWAYS_100), 100);

    // A wage never worked out is worked out once and kept.
    EXPECT_EQ(p.Get_Cached_Wage(), 0u);
    const int32_t yearly = value(3);
    EXPECT_EQ(static_cast<uint32_t>(yearly), p.Get_Cached_Wage() * 52);
    EXPECT_GT(p.Get_Cached_Wage(), 0u);
    EXPECT_EQ(value(3), yearly);

    // Four league appearances with a performance total of 10: 2500 per thousand; none at all: 0.
    cKT_PlayerStats& s = p.Get_Stats();
    s.Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 4);
    s.entries[KT_STATS_LEAGUE].performance = 10.0f;
    s.Add(KT_STATS_LEAGUE, cKT_PlayerStats::GOALS, 3);
    s.Add(KT_STATS_LEAGUE, cKT_PlayerStats::SHOTS_ON_TARGET, 5);
    s.Add(KT_STATS_LEAGUE, cKT_PlayerStats::SHOTS_OFF_TARGET, 6);
    s.Add(KT_STATS_CUP, cKT_PlayerStats::GOALS, 2);
    EXPECT_EQ(value(58), 2500);  // league block
    EXPECT_EQ(value(69), 0);     // cups block: no appearance, no performance
    EXPECT_EQ(value(56), 3);
    EXPECT_EQ(value(45), 5);     // all club competitions: the league's 3 and the cup's 2
    EXPECT_EQ(value(67), 2);
    EXPECT_EQ(value(65), 11);
    EXPECT_EQ(value(66), 11);

    // Bonuses of his contract; none without one.
    EXPECT_EQ(value(90), -1);
    EXPECT_EQ(value(91), -1);
    clubs.bonuses[Id(1).GetValue()] = {700, 300};
    EXPECT_EQ(value(90), 700);
    EXPECT_EQ(value(91), 300);
}

// Damaged files are refused whole or read as 91 facts that every player can be asked about.
TEST_F(Disclosers, SeededMutationsOfTheFileAreRefusedOrWellFormed) {
    std::vector<DiscloserDef> facts = Graded_Facts();
    facts.resize(93, facts[0]);  // a file may carry records beyond the ones the game reads
    const std::string valid = kt_assets::DisclosersFile(facts);
    Make(1, MID, 2);
    Make(2, GK, 0, 2);
    std::mt19937 rng(29140);
    int32_t refused = 0, accepted = 0;
    for (int32_t round = 0; round < 1500; ++round) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        const int32_t result = table.Initialise_From(folder.Write("disclosers.bin", bytes).c_str());
        if (result != BPC_ERR_OK) {
            ++refused;
            EXPECT_FALSE(table.Has_Records()) << round;
            EXPECT_EQ(Shown(ALWAYS_100, 2), 0) << round;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(table.Has_Records()) << round;
        int32_t accuracy = 0, hidden = 0;
        table.Scout_Report(0, Id(1), &accuracy, &hidden);
        EXPECT_GE(hidden, 0);
        EXPECT_LE(hidden, 100);
        for (int32_t fact = 1; fact <= cKT_NG_Disclosers::FACT_COUNT; ++fact) {
            const cKT_NG_Disclosers::Fact* limits = table.Get_Fact(fact);
            ASSERT_NE(limits, nullptr);
            for (int32_t group = 1; group <= 4; ++group) EXPECT_LE(limits->needed[group], 7);
            EXPECT_LT(limits->maximum, 1u << 23);
            table.Disclose_Percent(fact, Id(2), 0);
        }
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(accepted, 100);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
