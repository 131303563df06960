/** @file cKT_Players_Rankings_test.cpp Best players, top scorers and offenders by country, league or cup; ranked lists, free players and scouting counts. */
#include <gtest/gtest.h>

#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PeopleFakes.h"
#include "cBPC_Filter.h"
#include "cKT_Players.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using people_test::Club;
using people_test::League;
using world_test::CountryID;

// Fills a player container by line number and checks whom its rankings, lists and counts pick, and
// in what order. Add puts a player at a line with an ID of the same index, so a result can be read
// back as a line, and Score adds to his statistics. The fixture places club 1 in league A and a
// cup, and club 2 in league B. A league or cup filter goes by a player's club, a country filter in
// the rankings by his nationality.
constexpr uint16_t LEAGUE_A = 7;
constexpr uint16_t LEAGUE_B = 8;
constexpr uint16_t CUP = 9;

using people_test::cRatedPlayer;

class Rankings : public people_test::PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        // The container has to be created before Add can insert into it, so a failure here stops
        // the set-up.
        ASSERT_EQ(players.Create(), BPC_ERR_OK);
        comps.pnp_flags[LEAGUE_A] = 0x400;  // leagues: their statistics are the league kind
        comps.pnp_flags[LEAGUE_B] = 0x400;
        // Club 1 in league A of country 1 (and in the cup), club 2 in league B of country 2.
        clubs.clubs[1].country = CountryID(1);
        // The league is kept as a full ID value, the cup below it as a bare index.
        clubs.clubs[1].player_facts.league = League(LEAGUE_A).GetValue();
        clubs.clubs[1].player_facts.cup_1 = CUP;
        clubs.clubs[2].country = CountryID(2);
        clubs.clubs[2].player_facts.league = League(LEAGUE_B).GetValue();
    }
    cRatedPlayer& Add(int32_t line, uint16_t club, uint16_t nationality = 1) {
        auto* player = new cRatedPlayer;
        player->Set_ID(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(line)));
        player->Set_Contract_Club_ID(club != 0 ? Club(club) : cID());
        player->Set_Nationality_ID(CountryID(nationality));
        // Insertion has to return the requested line, because the expected results name players by
        // line.
        EXPECT_EQ(players.Insert_At(player, line), line);
        return *player;
    }
    // Amounts are added to what the player already has, so calling this for a second competition
    // or a second time keeps the earlier figures.
    static void Score(cKT_Player& p, int32_t kind, uint32_t goals, uint32_t yellow = 0, uint32_t red = 0) {
        p.Get_Stats().Add(kind, cKT_PlayerStats::GOALS, goals);
        p.Get_Stats().Add(kind, cKT_PlayerStats::YELLOW_CARDS, yellow);
        p.Get_Stats().Add(kind, cKT_PlayerStats::RED_CARDS, red);
    }
    static uint16_t Line(cID id) { return id.GetItemIndex(); }
    static std::vector<uint16_t> Lines(const cBPC_Filter<cID>& list) {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i).GetItemIndex());
        return out;
    }

    cKT_Players players;
};

TEST_F(Rankings, SingleBestFindersKeepTheLowerLineOnTiesAndAnswerNothingAtZero) {
    // Starts as a club ID, so the check below proves that a search without a result clears it.
    cID out = Club(5);
    EXPECT_EQ(players.Find_Top_Scorer(&out, cID()), 0);
    EXPECT_EQ(out, cID());
    Add(3, 1).rating = 60;
    Add(5, 1).rating = 70;
    Add(8, 2).rating = 70;
    // There are players now, but a best figure of 0 does not count as a result.
    EXPECT_EQ(players.Find_Top_Scorer(&out, cID()), 0);  // nobody has scored
    EXPECT_EQ(out, cID());
    EXPECT_EQ(players.Find_Worst_Disciplined(&out, cID()), 0);

    Score(*players.Item_At(3), KT_STATS_LEAGUE, 2, 4, 0);  // 4 yellows
    Score(*players.Item_At(5), KT_STATS_LEAGUE, 4, 1, 1);  // 3 x 1 red + 1 yellow = 4
    Score(*players.Item_At(8), KT_STATS_LEAGUE, 4, 0, 2);  // 6
    EXPECT_EQ(players.Find_Top_Scorer(&out, cID()), 1);
    EXPECT_EQ(Line(out), 5);
    EXPECT_EQ(players.Find_Best_Player(&out, cID()), 1);
    EXPECT_EQ(Line(out), 5);
    EXPECT_EQ(players.Find_Worst_Disciplined(&out, cID()), 1);
    EXPECT_EQ(Line(out), 8);
    EXPECT_EQ(players.Find_Worst_Disciplined(&out, League(LEAGUE_A)), 1);
    EXPECT_EQ(Line(out), 3);  // a tie of 4 with line 5 stays with line 3
}

TEST_F(Rankings, CountryFiltersCountEveryCompetitionAndLeagueFiltersOnlyTheirOwn) {
    cKT_Player& a = Add(2, 1, 1);
    Score(a, KT_STATS_LEAGUE, 3);
    Score(a, KT_STATS_CUP, 5);
    Score(Add(4, 1, 1), KT_STATS_LEAGUE, 4);
    Score(Add(6, 2, 1), KT_STATS_LEAGUE, 6);
    Score(Add(9, 0, 1), KT_STATS_LEAGUE, 9);  // no club: only the empty or a country filter takes him
    const struct {
        cID filter;
        uint16_t best;
    } cases[] = {
        {CountryID(1), 9}, {cID(), 9}, {League(LEAGUE_A), 4}, {League(LEAGUE_B), 6}, {CountryID(2), 0},
    };
    for (const auto& c : cases) {
        cID out;
        players.Find_Top_Scorer(&out, c.filter);
        EXPECT_EQ(Line(out), c.best) << c.filter.GetValue();
    }
    // Takes the clubless leader out of the running, so that the total of league and cup goals
    // decides the next search.
    players.Item_At(9)->Get_Stats().Clear_All();
    cID out;
    players.Find_Top_Scorer(&out, CountryID(1));
    EXPECT_EQ(Line(out), 2);  // 3 league and 5 cup goals beat 4 and 6 league goals
}

TEST_F(Rankings, RankedListsHoldWhoQualifiesInOrderUpToTheLimit) {
    Score(Add(1, 1), KT_STATS_LEAGUE, 2, 1);
    Score(Add(2, 1), KT_STATS_LEAGUE, 5, 0, 1);
    Score(Add(3, 1), KT_STATS_LEAGUE, 0, 2);
    Score(Add(4, 1), KT_STATS_LEAGUE, 2);
    Score(Add(5, 2), KT_STATS_LEAGUE, 9, 3);  // another league
    Score(Add(6, 1), KT_STATS_LEAGUE, 1);

    cBPC_Filter<cID> list;
    EXPECT_EQ(players.List_Top_Scorers(&list, League(LEAGUE_A), 10), 4);
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{2, 1, 4, 6}));
    // The same list is used again: each call replaces what it held, and the limit cuts off the
    // lower ranks.
    EXPECT_EQ(players.List_Top_Scorers(&list, League(LEAGUE_A), 2), 2);
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{2, 1}));
    EXPECT_EQ(players.List_Most_Disciplined(&list, League(LEAGUE_A), 10), 3);
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{2, 3, 1}));
    EXPECT_EQ(players.List_Top_Scorers(&list, League(LEAGUE_B), 10), 1);
    // Without a list to fill the answer is 0; these ranked lists do not just count, as
    // List_Available does below.
    EXPECT_EQ(players.List_Top_Scorers(nullptr, League(LEAGUE_A), 10), 0);
    EXPECT_EQ(players.List_Top_Scorers(&list, League(LEAGUE_A), 0), 0);
    // A limit of 0 still empties the list, which held one player from the call for league B.
    EXPECT_EQ(list.GetCount(), 0);

    players.Item_At(1)->Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, 2);
    players.Item_At(1)->Get_Stats().entries[KT_STATS_CUP].performance = 3.0f;
    players.Item_At(4)->Get_Stats().Add(KT_STATS_CUP, cKT_PlayerStats::APPEARANCES, 1);
    players.Item_At(4)->Get_Stats().entries[KT_STATS_CUP].performance = 2.0f;
    EXPECT_EQ(players.List_Best_Performers(&list, cID(KTCORE_TYPEID_Cup, CUP), 10), 2);  // club 1's cup entry
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{4, 1}));
}

// A test for Find_All, which keeps the players for whom it returns 1; 5 is the goalkeeper's
// position code.
int32_t Is_Goalkeeper_Test(cID, const cKT_Player* player) { return player->Get_Position() == 5 ? 1 : 0; }

TEST_F(Rankings, AvailablePlayersAndSearchesCountFirstAndListOnRequest) {
    Add(1, 1);
    Add(2, 0);  // no club
    Add(3, 1).Set_Transfer_Status_Word(cKT_Player::TS_FREE_LIST);
    Add(4, 1).Set_Transfer_Status_Word(cKT_Player::TS_LOAN_128);
    Add(5, 1).Set_Transfer_Status_Word(cKT_Player::TS_OPEN_TO_APPROACHES);
    Add(6, 2).Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_0x2000);
    players.Item_At(5)->Set_Position(5);
    players.Item_At(6)->Set_Position(5);
    EXPECT_EQ(players.List_Available(nullptr), 4);
    cBPC_Filter<cID> list;
    EXPECT_EQ(players.List_Available(&list), 4);
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{2, 3, 4, 6}));
    EXPECT_EQ(players.Find_All(nullptr, Is_Goalkeeper_Test), 2);
    EXPECT_EQ(players.Find_All(&list, Is_Goalkeeper_Test), 2);
    // The list held four players before this call and now has only the two matches.
    EXPECT_EQ(Lines(list), (std::vector<uint16_t>{5, 6}));
}

TEST_F(Rankings, NationalityCountsAndScoutingKnowledgeGoByTheClubsCountry) {
    cKT_Player& home = Add(1, 1, 2);  // plays in country 1 whatever his nationality
    home.Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, true);
    Add(2, 1, 1);
    cKT_Player& away = Add(3, 2, 1);
    away.Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, true);
    Add(4, 0, 1);                          // no club: not counted
    Add(5, 2, 1).Set_Bot(true);            // bots are not counted
    // Started at -1, so that a count left unwritten would show.
    int32_t foreign = -1, foreign_scouted = -1, own = -1, own_scouted = -1;
    players.Count_By_Nationality(Club(1), &foreign, &foreign_scouted, &own, &own_scouted);
    EXPECT_EQ((std::vector<int32_t>{foreign, foreign_scouted, own, own_scouted}), (std::vector<int32_t>{1, 1, 2, 1}));
    // A club that is not known still sets all four counts to 0.
    players.Count_By_Nationality(Club(77), &foreign, &foreign_scouted, &own, &own_scouted);
    EXPECT_EQ((std::vector<int32_t>{foreign, foreign_scouted, own, own_scouted}), (std::vector<int32_t>{0, 0, 0, 0}));

    players.real_players = 0;
    EXPECT_EQ(players.Get_Average_Scout_Knowledge(0, 0), 0.0f);  // nothing to divide by
    players.real_players = 2190;                                  // a reference of 2
    // Progress is divided by the reference of 2, so 1.0, 2.0, 0.5 and 1.5 become 0.5, 1, 0.25 and
    // 0.75.
    players.Item_At(1)->Set_Scouting_Progress(1.0f);
    players.Item_At(2)->Set_Scouting_Progress(2.0f);
    players.Item_At(3)->Set_Scouting_Progress(0.5f);
    players.Item_At(4)->Set_Scouting_Progress(1.5f);  // clubless: his nationality, country 1
    players.Item_At(2)->Set_Position(5);
    clubs.has_user = true;
    clubs.user.club = Club(1);
    // A player counts for his club's country here, not for his nationality: (0.5 + 1 + 0.75) / 3 =
    // 0.75.
    EXPECT_FLOAT_EQ(players.Get_Average_Scout_Knowledge(1, 0), 0.75f);  // players 1, 2 and 4: 0.5, 1 and 0.75
    EXPECT_FLOAT_EQ(players.Get_Average_Scout_Knowledge(2, 0), 0.25f);  // player 3
    // The second argument is a group number and not a position code: 4 selects the goalkeeper,
    // whose code is 5.
    EXPECT_FLOAT_EQ(players.Get_Average_Scout_Knowledge(0, 4), 1.0f);   // the goalkeeper
    // A group without players gives 0 and no division by zero.
    EXPECT_FLOAT_EQ(players.Get_Average_Scout_Knowledge(0, 3), 0.0f);   // no attacker
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
