/** @file cKT_Save_Result_Queries_test.cpp Queries of a saved result: goal windows, bookings, scorers, team totals, player statistics and match ratings. */
#include <gtest/gtest.h>

#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_Match_Rating.h"
#include "cKT_Save_Result.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using R = cKT_Save_Result;

// Checks what a saved match result answers about itself, using results filled by hand with line-up
// entries, goals, substitutions and bookings. The fixture first enters two clubs and their players
// in the core, because player queries depend on the player being active there and ratings on his
// position there. One filled match serves the booking, scorer, total and statistics tests, while
// the rating tests build their own. Ratings read from a result are compared with the position
// formula applied to inputs worked out by hand, and the rounded mark with that rating.
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

constexpr uint32_t DESCRIPTOR = 40;  // F 5, H 2, C 4, G 7, E 9
// Five counters share one word, starting at bits 0, 4, 8, 13 and 18: 5 + 32 + 1024 + 57344 +
// 2359296 = 2417701. An entry does not hold these counters itself; its descriptor is the index of
// this word in the core's player library.
constexpr uint32_t PACKED = 5u | 2u << 4 | 4u << 8 | 7u << 13 | 9u << 18;

class ResultQueries : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        cKT_Club& home = Add_Club(1);
        cKT_Club& away = Add_Club(2);
        for (uint16_t p : {10, 11, 20, 21}) Enter(&Add_Player(home, p, 60), Player(p));
        for (uint16_t p : {30, 31}) Enter(&Add_Player(away, p, 60), Player(p));
        core().players.library[DESCRIPTOR] = PACKED;
    }
    static cKT_Result_Entry Entry(uint32_t player, int32_t position, uint32_t minutes, uint32_t counter_a = 0,
                                  uint32_t completion = 0) {
        cKT_Result_Entry e;
        e.player = player;
        e.position = position;
        e.minutes = minutes;
        e.counter_a = counter_a;
        e.completion = completion;
        return e;
    }
    // Home: 10 plays throughout and scores twice, 11 goes off for 20 at 60, 21 comes on for nobody; away: 30 and 31.
    void Fill(R& r) {
        // Places 0 and 1 are starters, 11 and 12 come from the bench. A shootout value of 2 means
        // taken and scored, 1 means taken and missed, and the default means not taken, as the
        // statistics below read it.
        cKT_Result_Entry star = Entry(10, 4, 90, 40, 75);
        star.counter_j = 3;
        star.descriptor = DESCRIPTOR;
        star.shootout = 2;
        r.Set_Entry(0, 0, star);
        r.Set_Entry(0, 1, Entry(11, 9, 60, 20, 50));
        r.Set_Entry(0, 11, Entry(20, 9, 30, 10, 90));
        r.Set_Entry(0, 12, Entry(21, 9, 0));
        cKT_Result_Entry missed = Entry(30, -2, 90);
        missed.shootout = 1;
        r.Set_Entry(1, 0, missed);
        r.Set_Entry(1, 1, Entry(31, 5, 90, 30, 60));
        r.Result_Add_Goal(10, 0, 0, 12);
        r.Result_Add_Goal(11, 1, 0, 40);
        r.Result_Add_Goal(10, 0, 0, 77);
        r.Result_Add_Goal(30, 0, 1, 65);
        r.Result_Add_Sub(20, 11, 0, 60);
        // The arguments are minute, player, side and kind. Kind 1 is a sending-off: 10 is booked
        // at 30 and sent off at 70, while 31 is booked twice and not sent off.
        r.Result_Add_Booking(30, 10, 0, 0);
        r.Result_Add_Booking(70, 10, 0, 1);
        r.Result_Add_Booking(44, 31, 1, 0);
        r.Result_Add_Booking(80, 31, 1, 0);
        r.Set_Injury(0, 1, cKT_Result_Injury{11, 3, 55});
        r.Mark_Played(20000);
    }
};

TEST_F(ResultQueries, GoalsAreCountedByKindWithinTheirWindow) {
    R r;
    const uint32_t minutes[] = {0, 29, 30, 59, 60, 90};
    // A window includes its start and excludes its end, and -1 leaves that end open. From 30 to 60
    // takes in the goals at 30 and 59, hence 2, and 60 to 60 takes in none. The goals at 30 and 90
    // are flagged, so from 31 on one flagged goal is left.
    for (uint32_t m : minutes) r.Result_Add_Goal(5, m == 30 || m == 90 ? 1 : 0, 0, m);
    r.Result_Add_Goal(6, 0, 1, 45);
    const struct {
        int32_t from, side, kind, to, count;
    } cases[] = {
        {-1, 0, R::GOALS_ALL, -1, 6},      {30, 0, R::GOALS_ALL, 60, 2},       {-1, 0, R::GOALS_ALL, 60, 4},
        {30, 0, R::GOALS_ALL, -1, 4},      {60, 0, R::GOALS_ALL, 60, 0},       {29, 0, R::GOALS_ALL, 31, 2},
        {-1, 0, R::GOALS_FLAGGED, -1, 2},  {-1, 0, R::GOALS_UNFLAGGED, -1, 4}, {31, 0, R::GOALS_FLAGGED, -1, 1},
        {-1, 0, 3, -1, 0},                 {-1, 1, R::GOALS_ALL, -1, 1},       {-1, 2, R::GOALS_ALL, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Count_Goals(c.from, c.side, c.kind, c.to), c.count)
            << c.from << ".." << c.to << " side " << c.side << " kind " << c.kind;
    // An unplayed, empty result answers nothing.
    EXPECT_EQ(R().Count_Goals(-1, 0, R::GOALS_ALL, -1), 0);
}

TEST_F(ResultQueries, BookingsScorersAndTeamTotals) {
    R r;
    Fill(r);
    // Kind comes first and side second; a side that does not exist has no bookings.
    EXPECT_EQ(r.Count_Bookings(0, 0), 1);
    EXPECT_EQ(r.Count_Bookings(1, 0), 1);
    EXPECT_EQ(r.Count_Bookings(0, 1), 2);
    EXPECT_EQ(r.Count_Bookings(1, 1), 0);
    EXPECT_EQ(r.Count_Bookings(0, 5), 0);

    cBPC_Filter<cID> scorers;
    scorers.Resize(8);
    // Scorers come in the order the goals were added, and a player appears once for each goal. The
    // end minute is excluded, so asking up to 40 leaves out the goal at 40 and returns 1.
    EXPECT_EQ(r.Get_Scorers(&scorers, 0, -1), 3);
    ASSERT_EQ(scorers.GetCount(), 3);
    EXPECT_EQ(scorers.GetAt(0), Player(10));
    EXPECT_EQ(scorers.GetAt(1), Player(11));
    EXPECT_EQ(scorers.GetAt(2), Player(10));
    EXPECT_EQ(r.Get_Scorers(nullptr, 0, 40), 1);  // before minute 40 only
    cBPC_Filter<cID> small;
    small.Resize(1);
    EXPECT_EQ(r.Get_Scorers(&small, 0, -1), 3);  // counted beyond the list's room
    EXPECT_EQ(small.GetCount(), 1);

    // Completion over the entries with counter A: (75 + 50 + 90) / 3; away 60 / 1.
    EXPECT_EQ(r.Get_Team_Completion_Percent(0), 71);
    // The home average, 215 / 3 = 71.67, loses its fraction and gives 71. Home player 21 and away
    // player 30 have a counter A of 0 and are not averaged in; a result without entries gives 0.
    EXPECT_EQ(r.Get_Team_Completion_Percent(1), 60);
    EXPECT_EQ(R().Get_Team_Completion_Percent(0), 0);
    // Kind 0 adds up counter A, 40 + 20 + 10 = 70, and kind 1 the completion values, 75 + 50 + 90
    // = 215, without averaging. An unknown kind such as 6 gives 0.
    const struct {
        int32_t kind, sub_kind, total;
    } totals[] = {{0, 0, 70}, {1, 0, 215}, {2, 0, 3}, {3, 0, 5}, {3, 1, 2}, {4, 0, 4}, {5, 0, 9}, {6, 0, 0}};
    for (const auto& t : totals) EXPECT_EQ(r.Get_Team_Stat_Total(0, t.kind, t.sub_kind), t.total) << t.kind;
    EXPECT_EQ(r.Count_Shootout_Goals(0), 1);
    EXPECT_EQ(r.Count_Shootout_Goals(1), 0);
}

TEST_F(ResultQueries, PlayerStatisticsByKind) {
    R r;
    Fill(r);
    // A sending-off is not counted among the bookings, so 10 has one of each. With two bookings,
    // 31 reports the minute of the first, 44. The substituted minute belongs to the man going off:
    // 60 for 11, but 0 for 20, who came on. Kinds 11 and 99 answer 0.
    const struct {
        uint16_t player;
        int32_t kind, value;
    } cases[] = {
        {10, R::STAT_COUNTER_A, 40}, {10, R::STAT_COMPLETION, 75}, {10, R::STAT_GOALS, 2},
        {11, R::STAT_GOALS, 1},      {30, R::STAT_GOALS, 1},       {11, R::STAT_INJURY_MINUTE, 55},
        {10, R::STAT_INJURY_MINUTE, 0}, {10, R::STAT_MINUTES, 90}, {10, R::STAT_SENT_OFF_MINUTE, 70},
        {10, R::STAT_BOOKED_MINUTE, 30}, {31, R::STAT_BOOKED_MINUTE, 44}, {31, R::STAT_SENT_OFF_MINUTE, 0},
        {11, R::STAT_SUBSTITUTED_MINUTE, 60}, {20, R::STAT_SUBSTITUTED_MINUTE, 0}, {10, R::STAT_COUNTER_F, 5},
        {10, R::STAT_COUNTER_H, 2},  {10, R::STAT_COUNTER_J, 3},   {10, R::STAT_COUNTER_G, 7},
        {10, R::STAT_COUNTER_C, 4},  {10, R::STAT_COUNTER_E, 9},   {10, R::STAT_BOOKINGS, 1},
        {10, R::STAT_SENT_OFF, 1},   {31, R::STAT_BOOKINGS, 2},    {31, R::STAT_SENT_OFF, 0},
        {10, R::STAT_SHOOTOUT_TAKEN, 1}, {10, R::STAT_SHOOTOUT_SCORED, 1}, {30, R::STAT_SHOOTOUT_TAKEN, 1},
        {30, R::STAT_SHOOTOUT_SCORED, 0}, {31, R::STAT_SHOOTOUT_TAKEN, 0}, {11, R::STAT_REPLACED_BY, 20},
        {10, R::STAT_REPLACED_BY, 0}, {30, R::STAT_POSITION, -2},  {10, 11, 0}, {10, 99, 0},
        // Not in either line-up.
        {21 + 100, R::STAT_MINUTES, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Get_Player_Stat(Player(c.player), c.kind), c.value) << c.player << "/" << c.kind;
    // An empty ID and a club's ID both answer 0, even though index 10 is also that of a listed
    // player.
    EXPECT_EQ(r.Get_Player_Stat(cID(), R::STAT_MINUTES), 0);
    EXPECT_EQ(r.Get_Player_Stat(Club_ID(10), R::STAT_MINUTES), 0);
    // A given entry is used as it stands.
    const cKT_Result_Entry other = Entry(10, 7, 33);
    EXPECT_EQ(r.Get_Player_Stat(Player(10), R::STAT_MINUTES, &other), 33);
    EXPECT_EQ(r.Get_Player_Position(Player(21)), 0);  // on the bench throughout
    EXPECT_EQ(r.Get_Player_Position(Player(30)), -2);

    // A listed player who is no longer active is reported and answers 0.
    core().players.Item_At(31)->Set_Active(0);
    DebugCapture capture;
    EXPECT_EQ(r.Get_Player_Stat(Player(31), R::STAT_MINUTES), 0);
    EXPECT_TRUE(capture.Has("Player cant be found in either team A or B"));
}

// The player is put on side B, so goals for go into goals_b and goals against into goals_a. The
// order of the short arguments matters, since the cases below pass bare numbers.
cKT_Rating_Input Input(int32_t gf, int32_t ga, int32_t p, int32_t j, int32_t n, int32_t h, int32_t c, int32_t d,
                       int32_t g = 0) {
    cKT_Rating_Input in;
    in.side = 1;  // the player's side is team B
    in.goals_b = gf;
    in.goals_a = ga;
    in.completion = p;
    in.counter_j = j;
    in.goals = n;
    in.counter_h = h;
    in.counter_c = c;
    in.counter_d = d;
    in.counter_g = g;
    return in;
}

TEST(MatchRating, FormulaByPositionGroupClampedToFourToTen) {
    // Goalkeepers show the sum best: 6.0 + 0.8 + 1.4 + 1.0 = 9.2, where 1.4 is seven times 0.2
    // from counter_g, and the 99 and the 9s add nothing. With three goals against, 6.0 + 0.2 - 1.2
    // = 5.0, or 0.4 off for each. Results are held between 4 and 10, but a position without a
    // rating gives 0, outside that range.
    const struct {
        const char* what;
        int32_t position;
        cKT_Rating_Input input;
        float rating;
    } cases[] = {
        {"defence, clean sheet", 4, Input(2, 0, 75, 3, 2, 2, 4, 3), 9.225f},
        {"defence, goals against", 7, Input(1, 2, 50, 1, 0, 1, 1, 1), 6.0f + 0.4f + 0.25f + 0.4f + 0.1f - 0.8f - 0.2f - 0.1f},
        {"goalkeeper, clean sheet and two scored", 5, Input(2, 0, 99, 9, 9, 9, 9, 9, 7), 6.0f + 0.8f + 1.4f + 1.0f},
        {"goalkeeper, three against", 5, Input(0, 3, 0, 0, 0, 0, 0, 0, 1), 6.0f + 0.2f - 1.2f},
        {"attack", 15, Input(1, 2, 50, 2, 1, 1, 2, 1), 6.8f},
        {"attack, clean sheet", 6, Input(0, 0, 0, 0, 0, 0, 0, 0), 6.25f},
        {"midfield", 9, Input(0, 1, 80, 1, 0, 0, 0, 0), 6.7f},
        {"midfield, clean sheet", 18, Input(1, 0, 0, 0, 0, 0, 0, 0), 6.8f},
        {"clamped at the top", 12, Input(5, 0, 100, 10, 3, 5, 0, 0), 10.0f},
        {"clamped at the bottom", 2, Input(0, 8, 0, 0, 0, 0, 10, 0), 4.0f},
        {"position 10 is not rated", 10, Input(2, 0, 75, 3, 2, 2, 4, 3), 0.0f},
        {"no position", 0, Input(2, 0, 75, 3, 2, 2, 4, 3), 0.0f},
        {"past the codes", 19, Input(2, 0, 75, 3, 2, 2, 4, 3), 0.0f},
        {"negative", -1, Input(2, 0, 75, 3, 2, 2, 4, 3), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Calc_Position_Match_Rating(c.position, c.input), c.rating, 1e-4f) << c.what;

    // Halves round up, so 4.49 gives 4 and 4.5 gives 5, and the mark does not fall below 4 even
    // for a rating of 0.
    const struct {
        float rating;
        int32_t mark;
    } marks[] = {{0.0f, 4}, {3.49f, 4}, {3.5f, 4}, {4.49f, 4}, {4.5f, 5}, {6.49f, 6}, {9.5f, 10}, {10.0f, 10}};
    for (const auto& m : marks) EXPECT_EQ(Round_Match_Rating(m.rating), m.mark) << m.rating;
}

TEST_F(ResultQueries, RatingCountsTheGoalsWhilePlayerWasOnThePitch) {
    R r;
    r.Set_Entry(0, 0, Entry(10, 9, 90, 10, 80));
    r.Set_Entry(0, 1, Entry(11, 9, 60));
    r.Set_Entry(0, 11, Entry(20, 9, 20, 10, 80));  // on at 60, off at 80
    r.Set_Entry(0, 12, Entry(21, 9, 10));           // on at 80
    r.Result_Add_Sub(20, 11, 0, 60);
    r.Result_Add_Sub(21, 20, 0, 80);
    // The goals sit on the edges of the substitutions. For 20, on from 60 to 80, those at 65 and
    // 79 count, while 59 is too early and 80 too late. The goal at 80 belongs to 21, who comes on
    // in that minute.
    r.Result_Add_Goal(10, 0, 0, 50);
    r.Result_Add_Goal(10, 0, 0, 65);
    r.Result_Add_Goal(30, 0, 1, 59);
    r.Result_Add_Goal(30, 0, 1, 79);
    r.Result_Add_Goal(30, 0, 1, 80);
    r.Mark_Played(100);
    // The rating takes the position from the player, not from his entry: further down, setting
    // 10's position to the unrated 10 brings his rating to 0 although his entry still says 9.
    core().players.Item_At(10)->Set_Position(9);
    core().players.Item_At(20)->Set_Position(9);
    core().players.Item_At(21)->Set_Position(9);
    cKT_Rating_Input in;
    in.player = Player(20);
    in.completion = 80;
    auto expect = [&](int32_t goals_a, int32_t goals_b) {
        in.goals_a = goals_a;
        in.goals_b = goals_b;
        return Calc_Position_Match_Rating(9, in);
    };
    // Whole match 2-3 with his own two goals; the substitute saw 1-1 in minutes 60-79; the late substitute 0-1
    // from 80 on.
    in.goals = 2;
    EXPECT_NEAR(r.Get_Player_Rating(0, Player(10)), expect(2, 3), 1e-4f);
    in.goals = 0;
    EXPECT_NEAR(r.Get_Player_Rating(0, Player(20)), expect(1, 1), 1e-4f);
    in.completion = 0;
    EXPECT_NEAR(r.Get_Player_Rating(0, Player(21)), expect(0, 1), 1e-4f);
    EXPECT_EQ(r.Get_Player_Stat(Player(20), R::STAT_RATING), Round_Match_Rating(r.Get_Player_Rating(0, Player(20))));
    // Rated from his entry with the match's goals read once, each is rated alike, for either side.
    const R::Rating_Goals goals = r.Get_Rating_Goals();
    EXPECT_EQ((std::vector<int32_t>{goals.home, goals.away}), (std::vector<int32_t>{2, 3}));
    const struct {
        int32_t n;
        uint16_t player;
    } entries[] = {{0, 10}, {11, 20}, {12, 21}};
    // The first number is his place in the line-up, which must match the player given with it.
    for (const auto& e : entries)
        for (int32_t side : {0, 1})
            EXPECT_EQ(r.Get_Player_Rating(side, Player(e.player), 0, e.n, goals),
                      r.Get_Player_Rating(side, Player(e.player)))
                << e.player << " side " << side;
    EXPECT_EQ(r.Get_Player_Rating(2, Player(10), 0, 0, goals), 0.0f);
    // No minutes, no rating; an unrated position code rates 0 and marks 4.
    r.Set_Entry(0, 13, Entry(31, 9, 0));
    EXPECT_EQ(r.Get_Player_Rating(0, Player(31)), 0.0f);
    core().players.Item_At(10)->Set_Position(10);
    EXPECT_EQ(r.Get_Player_Rating(0, Player(10)), 0.0f);
    EXPECT_EQ(r.Get_Player_Stat(Player(10), R::STAT_RATING), 4);
    // The rating needs an active player.
    in.player = Player(20);
    EXPECT_GT(Calc_Player_Match_Rating(in), 0.0f);
    core().players.Item_At(20)->Set_Active(0);
    EXPECT_EQ(Calc_Player_Match_Rating(in), 0.0f);
    in.player = Club_ID(20);
    EXPECT_EQ(Calc_Player_Match_Rating(in), 0.0f);
}

TEST_F(ResultQueries, RatingOfEitherSideCountsHisOwnSidesGoalsAsHisTeamHas) {
    R r;
    r.Set_Entry(0, 0, Entry(10, 9, 90, 10, 80));
    r.Set_Entry(1, 0, Entry(30, 9, 90, 10, 80));
    r.Set_Entry(1, 1, Entry(31, 9, 90, 10, 80));
    r.Result_Add_Goal(30, 0, 1, 20);
    r.Result_Add_Goal(30, 0, 1, 40);
    r.Result_Add_Goal(10, 0, 0, 70);
    r.Mark_Played(100);
    for (uint16_t p : {10, 30, 31}) core().players.Item_At(p)->Set_Position(9);
    // The full computation: his statistics read through his team as Get_Player_Team gives it.
    for (const uint16_t p : {10, 30, 31}) {
        const int32_t side = p == 10 ? 0 : 1;
        ASSERT_EQ(r.Get_Player_Team(Player(p)), side) << p;
        cKT_Rating_Input in;
        in.player = Player(p);
        in.side = side;
        in.completion = 80;
        // The goals are the match's, one for home and two for away, and stay the same for all
        // three players; side tells the formula which of them are his own team's.
        in.goals_a = 1;
        in.goals_b = 2;
        in.goals = r.Get_Player_Stat(Player(p), R::STAT_GOALS);
        EXPECT_EQ(in.goals, p == 30 ? 2 : p == 10 ? 1 : 0) << p;
        EXPECT_NEAR(r.Get_Player_Rating(side, Player(p)), Calc_Position_Match_Rating(9, in), 1e-4f) << p;
    }
    // An inactive player has no team and no rating.
    core().players.Item_At(31)->Set_Active(0);
    EXPECT_EQ(r.Get_Player_Team(Player(31)), -1);
    EXPECT_EQ(r.Get_Player_Rating(1, Player(31)), 0.0f);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
