/** @file KT_Comp_Stats_test.cpp Statistics of a definition: orders, the best eleven, the season and period walks, the best clubs and the form table. */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_Comp_Stats.h"
#include "KT_StatsWorld.h"
#include "cKT_Comp_Table.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace stats_test;

// Checks the statistics tables from the ordering of single entries up to whole seasons. The first
// two tests sort and pick from hand-made entries and need no world. The others lay out fixtures in
// a StatsWorld, set today's date where it matters, have the competition system or the definition
// build a table, and compare its rows with figures worked out by hand. The last group builds one
// larger season and compares tables filled by a single shared walk with those filled by a walk for
// each kind. Fixtures and player marks outlive a build, so tests that build repeatedly clear them
// in between.
cKT_Stat_Entry Entry(uint16_t id, int32_t count, int32_t a, int32_t b = 0) {
    cKT_Stat_Entry entry;
    entry.id = Player(id);
    entry.count = count;
    entry.value_a = a;
    entry.value_b = b;
    return entry;
}

std::vector<uint16_t> Ids(const std::vector<cKT_Stat_Entry>& entries) {
    std::vector<uint16_t> out;
    for (const cKT_Stat_Entry& entry : entries) out.push_back(entry.id.GetItemIndex());
    return out;
}

// Each case gives entries in list order and the ids expected after sorting. Ratings 10/3 and 7/2
// are 3.33 and 3.5, so the second leads. As whole averages both are 3, and the tie keeps the list
// order, which needs a stable sort.
TEST(StatOrder, EachKindRanksByItsOwnKeyAndEntriesWithoutMatchesGoLast) {
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<cKT_Stat_Entry> entries;
        std::vector<uint16_t> order;
    };
    const Case cases[] = {
        {"ratings rank by the real average", KT_STAT_RATING, {Entry(1, 3, 10), Entry(2, 2, 7)}, {2, 1}},
        {"attendances by the whole average: a tie keeps the list order", KT_STAT_ATTENDANCE,
         {Entry(1, 3, 10), Entry(2, 2, 7)}, {1, 2}},
        {"a sending-off (3) outranks two bookings (2)", KT_STAT_CLUB_DISCIPLINE, {Entry(1, 1, 0, 2), Entry(2, 1, 1, 0)},
         {2, 1}},
        {"players' discipline alike", KT_STAT_PLAYER_DISCIPLINE, {Entry(1, 1, 0, 4), Entry(2, 1, 1, 0)}, {1, 2}},
        {"goals by the sum, not the average", KT_STAT_GOALS, {Entry(1, 1, 2), Entry(2, 5, 3)}, {2, 1}},
        {"managers by the sum, which may be negative", KT_STAT_MANAGER, {Entry(1, 1, -4), Entry(2, 1, -1)}, {2, 1}},
        {"no matches: last, even with a higher value", KT_STAT_GOALS, {Entry(1, 0, 9), Entry(2, 1, 1), Entry(3, 1, 0)},
         {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sort works in place, so it gets a copy and the case table stays const.
        std::vector<cKT_Stat_Entry> entries = c.entries;
        KT_Sort_Stat_Entries(c.kind, &entries);
        EXPECT_EQ(Ids(entries), c.order);
    }
}

// Candidates by player index: position = index / 100, eligible unless the index ends in 9.
cKT_Eleven_Candidate Lookup(cID id) {
    const int32_t index = id.GetItemIndex();
    // Index 509 is position 5 but ineligible. Index 1901 is eligible, yet its position 19 has no
    // slot, so the two are passed over for different reasons.
    return {index / 100, index % 10 != 9};
}

// Replacement needs a strictly higher average: 140 over 2 matches equals 70 over 1, so the earlier
// player stays. Positions 7 and 8 share a two-place slot. With 60 and 50 in it, a newcomer on 70
// takes the first place and the 60 drops out instead of moving down, while a newcomer on 55 takes
// the second place from the 50.
TEST(BestEleven, EachSlotKeepsItsBestAndTheChosenLeadTheList) {
    struct Case {
        const char* what;
        std::vector<cKT_Stat_Entry> entries;  // averages are value A over the count
        std::vector<uint16_t> order;
        int32_t picked;
    };
    const Case cases[] = {
        {"a one-place slot keeps the first of two level players", {Entry(501, 1, 70), Entry(502, 2, 140)}, {501, 502}, 1},
        {"a strictly higher average replaces it", {Entry(501, 1, 70), Entry(502, 1, 71)}, {502, 501}, 1},
        {"slots come in slot order whatever the list order; no goalkeeper leaves slot 0 empty",
         {Entry(601, 1, 50), Entry(301, 1, 50), Entry(101, 1, 50)}, {101, 301, 601}, 3},
        {"a two-place slot fills both places, then a better player takes the first",
         {Entry(701, 1, 60), Entry(801, 1, 50), Entry(702, 1, 70)}, {702, 801, 701}, 2},
        {"else one better than the second place takes the second",
         {Entry(701, 1, 60), Entry(801, 1, 50), Entry(702, 1, 55)}, {701, 702, 801}, 2},
        {"ineligible players, positions outside the table and players without matches are passed over",
         {Entry(509, 1, 99), Entry(1901, 1, 99), Entry(502, 0, 0), Entry(503, 1, 10)}, {503, 509, 1901, 502}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<cKT_Stat_Entry> entries = c.entries;
        // The list is reordered in place: the chosen come first in slot order, and the rest follow
        // in their old order. The returned number tells where the chosen end, and an empty slot
        // leaves no gap among them.
        EXPECT_EQ(KT_Pick_Best_Eleven(&entries, Lookup), c.picked);
        EXPECT_EQ(Ids(entries), c.order);
    }
}

using SeasonStats = StatsWorld;

TEST_F(SeasonStats, AttendancesAndDisciplineCountOnlyThisDefinitionsPlayedFixturesToToday) {
    for (uint16_t p : {101, 102}) Squad_Player(11, p);
    for (uint16_t p : {201, 202}) Squad_Player(12, p);
    cKT_Fix* booked = Fixture(Make_Packed_Time(6, 8, 2011), 11, 12, 30000,
                              {{101, 0}, {102, 0}, {201, 1}, {202, 1}, {999, 1}});  // 999 no longer resolves
    // The last argument separates a sending-off (1) from a booking (0). Player 101 is sent off for
    // the home side, and 201 and 202 are booked for the away side.
    booked->result.Result_Add_Booking(30, 101, 0, 1);
    booked->result.Result_Add_Booking(40, 201, 1, 0);
    booked->result.Result_Add_Booking(50, 202, 1, 0);
    Fixture(Make_Packed_Time(13, 8, 2011), 13, 11, 10000);
    Fixture(Make_Packed_Time(20, 8, 2011), 11, 14, 20000);
    Fixture(Make_Packed_Time(27, 8, 2011), 12, 11, 50000)->Set_Friendly(true);
    Fixture(Make_Packed_Time(3, 9, 2011), 14, 13, 0);  // not played
    Fixture(Make_Packed_Time(3, 9, 2011), 14, 12, 60000, {}, OTHER_NODE);
    Fixture(Make_Packed_Time(10, 10, 2011), 12, 13, 70000);  // after today
    const std::vector<int32_t> own = {DEFINITION};

    Stat_Table gates;
    // Attendance counts for the home club alone, so club 11's visit to club 13 adds to 13. Club 11
    // has 30000 and 20000 at home: two matches, 50000 in total, highest 30000, lowest 20000. Its
    // average of 25000 puts it ahead of 13's 10000.
    ASSERT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &own, &gates.list), 2);
    const std::vector<cKT_Stat_Entry> g = gates.Entries();
    EXPECT_EQ(g[0].id, Club_ID(11));
    EXPECT_EQ((std::vector<int32_t>{g[0].count, g[0].value_a, g[0].value_b, g[0].value_c}),
              (std::vector<int32_t>{2, 50000, 30000, 20000}));
    EXPECT_EQ(g[1].id, Club_ID(13));

    Stat_Table clubs;
    // Club 11 shows one match although it played three for this definition, because the other two
    // were made without bookings. Its sending-off weighs 3 against 2 for the two bookings of club
    // 12, so it leads.
    ASSERT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_CLUB_DISCIPLINE, &own, &clubs.list), 2);
    const std::vector<cKT_Stat_Entry> c = clubs.Entries();
    EXPECT_EQ(c[0].id, Club_ID(11));
    EXPECT_EQ((std::vector<int32_t>{c[0].count, c[0].value_a, c[0].value_b}), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ((std::vector<int32_t>{c[1].count, c[1].value_a, c[1].value_b}), (std::vector<int32_t>{1, 0, 2}));

    Stat_Table players;
    // Player 102 has no card but took part, so he is listed last. The equal 201 and 202 keep their
    // order, and 999, who resolves to no player, gets no row.
    ASSERT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_PLAYER_DISCIPLINE, &own, &players.list), 4);
    EXPECT_EQ(Ids(players.Entries()), (std::vector<uint16_t>{101, 201, 202, 102}));
    EXPECT_EQ(players.Entries()[0].value_a, 1);

    // A table with room for one row keeps the leader, and the returned number is the rows stored,
    // not the clubs found.
    Stat_Table one(1);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &own, &one.list), 1);
    EXPECT_EQ(Ids(one.Entries()), (std::vector<uint16_t>{11}));
}

// Each refused call answers 0 instead of failing: no definition list, an empty one, no table, a
// kind this builder does not make, a period that is neither month nor season, or an unknown
// definition.
TEST_F(SeasonStats, NothingIsCountedWithoutAListATableAKnownKindOrATableStageUnderWay) {
    Fixture(Make_Packed_Time(6, 8, 2011), 11, 12, 30000);
    const std::vector<int32_t> own = {DEFINITION};
    const std::vector<int32_t> none;
    Stat_Table table;
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, nullptr, &table.list), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &none, &table.list), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &own, nullptr), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_RECORDS, &own, &table.list), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_RATING, &own, &table.list), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Period_Stat_Table(DEFINITION, KT_STAT_ATTENDANCE, &table.list, 1), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Period_Stat_Table(DEFINITION, KT_STAT_GOALS, &table.list, 2), 0);
    EXPECT_EQ(core().pnp_comp_sys.Build_Period_Stat_Table(99, KT_STAT_GOALS, &table.list, 1), 0);
    // The same fixture now gives a row, so the zeros before came from the arguments. It also
    // leaves the table filled, and the next build must empty it even though it finds nothing to
    // count.
    ASSERT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &own, &table.list), 1);
    Start_Table_Stage(Comp(LEAGUE_NODE), false);
    EXPECT_EQ(core().pnp_comp_sys.Build_Stat_Table(KT_STAT_ATTENDANCE, &own, &table.list), 0);
    EXPECT_EQ(table.list.GetCount(), 0);
    EXPECT_EQ(core().pnp_comp_sys.Make_Table(DEFINITION), nullptr);
}

// Player numbers carry their club: 101 belongs to club 11, 201 to 12 and 301 to 13. Expected rows
// are player, matches and goals. Over the season 101 has one goal in August and two in September,
// so 2 matches and 3 goals, while the month alone gives 1 and 2.
TEST_F(SeasonStats, PeriodWalksCoverTheMonthOrSeasonAndStopAfterTheDayOfAnUnplayedFixture) {
    Squad_Player(11, 101);
    Squad_Player(12, 201, 4, true);  // a bot
    Squad_Player(13, 301);
    struct Game {
        BPC_PackedTime date;
        uint16_t home, away;
        bool played;
        std::vector<uint16_t> scorers;  // home side's players then the away side's; 201 plays away
    };
    struct Case {
        const char* what;
        std::vector<Game> games;
        BPC_PackedTime today;
        int32_t period;
        std::vector<std::vector<int32_t>> expected;  // player, count, goals
    };
    const BPC_PackedTime aug = Make_Packed_Time(25, 8, 2011), sep1 = Make_Packed_Time(1, 9, 2011),
                         sep2 = Make_Packed_Time(2, 9, 2011), sep5 = Make_Packed_Time(5, 9, 2011),
                         sep9 = Make_Packed_Time(9, 9, 2011);
    const std::vector<Game> season = {{aug, 11, 14, true, {101}}, {sep2, 11, 12, true, {101, 101, 201}},
                                      {sep9, 13, 14, true, {301}}};
    std::vector<Game> gap = season;
    // The unplayed game is entered last but dated between the other September games. The walk goes
    // by date, so the goal on the 9th is lost although its fixture was entered earlier.
    gap.push_back({sep5, 12, 14, false, {}});
    const Case cases[] = {
        {"this month; the bot is passed over", season, Make_Packed_Time(20, 9, 2011), 0, {{101, 1, 2}, {301, 1, 1}}},
        {"the season", season, Make_Packed_Time(20, 9, 2011), 1, {{101, 2, 3}, {301, 1, 1}}},
        {"an unplayed fixture ends the walk after its day", gap, Make_Packed_Time(20, 9, 2011), 0, {{101, 1, 2}}},
        {"on the first of a month only that day", {{aug, 11, 14, true, {101}}, {sep1, 13, 14, true, {301}}}, sep1, 0,
         {{301, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixtures of the previous case would otherwise be counted again in this one.
        KT_Fixtures().Clear();
        ASSERT_EQ(KT_Fixtures().Initialise(), 1);
        for (const Game& game : c.games) {
            std::vector<Place> places;
            for (uint16_t p : {101, 201, 301}) {
                const uint16_t club = static_cast<uint16_t>(p / 100 + 10);
                // A player is listed only when his club takes part, on side 0 at home and side 1
                // away. In a game of 11 against 12, 101 gets side 0 and 201 side 1.
                if (club == game.home || club == game.away) places.push_back({p, club == game.home ? 0 : 1});
            }
            // An attendance of 0 is what leaves a fixture unplayed here.
            cKT_Fix* fixture = Fixture(game.date, game.home, game.away, game.played ? 20000 : 0, places);
            uint32_t minute = 10;
            for (uint16_t scorer : game.scorers) {
                const int32_t side = static_cast<uint16_t>(scorer / 100 + 10) == game.home ? 0 : 1;
                fixture->result.Result_Add_Goal(scorer, 0, side, minute++);
            }
        }
        Today(c.today);
        Stat_Table goals;
        const int32_t count =
            core().pnp_comp_sys.Build_Period_Stat_Table(DEFINITION, KT_STAT_GOALS, &goals.list, c.period);
        std::vector<std::vector<int32_t>> got;
        // Players who took part without scoring may have rows as well. They are left out of the
        // comparison, which is why the returned count is only required to be at least as large.
        for (const cKT_Stat_Entry& e : goals.Entries())
            if (e.value_a != 0) got.push_back({e.id.GetItemIndex(), e.count, e.value_a});
        EXPECT_EQ(got, c.expected);
        EXPECT_GE(count, static_cast<int32_t>(got.size()));
    }
}

// A second goalkeeper cannot be in the eleven, so the table never lists him among the chosen.
TEST_F(SeasonStats, TheBestElevenTableHoldsOnlyThePlayersChosenForItsSlots) {
    Squad_Player(11, 101, 5);
    Squad_Player(11, 102, 5);
    Squad_Player(11, 103, 3);
    KT_Fixtures().Clear();
    ASSERT_EQ(KT_Fixtures().Initialise(), 1);
    // Both players in position 5 play the full match. Which of them rates higher is left open, so
    // the checks below accept either one in the first row.
    Fixture(Make_Packed_Time(2, 9, 2011), 11, 14, 20000, {{101, 0, 90, 5}, {102, 0, 90, 5}, {103, 0, 90, 3}});
    Today(Make_Packed_Time(20, 9, 2011));
    Stat_Table eleven;
    const int32_t count =
        core().pnp_comp_sys.Build_Period_Stat_Table(DEFINITION, KT_STAT_BEST_ELEVEN, &eleven.list, KT_STAT_MONTH);
    std::vector<uint16_t> listed;
    for (const cKT_Stat_Entry& e : eleven.Entries()) listed.push_back(e.id.GetItemIndex());
    // Three players took part but the count is 2: position 5 has a single place, and the loser is
    // dropped from the table instead of following the chosen.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0] == 101 || listed[0] == 102) << "slot 0 is a goalkeeper";
    EXPECT_EQ(listed[1], 103);
}

// Kind 0 ranks by rating from the top, kind 1 by rating from the bottom and kind 2 by balance from
// the top. Clubs 12 and 13 tie on 70 and keep their order. With four clubs and three rows, club
// 12's balance of -100 is the one left out.
TEST_F(SeasonStats, TheBestThreeClubsRankByTheirValueEachOnceAndAnUnknownKindIsLogged) {
    const uint8_t ratings[] = {40, 70, 70, 90};
    const int32_t balances[] = {500, -100, 900, 0};
    for (size_t i = 0; i < 4; ++i) {
        Club(clubs[i]).rating = ratings[i];
        Club(clubs[i]).balance = balances[i];
    }
    struct Case {
        int32_t kind;
        std::vector<uint16_t> clubs;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {0, {14, 12, 13}, {90, 70, 70}},
        {1, {11, 12, 13}, {40, 70, 70}},
        {2, {13, 11, 14}, {900, 500, 0}},
        {9, {11, 12, 13}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DebugCapture capture;
        Stat_Table table;
        ASSERT_EQ(definition->Stats_Get_Generic_Team_Stat(c.kind, &table.list), 3);
        std::vector<uint16_t> got;
        std::vector<int32_t> values;
        for (const cKT_Stat_Entry& e : table.Entries()) {
            got.push_back(e.id.GetItemIndex());
            values.push_back(e.value_a);
        }
        EXPECT_EQ(got, c.clubs);
        EXPECT_EQ(values, c.values);
        // Kinds 0 to 2 are known. Kind 9 still returns three rows, the first clubs in list order
        // with value 0, and the log is what tells it apart.
        const bool unknown = c.kind > 2;
        EXPECT_EQ(capture.Has("cPnP_Competition :: Stats_Get_Generic_Team_Stat - unhandled stat"), unknown);
        EXPECT_EQ(capture.Has("cPnP_Competition :: Stats_Get_Generic_Team_Stat - unhandled stat for comparison"), unknown);
    }
    // With this rule at 0 the call that gave three rows above gives none.
    Comp(LEAGUE_NODE).Set_Rule(cKT_Competition::PLAY_AMOUNT, 0);
    Stat_Table none;
    EXPECT_EQ(definition->Stats_Get_Generic_Team_Stat(0, &none.list), 0);
}

// The walk starts from today and goes back. Clubs 11 and 12 meet on 25 days from 2 to 26 August,
// so both reach 21 games at 6 August and the first four are left out. Once 13 and 14 have a single
// game each they never reach 21, so the walk runs to the season start and counts all 25.
TEST_F(SeasonStats, TheFormTableWalksBackUntilEveryClubHasMoreThanTwentyGames) {
    struct Case {
        const char* what;
        bool late_pair;  // clubs 13 and 14 meet once, late in the season
        std::vector<uint32_t> played;  // games per club 11-14 in the table
    };
    const Case cases[] = {
        {"two clubs: the walk stops once both have 21", false, {21, 21}},
        {"a club with one game keeps the walk going to the season start", true, {25, 25, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KT_Fixtures().Clear();
        ASSERT_EQ(KT_Fixtures().Initialise(), 1);
        BPC_PackedTime date = Make_Packed_Time(2, 8, 2011);
        for (int32_t day = 0; day < 25; ++day) {
            Fixture(date, day % 2 == 0 ? 11 : 12, day % 2 == 0 ? 12 : 11, 20000);
            Increment_Day(&date);
        }
        // These two lie near the season start, where only the longer walk arrives. If either
        // counted, club 13 would show more than its one game there.
        Fixture(Make_Packed_Time(3, 8, 2011), 13, 12, 20000)->Set_Friendly(true);
        Fixture(Make_Packed_Time(4, 8, 2011), 13, 14, 20000, {}, OTHER_NODE);
        if (c.late_pair) Fixture(Make_Packed_Time(25, 8, 2011), 13, 14, 20000);
        Today(Make_Packed_Time(30, 8, 2011));
        const cKT_Comp_Table* form = core().pnp_comp_sys.Make_Table(DEFINITION);
        ASSERT_NE(form, nullptr);
        EXPECT_STREQ(form->GetName(), cKT_Comp_Table::STAT_FORM_NAME);
        std::vector<uint32_t> played;
        // Table lines start at 1, and a line without an entry is skipped.
        for (int32_t line = 1; line <= form->GetHighest(); ++line)
            if (const cKT_Comp_Table_Entry* entry = form->Item_At(line)) played.push_back(entry->Get_Played());
        EXPECT_EQ(played, c.played);
    }
    KT_Fixtures().Clear();
    ASSERT_EQ(KT_Fixtures().Initialise(), 1);
    // A single unplayed fixture gives no games to count, so there is no table at all rather than
    // an empty one.
    Fixture(Make_Packed_Time(2, 8, 2011), 11, 12, 0);
    EXPECT_EQ(core().pnp_comp_sys.Make_Table(DEFINITION), nullptr);
}


// What one way of building the period tables left: each table's rows and entries, and the players marked as
// the season's regulars.
struct Built {
    // What the builder returned for each table, in the order the kinds were asked for.
    std::vector<int32_t> rows;
    std::vector<std::vector<std::vector<int64_t>>> tables;  // id, count, values a-c
    std::vector<uint16_t> marked;
    bool operator==(const Built&) const = default;
};

// Bit 1 of the career word, value 2. Building the tables can set it, so it is compared along with
// the rows.
constexpr uint32_t SEASON_MARK = 1u << 1;

class SharedPeriodTables : public StatsWorld {
protected:
    // Four clubs of six players: regulars and not, young and not, a bot, one who did not play this month; the
    // positions spread so that the best eleven has choices.
    void SetUp() override {
        StatsWorld::SetUp();
        const uint32_t ages[] = {30, 19, 20, 18, 22, 21};
        for (uint16_t club = 11; club <= 14; ++club) {
            for (uint16_t k = 1; k <= 6; ++k) {
                const uint16_t index = static_cast<uint16_t>((club - 10) * 100 + k);
                cKT_Player& player = Squad_Player(club, index, static_cast<uint8_t>((index * 7) % 18 + 1), k == 4);
                // The extra 100 days put each player well past his birthday, so his age does not
                // change between the dates the cases use.
                player.Set_DOB(core().clock.now - static_cast<KT_GameTime>(ages[k - 1]) * KT_MINUTES_PER_YEAR -
                               100 * 1440);
                // The third player of each club gets no appearances in his statistics while the
                // others get 16 of each kind, so the clubs hold both regulars and others.
                if (k != 3)
                    for (int32_t kind = 0; kind < cKT_PlayerStats::KIND_COUNT; ++kind)
                        player.Get_Stats().Add(kind, cKT_PlayerStats::APPEARANCES, 16);
                if (k == 5) player.Set_Wage_Word(player.Get_Wage_Word() & ~(1u << 20));
                players.push_back(index);
            }
        }
        Make_User(11);
        // The manager table meets a user at club 11, managers at 12 and 13, and nobody at 14.
        Club(11).staff.manager = club_test::User_ID(1);
        Club(12).staff.manager = cID(KTCORE_TYPEID_Manager, 2);
        Club(13).staff.manager = cID(KTCORE_TYPEID_Manager, 3);
        // Club 14 has no manager.

        const uint16_t pairs[][2] = {{11, 12}, {13, 14}, {14, 11}, {12, 13}, {11, 13}, {14, 12}};
        // Twelve match days: 6 to 26 August every fourth day, then 1 to 16 September every third.
        // The six pairings rotate two a day, so each club plays once a day and each pairing comes
        // up four times.
        for (int32_t day = 0; day < 12; ++day) {
            const BPC_PackedTime date =
                day < 6 ? Make_Packed_Time(static_cast<uint32_t>(6 + 4 * day), 8, 2011)
                        : Make_Packed_Time(static_cast<uint32_t>(1 + 3 * (day - 6)), 9, 2011);
            for (int32_t game = 0; game < 2; ++game) {
                const uint16_t* pair = pairs[(day * 2 + game) % 6];
                std::vector<Place> places;
                for (int32_t side = 0; side < 2; ++side) {
                    for (uint16_t k = 1; k <= 6; ++k) {
                        // The sixth player is listed with 0 minutes on odd days, and the third
                        // plays half a match each time.
                        const uint32_t minutes = k == 6 && day % 2 == 1 ? 0u : k == 3 ? 45u : 90u;
                        places.push_back({static_cast<uint16_t>((pair[side] - 10) * 100 + k), side, minutes});
                    }
                }
                places.push_back({999, 1});  // no longer resolves
                cKT_Fix* fixture = Fixture(date, pair[0], pair[1], 20000, places);
                // Goals per game run from 0 to 3, with side and scorer shifting by day and goal.
                // On day 1 the first game is 14 against 11 and has one goal: side 1, second
                // player, so 102 in minute 10.
                for (int32_t goal = 0; goal < (day + game) % 4; ++goal) {
                    const int32_t side = (day + goal) % 2;
                    const uint16_t scorer = static_cast<uint16_t>((pair[side] - 10) * 100 + 1 + (day + goal) % 6);
                    fixture->result.Result_Add_Goal(scorer, 0, side, static_cast<uint32_t>(10 + 7 * goal));
                }
            }
        }
        // A player listed for both sides, his goals booked to the away side: he counts for the home side.
        cKT_Fix* twice = Fixture(Make_Packed_Time(16, 9, 2011), 11, 12, 20000, {{102, 0}, {102, 1}, {201, 1}});
        for (uint32_t minute : {30u, 60u}) twice->result.Result_Add_Goal(102, 0, 1, minute);
        Fixture(Make_Packed_Time(10, 9, 2011), 11, 14, 20000, {{101, 0}, {401, 1}})->Set_Friendly(true);
        Fixture(Make_Packed_Time(10, 9, 2011), 12, 13, 20000, {{201, 0}, {301, 1}}, OTHER_NODE);
        Fixture(Make_Packed_Time(24, 9, 2011), 11, 12, 0);  // unplayed: the season's walk ends with its day
        // Shares its day with the unplayed fixture, so it still counts when today is the 30th,
        // while the game on the 27th does not.
        Fixture(Make_Packed_Time(24, 9, 2011), 13, 14, 20000, {{301, 0}, {401, 1}});
        Fixture(Make_Packed_Time(27, 9, 2011), 12, 11, 20000, {{201, 0}, {101, 1}});
    }

    void Clear_Marks() {
        for (uint16_t index : players) {
            cKT_Player& player = *core().players.Item_At(index);
            // Clears the one bit and keeps the rest of the career word. Both ways of building
            // start with this, or the second would inherit the marks of the first.
            player.Set_Career_Word(player.Get_Career_Word() & ~SEASON_MARK);
        }
    }
    Built Read(const std::deque<Stat_Table>& tables, std::vector<int32_t> rows) {
        Built built;
        built.rows = std::move(rows);
        for (const Stat_Table& table : tables) {
            std::vector<std::vector<int64_t>> entries;
            // The whole id is kept, not just its index, so a user and a manager with the same
            // index would not pass for each other.
            for (const cKT_Stat_Entry& e : table.Entries())
                entries.push_back({e.id.GetValue(), e.count, e.value_a, e.value_b, e.value_c});
            built.tables.push_back(entries);
        }
        for (uint16_t index : players)
            if ((core().players.Item_At(index)->Get_Career_Word() & SEASON_MARK) != 0) built.marked.push_back(index);
        return built;
    }
    // Each kind by its own walk.
    Built Each_Alone(int32_t definition_index, int32_t period, const std::vector<int32_t>& kinds, int32_t capacity) {
        Clear_Marks();
        // A deque keeps its elements in place as it grows, so each table's address stays valid.
        std::deque<Stat_Table> tables;
        for (size_t i = 0; i < kinds.size(); ++i) tables.emplace_back(capacity);
        std::vector<int32_t> rows;
        for (size_t i = 0; i < kinds.size(); ++i)
            rows.push_back(
                core().pnp_comp_sys.Build_Period_Stat_Table(definition_index, kinds[i], &tables[i].list, period));
        return Read(tables, rows);
    }
    // All kinds from one walk.
    Built Shared(int32_t definition_index, int32_t period, const std::vector<int32_t>& kinds, int32_t capacity) {
        Clear_Marks();
        std::deque<Stat_Table> tables;
        for (size_t i = 0; i < kinds.size(); ++i) tables.emplace_back(capacity);
        std::vector<cPnP_Comp_Sys::Period_Request> requests;
        // Rows start at -1, which no count can be, so a request the builder forgot to answer
        // differs from the separate walk's result.
        for (size_t i = 0; i < kinds.size(); ++i) requests.push_back({kinds[i], &tables[i].list, -1});
        core().pnp_comp_sys.Build_Period_Stat_Tables(definition_index, period, requests);
        std::vector<int32_t> rows;
        for (const cPnP_Comp_Sys::Period_Request& request : requests) rows.push_back(request.rows);
        return Read(tables, rows);
    }

    std::vector<uint16_t> players;
};

// The separate walks serve as the reference: for each case, rows, entries and marks must match.
// The cases vary the order of kinds, repeat one, mix in kinds that give no rows, shorten the
// tables to two lines, and ask for a period or definition that does not exist.
TEST_F(SharedPeriodTables, OneWalkFillsEveryKindsTableAsItsOwnWalkDoesMarksIncluded) {
    const std::vector<int32_t> awards = {KT_STAT_RATING, KT_STAT_YOUNG_RATING, KT_STAT_MANAGER, KT_STAT_GOALS,
                                         KT_STAT_BEST_ELEVEN};
    struct Case {
        const char* what;
        int32_t definition;
        BPC_PackedTime today;
        int32_t period;
        std::vector<int32_t> kinds;
        int32_t capacity;
    };
    const BPC_PackedTime sep20 = Make_Packed_Time(20, 9, 2011), sep30 = Make_Packed_Time(30, 9, 2011);
    const Case cases[] = {
        {"the season's awards", DEFINITION, sep30, KT_STAT_SEASON, awards, 50},
        {"the month's awards", DEFINITION, sep20, KT_STAT_MONTH, {KT_STAT_RATING, KT_STAT_YOUNG_RATING, KT_STAT_MANAGER}, 50},
        {"every kind over the month", DEFINITION, sep30, KT_STAT_MONTH, awards, 50},
        {"tables shorter than the lists", DEFINITION, sep30, KT_STAT_SEASON, awards, 2},
        {"the young alone mark only the young", DEFINITION, sep30, KT_STAT_SEASON, {KT_STAT_YOUNG_RATING}, 50},
        {"the eleven before the ratings, twice", DEFINITION, sep30, KT_STAT_SEASON,
         {KT_STAT_BEST_ELEVEN, KT_STAT_GOALS, KT_STAT_BEST_ELEVEN, KT_STAT_RATING}, 50},
        {"a kind the period tables do not count among them", DEFINITION, sep30, KT_STAT_SEASON,
         {KT_STAT_ATTENDANCE, KT_STAT_GOALS, KT_STAT_RECORDS}, 50},
        {"no period", DEFINITION, sep30, 2, awards, 50},
        {"no definition", 99, sep30, KT_STAT_SEASON, awards, 50},
        {"another definition", OTHER_DEFINITION, sep30, KT_STAT_SEASON, awards, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Today(c.today);
        const Built alone = Each_Alone(c.definition, c.period, c.kinds, c.capacity);
        const Built shared = Shared(c.definition, c.period, c.kinds, c.capacity);
        EXPECT_EQ(shared.rows, alone.rows);
        // The sizes have to match before the loop uses one index for both lists.
        ASSERT_EQ(shared.tables.size(), alone.tables.size());
        for (size_t i = 0; i < alone.tables.size(); ++i) EXPECT_EQ(shared.tables[i], alone.tables[i]) << "table " << i;
        EXPECT_EQ(shared.marked, alone.marked);
    }

    // The cases above compared full tables: each award kind lists several, and the marks leave some out.
    Today(sep30);
    const Built season = Shared(DEFINITION, KT_STAT_SEASON, awards, 50);
    for (size_t i = 0; i < awards.size(); ++i) EXPECT_GE(season.rows[i], 2) << "kind " << awards[i];
    // The world has 24 players, so more than 4 and fewer than 24 must carry the mark.
    EXPECT_GT(season.marked.size(), 4u);
    EXPECT_LT(season.marked.size(), players.size());
}

TEST_F(SharedPeriodTables, ARequestWithoutATableIsPassedOverAndTheOthersStillFill) {
    Today(Make_Packed_Time(30, 9, 2011));
    Stat_Table goals;
    // The first request starts with 7 rows and has no table, so the 0 expected below must be
    // written by the builder. The second starts at 0 and has to end with the count its own walk
    // gives.
    std::vector<cPnP_Comp_Sys::Period_Request> requests = {{KT_STAT_RATING, nullptr, 7},
                                                           {KT_STAT_GOALS, &goals.list, 0}};
    core().pnp_comp_sys.Build_Period_Stat_Tables(DEFINITION, KT_STAT_SEASON, requests);
    EXPECT_EQ(requests[0].rows, 0);
    Stat_Table alone;
    EXPECT_EQ(requests[1].rows,
              core().pnp_comp_sys.Build_Period_Stat_Table(DEFINITION, KT_STAT_GOALS, &alone.list, KT_STAT_SEASON));
    EXPECT_GT(requests[1].rows, 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
