/** @file cKT_Club_Chairman_test.cpp The chairman: his identity from private seeds, his expectations, the standing reviews, the board's funds and his moods. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_LeagueClubWorld.h"
#include "KT_LuaFolder.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cESYS_MemoryBase.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cKT_User.h"
#include "cPnP_Season_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::League_ID;

// Checks a club's chairman: who he is, what he expects, how his standing changes at the reviews,
// what funds the board gives and how events move his mood. The first fixture makes a league of 20
// whose other clubs' ratings decide the rank of the one under test. The second adds a running Lua
// script and registered memory types, since a mood is stored as a memory whose type and weight
// come from script tables. Messages land in the shared inbox and memories in the club, so tests
// clear both between cases.
constexpr uint16_t CLUB = 4;
constexpr uint16_t FIRST_OTHER = 20;  // 19 other clubs of the league from here
constexpr uint16_t OTHERS = 19;
// The sum of two uint16_t values is an int, so it is cast back to the width of an index.
uint16_t Other(uint16_t i) { return static_cast<uint16_t>(FIRST_OTHER + i); }

class ChairmanTest : public club_test::LeagueClubWorld {
protected:
    void SetUp() override {
        LeagueClubWorld::SetUp();
        League_Club(CLUB, 1, 20000);
        for (uint16_t i = 0; i < OTHERS; ++i) League_Club(Other(i), 1, 1000, 1);
        // With a game seed of 0 the chairman's identity rests on the club index alone, until a
        // user with a mark is added. The fixed ages and temperaments below depend on this.
        core().seed = 0;
    }
    cKT_Club& club() { return *core().clubs.Get(CLUB); }
    // The club's name-table row with its country.
    void Country(uint16_t country) {
        std::vector<uint32_t> columns(14, 0u);
        // The country sits in column 4 of the row. Each call loads the table anew, so a loop can
        // move the club from one country to another.
        columns[4] = country;
        const auto [text, offsets] = fixtures::StringTable({"(none)"});
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, {{CLUB, columns}})).c_str()),
                  BPC_ERR_OK);
    }
    // The league table of the club and the others; `above` of them rated 99, the rest 1.
    void Ranked(int32_t above) {
        std::vector<std::pair<cID, size_t>> placed{{Club_ID(CLUB), 1}};
        for (uint16_t i = 0; i < OTHERS; ++i) {
            core().clubs.Get(Other(i))->rating = i < above ? 99 : 1;
            // The others take places 2 to 20, because the club already has place 1.
            placed.push_back({Club_ID(Other(i)), i + size_t{2}});
        }
        Table(OTHERS + size_t{1}, placed);
    }
    // The current user manages the club.
    cKT_User& Current_User(uint8_t name_mark = 0) {
        EXPECT_EQ(core().users.Create_Item(1), 1);
        cKT_User& user = *core().users.Item_At(1);
        user.Set_Club_ID(club().id);
        user.name_mark = name_mark;
        core().users.current_user = &user;
        User_Of(club());
        return user;
    }
};

// The seed is the club index plus the user's mark, and for all but the face also the game seed.
// One step for index 4 is 4 * 16807 = 67228: modulo 20000 plus 5000 gives face 12228, modulo 40
// plus 40 gives age 68.
TEST_F(ChairmanTest, HisIdentityFollowsTheClubTheUsersMarkAndTheGameSeedButNeverTheSharedStream) {
    Game_Random_Seed = 4242;
    // One Park-Miller step of the club index 4, and of 4 + the game seed (+ the offsets).
    EXPECT_EQ(club().Get_Chairman_Face_Seed(), 12228);
    EXPECT_EQ(club().Get_Chairman_Age(), 68);
    EXPECT_EQ(club().Get_Chairman_Personality(), 3);
    EXPECT_EQ(club().Get_Chairman_Value(), 23);
    // A new game seed changes age, temperament and value but leaves the face as it was.
    core().seed = 123457;
    EXPECT_EQ(club().Get_Chairman_Face_Seed(), 12228);
    EXPECT_EQ(club().Get_Chairman_Age(), 67);
    EXPECT_EQ(club().Get_Chairman_Personality(), 0);
    EXPECT_EQ(club().Get_Chairman_Value(), 75);
    EXPECT_EQ(club().Get_Chairman_Age(), 67) << "the same on every asking";
    EXPECT_EQ(Game_Random_Seed, 4242);
    core().seed = 0;
    // Mark 3 makes the seed 7, and 7 * 16807 = 117649 gives face 22649 and age 49.
    Current_User(3);
    // The shared seed is set again after the user is made, so the check below covers the
    // chairman's calls alone.
    Game_Random_Seed = 4242;
    EXPECT_EQ(club().Get_Chairman_Face_Seed(), 22649);
    EXPECT_EQ(club().Get_Chairman_Age(), 49);
    EXPECT_EQ(Game_Random_Seed, 4242);

    // Other clubs, other chairmen.
    std::vector<int32_t> faces;
    for (uint16_t i = 0; i < 5; ++i) faces.push_back(core().clubs.Get(Other(i))->Get_Chairman_Face_Seed());
    // Neighbours are compared, not all pairs: clubs one index apart differ by 16807 before the
    // modulo of 20000, so their faces can't be equal.
    for (size_t i = 1; i < faces.size(); ++i) EXPECT_NE(faces[i], faces[i - 1]);
    for (uint16_t i = 0; i < OTHERS; ++i) {
        const cKT_Club& other = *core().clubs.Get(Other(i));
        EXPECT_GE(other.Get_Chairman_Face_Seed(), 5000);
        EXPECT_LT(other.Get_Chairman_Face_Seed(), 25000);
        EXPECT_GE(other.Get_Chairman_Age(), 40);
        EXPECT_LT(other.Get_Chairman_Age(), 80);
    }
}

// The thresholds are shares of the 20 clubs: 20, 30, 50 and 80 percent, with the limit itself
// counted in. In division 1 rank 4 gives code 2, rank 5 gives 3 and rank 7 gives 4; within the top
// share a rating of 85 lifts code 2 to 1. Division 2 uses other codes, and country 29 differs from
// 30 there. Divisions 0 and 6 give code 0.
TEST_F(ChairmanTest, ExpectationsByDivisionCountryAndRatingRank) {
    // The league needs a linked competition because codes 7 and 8 name that one in their message
    // instead of the league.
    league->first_link = cID(KTCORE_TYPEID_Cup, 9);
    struct Case {
        uint32_t division;
        uint16_t country;
        uint8_t rating;
        int32_t rank;
        int32_t code;
    } cases[] = {
        // 20 clubs: t20 4, t30 6, t50 10, t80 16.
        {1, 30, 84, 3, 2}, {1, 30, 85, 3, 1}, {1, 30, 60, 4, 2}, {1, 30, 60, 5, 3}, {1, 30, 60, 7, 4},
        {1, 30, 60, 10, 4}, {1, 30, 60, 11, 5}, {1, 30, 60, 16, 5}, {1, 30, 60, 17, 6},
        {2, 30, 90, 4, 2}, {2, 30, 60, 6, 8}, {2, 30, 60, 10, 5}, {2, 30, 60, 17, 6},
        {2, 29, 60, 4, 7}, {2, 29, 60, 6, 8}, {2, 29, 60, 10, 9}, {2, 29, 60, 16, 5}, {5, 29, 60, 17, 6},
        {6, 30, 60, 1, 0}, {0, 30, 60, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("division " + std::to_string(c.division) + " country " + std::to_string(c.country) + " rank " +
                     std::to_string(c.rank));
        Country(c.country);
        club().Set_Division(c.division);
        club().rating = c.rating;
        // The rank counts the club itself, so one fewer is placed above it.
        Ranked(c.rank - 1);
        inbox.calls.clear();
        // Asked with false he gives the code silently; asked with true he gives the same code and
        // sends the message. The inbox is checked in between to keep the two apart.
        EXPECT_EQ(club().Get_Chairmans_Expectations(false), c.code);
        EXPECT_TRUE(inbox.calls.empty());
        EXPECT_EQ(club().Get_Chairmans_Expectations(true), c.code);
        if (c.code == 0) {
            EXPECT_TRUE(inbox.calls.empty());
            continue;
        }
        ASSERT_EQ(inbox.calls.size(), 1u);
        // Message types lie three apart from 810 on: code 1 is 810, code 5 is 822 and code 9 is
        // 834.
        EXPECT_EQ(inbox.calls[0].type, 810 + 3 * (c.code - 1));
        EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_Chairman, CLUB));
        const cID argument = c.code == 7 || c.code == 8 ? league->first_link : league->id;
        EXPECT_EQ(inbox.calls[0].args, std::vector<cID>{argument});
    }

    // The season's start asks him through the competitions' plain services.
    inbox.calls.clear();
    // The last row left the club in division 0, where he says nothing, so the division is set
    // again. The rating of 60 is kept from that row.
    club().Set_Division(1);
    // Sixteen clubs above make him seventeenth of 20, past the 80 percent limit: code 6 and
    // message 825.
    Ranked(16);
    cPnP_Season_Services plain;
    plain.Set_Chairman_Expectations(Club_ID(CLUB));
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].type, 825);
}

// A rating of 90 would earn code 1 at the top of the ranking, yet a club he can't find in the
// table gets the middle code 5, and one without a league gets 0. No message goes out in any of
// these cases, although each call asks for one.
TEST_F(ChairmanTest, OutsideTheTableOrTheLeagueHeExpectsWithoutAGuess) {
    club().Set_Division(1);
    club().rating = 90;
    DebugCapture log;
    Table(20, {});
    EXPECT_EQ(club().Get_Chairmans_Expectations(true), 5);
    // Cut off beyond the first 50 of the table: not the top, but outside it.
    Table(60, {{Club_ID(CLUB), 55}});
    EXPECT_EQ(club().Get_Chairmans_Expectations(true), 5);
    EXPECT_TRUE(log.Has("kt_clubs - Get Chairmans Expectations - club not in team list"));
    club().competition = League_ID(0);
    EXPECT_EQ(club().Get_Chairmans_Expectations(true), 0);
    EXPECT_TRUE(log.Has("cKT_Club :: Get_Chairmans_Expectations - unrecognised league"));
    EXPECT_TRUE(inbox.calls.empty());
}

// Kind 1 is the Christmas review and kind 2 the season's end. With 20 clubs and three relegation
// places, place 17 drops him from 3 to 2 at Christmas while 16 leaves him at 3; at the season's
// end place 17 puts him at 1. A standing of 5 survives place 17 at Christmas but not at the end.
// Division 2 is stricter at the top: second place earns 5 in division 1 but leaves 3 here. Kind 7
// sets 3.
TEST_F(ChairmanTest, TheStandingReviewsAtChristmasAndTheSeasonEnd) {
    league->flags_a = (2u << 20) | (3u << 25);  // two promotion and three relegation places
    struct Case {
        uint32_t division;
        int32_t kind;
        uint32_t before;
        size_t position;  // 0: not in the table
        uint32_t after;
    } cases[] = {
        {1, 1, 3, 2, 5}, {1, 1, 3, 3, 4}, {1, 1, 3, 4, 4}, {1, 1, 3, 5, 3}, {1, 1, 3, 16, 3}, {1, 1, 3, 17, 2},
        {1, 1, 3, 0, 5}, {1, 1, 5, 17, 5}, {1, 2, 5, 17, 1}, {1, 2, 3, 2, 5}, {1, 2, 3, 0, 3},
        {2, 1, 3, 1, 5}, {2, 1, 3, 2, 3}, {2, 1, 3, 18, 2}, {2, 2, 3, 18, 1}, {2, 2, 3, 0, 5}, {1, 7, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("division " + std::to_string(c.division) + " kind " + std::to_string(c.kind) + " position " +
                     std::to_string(c.position));
        club().Set_Division(c.division);
        // The review writes its result into this same field, so each row must restore the standing
        // it starts from.
        club().chairman_status = c.before;
        if (c.position == 0) {
            Table(20, {});
        } else {
            Table(20, {{Club_ID(CLUB), c.position}});
        }
        club().Review_Chairman_Status(c.kind);
        EXPECT_EQ(club().chairman_status, c.after);
    }
    club().competition = League_ID(0);
    club().chairman_status = 2;
    club().Review_Chairman_Status(2);
    EXPECT_EQ(club().chairman_status, 2u) << "no league, no review";
}

// Bands run from 0 to 4 and divisors from 1 to 5. A value outside either range gives 0, so a
// divisor of 0 is answered without dividing.
TEST_F(ChairmanTest, BoardFundsByTemperamentAndDivision) {
    struct Case {
        int32_t band, divisor, amount;
    } cases[] = {{0, 1, 250000}, {4, 2, 5000000}, {3, 3, 1000000}, {2, 4, 125000}, {4, 5, 800000},
                 {5, 1, 0},      {-1, 1, 0},      {4, 0, 0},       {4, 6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cKT_Club::Get_Funds_Band_Amount(c.band, c.divisor), c.amount) << c.band << " " << c.divisor;
    // Temperament 3 comes from club index 4 with game seed 0, as the fixture sets it; another
    // index or seed would change the expected sum.
    club().Set_Division(2);
    EXPECT_EQ(club().Get_Board_Funds(), 10000000 / 4);  // temperament 3
    club().Set_Division(6);
    EXPECT_EQ(club().Get_Board_Funds(), 0);
}

// Memory types and weights as the game's scripts set them.
const char* const SCRIPT = R"(
    gMemoryTable = { chairman = { OP_Finance = %u, OP_PlayerQuality = %u, OP_MatchPerf_League = %u,
                                  OP_MatchPerf_Cup = %u, OP_MatchPerf_Europe = %u } }
    gAdjusters = { morale = { chairman = { finance = 2, player_quality = 0.5, matchperf_league = 4,
                                           matchperf_cup = 6, matchperf_europe = 8, matchperf_ha_scaler = 0.5 } } }
)";

// Adds what a mood needs to the chairman's fixture: a Lua state, five registered memory types and
// the script tables that tie events to those types and their weights.
class ChairmanMoodTest : public ChairmanTest {
protected:
    void SetUp() override {
        ChairmanTest::SetUp();
        lua.Start(folder);
        for (int32_t i = 0; i < 5; ++i) {
            // Registration comes before the script is written, because the script text must
            // contain the ids it hands out. A failed registration ends the setup here.
            const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(NAMES[i], ESYS_MEMVALUE_FLOAT, 100, 0);
            ASSERT_NE(reg, nullptr);
            types[i] = reg->id;
        }
        char script[1024];
        // The ids go into the text in the order of the script's table fields. The filled text
        // stays well below 1024 characters even with five ten-digit ids, so nothing is cut off.
        std::snprintf(script, sizeof script, SCRIPT, types[0].GetValue(), types[1].GetValue(), types[2].GetValue(),
                      types[3].GetValue(), types[4].GetValue());
        kt_test::LuaFolder::Run(script);
    }
    // The registry is reached through a global function and would carry its types into the next
    // test, so it is emptied before the script and the world are taken down.
    void TearDown() override {
        ESYS_MemoryRegistry().Clear();
        lua.Stop();
        ChairmanTest::TearDown();
    }
    // Holds copies of the numbers, so a result stays valid after the memory itself has been
    // removed.
    struct Memory {
        bool held = false;
        float value = 0.0f;
        float modifier = 0.0f;
    };
    // Reads a memory and then removes all of its type, so the next case starts with none. The
    // values must be copied before the removal, as the pointer can't be used after it. A club
    // without a memory system counts as having no memory.
    Memory Taken(cID type) {
        Memory out;
        const cESYS_MemoryBase* memory = club().memory_system != nullptr ? club().memory_system->Find(type) : nullptr;
        if (memory != nullptr) out = {true, memory->GetValue_Float(), memory->modifier};
        club().Memory_RemoveAll(type);
        return out;
    }
    // The order is shared with types and with the index in the match cases: 0 finance, 1 squad
    // quality, 2 league, 3 cup, 4 Europe.
    static constexpr const char* NAMES[5] = {"OP_Finance", "OP_PlayerQuality", "OP_MatchPerf_League",
                                             "OP_MatchPerf_Cup", "OP_MatchPerf_Europe"};
    cID types[5];
    kt_test::LuaFolder lua;
};

// The modifier is the script's weight of 2 times the change as a share of the old balance, at most
// the whole. From 1000000 to 1500000 is a half, so 1.0; to 3000000 would be double and is held at
// 2.0. The share uses the size of the old balance without its sign, so a debt growing from 1000000
// to 1500000 gives -1.0.
TEST_F(ChairmanMoodTest, TheMonthsFinancesMoveHimByTheShareOfTheChange) {
    Current_User();
    struct Case {
        int32_t old_balance, new_balance;
        bool memory;
        float modifier;
    } cases[] = {
        {1000000, 3000000, true, 2.0f},   // capped at the whole adjuster
        {1000000, 1500000, true, 1.0f},
        {-1000000, -1500000, true, -1.0f},
        {1000000, 1000000, false, 0.0f},
        {0, 3000000, false, 0.0f},        // nothing to compare with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.old_balance) + " to " + std::to_string(c.new_balance));
        club().opening_balance = c.old_balance;
        accounts.current_balance = c.new_balance;
        club().Chairman_Finance_Mood();
        const Memory m = Taken(types[0]);
        EXPECT_EQ(m.held, c.memory);
        if (c.memory) {
            EXPECT_FLOAT_EQ(m.value, static_cast<float>(c.new_balance - c.old_balance));
            EXPECT_FLOAT_EQ(m.modifier, c.modifier);
        }
        // The new balance becomes next month's starting point. An opening balance of 0 stays 0, so
        // that club is passed over again.
        EXPECT_EQ(club().opening_balance, c.old_balance == 0 ? 0 : c.new_balance);
    }

    // Only the current user's club has a mood.
    core().users.current_user = nullptr;
    club().opening_balance = 1000000;
    club().Chairman_Finance_Mood();
    EXPECT_FALSE(Taken(types[0]).held);
}

// The first month has nothing to compare with, so it stores the quality and leaves a memory of 0.
// Later months take the difference from the stored figure times the weight of 0.5.
TEST_F(ChairmanMoodTest, TheSquadsQualityIsMeasuredOnceThenComparedMonthly) {
    Current_User();
    const float quality = club().Get_Squad_Quality();
    club().Chairman_Monthly_Mood();
    Memory m = Taken(types[1]);
    EXPECT_TRUE(m.held);
    EXPECT_FLOAT_EQ(m.value, 0.0f);
    EXPECT_FLOAT_EQ(club().chairman_squad_quality, quality);
    // Raising the stored figure by 10 stands in for a squad that got worse: the change is -10 and
    // the modifier -5.
    club().chairman_squad_quality = quality + 10.0f;
    club().Chairman_Squad_Mood();
    m = Taken(types[1]);
    EXPECT_FLOAT_EQ(m.value, -10.0f);
    EXPECT_FLOAT_EQ(m.modifier, -5.0f);
}

// The two strengths make the club favourite, equal or outsider, and the result is judged against
// that. In the league, weight 4, an outsider's win gives 4, an even win or an outsider's draw half
// of it, and a favourite's defeat -4; cup and Europe use 6 and 8. Away, the own strength is first
// halved by the script's scaler, so 1.2 counts as 0.6 and the win is an outsider's.
TEST_F(ChairmanMoodTest, AMatchLeavesAMemoryByStrengthResultAndCompetition) {
    Current_User();
    struct Case {
        const char* what;
        float own, opponent;
        bool away;
        int32_t goals_for, goals_against, kind;
        int32_t type;  // index into types
        float modifier;
        int32_t message;
    } cases[] = {
        {"even draw", 1.0f, 1.0f, false, 1, 1, 0, 2, 0.0f, 0},
        {"even win", 1.0f, 1.0f, false, 2, 0, 0, 2, 2.0f, 0},
        {"even heavy defeat", 1.0f, 1.0f, false, 0, 4, 0, 2, -2.0f, 687},
        {"favourite's heavy defeat", 1.2f, 1.0f, false, 0, 4, 0, 2, -4.0f, 687},
        {"favourite's defeat", 1.2f, 1.0f, false, 0, 1, 0, 2, -4.0f, 689},
        {"favourite's draw", 1.2f, 1.0f, false, 2, 2, 0, 2, -2.0f, 0},
        {"favourite's big win", 1.2f, 1.0f, false, 5, 1, 0, 2, 0.0f, 704},
        {"outsider's win", 0.8f, 1.0f, false, 1, 0, 0, 2, 4.0f, 701},
        {"outsider's draw", 0.8f, 1.0f, false, 0, 0, 0, 2, 2.0f, 0},
        {"favourite's cup defeat", 1.2f, 1.0f, false, 0, 1, 1, 3, -6.0f, 689},
        {"outsider's European win", 0.8f, 1.0f, false, 1, 0, 3, 4, 8.0f, 701},
        {"away, a favourite is scaled to an outsider", 1.2f, 1.0f, true, 1, 0, 0, 2, 4.0f, 701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.calls.clear();
        club().Chairman_Match_Reaction(c.own, c.opponent, c.away, c.goals_for, c.goals_against, c.kind);
        const Memory m = Taken(types[c.type]);
        ASSERT_TRUE(m.held);
        // One is added to both goal counts, so a match without goals against doesn't divide by
        // zero: 0-4 gives 0.2 and 2-0 gives 3.
        EXPECT_FLOAT_EQ(m.value, static_cast<float>(c.goals_for + 1) / static_cast<float>(c.goals_against + 1));
        EXPECT_FLOAT_EQ(m.modifier, c.modifier);
        if (c.message == 0) {
            EXPECT_TRUE(inbox.calls.empty());
        } else {
            ASSERT_EQ(inbox.calls.size(), 1u);
            EXPECT_EQ(inbox.calls[0].type, c.message);
            EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_Chairman, CLUB));
            EXPECT_EQ(inbox.calls[0].args, std::vector<cID>{types[c.type]});
        }
    }
    // No mood after a friendly, without strengths, or at another club.
    inbox.calls.clear();
    // The same 0-4 brought message 687 above, so silence here comes from the friendly, the zero
    // strength and the other club, not from the score.
    club().Chairman_Match_Reaction(1.0f, 1.0f, false, 0, 4, 5);
    club().Chairman_Match_Reaction(0.0f, 1.0f, false, 0, 4, 0);
    core().clubs.Get(Other(0))->Chairman_Match_Reaction(1.0f, 1.0f, false, 0, 4, 0);
    EXPECT_FALSE(Taken(types[2]).held);
    EXPECT_TRUE(inbox.calls.empty());
}

// A missing weight counts as 0, and the memory is still made, without effect. A missing table of
// types is different: with no type to store under, neither memory nor message follows.
TEST_F(ChairmanMoodTest, AMissingScriptNumberReadsZero) {
    Current_User();
    kt_test::LuaFolder::Run("gAdjusters.morale.chairman.finance = nil");
    club().opening_balance = 1000000;
    accounts.current_balance = 3000000;
    club().Chairman_Finance_Mood();
    const Memory m = Taken(types[0]);
    EXPECT_TRUE(m.held);
    EXPECT_FLOAT_EQ(m.modifier, 0.0f);
    kt_test::LuaFolder::Run("gMemoryTable = nil");
    club().Chairman_Match_Reaction(1.0f, 1.0f, false, 0, 4, 0);
    EXPECT_TRUE(inbox.calls.empty()) << "no memory type, no reaction";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
