/** @file cKT_Comp_League_test.cpp Leagues in the game's competition system: fixtures laid by the draw, the split, prize money and the title race. */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KT_StageWorld.h"
#include "cKT_Comp_League.h"
#include "cPnP_Competition.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace stage_test;

// Drives one league object through its season calls (Draw, Split, Start, Process_Day, End) and
// checks what each leaves behind. Load_League rebuilds node 1 and refills its table, so one test
// can run many cases. Fixtures are read back from the match days, payments from prizes.paid and
// messages from inbox.calls; the last two gather entries and are cleared before the call under
// test. The definition is shared across the loads of a test, so a case that depends on its flags
// or season dates sets them first.
constexpr uint16_t LEAGUE_DEF = 3;
constexpr uint16_t USER_CLUB = 13;
// The definition pays; its type index is known once the types are registered.
std::string Payer() { return std::to_string(KTCORE_TYPEID_League) + "/" + std::to_string(LEAGUE_DEF); }

// A league stage (definition 3, division 3) at node 1; clubs 11 on.
class LeagueStage : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        // Division 3 sits in the level bits of flags_a, and B_LEAGUE_LEVEL marks the definition as
        // a league stage. The pointer is kept because tests rewrite its flags and season dates
        // between loads.
        definition = Define(League(LEAGUE_DEF), 3u << cPnP_Competition::A_LEVEL_SHIFT, cPnP_Competition::B_LEAGUE_LEVEL);
    }

public:
    // The league at node 1 with its clubs in the table.
    cKT_Comp_League& Load_League(int32_t clubs, uint32_t legs, const std::vector<uint32_t>& match_types,
                                 uint16_t definition_index = LEAGUE_DEF) {
        // The definition index must name a definition made beforehand: SetUp makes only
        // LEAGUE_DEF, and the splitting league defines its own before it loads.
        Rules_Def rules = Rules(1, static_cast<uint32_t>(clubs), definition_index);
        rules.legs = legs;
        Load({Competition_Node(1, LEAGUE_CLASS, rules, {}, {}, Calendar(match_types))}, 1);
        auto& league = static_cast<cKT_Comp_League&>(Comp(1));
        // The table is filled after the load, since it belongs to the competition just built.
        // Clubs are numbered from 11 in table order, so four clubs are 11 to 14 and include the
        // user's 13.
        Fill(league.Get_Table(), league, Make_Clubs(11, clubs));
        return league;
    }

    cPnP_Competition* definition = nullptr;
};

TEST_F(LeagueStage, TheDrawLaysTheRoundRobinOnTheMatchDaysAndBadCountsLayNothing) {
    struct Case {
        const char* what;
        int32_t clubs;
        uint32_t legs;
        std::vector<uint32_t> days;
        size_t fixtures;
        int32_t day_count;
    };
    const uint32_t later = KT_DAY_LATER_MATCH;
    // Expected counts follow from the pairings: 4 clubs have 6 per leg, so two legs give 12
    // fixtures, two a day over 6 days. 5 clubs have 10 per leg with one club resting each day, so
    // two legs need 10 days. The single leg of 5 clubs takes exactly 5 match days; a sixth lays
    // nothing.
    const Case cases[] = {
        {"4 clubs, two legs", 4, 2, Match_Days(6), 12, 6},
        {"later-match days count as match days", 4, 2, {KT_DAY_MATCH, later, KT_DAY_MATCH, later, later, later}, 12, 6},
        {"5 clubs, two legs: the round robin", 5, 2, Match_Days(10), 20, 10},
        {"5 clubs, one leg: the fixed schedule", 5, 1, Match_Days(5), 10, 5},
        {"5 clubs, one leg, a day too many", 5, 1, Match_Days(6), 0, 0},
        {"no match days", 4, 2, {}, 0, 0},
        {"no legs", 4, 0, Match_Days(6), 0, 0},
        {"fewer match days than legs", 4, 2, Match_Days(1), 0, 0},
        {"no clubs", 0, 2, Match_Days(6), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Comp_League& league = Load_League(c.clubs, c.legs, c.days);
        EXPECT_EQ(league.Draw(nullptr), 1);
        const std::vector<Laid> laid = Fixtures();
        EXPECT_EQ(laid.size(), c.fixtures);
        EXPECT_EQ(Day_Count(), c.day_count);
        // Draw returns 1 even when it lays nothing, so this state is what tells a scheduled league
        // from one whose counts did not fit.
        EXPECT_EQ(league.Has_State(cKT_Competition::FIXTURES_SCHEDULED), c.fixtures != 0);
        // Pairs are ordered, home first: 11-12 and 12-11 count as two entries, so the return match
        // of the second leg is no duplicate.
        std::set<std::pair<uint16_t, uint16_t>> met;
        for (size_t k = 0; k < laid.size(); ++k) {
            // An odd count's rotation comes round before the leg ends and repeats a pairing.
            if (c.clubs % 2 == 0) {
                EXPECT_TRUE(met.insert({laid[k].home, laid[k].away}).second) << "the same home side twice";
            }
            // The second leg's fixtures come after the first's and carry its number.
            EXPECT_EQ(laid[k].leg, c.legs == 2 && k >= laid.size() / 2 ? 1u : 0u) << k;
        }
    }
}

TEST_F(LeagueStage, TheSplittingLeaguePlaysThreeRoundsThenSplitsIntoHalvesByTheTable) {
    definition = Define(League(cKT_Competition::SPLIT_DEFINITION_INDEX), 1u << cPnP_Competition::A_LEVEL_SHIFT,
                        cPnP_Competition::B_LEAGUE_LEVEL);
    // The legs rule says 1, yet three rounds are laid: 12 clubs make 66 pairings, three times 66
    // is 198, and six matches a day fill 33 of the 38 match days. The last 5 days stay free for
    // the split.
    cKT_Comp_League& league = Load_League(12, 1, Match_Days(38), cKT_Competition::SPLIT_DEFINITION_INDEX);
    ASSERT_EQ(league.Draw(nullptr), 1);
    EXPECT_EQ(Fixtures().size(), 198u);
    EXPECT_EQ(Day_Count(), 33);

    // Clubs 11-16 lead the table: the split keeps them together.
    for (uint16_t club = 11; club <= 22; ++club)
        league.Get_Table().Find_Entry(Club_ID(club))->Set_Points(static_cast<uint32_t>(40 - club));
    // Points run from 29 for club 11 down to 18 for club 22, so the halves are 11-16 and 17-22.
    // Each half of six plays 15 pairings, which adds 30 fixtures over 5 days.
    ASSERT_EQ(league.Split(nullptr), 1);
    const std::vector<Laid> laid = Fixtures();
    ASSERT_EQ(laid.size(), 228u);
    EXPECT_EQ(Day_Count(), 38);
    // The split appends its fixtures, so those from index 198 on are its own. Both sides must fall
    // in the same half: both at most 16, or both above.
    for (size_t k = 198; k < laid.size(); ++k)
        EXPECT_EQ(laid[k].home <= 16, laid[k].away <= 16) << laid[k].home << "-" << laid[k].away;
    EXPECT_EQ(league.Get_Table().Item_At(1)->Get_Split_Mark(), 1u);
    EXPECT_EQ(league.Get_Table().Item_At(12)->Get_Split_Mark(), 2u);

    // Another club count: nothing marked, nothing laid.
    Fill(league.Get_Table(), league, Make_Clubs(11, 11));
    // The split needs its twelve clubs; with eleven it returns 0 and leaves the earlier 228
    // fixtures in place.
    EXPECT_EQ(league.Split_Fixtures(), 0);
    EXPECT_EQ(Fixtures().size(), 228u);
    EXPECT_EQ(league.Get_Table().Item_At(1)->Get_Split_Mark(), 0u);
}

TEST_F(LeagueStage, TheEndPaysTheUsersClubItsDivisionsPrize) {
    struct Case {
        uint32_t division;
        std::string paid;  // to the user's club, second in the table
    };
    const Case cases[] = {
        {1, "13:19250000:" + Payer()},  // the definition's country does not resolve: unscaled
        {2, "13:500000:" + Payer()},
        {3, "13:250000:" + Payer()},
        {4, "13:125000:" + Payer()},
        {6, "13:50000:" + Payer()},
    };
    Make_Clubs(11, 4);
    Make_User(USER_CLUB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.division);
        // The whole word is overwritten, so the plugged-in bit has to be set again along with the
        // division.
        definition->flags_a = cPnP_Competition::A_PLUGGED_IN | (c.division << cPnP_Competition::A_LEVEL_SHIFT);
        cKT_Comp_League& league = Load_League(4, 2, Match_Days(6));
        // The user's club stands second here, and the expected amounts hold for that place.
        Fill(league.Get_Table(), league, {12, USER_CLUB, 11, 14});
        prizes.paid.clear();
        EXPECT_EQ(league.End(nullptr), 1);
        EXPECT_TRUE(prizes.paid.empty()) << "a league not running pays nothing";
        league.Start(nullptr);
        EXPECT_EQ(league.End(nullptr), 1);
        // Comparing the whole list also shows that the earlier End, called before Start, left no
        // payment behind and that no other club was paid.
        EXPECT_EQ(prizes.paid, std::vector<std::string>{c.paid});
        EXPECT_TRUE(league.Has_State(cKT_Competition::ENDED));
    }
    // A league that is no league stage pays nothing.
    definition->flags_b = 0;
    // The flags still say plugged in and division 6, which paid 50000 a moment ago, so the cleared
    // league-level flag alone accounts for the empty list.
    cKT_Comp_League& cup_like = Load_League(4, 2, Match_Days(6));
    prizes.paid.clear();
    cup_like.Start(nullptr);
    cup_like.End(nullptr);
    EXPECT_TRUE(prizes.paid.empty());
}

TEST_F(LeagueStage, TheTitleRaceIsNewsWhenTheLeaderMeetsTheRunnerUpTomorrow) {
    struct Case {
        const char* what;
        double progress;
        uint32_t leader_points, second_points;
        bool meet;
        std::vector<int32_t> news;
    };
    // The later rule includes its boundary: 30 against 27 is a gap of three and makes news, 30
    // against 26 does not. Early in the season the gap of ten is no obstacle.
    const Case cases[] = {
        {"early: too soon", 0.1, 10, 9, true, {}},
        {"first part of the season", 0.3, 20, 10, true, {cKT_Comp_League::MESSAGE_TOP_MEETING}},
        {"later, within three points", 0.7, 30, 27, true, {cKT_Comp_League::MESSAGE_TITLE_DECIDER}},
        {"later, more than three points", 0.7, 30, 26, true, {}},
        {"the leader plays someone else", 0.3, 20, 10, false, {}},
        {"the season's end is near", 0.95, 30, 29, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Comp_League& league = Load_League(4, 2, Match_Days(6));
        ASSERT_EQ(league.Draw(nullptr), 1);
        const std::vector<Laid> laid = Fixtures();
        ASSERT_FALSE(laid.empty());
        // The day before the first match day; the first fixture of that day decides who leads.
        BPC_PackedTime today = laid[0].date;
        Decrement_Day(&today);
        // Both forms of the clock are set to the same day, because the season dates below are
        // worked out from the unpacked one.
        core().clock.packed_now = today;
        core().clock.now = Recompose_Time(&today);
        // Four clubs play two fixtures a day, so the home side of the second fixture is a
        // runner-up who meets someone else tomorrow.
        const uint16_t other = c.meet ? laid[0].away : laid[1].home;
        std::vector<uint16_t> order = {laid[0].home, other};
        for (uint16_t club = 11; club <= 14; ++club)
            if (club != order[0] && club != order[1]) order.push_back(club);
        Fill(league.Get_Table(), league, order);
        league.Get_Table().Find_Entry(Club_ID(order[0]))->Set_Points(c.leader_points);
        league.Get_Table().Find_Entry(Club_ID(order[1]))->Set_Points(c.second_points);
        const KT_GameTime length = 100 * KT_MINUTES_PER_DAY;
        // The season is laid around the current day: progress 0.3 of 100 days puts the start 30
        // days back and the end 70 days ahead.
        definition->season_start = core().clock.now - static_cast<KT_GameTime>(c.progress * length);
        definition->season_end = definition->season_start + length;
        inbox.calls.clear();
        league.Process_Day(today);
        std::vector<int32_t> news;
        // Other messages may arrive on the same day, so only the two title race types are
        // compared; their arguments name the leader first.
        for (const auto& call : inbox.calls) {
            if (call.type != cKT_Comp_League::MESSAGE_TOP_MEETING && call.type != cKT_Comp_League::MESSAGE_TITLE_DECIDER)
                continue;
            news.push_back(call.type);
            EXPECT_EQ(call.source, cID(KTCORE_TYPEID_News, 0));
            EXPECT_EQ(call.args, (std::vector<cID>{Club_ID(order[0]), Club_ID(order[1])}));
        }
        EXPECT_EQ(news, c.news);
    }
}

TEST_F(LeagueStage, StartSetsTheSeasonEndFromTheNextLaterMatchDay) {
    std::vector<uint32_t> days = Match_Days(5);
    days.push_back(KT_DAY_LATER_MATCH);  // cell 255
    cKT_Comp_League& league = Load_League(4, 1, days);
    // A value no calendar day would give, so the check below shows that Start replaced it.
    definition->season_end = 1;
    league.Start(nullptr);
    BPC_PackedTime end = 0;
    Decompose_Time(definition->season_end, &end);
    EXPECT_EQ(Packed_Year(end), Packed_Year(core().clock.packed_now));
    EXPECT_EQ(Packed_Month(end), 9u);  // cell 255 is in September
    // Without a later match day the definition keeps its season end.
    cKT_Comp_League& plain = Load_League(4, 1, Match_Days(3));
    definition->season_end = 77;
    plain.Start(nullptr);
    EXPECT_EQ(definition->season_end, 77u);
}

TEST_F(LeagueStage, TheDrawTellsTheUserOfATournamentAndEveryoneOfAStageDrawnEachSeason) {
    Define(Cup(cPnP_Competition::EUROPEAN_A), cPnP_Competition::A_EUROPEAN);
    Make_Clubs(11, 4);
    Make_User(USER_CLUB);
    struct Case {
        uint32_t format;
        uint16_t definition;
        std::vector<int32_t> messages;
    };
    const Case cases[] = {
        {1, LEAGUE_DEF, {}},
        {1, cPnP_Competition::EUROPEAN_A, {cKT_Comp_League::MESSAGE_DRAWN}},
        {16, LEAGUE_DEF, {cKT_Comp_League::MESSAGE_NEW_STAGE}},
    };
    for (const Case& c : cases) {
        // The rules are built here rather than through Load_League, which fixes the format at 1;
        // the class stays a league even for format 16.
        Rules_Def rules = Rules(c.format, 4, c.definition);
        Load({Competition_Node(1, LEAGUE_CLASS, rules, {}, {}, Calendar(Match_Days(6)))}, 1);
        Fill(Comp(1).Get_Table(), Comp(1), Make_Clubs(11, 4));
        inbox.calls.clear();
        ASSERT_EQ(Comp(1).Draw(nullptr), 1);
        std::vector<int32_t> types;
        for (const auto& call : inbox.calls) {
            if (call.type == cKT_Comp_League::MESSAGE_DRAWN) {
                EXPECT_EQ(call.source, cID(KTCORE_TYPEID_Chairman, USER_CLUB));
                EXPECT_EQ(call.args, (std::vector<cID>{Club_ID(USER_CLUB), Comp(1).id}));
            }
            if (call.type == cKT_Comp_League::MESSAGE_DRAWN || call.type == cKT_Comp_League::MESSAGE_NEW_STAGE)
                types.push_back(call.type);
        }
        // The list must match exactly, so a message of the wrong kind or a second copy fails as
        // well.
        EXPECT_EQ(types, c.messages) << c.format << "/" << c.definition;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
