/** @file cKT_Save_Result_test.cpp The saved result: its byte layout, writers and their limits, the build from a quick-result match, descriptors and checksum. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_AssetWorld.h"
#include "KT_PeopleWorld.h"
#include "cKT_Save_Result.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Player and club ids need the registered types.
class SaveResult : public testing::Test {
protected:
    void SetUp() override { kt_test::RegisterTypes(); }
};

using Image = std::vector<uint8_t>;

void Or32(Image& image, int32_t offset, uint32_t bits) {
    BPC_PutU32(image.data() + offset, BPC_GetU32(image.data() + offset) | bits);
}

// Every field at its place, written by hand from the record's layout.
Image Hand_Image() {
    Image image(cKT_Save_Result::SIZE, 0);
    // Team A goals: scorers 1001-1008 at minutes 11-18, the second goal flagged.
    Or32(image, 8, 1001u | 1002u << 15);
    Or32(image, 12, 1003u << 4);
    Or32(image, 16, 1004u);
    Or32(image, 80, 1005u | 1006u << 15);
    Or32(image, 84, 1007u | 1008u << 15);
    for (int n = 0; n < 8; ++n) image[28 + n] = static_cast<uint8_t>(11 + n);
    image[29] |= 0x80;
    // Team B goals: scorers 2001-2008 at minutes 21-28.
    for (int w = 0; w < 4; ++w) Or32(image, 64 + 4 * w, (2001u + 2 * w) | (2002u + 2 * w) << 15);
    for (int n = 0; n < 8; ++n) image[36 + n] = static_cast<uint8_t>(21 + n);
    // Counter D totals.
    Or32(image, 12, 9u);
    Or32(image, 16, 15u << 15);
    // Team A bookings: 3001-3010 at 31-40, the tenth a sending off.
    for (int w = 0; w < 5; ++w) Or32(image, 88 + 4 * w, (3001u + 2 * w) | (3002u + 2 * w) << 15);
    for (int n = 0; n < 8; ++n) image[44 + n] = static_cast<uint8_t>(31 + n);
    image[52] = 39;
    image[53] = 40 | 0x80;
    // Team B bookings: 4001-4010 at 41-50, the ninth a sending off.
    for (int w = 0; w < 5; ++w) Or32(image, 108 + 4 * w, (4001u + 2 * w) | (4002u + 2 * w) << 15);
    for (int n = 0; n < 8; ++n) image[56 + n] = static_cast<uint8_t>(41 + n);
    image[54] = 49 | 0x80;
    image[55] = 50;
    // Team A substitutions: 5001-5003 off, 5101-5103 on, minutes 60-62.
    for (int n = 0; n < 3; ++n) {
        Or32(image, 128 + 4 * n, (5001u + n) | (5101u + n) << 15);
        image[4 + n] = static_cast<uint8_t>(60 + n);
    }
    // Team B substitutions: the third split over 20 and 24 with its minute at 7.
    Or32(image, 140, 6001u | 6101u << 15);
    Or32(image, 144, 6002u | 6102u << 15);
    Or32(image, 20, 6103u);
    BPC_PutU16(image.data() + 24, static_cast<uint16_t>(6003u << 1));
    image[26] = 70;
    image[27] = 71;
    image[7] = 72;
    // Attendance, extra time and the shoot-out.
    Or32(image, 20, 131071u << 15);
    image[24] |= 1;
    Or32(image, 144, 1u << 30);
    // Injuries: team A's first and team B's third.
    BPC_PutU16(image.data() + 148, 7001);
    image[150] = 3;
    image[151] = 33;
    BPC_PutU16(image.data() + 168, 7002);
    image[170] = 4;
    image[171] = 80;
    // Line-up: team A's first entry at every field's limit, team B's last entry.
    Or32(image, 172, 32767u | 2u << 15 | 2047u << 17);
    Or32(image, 176, 31u | 0xFDu << 5 | 255u << 13 | 127u << 21);
    Or32(image, 180, 127u);
    Or32(image, 592, 8u | 1u << 15 | 33u << 17);
    Or32(image, 596, 1u | 5u << 5 | 7u << 13 | 90u << 21);
    Or32(image, 600, 64u);
    return image;
}

cKT_Result_Entry Entry(uint32_t player, uint32_t shootout, uint32_t descriptor, uint32_t j, int32_t position,
                       uint32_t a, uint32_t minutes, uint32_t completion) {
    cKT_Result_Entry e;
    e.player = player;
    e.shootout = shootout;
    e.descriptor = descriptor;
    e.counter_j = j;
    e.position = position;
    e.counter_a = a;
    e.minutes = minutes;
    e.completion = completion;
    return e;
}

// The same result through the writers.
void Write_Hand_Result(cKT_Save_Result& r) {
    r.Set_Shootout(true);
    r.Set_Extra_Time(true);
    r.Set_Attendance(131071);
    for (uint32_t n = 0; n < 8; ++n) r.Result_Add_Goal(1001 + n, n == 1, 0, 11 + n);
    for (uint32_t n = 0; n < 8; ++n) r.Result_Add_Goal(2001 + n, 0, 1, 21 + n);
    r.Set_Counter_D_Total(0, 9);
    r.Set_Counter_D_Total(1, 15);
    for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(r.Result_Add_Booking(31 + n, 3001 + n, 0, n == 9), 1);
    for (uint32_t n = 0; n < 10; ++n) EXPECT_EQ(r.Result_Add_Booking(41 + n, 4001 + n, 1, n == 8), 1);
    for (uint32_t n = 0; n < 3; ++n) r.Result_Add_Sub(5101 + n, 5001 + n, 0, 60 + n);
    for (uint32_t n = 0; n < 3; ++n) r.Result_Add_Sub(6101 + n, 6001 + n, 1, 70 + n);
    r.Set_Injury(0, 0, {7001, 3, 33});
    r.Set_Injury(1, 2, {7002, 4, 80});
    r.Set_Entry(0, 0, Entry(32767, 2, 2047, 31, -3, 255, 127, 127));
    r.Set_Entry(1, 17, Entry(8, 1, 33, 1, 5, 7, 90, 64));
}

TEST_F(SaveResult, WritersProduceTheTabledImageByteForByte) {
    static_assert(sizeof(cKT_Save_Result) == cKT_Save_Result::SIZE);
    cKT_Save_Result written;
    Write_Hand_Result(written);
    const Image expected = Hand_Image();
    for (int32_t i = 0; i < cKT_Save_Result::SIZE; ++i)
        ASSERT_EQ(written.Bytes()[i], expected[i]) << "byte " << i;
}

TEST_F(SaveResult, ReadersTakeEveryFieldFromTheImage) {
    const Image image = Hand_Image();
    cKT_Save_Result r;
    r.Copy_From(image.data());
    EXPECT_EQ(r.Get_Attendance(), 131071u);
    EXPECT_TRUE(r.Has_Been_Played());
    EXPECT_TRUE(r.Get_Extra_Time());
    EXPECT_TRUE(r.Get_Shootout());
    EXPECT_EQ(r.Get_Counter_D_Total(0), 9u);
    EXPECT_EQ(r.Get_Counter_D_Total(1), 15u);
    cKT_Result_Event e;
    for (int n = 0; n < 8; ++n) {
        ASSERT_TRUE(r.Get_Goal(0, n, &e));
        EXPECT_EQ(e.player, 1001u + n);
        EXPECT_EQ(e.minute, 11u + n);
        EXPECT_EQ(e.flag, n == 1 ? 1u : 0u);
        ASSERT_TRUE(r.Get_Goal(1, n, &e));
        EXPECT_EQ(e.player, 2001u + n);
    }
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(r.Get_Booking(0, n, &e));
        EXPECT_EQ(e.player, 3001u + n);
        EXPECT_EQ(e.minute, 31u + n);
        EXPECT_EQ(e.flag, n == 9 ? 1u : 0u);
        ASSERT_TRUE(r.Get_Booking(1, n, &e));
        EXPECT_EQ(e.player, 4001u + n);
        EXPECT_EQ(e.flag, n == 8 ? 1u : 0u);
    }
    uint32_t off = 0, on = 0, minute = 0;
    ASSERT_TRUE(r.Get_Sub(1, 2, &off, &on, &minute));
    EXPECT_EQ(off, 6003u);
    EXPECT_EQ(on, 6103u);
    EXPECT_EQ(minute, 72u);
    EXPECT_EQ(r.Get_Last_Goal_Minute(0), 18);
    EXPECT_EQ(r.Count_Goals(1), 8);
    const cKT_Result_Entry first = r.Get_Entry(0, 0);
    EXPECT_EQ(first.player, 32767u);
    EXPECT_EQ(first.position, -3);
    EXPECT_EQ(first.descriptor, 2047u);
    EXPECT_EQ(first.minutes, 127u);
    EXPECT_EQ(r.Get_Lineup_Player(1, 17), cID(KTCORE_TYPEID_Player, 8));
    EXPECT_EQ(r.Get_Lineup_Player(1, 18), cID());
    EXPECT_EQ(r.Get_Lineup_Player(2, 0), cID());
    int32_t side = -1, n = -1;
    EXPECT_TRUE(r.Find_Player_Entry(cID(KTCORE_TYPEID_Player, 8), &side, &n));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(n, 17);
    EXPECT_FALSE(r.Has_Player(cID(KTCORE_TYPEID_Club, 8)));
    EXPECT_TRUE(r.Find_Injury_Entry(cID(KTCORE_TYPEID_Player, 7002), &side, &n));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(n, 2);
}

TEST_F(SaveResult, FullSidesReportAndKeepWhatTheyHold) {
    const struct {
        const char* what;
        int32_t side;
        bool sub;  // else a goal
        const char* message;
    } cases[] = {
        {"ninth goal of team a", 0, false, "cKT_Save_Result::Result_Add_Goal - run out of goal space for team a"},
        {"ninth goal of team b", 1, false, "cKT_Save_Result::Result_Add_Goal - run out of goal space for team b"},
        {"fourth sub of team a", 0, true, "cKT_Save_Result::Result_Add_Sub - run out of sub space for team a"},
        {"fourth sub of team b", 1, true, "cKT_Save_Result::Result_Add_Sub - run out of sub space for team b"},
    };
    for (const auto& c : cases) {
        cKT_Save_Result r;
        Write_Hand_Result(r);
        const Image before(r.Bytes(), r.Bytes() + cKT_Save_Result::SIZE);
        DebugCapture capture;
        if (c.sub)
            r.Result_Add_Sub(900, 901, c.side, 88);
        else
            r.Result_Add_Goal(900, 0, c.side, 88);
        EXPECT_TRUE(capture.Has(c.message)) << c.what;
        EXPECT_EQ(Image(r.Bytes(), r.Bytes() + cKT_Save_Result::SIZE), before) << c.what;
    }
    cKT_Save_Result r;
    Write_Hand_Result(r);
    DebugCapture capture;
    EXPECT_EQ(r.Result_Add_Booking(89, 900, 1, 0), 0);
    EXPECT_TRUE(capture.Get().empty());
    EXPECT_EQ(Image(r.Bytes(), r.Bytes() + cKT_Save_Result::SIZE), Hand_Image());
}

TEST_F(SaveResult, PlayedMatchesNeverReadAsUnplayed) {
    const struct {
        uint32_t given;
        uint32_t stored;
    } cases[] = {{0, 1}, {1, 1}, {45000, 45000}, {131071, 131071}, {131072, 131071}, {262144, 131071}};
    for (const auto& c : cases) {
        cKT_Save_Result r;
        EXPECT_FALSE(r.Has_Been_Played());
        EXPECT_EQ(r.Mark_Played(c.given), c.stored) << c.given;
        EXPECT_EQ(r.Get_Attendance(), c.stored) << c.given;
    }
    // Goals alone do not make a match played.
    cKT_Save_Result r;
    r.Result_Add_Goal(5, 0, 0, 10);
    EXPECT_FALSE(r.Has_Been_Played());
}

TEST_F(SaveResult, ChecksumSumsFieldsAndSkipsReservedBits) {
    cKT_Save_Result empty;
    EXPECT_EQ(empty.Calc_Checksum(), 0u);

    cKT_Save_Result r;
    Write_Hand_Result(r);
    const uint32_t base = r.Calc_Checksum();
    Image image(r.Bytes(), r.Bytes() + cKT_Save_Result::SIZE);
    // Reserved bits: the first word, the top bits of goal and substitution words and of line-up words.
    const struct {
        int32_t offset;
        uint32_t bits;
    } reserved[] = {{0, 0xFFFFFFFFu}, {8, 3u << 30}, {12, 0xFFF80000u}, {128, 3u << 30}, {144, 1u << 31},
                    {172, 0xFu << 28},  {176, 0xFu << 28}, {180, 0xFFFFFF80u}};
    for (const auto& field : reserved) {
        Image damaged = image;
        Or32(damaged, field.offset, field.bits);
        cKT_Save_Result d;
        d.Copy_From(damaged.data());
        EXPECT_EQ(d.Calc_Checksum(), base) << "reserved bits at " << field.offset;
    }
    // A minute byte sums its minute and flag apart: flagging a goal adds 1.
    image[28] |= 0x80;
    cKT_Save_Result flagged;
    flagged.Copy_From(image.data());
    EXPECT_EQ(flagged.Calc_Checksum(), base + 1);
    // The attendance counts as its value.
    r.Set_Attendance(131000);
    EXPECT_EQ(r.Calc_Checksum(), base - 71);
}

// A side of the quick-result match: `count` named players first..first+count-1 (starters, then bench) at
// positions 1.. who played 90 minutes.
std::unique_ptr<cKT_HAM_Lineup> Side(uint16_t first, int32_t count) {
    auto lineup = std::make_unique<cKT_HAM_Lineup>(7, 3, 0);
    for (int32_t i = 0; i < count; ++i) {
        cKT_HAM_Entry& entry = i < 11 ? lineup->starters[i] : lineup->bench[i - 11];
        entry.position = static_cast<uint8_t>(i + 1);
        entry.record.player = static_cast<uint16_t>(first + i);
        entry.record.Set(cKT_HAM_PlayerRec::MINUTES, 90);
    }
    return lineup;
}

TEST_F(SaveResult, BuildFromMatchFillsTheResultAndKeepsEngineAndResultAgreed) {
    using P = cKT_HAM_PlayerRec;
    using S = cKT_HAM_SideRec;
    cKT_HAM_Match match;
    match.Set_Lineup(0, Side(100, 18));
    match.Set_Lineup(1, Side(200, 14));
    cKT_HAM_Lineup& home = *match.Get_Lineup(0);
    // Home: two goals, the second a penalty; the first starter is replaced at 60 by the first substitute.
    match.Team(0).goals[0] = S::Goal{cID(KTCORE_TYPEID_Player, 105), 0, 0, 12};
    match.Team(0).goals[1] = S::Goal{cID(KTCORE_TYPEID_Player, 106), 0, 1, 77};
    match.Team(0).Set(S::GOALS, 2);
    home.Find_Entry(100)->record.Set(P::MINUTES, 60);
    home.Find_Entry(111)->record.Set(P::MINUTES, 30);
    ASSERT_TRUE(home.Substitute(cID(KTCORE_TYPEID_Player, 100), cID(KTCORE_TYPEID_Player, 111), 60));
    // The sixth starter: 100 passes at 75 percent, 7 points, a shoot-out kick taken and scored.
    P& passer = home.starters[5].record;
    passer.Set(P::PASSES, 100);
    passer.Set(P::COMPLETION, 75);
    passer.Set(P::POINTS, 7);
    passer.Set(P::SHOOTOUT_TAKEN, 1);
    passer.Set(P::SHOOTOUT_SCORED, 1);
    passer.summary = 40;
    match.Team(0).injuries[1] = S::Injury{cID(KTCORE_TYPEID_Player, 103), 2, cID(KTCORE_TYPEID_Player, 205), 55};
    // Away: eleven players booked, the eleventh also sent off; only ten booking slots exist.
    cKT_HAM_Lineup& away = *match.Get_Lineup(1);
    for (int i = 0; i < 11; ++i) {
        away.starters[i].record.Set(P::BOOKINGS, 1);
        away.starters[i].record.Set(P::FIRST_BOOKING_MINUTE, static_cast<uint32_t>(20 + i));
    }
    away.starters[10].record.Set(P::SENT_OFF_MINUTE, 80);
    away.starters[10].record.Set(P::OFF_THE_PITCH, 1);
    away.bench[1].record.Set(P::SHOOTOUT_TAKEN, 1);
    match.Team(0).Set(S::SPARE_B, 6);
    match.stats.attendance = 0;  // an empty ground still marks the match played
    match.flags = cKT_HAM_Match::FLAG_FULL_TIME | cKT_HAM_Match::FLAG_EXTRA_TIME | cKT_HAM_Match::FLAG_SHOOTOUT;
    match.Generate_Final_Lineup();

    cKT_Save_Result r;
    r.Result_Add_Goal(999, 0, 1, 5);  // overwritten: the build starts from zero
    r.Build_From_Match(&match);

    cKT_Result_Event e;
    ASSERT_TRUE(r.Get_Goal(0, 1, &e));
    EXPECT_EQ(e.player, 106u);
    EXPECT_EQ(e.flag, 1u);
    EXPECT_EQ(e.minute, 77u);
    EXPECT_EQ(r.Count_Goals(0), 2);
    EXPECT_EQ(r.Count_Goals(1), 0);
    // The substitution put the substitute in the starter's slot; the result lists the two back in their
    // team-sheet lines, each keeping the record of his own minutes.
    EXPECT_EQ(r.Get_Lineup_Player(0, 0), cID(KTCORE_TYPEID_Player, 100));
    EXPECT_EQ(r.Get_Entry(0, 0).minutes, 60u);
    EXPECT_EQ(r.Get_Lineup_Player(0, 11), cID(KTCORE_TYPEID_Player, 111));
    EXPECT_EQ(r.Get_Entry(0, 11).minutes, 30u);
    EXPECT_EQ(r.Get_Entry(0, 11).position, 1);
    uint32_t off = 0, on = 0, minute = 0;
    r.Get_Sub(0, 0, &off, &on, &minute);
    EXPECT_EQ(off, 100u);
    EXPECT_EQ(on, 111u);
    EXPECT_EQ(minute, 60u);
    r.Get_Sub(0, 1, &off, &on, &minute);
    EXPECT_EQ(off, 0u);
    const cKT_Result_Entry p = r.Get_Entry(0, 5);
    EXPECT_EQ(p.counter_a, 100u);
    EXPECT_EQ(p.completion, 75u);
    EXPECT_EQ(p.counter_j, 7u);
    EXPECT_EQ(p.shootout, 2u);
    EXPECT_EQ(p.descriptor, 40u);
    EXPECT_EQ(r.Get_Entry(1, 12).shootout, 1u);
    EXPECT_EQ(r.Get_Entry(1, 14).player, 0u);  // fourteen listed
    cKT_Result_Injury injury;
    r.Get_Injury(0, 1, &injury);
    EXPECT_EQ(injury.player, 103u);
    EXPECT_EQ(injury.kind, 2u);
    EXPECT_EQ(injury.minute, 55u);
    // Ten bookings fit; the eleventh player's cards are cleared in the engine record too.
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(r.Get_Booking(1, n, &e));
        EXPECT_EQ(e.player, 200u + n);
    }
    const P& last = match.Players(1)[10];
    EXPECT_EQ(last.Get(P::BOOKINGS), 0u);
    EXPECT_FALSE(last.Is_Sent_Off());
    EXPECT_EQ(last.Get(P::SENT_OFF_MINUTE), 0u);
    EXPECT_EQ(match.Players(1)[9].Get(P::BOOKINGS), 1u);
    EXPECT_EQ(r.Get_Attendance(), 1u);
    EXPECT_EQ(r.Get_Counter_D_Total(0), 6u);
    EXPECT_TRUE(r.Get_Extra_Time());
    EXPECT_TRUE(r.Get_Shootout());
}

// A substitute may himself be replaced (an injury): the result still lists every player on his team-sheet line,
// the eleven who started on lines 0-10, and each substitution once.
TEST_F(SaveResult, ChainsOfSubstitutionsAreListedBackOnTheTeamSheet) {
    struct Sub {
        uint16_t off, on;
        int32_t minute;
    };
    const struct {
        const char* why;
        std::vector<Sub> subs;
    } cases[] = {
        {"a substitute replaced", {{100, 111, 10}, {111, 112, 85}}},
        {"a chain of three", {{100, 111, 10}, {111, 112, 40}, {112, 113, 70}}},
        {"a chain beside a plain one", {{105, 111, 20}, {100, 112, 30}, {111, 113, 60}}},
        {"a chain in one minute", {{103, 111, 50}, {111, 112, 50}}},
    };
    for (const auto& c : cases) {
        cKT_HAM_Match match;
        match.Set_Lineup(0, Side(100, 18));
        match.Set_Lineup(1, Side(200, 11));
        cKT_HAM_Lineup& home = *match.Get_Lineup(0);
        for (const Sub& s : c.subs)
            ASSERT_TRUE(home.Substitute(cID(KTCORE_TYPEID_Player, s.off), cID(KTCORE_TYPEID_Player, s.on), s.minute))
                << c.why;
        match.flags = cKT_HAM_Match::FLAG_FULL_TIME;
        match.Generate_Final_Lineup();
        cKT_Save_Result r;
        r.Build_From_Match(&match);
        for (int32_t n = 0; n < 18; ++n)
            EXPECT_EQ(r.Get_Entry(0, n).player, 100u + static_cast<uint32_t>(n)) << c.why << ", line " << n;
        std::vector<std::vector<uint32_t>> listed;
        for (int32_t n = 0; n < 3; ++n) {
            uint32_t off = 0, on = 0, minute = 0;
            if (r.Get_Sub(0, n, &off, &on, &minute) && off != 0) listed.push_back({off, on, minute});
        }
        std::vector<std::vector<uint32_t>> made;
        for (const Sub& s : c.subs) made.push_back({s.off, s.on, static_cast<uint32_t>(s.minute)});
        std::sort(listed.begin(), listed.end());
        std::sort(made.begin(), made.end());
        EXPECT_EQ(listed, made) << c.why;
    }
}

TEST_F(SaveResult, DescriptorsOfTheNamedPlayersShareTheOneTable) {
    using P = cKT_HAM_PlayerRec;
    people_test::ClockCore world;  // the game's table lives with its players
    cKT_HAM_Match match;
    match.Set_Lineup(0, Side(100, 12));
    match.Set_Lineup(1, Side(200, 11));
    for (cKT_HAM_Lineup* side : {match.Get_Lineup(0), match.Get_Lineup(1)}) {
        P& record = side->starters[4].record;
        record.Set(P::FOULS, 3);
        record.Set(P::SHOTS, 4);
        record.Set(P::SHOTS_ON_TARGET, 2);
        record.Set(P::SAVES, 1);
    }
    match.Generate_Final_Lineup();
    cKT_Save_Result::Assign_Stat_Descriptors(&match);
    const uint16_t pattern = match.Players(0)[4].summary;
    EXPECT_GE(pattern, cKT_Save_Result::DESCRIPTOR_FIRST);
    EXPECT_EQ(match.Players(1)[4].summary, pattern);
    EXPECT_EQ(Find_Or_Add_Pattern(3, 4, 2, 1, 0), pattern);
    EXPECT_NE(match.Players(0)[3].summary, pattern);
    EXPECT_EQ(match.Players(0)[3].summary, match.Players(1)[10].summary);  // both all zero
}

TEST_F(SaveResult, DescriptorsAreSharedAndTheTableNeverGrowsPastItsSize) {
    std::vector<uint32_t> table(cKT_Save_Result::DESCRIPTOR_CAPACITY, 0);
    int32_t count = cKT_Save_Result::DESCRIPTOR_FIRST;
    const uint32_t first = cKT_Save_Result::Intern_Stat_Descriptor(3, 4, 5, 6, 7, table.data(), &count);
    EXPECT_EQ(first, 32u);
    EXPECT_EQ(table[32], 4u | 5u << 4 | 3u << 8 | 6u << 13 | 7u << 18);
    EXPECT_EQ(cKT_Save_Result::Intern_Stat_Descriptor(3, 4, 5, 6, 7, table.data(), &count), first);
    EXPECT_EQ(cKT_Save_Result::Intern_Stat_Descriptor(3, 4, 5, 6, 8, table.data(), &count), 33u);
    EXPECT_EQ(count, 34);

    // A full table answers the nearest entry at or above the wanted key (F weighs most, E least).
    count = cKT_Save_Result::DESCRIPTOR_CAPACITY;
    for (int32_t i = 32; i < count; ++i) table[i] = 15u;  // F 15: the largest keys
    table[500] = 2u;                                       // F 2
    table[600] = 3u;                                       // F 3
    EXPECT_EQ(cKT_Save_Result::Intern_Stat_Descriptor(0, 2, 0, 0, 1, table.data(), &count), 600u);
    EXPECT_EQ(count, cKT_Save_Result::DESCRIPTOR_CAPACITY);
    // Nothing at or above: a draw from the game's stream.
    for (int32_t i = 32; i < count; ++i) table[i] = 0;
    const int32_t saved = Game_Random_Seed;
    Game_Random_Seed = 1;
    const uint32_t drawn = cKT_Save_Result::Intern_Stat_Descriptor(1, 1, 1, 1, 1, table.data(), &count);
    Game_Random_Seed = saved;
    EXPECT_EQ(drawn, 16807u % 2000u);
}

// The answer as one walk works it out: the first equal entry, else an appended entry while there is room, else
// the nearest key at or above the wanted one (the first of equals), else a draw.
uint32_t Descriptor_By_One_Walk(uint32_t wanted, std::vector<uint32_t>& table, int32_t* count) {
    const auto key_of = [](uint32_t packed) {
        return (packed & 0xFu) << 18 | (packed >> 4 & 0xFu) << 14 | (packed >> 8 & 0x1Fu) << 9 | (packed >> 13 & 0x1Fu) << 4 |
               (packed >> 18 & 0xFu);
    };
    int32_t closest = -1;
    uint32_t distance = 0;
    for (int32_t i = cKT_Save_Result::DESCRIPTOR_FIRST; i < *count; ++i) {
        if (table[static_cast<size_t>(i)] == wanted) return static_cast<uint32_t>(i);
        const uint32_t key = key_of(table[static_cast<size_t>(i)]);
        if (key >= key_of(wanted) && (closest < 0 || key - key_of(wanted) < distance)) {
            closest = i;
            distance = key - key_of(wanted);
        }
    }
    if (*count < cKT_Save_Result::DESCRIPTOR_CAPACITY) {
        table[static_cast<size_t>(*count)] = wanted;
        return static_cast<uint32_t>((*count)++);
    }
    if (closest >= 0) return static_cast<uint32_t>(closest);
    return static_cast<uint32_t>(Random_Next() % cKT_Save_Result::DESCRIPTOR_CAPACITY);
}

TEST_F(SaveResult, DescriptorsAnswerAsOneWalkOverTheTableDoes) {
    // Small counters repeat often, as in the game; tables part-filled and full, with entries below the first
    // usable one that equal the wanted pattern.
    struct Case {
        int32_t filled;  // entries from DESCRIPTOR_FIRST before the asks
        uint32_t spread; // counters drawn from 0 to spread - 1
    };
    const Case cases[] = {{0, 3}, {40, 2}, {1900, 4}, {cKT_Save_Result::DESCRIPTOR_CAPACITY - cKT_Save_Result::DESCRIPTOR_FIRST, 3},
                          {cKT_Save_Result::DESCRIPTOR_CAPACITY - cKT_Save_Result::DESCRIPTOR_FIRST, 16}};
    int32_t seed = 4242;
    const auto draw = [&seed](uint32_t spread) { return static_cast<uint32_t>(Random_Range(0, &seed, static_cast<int32_t>(spread) - 1)); };
    for (const Case& c : cases) {
        std::vector<uint32_t> table(cKT_Save_Result::DESCRIPTOR_CAPACITY, 0);
        for (int32_t i = 0; i < cKT_Save_Result::DESCRIPTOR_FIRST; ++i) table[static_cast<size_t>(i)] = draw(c.spread);
        for (int32_t i = 0; i < c.filled; ++i)
            table[static_cast<size_t>(cKT_Save_Result::DESCRIPTOR_FIRST + i)] =
                draw(c.spread) | draw(c.spread) << 4 | draw(c.spread) << 8 | draw(c.spread) << 13 | draw(c.spread) << 18;
        std::vector<uint32_t> expected_table = table;
        int32_t count = cKT_Save_Result::DESCRIPTOR_FIRST + c.filled;
        int32_t expected_count = count;
        for (int32_t ask = 0; ask < 600; ++ask) {
            const uint32_t f = draw(c.spread), h = draw(c.spread), k = draw(c.spread), g = draw(c.spread), e = draw(c.spread);
            const uint32_t wanted = (f & 0xFu) | (h & 0xFu) << 4 | (k & 0x1Fu) << 8 | (g & 0x1Fu) << 13 | (e & 0xFu) << 18;
            const int32_t stream = Game_Random_Seed;
            const uint32_t expected = Descriptor_By_One_Walk(wanted, expected_table, &expected_count);
            const int32_t expected_stream = Game_Random_Seed;
            Game_Random_Seed = stream;
            ASSERT_EQ(cKT_Save_Result::Intern_Stat_Descriptor(k, f, h, g, e, table.data(), &count), expected)
                << "filled " << c.filled << " ask " << ask;
            ASSERT_EQ(Game_Random_Seed, expected_stream);
            ASSERT_EQ(count, expected_count);
        }
        EXPECT_EQ(table, expected_table);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
