/** @file cKT_Ban_test.cpp Bans: yellow-card seasons, red cards, starts, serving, messages and the saved record. */
#include "cKT_Ban.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_PeopleFakes.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using people_test::Club;
using people_test::Cup;
using people_test::League;

// Game time counts in minutes, so every offset below is a whole number of days plus minutes within
// the day.
constexpr KT_GameTime DAY = KT_MINUTES_PER_DAY;
constexpr KT_GameTime NOON = 100000 * DAY + 720;  // midday of some day
// SetUp makes this the clock's April date. A test at NOON is 90 days before it, and a test at
// APRIL stands exactly on it, which already counts as after.
constexpr KT_GameTime APRIL = NOON + 90 * DAY;

class BanTest : public people_test::BanWorld {
protected:
    // The base world is set up first, since the lines after it write into its competitions and
    // clock. Competition 7 becomes a league and 31 a European cup. Competition 8 gets no flags
    // here, which LocalOrExternal relies on.
    void SetUp() override {
        BanWorld::SetUp();
        comps.pnp_flags[7] = KT_PNP_FLAG_LEAGUE;
        comps.pnp_flags[31] = KT_PNP_FLAG_EUROPEAN;
        Set_Time(NOON);
        core->clock.april_date = APRIL;
    }
};

// Plays fifteen cards one at a time through each side of a ban, before and from the April date.
// The caller raises the card counter first and Add_Yellow_Card then judges the new total, so the
// order of those two calls matters.
TEST_F(BanTest, ASeasonOfYellowCards) {
    // Card numbers that ban: local 5, 8 and 11 until the April date; external every third whenever.
    const struct {
        cID competition;
        bool after_april;
        // Shorter lists are filled up with zeros. Cards are counted from 1, so a filler zero can't
        // match one.
        uint32_t banning[5];
    } cases[] = {{League(7), false, {5, 8, 11}}, {League(7), true, {}}, {Cup(31), false, {3, 6, 9, 12, 15}},
                 {Cup(31), true, {3, 6, 9, 12, 15}}};
    for (const auto& c : cases) {
        const bool external = c.competition == Cup(31);
        Set_Time(c.after_april ? APRIL : NOON);
        informer.posts.clear();
        cKT_Ban ban;
        for (uint32_t card = 1; card <= 15; ++card) {
            // The copy keeps the matches owed before this card, because the expected value builds
            // on them.
            const cKT_Ban before = ban;
            ban.Add(external ? cKT_Ban::EXTERNAL_YELLOW_CARDS : cKT_Ban::LOCAL_YELLOW_CARDS, 1);
            ban.Add_Yellow_Card(c.competition, player_id);
            bool bans = false;
            for (uint32_t b : c.banning) bans = bans || b == card;
            const cKT_Ban::Field matches = external ? cKT_Ban::EXTERNAL_MATCHES : cKT_Ban::LOCAL_MATCHES;
            // Local bans add up: cards 5, 8 and 11 leave 1, 2 and then 3 matches. An external ban
            // sets the count to 1 instead of adding, so cards 3, 6 and 9 all leave it at 1.
            const uint32_t expected = external ? (bans ? 1u : before.Read(matches)) : before.Read(matches) + bans;
            EXPECT_EQ(ban.Read(matches), expected) << "card " << card << (external ? " external" : " local")
                                                   << (c.after_april ? " after April" : "");
            if (bans) {
                EXPECT_EQ(ban.Read(external ? cKT_Ban::EXTERNAL_STATE : cKT_Ban::LOCAL_STATE), 1u);
            }
        }
        // From the April date fifteen local cards must leave no trace of a ban: no start time and
        // no message.
        if (c.after_april && !external) {
            EXPECT_EQ(ban.local_start, 0u);
            EXPECT_TRUE(informer.posts.empty());
        }
    }
}

// A new ban may bring a start forward but must not push an earlier one back, and a stored start of
// 0 means there is none. Local bans start at the next midnight, external ones at the current
// minute.
TEST_F(BanTest, StartsKeepAnEarlierBan) {
    // Integer division drops the 720 minutes of NOON, giving day 100000. Adding one day and
    // multiplying back gives the midnight that opens day 100001.
    const KT_GameTime midnight = (NOON / DAY + 1) * DAY;
    const struct {
        bool external;
        KT_GameTime existing;
        KT_GameTime expected;
    } cases[] = {{false, 0, midnight},
                 {false, midnight, midnight},            // banned from tomorrow already
                 {false, NOON - 3 * DAY, NOON - 3 * DAY},  // a ban in force keeps its start
                 {false, midnight + 5 * DAY, midnight},  // a later start moves forward
                 {true, 0, NOON},
                 {true, NOON - DAY, NOON - DAY},
                 {true, NOON + DAY, NOON}};
    for (const auto& c : cases) {
        cKT_Ban ban;
        if (c.external) {
            ban.external_start = c.existing;
            // The counters are written straight to a total that bans, 3 external here and 8 local
            // below, since the check judges the stored total and needs no card played beforehand.
            ban.Write(cKT_Ban::EXTERNAL_YELLOW_CARDS, 3);
            EXPECT_EQ(ban.Check_Cup_Yellow_Ban(player_id, Cup(31)), 1);
            EXPECT_EQ(ban.external_start, c.expected) << c.existing;
        } else {
            ban.local_start = c.existing;
            ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 8);
            EXPECT_EQ(ban.Check_League_Yellow_Ban(player_id), 1);
            EXPECT_EQ(ban.local_start, c.expected) << c.existing;
        }
    }
}

// Is_Banned packs two answers into one number: the start time with its low byte cleared, and bit 0
// set once the ban is in force. Zero means no ban on that side.
TEST_F(BanTest, ABanIsInForceOnlyOnceItsStartHasPassed) {
    cKT_Ban ban;
    EXPECT_EQ(ban.Is_Banned(League(7)), 0u);
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 5);
    ban.Check_League_Yellow_Ban(player_id);
    const KT_GameTime midnight = (NOON / DAY + 1) * DAY;
    // Clearing the low byte rounds the start down by up to 255 minutes, so callers get an
    // approximate time and must not compare it with local_start for equality.
    EXPECT_EQ(ban.Is_Banned(League(7)), midnight & ~0xFFu);  // given today: not yet in force
    EXPECT_EQ(ban.Is_Banned(Cup(31)), 0u);                     // the other side is free
    // One minute past midnight is used because a ban is not yet in force during the very minute it
    // starts.
    Set_Time(midnight + 1);
    EXPECT_EQ(ban.Is_Banned(League(7)), (midnight & ~0xFFu) | 1u);
    ban.Serve_Match(Cup(31));  // an external match serves nothing of a local ban
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 1u);
    // This was the last match owed, so serving it clears start, state and count together and
    // raises BAN_SERVED.
    ban.Serve_Match(League(7));
    EXPECT_EQ(ban.local_start, 0u);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_STATE), 0u);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 0u);
    EXPECT_EQ(ban.Read(cKT_Ban::BAN_SERVED), 1u);
    EXPECT_EQ(ban.Is_Banned(League(7)), 0u);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_YELLOW_CARDS), 5u);  // the season's cards stay
}

// Ties Serve_Match to Is_Banned: a match may be taken off the count only if the ban would have
// kept the player out of it. If the two disagreed by a minute at the start time, a player could
// serve a match he was free to play.
TEST_F(BanTest, ServingMatchesAgreesWithTheBanBeingInForce) {
    const struct {
        bool external;
        KT_GameTime start;
        uint32_t matches;
        uint32_t left;
        bool ended;
    } cases[] = {{false, NOON - DAY, 3, 2, false},
                 {false, NOON + DAY, 3, 3, false},  // not in force yet: nothing served
                 {false, NOON, 3, 3, false},        // starting this very minute: not in force, nothing served
                 {false, NOON - 1, 3, 2, false},
                 {false, 0, 3, 3, false},
                 {false, NOON - DAY, 0, 0, true},   // a wrapped count ends the ban, never 15 more
                 {true, NOON - DAY, 1, 0, true},
                 {true, NOON, 1, 1, false},
                 {true, NOON - DAY, 2, 1, false}};
    for (const auto& c : cases) {
        cKT_Ban ban;
        (c.external ? ban.external_start : ban.local_start) = c.start;
        // Matches and state are written directly, so that cases no card would produce, such as a
        // ban in force with 0 matches left, can be tried.
        ban.Write(c.external ? cKT_Ban::EXTERNAL_MATCHES : cKT_Ban::LOCAL_MATCHES, c.matches);
        ban.Write(c.external ? cKT_Ban::EXTERNAL_STATE : cKT_Ban::LOCAL_STATE, 1);
        // A match is served exactly when the ban keeps the player out of it.
        const bool in_force = (ban.Is_Banned(c.external ? Cup(31) : League(7)) & 1u) != 0;
        // In force shows as a count that drops or a ban that ends. The row with 0 matches needs
        // the second test, because its count is 0 both before and after.
        EXPECT_EQ(in_force, c.left != c.matches || c.ended) << c.start << " " << c.matches;
        ban.Serve_Match(c.external ? Cup(31) : League(7));
        EXPECT_EQ(ban.Read(c.external ? cKT_Ban::EXTERNAL_MATCHES : cKT_Ban::LOCAL_MATCHES), c.left) << c.matches;
        EXPECT_EQ(ban.Read(cKT_Ban::BAN_SERVED), c.ended ? 1u : 0u);
        // The start must be zero after a ban ends, or where it was zero to begin with. In every
        // other row it has to survive the call.
        EXPECT_EQ((c.external ? ban.external_start : ban.local_start) == 0, c.ended || c.start == 0);
    }
}

// The length of a local red-card ban depends on the season's red-card total, which the caller
// stores before Add_Red_Card. The first card gives 2 matches and the second adds 3, making 5.
TEST_F(BanTest, RedCards) {
    cKT_Ban ban;
    ban.Write(cKT_Ban::LOCAL_RED_CARDS, 1);
    ban.Add_Red_Card(League(7), player_id);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 2u);
    const KT_GameTime first_start = ban.local_start;
    EXPECT_EQ(first_start, (NOON / DAY + 1) * DAY);
    ban.Write(cKT_Ban::LOCAL_RED_CARDS, 2);  // a second red card of the season
    Set_Time(NOON + 2 * DAY);
    ban.Add_Red_Card(League(7), player_id);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 5u);
    // Two days have passed, so a fresh start would be a later midnight. The ban already running
    // keeps its own.
    EXPECT_EQ(ban.local_start, first_start);

    // The external side is separate: one match, starting at the current minute and not at
    // midnight, with the local ban still open.
    ban.Add_Red_Card(Cup(31), player_id);
    EXPECT_EQ(ban.Read(cKT_Ban::EXTERNAL_MATCHES), 1u);
    EXPECT_EQ(ban.Read(cKT_Ban::EXTERNAL_STATE), 1u);
    EXPECT_EQ(ban.external_start, NOON + 2 * DAY);
}

// A red card at the user's club posts two messages, the club's own first and the news last. At
// another club only the news is posted. A club_message of 0 in the table stands for that second
// case.
TEST_F(BanTest, RedCardMessages) {
    clubs.has_user = true;
    clubs.user.id = cID(KTCORE_TYPEID_User, 2);
    const cID coach(KTCORE_TYPEID_Coach, 4);
    const struct {
        bool user_club;
        cID coach;
        cID competition;
        int32_t club_message;
        // The coach sends the club's message. Without a coach the sender is the club itself,
        // unlike a yellow-card ban, where the chairman steps in.
        cID from;
    } cases[] = {{true, coach, League(7), KT_MSG_LOCAL_RED_CARD, coach},
                 {true, cID(), Cup(31), KT_MSG_EXTERNAL_RED_CARD, Club(1)},
                 {false, coach, League(7), 0, cID()}};
    for (const auto& c : cases) {
        clubs.clubs[1].player_facts.user_club = c.user_club;
        clubs.clubs[1].player_facts.coach = c.coach;
        informer.posts.clear();
        cKT_Ban ban;
        ban.Add_Red_Card(c.competition, player_id);
        const auto& posts = informer.posts;
        ASSERT_EQ(posts.size(), c.club_message ? 2u : 1u);
        if (c.club_message) {
            EXPECT_EQ(posts[0].type, c.club_message);
            EXPECT_EQ(posts[0].from, c.from);
            EXPECT_EQ(posts[0].attached, player_id);
        }
        EXPECT_EQ(posts.back().type, KT_MSG_RED_CARD_NEWS);
        EXPECT_EQ(posts.back().from, cID(KTCORE_TYPEID_News, 0));
        EXPECT_EQ(posts.back().second, clubs.user.id);
    }
}

// Here the news comes before the club's message, the reverse of a red card. Posts are checked by
// position, so that order is part of the test.
TEST_F(BanTest, YellowBanMessagesOncePerPlayer) {
    clubs.clubs[1].player_facts.user_club = true;
    cKT_Ban ban;
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 5);
    EXPECT_EQ(ban.Check_League_Yellow_Ban(player_id), 1);
    ASSERT_EQ(informer.Types(), (std::vector<int32_t>{KT_MSG_BAN_NEWS, KT_MSG_LOCAL_YELLOW_BAN}));
    EXPECT_EQ(informer.posts[1].from, cID(KTCORE_TYPEID_Chairman, 1));  // no coach: the chairman tells him
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 8);
    // The second ban still returns 1 and adds its match, making 2, although nothing new is posted.
    // Counting matches must not depend on whether a message goes out.
    EXPECT_EQ(ban.Check_League_Yellow_Ban(player_id), 1);
    EXPECT_EQ(informer.posts.size(), 2u);  // the first news is still in the inbox
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 2u);

    informer.posts.clear();
    ban.Write(cKT_Ban::EXTERNAL_YELLOW_CARDS, 6);
    EXPECT_EQ(ban.Check_Cup_Yellow_Ban(player_id, Cup(31)), 1);
    ASSERT_EQ(informer.Types(), (std::vector<int32_t>{KT_MSG_BAN_NEWS, KT_MSG_EXTERNAL_YELLOW_BAN}));
    EXPECT_EQ(informer.posts[1].second, Cup(31));
}

// A return of 0 does not mean that no ban was given. For an inactive player the ban is stored and
// only the telling is skipped, while an ID that is not a player's leaves the record untouched.
TEST_F(BanTest, PlayersWhoCannotBeToldAnswerZero) {
    Set_Active(false);
    cKT_Ban ban;
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 5);
    EXPECT_EQ(ban.Check_League_Yellow_Ban(player_id), 0);
    EXPECT_EQ(ban.Read(cKT_Ban::LOCAL_MATCHES), 1u);  // the ban itself stands
    EXPECT_TRUE(informer.posts.empty());

    cKT_Ban other;
    other.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 5);
    EXPECT_EQ(other.Check_League_Yellow_Ban(Club(1)), 0);  // not a player's ID: nothing happens
    EXPECT_EQ(other.Read(cKT_Ban::LOCAL_MATCHES), 0u);
    other.Write(cKT_Ban::EXTERNAL_YELLOW_CARDS, 3);
    EXPECT_EQ(other.Check_Cup_Yellow_Ban(Club(1), Cup(31)), 0);
    EXPECT_EQ(other.external_start, 0u);
}

// The output hook below is a lambda without captures, so the text it collects has to live in
// static storage. It outlasts a test, which is why the test clears it first.
std::string& Printed() {
    static std::string text;
    return text;
}

TEST_F(BanTest, LocalOrExternal) {
    Printed().clear();
    BPC_DebugOutput = [](const char* text) { Printed() += text; };
    EXPECT_EQ(cKT_Ban::Local_Or_External(Cup(31)), 1);
    EXPECT_EQ(cKT_Ban::Local_Or_External(League(7)), 0);
    // Checked before the unknown IDs are tried, to show that recognised competitions print
    // nothing.
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(cKT_Ban::Local_Or_External(League(8)), 0);  // no plugged-in competition: reported, local
    EXPECT_EQ(cKT_Ban::Local_Or_External(cID()), 0);
    // The default output is put back before the text is examined. The checks above are EXPECT and
    // not ASSERT, so a failure there still reaches this line and the hook can't leak into later
    // tests.
    BPC_DebugOutput = BPC_DefaultDebugOutput;
    EXPECT_NE(Printed().find("cKT_Ban :: Local_Or_External - unrecognised pnp competition id [ 8 ]"), std::string::npos);
    EXPECT_NE(Printed().find("cKT_Ban :: Local_Or_External - unrecognised competition id [ 0 ]"), std::string::npos);
}

TEST(BanRecord, ChecksumAndSavedBytes) {
    cKT_Ban ban;
    ban.local_start = 1000;
    ban.external_start = 2000;
    ban.Write(cKT_Ban::LOCAL_POINTS, 300);
    ban.Write(cKT_Ban::LOCAL_YELLOW_CARDS, 7);
    ban.Write(cKT_Ban::RESERVED_2, 3);
    ban.Write(cKT_Ban::EXTERNAL_YELLOW_CARDS, 2);
    ban.Write(cKT_Ban::BAN_SERVED, 1);
    // The checksum adds up the two starts and the value of each field, not the raw words, so a
    // field counts the same wherever its bits lie.
    EXPECT_EQ(ban.Calc_Checksum(), 1000u + 2000u + 300u + 7u + 3u + 2u + 1u);
    uint8_t bytes[cKT_Ban::RECORD_SIZE];
    ban.Encode(bytes);
    // The record begins with local_start, low byte first: 1000 & 0xFF is 232.
    EXPECT_EQ(bytes[0], 1000 & 0xFF);
    EXPECT_EQ(bytes[11] >> 6, 3);  // the reserved bits are carried
    cKT_Ban again;
    again.Decode(bytes);
    EXPECT_EQ(again.Calc_Checksum(), ban.Calc_Checksum());

    cKT_Ban season;
    // With every bit set beforehand, the bits still set after the call show exactly what a new
    // season keeps.
    season.words[0] = season.words[1] = 0xFFFFFFFFu;
    season.local_start = 5;
    season.Clear_Season_Counters();
    EXPECT_EQ(season.words[0], 0xC7800007u);  // states, matches to serve and the reserved bits stay
    // The low eleven bits of the second word are cleared and everything above them stays.
    EXPECT_EQ(season.words[1], 0xFFFFF800u);
    EXPECT_EQ(season.local_start, 5u);
}

// A fixed seed gives the same bytes on each run, so a failing round can be repeated. Any byte
// pattern must come back unchanged, which means Decode may not correct or drop bits it does not
// know.
TEST(BanRecord, SeededMutationsStayInTheirFields) {
    std::mt19937 random(2209);
    for (int32_t round = 0; round < 2000; ++round) {
        uint8_t bytes[cKT_Ban::RECORD_SIZE];
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        cKT_Ban ban;
        ban.Decode(bytes);
        uint8_t again[cKT_Ban::RECORD_SIZE];
        ban.Encode(again);
        ASSERT_EQ(std::memcmp(bytes, again, sizeof(bytes)), 0);
        // These are the top 13 bits of the second word. The additions below overflow on purpose,
        // and a carry out of a field would show up as a change in its neighbours.
        const uint32_t reserved = ban.words[1] >> 19;
        ban.Add(cKT_Ban::LOCAL_MATCHES, 20);
        ban.Add(cKT_Ban::EXTERNAL_STATE, 9);
        ASSERT_LT(ban.Read(cKT_Ban::LOCAL_MATCHES), 16u);
        ASSERT_EQ(ban.words[1] >> 19, reserved);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
