/** @file cKT_Fix_test.cpp Fixtures: packed identity, clubs, competition predicates, player involvement, kit colours, venue and playing. */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_FixFakes.h"
#include "KT_Kit_Colours.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "kt_ham.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using fix_test::Fixture_ID;
using fix_test::Between;

cID Stadium_ID(uint16_t index) { return cID(KTCORE_TYPEID_Stadium, index); }
// The type is part of the id, so Player(3) and Club_ID(3) share an index but are different ids.
// Several tests rely on that to show that an id of the wrong type is refused.
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

// The game code reaches competitions and the match engine through globally installed objects. This
// fixture points them at its own fakes, so a test sets up fix_comps or ham first and then asks a
// fixture object.
class Fixture : public club_test::ClubWorld {
protected:
    void SetUp() override {
        // The base world is set up first and the fakes are installed after it, so these two
        // settings are the last ones made before the test body.
        ClubWorld::SetUp();
        KT_Set_Comp_Queries(&fix_comps);
        KT_Set_HAM_Engine(&ham);
    }
    void TearDown() override {
        // The installed engine is a member of this object. It is taken out before the base world
        // goes down, so no global pointer to ham outlives the test.
        KT_Set_HAM_Engine(nullptr);
        ClubWorld::TearDown();
    }
    // A club whose ground is stadium 1000 + index.
    cKT_Club& Ground_Club(uint16_t index, uint32_t kit = 0) {
        cKT_Club& club = Add_Club(index);
        club.stadium = Stadium_ID(static_cast<uint16_t>(1000 + index));
        // The whole flags word is replaced, not merged, so a club made without a kit has shirt
        // colour 0 in both fields.
        club.flags = kit;
        return club;
    }

    fix_test::cFakeFixComps fix_comps;
    fix_test::cFakeHAM ham;
};

TEST_F(Fixture, PackedWordsKeepEachFieldInItsBits) {
    const struct {
        uint16_t competition;
        uint16_t index;
        uint32_t leg;
        uint16_t home;
        uint16_t away;
        bool friendly;
        // The expected words spell out the layout. The first holds the competition in bits 0 to
        // 15, the index from bit 16 and the leg from bit 29; the second holds home in bits 0 to
        // 10, away in bits 11 to 21 and friendly in bit 22. The rows use field maxima such as 2047
        // and leg 7, and zeros beside them, so a value spilling into its neighbour changes the
        // word.
        uint32_t comp_word;
        uint32_t club_word;
    } cases[] = {
        {0xFFFF, 8190, 1, 2047, 2047, true, 0xFFFFu | 8190u << 16 | 1u << 29, 0x7FFu | 0x7FFu << 11 | 1u << 22},
        {1, 1, 7, 1, 2, false, 1u | 1u << 16 | 7u << 29, 1u | 2u << 11},
        {300, 4096, 0, 0, 1024, false, 300u | 4096u << 16, 1024u << 11},
    };
    for (const auto& c : cases) {
        auto f = std::make_unique<cKT_Fix>();
        f->Set_Comp_Index(c.competition);
        f->Set_ID(Fixture_ID(c.index));
        f->Set_Leg(c.leg);
        f->Set_Home_Index(c.home);
        f->Set_Away_Index(c.away);
        f->Set_Friendly(c.friendly);
        EXPECT_EQ(f->Get_Comp_Word(), c.comp_word) << c.index;
        EXPECT_EQ(f->Get_Club_Word(), c.club_word) << c.index;
        EXPECT_EQ(f->Get_Index(), c.index);
        EXPECT_EQ(f->Get_Leg(), c.leg);
        EXPECT_EQ(f->Is_Friendly(), c.friendly);
        cID id;
        f->Get_ID(&id);
        EXPECT_EQ(id, Fixture_ID(c.index));
        // Index 0 means no club, so the third row expects an empty id here. The away side needs no
        // such case because no row has away 0.
        EXPECT_EQ(f->Get_Home_Club_ID(), c.home != 0 ? Club_ID(c.home) : cID());
        EXPECT_EQ(f->Get_Away_Club_ID(), Club_ID(c.away));
        // Only a Fixture-type id sets the index.
        f->Set_ID(Club_ID(5));
        // No row uses index 5, so a club id that was wrongly accepted would show up here.
        EXPECT_EQ(f->Get_Index(), c.index);
        const uint32_t checksum = f->Calc_Checksum();
        // The checksum adds the unpacked field values, not the packed words. The second row gives
        // 1 + 1 + 7 + 1 + 2 + 0 = 12.
        EXPECT_EQ(checksum, c.competition + c.index + c.leg + c.home + c.away + (c.friendly ? 1u : 0u));
        f->Clear();
        // The OR of the two words is zero only when both are, so one check covers every field.
        EXPECT_EQ(f->Get_Comp_Word() | f->Get_Club_Word(), 0u);
    }
}

TEST_F(Fixture, ClubsAndOpponents) {
    Ground_Club(3);
    auto f = Between(3, 9);
    EXPECT_EQ(f->Get_Home_Club(), core().clubs.Get(3));
    EXPECT_EQ(f->Get_Away_Club(), nullptr);  // no club 9
    // Taking part is decided by id alone: club 9 plays and is a valid opponent although the world
    // holds no such club. Player(3) has the home club's index but the wrong type, so it does not
    // match.
    const struct {
        cID club;
        bool plays;
        cID opponent;
    } cases[] = {{Club_ID(3), true, Club_ID(9)},
                 {Club_ID(9), true, Club_ID(3)},
                 {Club_ID(4), false, cID()},
                 {Player(3), false, cID()},
                 {cID(), false, cID()}};
    for (const auto& c : cases) {
        EXPECT_EQ(f->Has_Club(c.club), c.plays) << c.club.GetValue();
        EXPECT_EQ(f->Get_Opponent_ID(c.club), c.opponent) << c.club.GetValue();
    }
    // The day gives the date and time.
    cKT_Fix_Day day;
    day.date = Make_Packed_Time(14, 8, 2004);
    day.time = club_test::Date(14, 8, 2004);
    f->day = &day;
    EXPECT_EQ(f->Get_Day_Date(), day.date);
    EXPECT_EQ(f->Get_Time(), day.time);
}

// The predicates are not exclusive. The play-off final is a cup fixture by its format and a league
// fixture by flag 0x400 at once, and its kind is still 0. Two legs alone do not make a multi-leg
// tie, as the league season shows, and the friendly keeps its cup predicate while its kind becomes
// 5.
TEST_F(Fixture, CompetitionPredicatesFollowFormatLegsAndDefinitionFlags) {
    const struct {
        const char* what;
        uint32_t format;
        uint32_t legs;
        uint32_t flags_a;
        uint32_t flags_b;
        bool friendly;
        bool cup, playoff, multi_leg, league, european;
        int32_t kind;
    } cases[] = {
        {"league season", 1, 2, 0, 0x400, false, false, false, false, true, false, 0},
        {"play-off final", 4, 1, 0, 0x400, false, true, true, false, true, false, 0},
        {"two-legged cup", 5, 2, 0, 0, false, true, false, true, false, false, 1},
        {"european tie", 16, 2, 0x4000, 0, false, true, false, true, false, true, 3},
        {"friendly", 5, 1, 0, 0, true, true, false, false, false, false, 5},
    };
    for (const auto& c : cases) {
        // Every row reuses competition 4, so both tables are emptied first; otherwise flags from
        // the previous row could remain.
        fix_comps.competitions.clear();
        fix_comps.definitions.clear();
        fix_comps.Add_Competition(4, 20, c.format).play_amount = c.legs;
        fix_comps.Definition_Of(4).flags_a = c.flags_a;
        fix_comps.Definition_Of(4).flags_b = c.flags_b;
        auto f = Between(1, 2, 4);
        f->Set_Friendly(c.friendly);
        EXPECT_EQ(f->Get_Comp_ID(), fix_test::Comp_ID(4)) << c.what;
        // The fake answers only the full facts: the narrow query falls back to them.
        EXPECT_EQ(f->Get_Definition_ID(), fix_comps.competitions[4].definition) << c.what;
        EXPECT_EQ(f->Is_Cup_Fixture(), c.cup) << c.what;
        EXPECT_EQ(f->Is_PlayOff_Fixture(), c.playoff) << c.what;
        EXPECT_EQ(f->Is_Multi_Leg_Tie(), c.multi_leg) << c.what;
        EXPECT_EQ(f->Is_League_Fixture(), c.league) << c.what;
        EXPECT_EQ(f->Is_European_Fixture(), c.european) << c.what;
        EXPECT_EQ(f->Get_Fixture_Kind(), c.kind) << c.what;
    }
    // Without a competition: no id, no definition, every predicate false, kind 0.
    auto none = Between(1, 2, 99);
    EXPECT_EQ(none->Get_Comp_ID(), cID());
    EXPECT_EQ(none->Get_Definition_ID(), cID());
    EXPECT_FALSE(none->Is_Cup_Fixture() || none->Is_League_Fixture() || none->Is_European_Fixture());
    EXPECT_EQ(none->Get_Fixture_Kind(), 0);
    EXPECT_EQ(none->Get_Week(), 0);
}

// Only a domestic cup tie with exactly one top-division club has a favourite.
TEST_F(Fixture, TheCupFavouriteIsTheOnlyTopDivisionClubOfADomesticCupTie) {
    const struct {
        const char* name;
        uint32_t format;    // 1 a league season (League definition), else a Cup definition
        uint32_t flags_a;   // 0x4000 European
        uint32_t home_level, away_level;
        // 1 stands for the home club, 2 for the away club and 0 for no favourite. Level 0 is the
        // top division. The European and league rows use levels 0 and 1, which would make the home
        // club favourite in a domestic cup, so only the kind of competition explains their 0.
        int32_t favourite;
    } cases[] = {
        {"cup, home top", 5, 0, 0, 1, 1},
        {"cup, away top", 5, 0, 2, 0, 2},
        {"cup, both top", 5, 0, 0, 0, 0},
        {"cup, neither top", 5, 0, 1, 3, 0},
        {"European tie", 16, 0x4000, 0, 1, 0},
        {"league", 1, 0, 0, 1, 0},
    };
    Add_Club(1);
    Add_Club(2);
    for (const auto& c : cases) {
        fix_comps.competitions.clear();
        fix_comps.definitions.clear();
        fix_comps.Add_Competition(4, 20, c.format);
        fix_comps.Definition_Of(4).flags_a = c.flags_a;
        core().clubs.Get(1)->Set_Division(c.home_level);
        core().clubs.Get(2)->Set_Division(c.away_level);
        // The temporary fixture lives until the end of the full expression, so the raw pointer is
        // valid during the call. It must not be kept beyond it.
        EXPECT_EQ(cKT_HAM::Get_Cup_Favourite(Between(1, 2, 4).get()), c.favourite) << c.name;
    }
    EXPECT_EQ(cKT_HAM::Get_Cup_Favourite(nullptr), 0);
    // A club without a league is in no division at all.
    fix_comps.Add_Competition(4, 20, 5);
    core().clubs.Get(1)->home_league = cID();
    // Level 0 against level 1 would make club 1 the favourite if the level were read without
    // checking for a league.
    core().clubs.Get(1)->Set_Division(0);
    core().clubs.Get(2)->Set_Division(1);
    EXPECT_EQ(cKT_HAM::Get_Cup_Favourite(Between(1, 2, 4).get()), 0);
}

// Involvement runs from 0 for a player not in the result, through 1 for an unused bench player, to
// 2 and 3 for those who played. Minutes alone do not decide between the last two: player 13 has 70
// minutes but no substitution and gets 3, while player 11, substituted at 60, gets 2. A
// substitution at 89 still counts as 3.
TEST_F(Fixture, PlayerInvolvementAndPosition) {
    auto f = Between(1, 2);
    auto entry = [](uint16_t player, uint32_t minutes, int32_t position) {
        cKT_Result_Entry e;
        e.player = player;
        e.minutes = minutes;
        e.position = position;
        return e;
    };
    f->result.Set_Entry(0, 0, entry(10, 90, 4));   // full match
    f->result.Set_Entry(0, 1, entry(11, 60, 5));   // taken off at 60
    f->result.Set_Entry(0, 2, entry(12, 89, 6));   // taken off at 89
    f->result.Set_Entry(1, 3, entry(13, 70, -2));  // sent off at 70, not substituted
    f->result.Set_Entry(1, 17, entry(14, 0, 7));   // on the bench throughout
    // The second argument is the player going off and the last is the minute. Without these
    // records the two players would merely have short minutes, as the sent-off player has.
    f->result.Result_Add_Sub(20, 11, 0, 60);
    f->result.Result_Add_Sub(21, 12, 0, 89);
    const struct {
        uint16_t player;
        int32_t involvement;
        int32_t position;
    } cases[] = {{10, 3, 4}, {11, 2, 5}, {12, 3, 6}, {13, 3, -2}, {14, 1, 0}, {15, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(f->Get_Player_Involvement(Player(c.player)), c.involvement) << c.player;
        EXPECT_EQ(f->Get_Player_Position(Player(c.player)), c.position) << c.player;
    }
    EXPECT_EQ(f->Get_Player_Involvement(Club_ID(10)), 0);
    EXPECT_TRUE(f->Has_Player(Player(14)));
    // The entries are already filled in, yet the fixture counts as unplayed until the result is
    // marked.
    EXPECT_FALSE(f->Has_Been_Played());
    f->result.Mark_Played(0);
    EXPECT_TRUE(f->Has_Been_Played());
}

// Packs two shirt colours into the flags word that Ground_Club stores. Each colour must fit its
// own field, since nothing is masked here.
uint32_t Kit(uint32_t home_shirt, uint32_t away_shirt) {
    return home_shirt << KT_KIT_HOME_SHIRT_BIT | away_shirt << KT_KIT_AWAY_SHIRT_BIT;
}

TEST_F(Fixture, KitColoursComeFromBothClubsKitWords) {
    Ground_Club(1, Kit(4, 8));   // Red, away White
    Ground_Club(2, Kit(4, 8));   // Red, away White
    Ground_Club(3, Kit(32, 2));  // Villa Red, away Blue
    Ground_Club(4, Kit(8, 9));   // White, away Black
    const struct {
        uint16_t home, away;
        uint32_t home_colour, away_colour;
    } cases[] = {{1, 2, 4, 8}, {4, 3, 8, 32}, {3, 4, 2, 9}, {1, 99, 9, 9}};
    for (const auto& c : cases) {
        const auto f = Between(c.home, c.away);
        EXPECT_EQ(f->Get_Home_Kit_Colour(), c.home_colour) << c.home << "-" << c.away;
        EXPECT_EQ(f->Get_Away_Kit_Colour(), c.away_colour) << c.home << "-" << c.away;
    }
    // Both clubs exist here, so the 9 answers the team number 2, which is neither side.
    EXPECT_EQ(Between(1, 2)->Get_Team_Kit_Colour(2), 9u);
}

TEST_F(Fixture, VenueIsTheHomeGroundExceptForFinals) {
    for (uint16_t club : {1, 2, 10, 12, 145, 185, 186, 192, 283, 364}) Ground_Club(club);
    fix_comps.Add_Competition(1, 5, 1);                            // a league
    fix_comps.Add_Competition(2, 31, 16);                          // a European final
    fix_comps.Add_Competition(3, 40, 16).definition = cID();       // a final without definition
    fix_comps.Add_Competition(4, 41, 16);                          // a national final of country 29
    fix_comps.Definition_Of(4).country = 29;
    fix_comps.Add_Competition(5, 42, 16);                          // of country 34
    fix_comps.Definition_Of(5).country = 34;
    fix_comps.Add_Competition(6, 43, 4);                           // a play-off final of country 29
    fix_comps.Definition_Of(6).country = 29;
    fix_comps.Add_Competition(7, 44, 16);                          // of a country without a final ground
    fix_comps.Definition_Of(7).country = 50;
    fix_comps.Add_Competition(8, 45, 16);                          // of country 36, whose ground club 147 is absent
    fix_comps.Definition_Of(8).country = 36;
    const struct {
        const char* what;
        uint16_t competition, home, away;
        uint16_t ground;  // club whose stadium it is; 0 = none
    } cases[] = {
        {"league", 1, 1, 2, 1},
        {"no competition", 0, 2, 1, 2},
        {"final without definition", 3, 1, 2, 1},
        {"national final", 4, 1, 2, 10},
        {"national final with its ground club", 4, 10, 1, 12},
        {"national final with both ground clubs", 4, 12, 10, 2},
        {"second country", 5, 1, 2, 186},
        {"second country with its ground club", 5, 2, 186, 185},
        {"play-off final", 6, 1, 2, 10},
        {"country without a final ground", 7, 1, 2, 1},
        {"final ground club missing from the world", 8, 1, 2, 1},
        {"missing home club", 1, 77, 2, 0},
    };
    for (const auto& c : cases) {
        const cID expected = c.ground != 0 ? Stadium_ID(static_cast<uint16_t>(1000 + c.ground)) : cID();
        EXPECT_EQ(Between(c.home, c.away, c.competition)->Get_Venue(), expected) << c.what;
    }
    // The European final is played on one of the listed grounds of neither club, the same for the same home club.
    const std::set<uint32_t> allowed = {Stadium_ID(1145).GetValue(), Stadium_ID(1283).GetValue(),
                                        Stadium_ID(1192).GetValue()};
    const cID venue = Between(10, 364, 2)->Get_Venue();
    EXPECT_EQ(allowed.count(venue.GetValue()), 1u);
    EXPECT_EQ(Between(10, 364, 2)->Get_Venue(), venue);
    // The home club's index seeds the draw, which makes the venue repeatable. Neither 10 nor 364
    // is on the list, so all three grounds remain and the remainder by 3 picks one. The order of
    // this array matters: swapping entries could fail this check while the membership check above
    // still passes.
    int32_t seed = 10;
    const uint16_t grounds[] = {145, 283, 192};
    EXPECT_EQ(venue, Stadium_ID(static_cast<uint16_t>(1000 + grounds[Random_Next_Seed(&seed) % 3])));
}

TEST_F(Fixture, PlayWritesTheEnginesResultAndBooksIt) {
    fix_comps.Add_Competition(2, 5, 1);
    ham.result = fix_test::cFakeHAM::Score(3, 1, 42000);
    ham.result.extra_time = true;
    auto f = Between(1, 2, 2);
    EXPECT_EQ(f->Play(), 1);
    EXPECT_TRUE(f->Has_Been_Played());
    EXPECT_EQ(f->result.Get_Attendance(), 42000u);
    EXPECT_EQ(f->result.Count_Goals(0), 3);
    EXPECT_EQ(f->result.Count_Goals(1), 1);
    EXPECT_TRUE(f->result.Get_Extra_Time());
    // Braces make a list holding the single value 7, so this also proves that the engine was
    // called exactly once. A second value would need extra parentheses, because the macro splits
    // its arguments at the comma.
    EXPECT_EQ(ham.played, std::vector<uint32_t>{7});

    // A set-up that fails fatally: reported, nothing played or booked.
    DebugCapture capture;
    // Away index 0 means no away club, which is what makes the set-up fail. The capture is created
    // before this call so that it sees the message.
    auto missing = Between(1, 0, 2);
    EXPECT_EQ(missing->Play(), 0);
    EXPECT_TRUE(capture.Has("Playing Fixture Error: Comp [Definition]-[Comp]"));
    EXPECT_FALSE(missing->Has_Been_Played());
    // The count is still the one from the first fixture, so the failed one did not reach the
    // engine.
    EXPECT_EQ(ham.played.size(), 1u);
    // The error state is shared and outlives this test, so it is reset to keep the provoked
    // failure out of later tests.
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
