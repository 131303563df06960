/** @file cKT_Team_Selection_test.cpp The team selector: picking starters and substitutes, checking, bots, its saved form, squad depth. */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "KT_Deep_Reserves.h"
#include "KT_Positions.h"
#include "cKT_Clock.h"
#include "cKT_Club_Services.h"
#include "KT_SelectionWorld.h"
#include "TextFixtures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace selection_test;

namespace {

// Tests a club's team selection from picking to saving, then the squad depth and the club rating
// worked out from the same squad. A test fills the club through Squad, lets Auto_Select or
// Get_Lineup pick for the tactic, and reads the slots and bench back; Validate and Stands_For then
// tell whether a pick may stand. The Depth tests write positions into the tactic, build a chart
// from them and check the roles that Rebuild_Lineup stores in the players. Players, club, clock
// and tactic are changed in place, so a loop over cases has to restore whatever its cases alter.
TEST_F(Selection, StartersGoToTheBestFitAndTheFirstOfEqualsKeepsTheSlot) {
    struct Case {
        const char* what;
        Member first;  // player 1
        std::vector<uint16_t> bench;
    } cases[] = {
        // 1 and 13 tie with 2 and 13 for slot 1: the earlier player keeps it; 15 and 16 tie for the attacker's place.
        {"a second goalkeeper for the bench", {5, 60}, {1, 13, 14, 15, 16, 18, 17}},
        {"no goalkeeper left: the best of any group", {18, 30}, {13, 18, 14, 15, 16, 17, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().players.Clear();
        club->staff.squad.clear();
        std::vector<Member> squad = SQUAD;
        // Only player 1 differs between the cases. As a goalkeeper rated 60 he takes the first
        // bench place; as {18, 30} he is no goalkeeper and, being the weakest left, falls to the
        // last one.
        squad[0] = c.first;
        Squad(squad);
        club->selection.changed = 1;
        ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
        EXPECT_EQ(Starters(), (std::vector<uint16_t>{12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) EXPECT_EQ(club->selection.starters[k].position, SHAPE[k]);
        // Index 3 is player 15 in both orders, so the position check below holds for either case.
        EXPECT_EQ(Bench(), c.bench);
        // A substitute keeps his own position.
        EXPECT_EQ(club->selection.bench[3].position, 6);
        // The pick clears the mark set before it. Left at 1, it would by itself make Validate ask
        // for a rebuild.
        EXPECT_EQ(club->selection.changed, 0);
        EXPECT_FALSE(club->selection.Validate(League_ID(1)));
    }
}

TEST_F(Selection, AStrongerPlayerOfANearbyPositionTakesTheSlotAndInjuredOrBannedPlayersAreLeftOut) {
    Squad(SQUAD);
    P(13).Set_Potential(80);                   // 0.99 x 80 beats 60 at position 2
    P(2).Get_Injury().remaining = 1440.0f;     // unavailable
    // The clock must stand after the start of the ban when the pick is made; here the ban began a
    // month earlier.
    core().clock.now = Date(1, 9, 2011);
    P(5).Get_Ban().local_start = Date(1, 8, 2011);  // banned in the league
    ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
    EXPECT_EQ(club->selection.Find_Starter_Slot(Player_ID(13)), 1);
    // An unavailable player may not slip onto the bench either, so both searches have to give -1,
    // their answer for a player without a place.
    EXPECT_EQ(club->selection.Find_Starter_Slot(Player_ID(2)), -1);
    EXPECT_EQ(club->selection.Find_Bench_Slot(Player_ID(2)), -1);
    EXPECT_EQ(club->selection.Find_Starter_Slot(Player_ID(5)), -1);
    EXPECT_EQ(club->selection.Find_Bench_Slot(Player_ID(5)), -1);
}

TEST_F(Selection, ValidateAsksForARebuildWhenAPlaceNoLongerFits) {
    struct Case {
        const char* what;
        // A plain function pointer cannot hold captures, so each case gets the fixture as an
        // argument.
        void (*spoil)(Selection&);
        bool rebuild;
    } cases[] = {
        {"as picked", [](Selection&) {}, false},
        {"changed", [](Selection& t) { t.club->selection.changed = 1; }, true},
        {"starter injured", [](Selection& t) { t.P(3).Get_Injury().remaining = 10.0f; }, true},
        {"starter banned", [](Selection& t) { t.P(4).Get_Ban().local_start = 1440; }, true},
        {"starter at another club", [](Selection& t) { t.P(6).Set_Club_ID(Club_ID(2)); }, true},
        {"starter inactive", [](Selection& t) { t.P(7).Set_Active(0); }, true},
        {"starter slot empty", [](Selection& t) { t.club->selection.starters[10].player = cID(); }, true},
        {"substitute injured", [](Selection& t) { t.P(13).Get_Injury().remaining = 10.0f; }, true},
        {"six substitutes", [](Selection& t) { t.club->selection.bench[6].player = cID(); }, true},
        {"six active substitutes", [](Selection& t) { t.P(17).Set_Active(0); }, true},
        {"an eighth substitute of another club", [](Selection& t) {
             // Seven substitutes are enough, as the first case shows with the eighth place empty,
             // yet a player who does stand in the eighth place is checked like the others.
             t.club->selection.bench[7].player = Player_ID(19);
             t.P(19).Set_Club_ID(Club_ID(2));
         }, true},
        {"club not set up", [](Selection& t) { t.club->flags &= ~cKT_Club::FLAG_PLUGGED_IN; }, true},
        {"no starters", [](Selection& t) { t.club->selection.Clear(); }, true},
        {"club not set up and no starters", [](Selection& t) {
             t.club->selection.Clear();
             t.club->flags &= ~cKT_Club::FLAG_PLUGGED_IN;
         }, true},
        {"starters inactive but one", [](Selection& t) {
             // Player 12 in goal is the one starter who stays active.
             for (uint16_t n = 2; n <= 11; ++n) t.P(n).Set_Active(0);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().players.Clear();
        club->staff.squad.clear();
        core().clock.now = Date(1, 9, 2011);
        // Some cases clear this flag, so it is set again before every pick; otherwise the cases
        // after them would fail for the wrong reason.
        club->flags |= cKT_Club::FLAG_PLUGGED_IN;
        Squad(SQUAD);
        // Player 19 is there for the case that fills the eighth bench place. He joins in every
        // case, so all start from the same squad.
        Add_Player(*club, 19, 20).Set_Position(9);
        ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
        // Leaves exactly the seven substitutes needed, so that taking away one of them is enough
        // to spoil the bench.
        club->selection.bench[7].player = cID();
        c.spoil(*this);
        // Both are read after the case has done its damage and before the calls under test, so the
        // expectations do not rest on anything those calls change.
        const bool unplugged = (club->flags & cKT_Club::FLAG_PLUGGED_IN) == 0;
        const bool counted = club->selection.Count_Starters() > 0;
        {
            // The block ends this capture before the next one starts, so each sees only the
            // messages of its own call.
            DebugCapture debug;
            EXPECT_EQ(club->selection.Validate(League_ID(1)), c.rebuild);
            EXPECT_EQ(debug.Has("Club is not setup in the team selector"), unplugged);
        }
        // Get_Lineup's single walk answers as the count of starters and the check together, reported alike.
        DebugCapture debug;
        EXPECT_EQ(club->selection.Stands_For(League_ID(1)), counted && !c.rebuild);
        // Without starters Stands_For answers false before it gets to the club, so an empty
        // selection at a club not set up brings no message here, although Validate does report it.
        EXPECT_EQ(debug.Has("Club is not setup in the team selector"), unplugged && counted);
    }
}

TEST_F(Selection, SingleSlotSettersRefuseBadIndexesAndRemovingAPlayerMarksTheSelection) {
    Squad(SQUAD);
    ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
    struct Case {
        bool bench;
        int32_t index;
        bool set;
    } cases[] = {{false, 0, true}, {false, 10, true}, {false, 11, false}, {false, -1, false},
                 {true, 7, true},  {true, 8, false},  {true, -1, false}};
    for (const Case& c : cases) {
        DebugCapture debug;
        // These IDs run from 39 to 51, outside the squad, so finding one later proves that the
        // setter placed it. The setters take starter indexes 0 to 10 and bench indexes 0 to 7.
        const cID player = Player_ID(static_cast<uint16_t>(40 + c.index));
        const bool done = c.bench ? club->selection.Set_Bench(c.index, player) : club->selection.Set_Starter(c.index, player);
        EXPECT_EQ(done, c.set) << c.bench << " " << c.index;
        if (c.set) {
            EXPECT_EQ(c.bench ? club->selection.Find_Bench_Slot(player) : club->selection.Find_Starter_Slot(player), c.index);
        } else {
            EXPECT_TRUE(debug.Has(c.bench ? "Bad index setting the player to the bench"
                                           : "Bad index setting the player to the lineup"));
            // A refused player must not turn up in the other list either.
            EXPECT_EQ(club->selection.Find_Bench_Slot(player), -1);
            EXPECT_EQ(club->selection.Find_Starter_Slot(player), -1);
        }
    }
    // The loop above overwrote slots 0 and 10 and bench place 7, so players 5 and 16 still hold
    // their places. Player 5 is put into the tactic as well to show that removing him from the
    // selection also clears him there.
    tactic->slots[4].player = Player_ID(5);
    club->selection.Remove_Player(Player_ID(5));
    club->selection.Remove_Player(Player_ID(16));
    EXPECT_EQ(club->selection.Find_Starter_Slot(Player_ID(5)), -1);
    EXPECT_EQ(club->selection.Find_Bench_Slot(Player_ID(16)), -1);
    EXPECT_EQ(tactic->slots[4].player, cID());
    // The emptied places leave the selection unfit, and this mark makes the next Validate ask for
    // a new pick.
    EXPECT_EQ(club->selection.changed, 1);
}

TEST_F(Selection, GetLineupKeepsAValidSelectionAndGivesNoneWithoutATactic) {
    Squad(SQUAD);
    // Nothing has been picked yet, so this first call has to make the selection itself.
    cKT_Team_Selection* lineup = club->Get_Lineup(League_ID(1));
    ASSERT_EQ(lineup, &club->selection);
    // A hand-made change survives while the selection stays valid.
    std::swap(club->selection.bench[4], club->selection.bench[5]);
    // The swapped order is one that a fresh pick would not give, so finding it again after the
    // next call shows that no new pick was made.
    const std::vector<uint16_t> kept = Bench();
    EXPECT_EQ(club->Get_Lineup(League_ID(1)), &club->selection);
    EXPECT_EQ(Bench(), kept);
    // No tactic answers to this ID. The lineup is then null without a message, whereas a pick that
    // fails for want of bots is reported.
    club->tactic = cID(KTCORE_TYPEID_Tactic, 9);
    DebugCapture debug;
    EXPECT_EQ(club->Get_Lineup(League_ID(1)), nullptr);
    EXPECT_FALSE(debug.Has("Cant get the lineup"));
}

TEST_F(Selection, AShortSquadIsToppedUpWithBotsForTheUnplayedPositionsFirst) {
    // Fourteen available players: nobody plays 13 or 15 exactly.
    std::vector<Member> squad(SQUAD.begin(), SQUAD.begin() + 14);
    // Players 8 and 11 move to positions 9 and 6, which leaves 13 and 15 without anyone of their
    // own.
    squad[7] = {9, 60};
    squad[10] = {6, 60};
    Squad(squad);
    Add_Player(*club, 30, 60).Get_Injury().remaining = 10.0f;  // in the squad, not available
    ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
    // Fourteen available players and the injured one make 15 entries; four bots bring the squad to
    // 19 and the available players to 18. The size must hold before the loop reads the entries
    // from index 15 on, where the bots were appended.
    ASSERT_EQ(club->staff.squad.size(), 19u);
    std::vector<uint8_t> bot_positions;
    for (size_t i = 15; i < club->staff.squad.size(); ++i) {
        const cKT_Player* bot = cKT_Player::Resolve(club->staff.squad[i]);
        ASSERT_NE(bot, nullptr);
        EXPECT_TRUE(bot->Is_Bot());
        EXPECT_EQ(bot->Get_Club_ID(nullptr), club->id);
        bot_positions.push_back(bot->Get_Position());
    }
    EXPECT_EQ(bot_positions[0], 13);
    EXPECT_EQ(bot_positions[1], 15);
    EXPECT_EQ(club->staff.Get_Available_Players(nullptr, League_ID(1)), 18);
    // With 18 available the squad is full, so a second call adds nobody.
    EXPECT_EQ(club->Fill_Squad_With_Bots(League_ID(1)), 0);
}

TEST_F(Selection, BotsThatCannotBeMadeEndTheSelectionWithoutALineup) {
    Squad(std::vector<Member>(SQUAD.begin(), SQUAD.begin() + 14));
    // Sets the count straight to its limit, so no bot can be made and the 14 players stay too few.
    core().players.bot_count = cKT_Players::BOT_LIMIT;
    DebugCapture debug;
    EXPECT_EQ(club->Get_Lineup(League_ID(1)), nullptr);
    EXPECT_TRUE(debug.Has("Cant get the lineup for this manager / Tactic"));
    // The failed fill leaves no bots behind in the squad.
    EXPECT_EQ(club->staff.squad.size(), 14u);
}

TEST_F(Selection, TheSavedFormRoundTripsByteForByte) {
    Squad(SQUAD);
    ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
    // These fields are set by hand to values that a pick would not leave, so that each must travel
    // through the record. Bench place 9 lies beyond the seven that a pick fills, yet it is saved.
    club->selection.bench[9] = {Player_ID(17), 11};
    club->selection.persons[2] = cID(KTCORE_TYPEID_Physio, 4);
    club->selection.changed = 1;
    club->selection.reserved = 77;
    // Zeroed, like the second record below, so that any byte Serialise_Out leaves alone compares
    // equal.
    uint8_t record[cKT_Team_Selection::SAVE_SIZE] = {};
    club->selection.Serialise_Out(record);
    EXPECT_EQ(BPC_GetU32(record + 0), cID(KTCORE_TYPEID_Tactic, TACTIC).GetValue());
    EXPECT_EQ(BPC_GetU32(record + 4), club->id.GetValue());
    // The persons start at byte 8 with four bytes each, so index 2 lies at 8 + 4 x 2 = 16.
    EXPECT_EQ(BPC_GetU32(record + 16), cID(KTCORE_TYPEID_Physio, 4).GetValue());
    EXPECT_EQ(record[24], 1);
    // A slot takes eight bytes, the player's ID and then the position as 32 bits. Eleven starters
    // from byte 28 end at 28 + 88 = 116, where the bench begins, so bench place 9 is at 116 + 72 =
    // 188.
    EXPECT_EQ(BPC_GetU32(record + 28), Player_ID(12).GetValue());
    EXPECT_EQ(BPC_GetU32(record + 32), 5u);
    EXPECT_EQ(BPC_GetU32(record + 116 + 8 * 9), Player_ID(17).GetValue());
    EXPECT_EQ(BPC_GetU32(record + 116 + 8 * 9 + 4), 11u);

    cKT_Team_Selection read;
    ASSERT_EQ(read.Serialise_In(record), BPC_ERR_OK);
    EXPECT_EQ(read.tactic, tactic);
    // The 77 set above is not carried over, and since both records match it was not written
    // either.
    EXPECT_EQ(read.reserved, 0u);
    uint8_t again[cKT_Team_Selection::SAVE_SIZE] = {};
    read.Serialise_Out(again);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), sizeof record), std::string(reinterpret_cast<char*>(again), sizeof again));

    // A tactic the game does not have leaves none.
    BPC_PutU32(record, cID(KTCORE_TYPEID_Tactic, 900).GetValue());
    // An unknown tactic is no load error: the rest is read and only the pointer stays null.
    ASSERT_EQ(read.Serialise_In(record), BPC_ERR_OK);
    EXPECT_EQ(read.tactic, nullptr);
}

TEST_F(Selection, SeededMutationsOfTheSavedFormAreRefusedOrWellFormed) {
    Squad(SQUAD);
    ASSERT_TRUE(club->selection.Auto_Select(tactic, League_ID(1)));
    uint8_t record[cKT_Team_Selection::SAVE_SIZE] = {};
    club->selection.Serialise_Out(record);
    const std::string valid(reinterpret_cast<char*>(record), sizeof record);
    // A fixed seed gives the same 2000 mutations in every run, so a failure can be repeated.
    std::mt19937 rng(4021);
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        // Cleared in each round, so that the error code checked below comes from this load and not
        // from an earlier one.
        BPC_Error().ResetForTests();
        std::string bytes = fixtures::Mutate(valid, rng);
        // Serialise_In gets a bare pointer and no length, so the buffer must always be full size;
        // a shorter string is filled up with zero bytes.
        bytes.resize(cKT_Team_Selection::SAVE_SIZE);  // the form sits inside a larger record
        cKT_Team_Selection read;
        // A value unlike the default, to show below that a refused load leaves the object
        // untouched rather than half read.
        read.changed = 1;
        if (read.Serialise_In(fixtures::Bytes(bytes)) != BPC_ERR_OK) {
            ++refused;
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SS_CORRUPT_LOAD);
            EXPECT_EQ(read.club, cID());  // left as it was
            EXPECT_EQ(read.changed, 1);
            continue;
        }
        EXPECT_LE(read.changed, 1);
        EXPECT_TRUE(read.club == cID() || read.club.GetTypeIndex() == KTCORE_TYPEID_Club);
        EXPECT_TRUE(read.tactic == nullptr || read.tactic == tactic);
        for (const cKT_Selection_Slot* slots : {read.starters, read.bench}) {
            // One bound serves both arrays, so starters must have at least BENCH entries.
            for (int32_t k = 0; k < cKT_Team_Selection::BENCH; ++k) {
                EXPECT_LE(slots[k].position, KT_POSITION_COUNT);
                EXPECT_TRUE(slots[k].player == cID() || slots[k].player.GetTypeIndex() == KTCORE_TYPEID_Player);
            }
        }
        // What was read back writes out again as read.
        uint8_t out[cKT_Team_Selection::SAVE_SIZE] = {};
        read.Serialise_Out(out);
        cKT_Team_Selection again;
        EXPECT_EQ(again.Serialise_In(out), BPC_ERR_OK);
    }
    // Guards the test itself: if no mutation were refused, the checks on refused loads would never
    // have run.
    EXPECT_GT(refused, 0);
}

class Depth : public Selection {
public:
    // Two slots of position 1 make one group of two; 6 and 15 fit each other and share one group. Five defenders
    // of position 1 (players 1-5); nine goalkeepers (6-14), the last two of equal rating; an attacker (20).
    void Shared_Slots_And_Crowded_Goal() {
        // Eleven slots make nine groups: the two of position 1 count as one, and so do the last
        // two, 6 and 15.
        const uint8_t shape[] = {5, 1, 1, 2, 4, 14, 12, 13, 11, 6, 15};
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) tactic->slots[k].position = shape[k];
        Squad({{1, 80}, {1, 70}, {1, 60}, {1, 50}, {1, 40}});
        // The second argument is the number of the first player, so the goalkeepers become 6 to
        // 14, after the five defenders.
        Squad({{5, 90}, {5, 85}, {5, 80}, {5, 75}, {5, 70}, {5, 65}, {5, 60}, {5, 20}, {5, 20}}, 6);
        Add_Player(*club, 20, 50).Set_Position(15);
    }
};

TEST_F(Depth, CandidatesOfAGroupShareItsSlotsAndNinthPlayersStayOutsideThePlans) {
    Shared_Slots_And_Crowded_Goal();
    P(3).Get_Injury().remaining = 10.0f;  // the depth counts injured players too
    P(20).Set_Transfer_Status_Word(8);

    cKT_Depth_Chart chart;
    club->Build_Depth_Chart(&chart, false);
    EXPECT_EQ(chart.squad_size, 15);
    EXPECT_EQ(chart.listed, 1);
    EXPECT_EQ(chart.unlisted, 14);
    // The later checks index the groups up to 8, so the count has to be right first. Groups follow
    // the order of the slots that open them: goal is 0, position 1 is 1, the shared 6 and 15 come
    // last.
    ASSERT_EQ(chart.group_count, 9);
    EXPECT_EQ(chart.groups[1].position, 1);
    EXPECT_EQ(chart.groups[1].slots, 2u);
    EXPECT_EQ(chart.groups[1].count, 4u);  // the injured one only when asked for
    EXPECT_EQ(chart.groups[8].position, 6);
    EXPECT_EQ(chart.groups[8].slots, 2u);

    club->Rebuild_Lineup();
    const struct {
        uint16_t player;
        int32_t depth;
    } expected[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2},  {6, 0},  {7, 1},  {8, 2},
                    {9, 3}, {10, 3}, {11, 3}, {12, 3}, {14, 3}, {13, 3}, {20, 0}};
    // The depth is the place in the group divided by its slots, rounded down, and at most 3. With
    // two slots, defenders 1 to 5 get 0, 0, 1, 1, 2; with one slot, goalkeepers 6 to 9 get 0, 1,
    // 2, 3 and those behind them stay at 3.
    for (const auto& e : expected) EXPECT_EQ(P(e.player).Get_Squad_Role(), e.depth) << e.player;
    // Of the two goalkeepers rated 20 the later goes first: the earlier one is the ninth and dropped.
    cKT_Depth_Chart again;
    club->Build_Depth_Chart(&again, true);
    // A group holds eight candidates, so one of the nine goalkeepers has to go. Equals are ordered
    // here the other way round from the starters, where the first keeps the place.
    EXPECT_EQ(again.groups[0].count, 8u);
    EXPECT_EQ(again.groups[0].candidates[7].player, Player_ID(14));
}

TEST_F(Depth, ARebuildEndsTheSameWhateverRolesThePlayersHeldAndDeepPlayersStayWalked) {
    Shared_Slots_And_Crowded_Goal();
    // Player lines in ascending order, with the depth expected for each at the same index in the
    // next vector; the comparison with the walk relies on that order.
    const std::vector<uint16_t> lines = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20};
    const std::vector<int32_t> depth = {0, 0, 1, 1, 2, 0, 1, 2, 3, 3, 3, 3, 3, 3, 0};

    struct Case {
        const char* what;
        int32_t (*before)(size_t at);
    } cases[] = {
        {"none placed", [](size_t) { return 0; }},
        {"all outside the plans", [](size_t) { return 3; }},
        {"mixed", [](size_t at) { return static_cast<int32_t>(at % 4); }},
        {"the reverse of their places", [](size_t at) { return static_cast<int32_t>(3 - at % 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old roles must leave no trace, so every player gets one before the rebuild, even a
        // role that contradicts his place.
        for (size_t i = 0; i < lines.size(); ++i) P(lines[i]).Set_Squad_Role(c.before(i));
        // A walk forgets the lines it finds shallow: from here on only a write may note them again.
        const auto walked = [this] {
            std::vector<uint16_t> out;
            cKT_Deep_Reserves::Walk(&core().players, core().players.GetCapacity(), [&](int32_t line) {
                const cKT_Player* player = core().players.Item_At(line);
                // Returning false drops the line from the reserves' notes and true keeps it, so
                // calling this function changes what the next walk will visit.
                if (player == nullptr || player->Get_Squad_Role() < cKT_Deep_Reserves::DEEP_ROLE) return false;
                out.push_back(static_cast<uint16_t>(line));
                return true;
            });
            return out;
        };
        // Called for its effect only: it drops the lines that are shallow now. A player whom the
        // rebuild makes deep is then found only if the rebuild notes him again.
        walked();
        club->Rebuild_Lineup();
        std::vector<uint16_t> deep;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(P(lines[i]).Get_Squad_Role(), depth[i]) << lines[i];
            if (depth[i] >= cKT_Deep_Reserves::DEEP_ROLE) deep.push_back(lines[i]);
        }
        // The roles alone could be right while the notes are not, so the walk must also find
        // exactly the deep players, in line order.
        EXPECT_EQ(walked(), deep);
    }
}

// A chart as comparable numbers: its counts, then each group's place, slots and candidates.
std::vector<int64_t> Chart_Numbers(const cKT_Depth_Chart& chart) {
    // Reads only the groups and candidates that the counts cover, so the contents of unused
    // entries cannot make two charts differ. Scores become whole thousandths: 62.5 turns into
    // 62500.
    std::vector<int64_t> out = {chart.squad_size, chart.listed, chart.unlisted, chart.group_count};
    for (int32_t g = 0; g < chart.group_count; ++g) {
        const cKT_Depth_Group& group = chart.groups[g];
        out.insert(out.end(), {group.position, group.slots, group.count});
        for (uint32_t k = 0; k < group.count; ++k)
            out.insert(out.end(), {static_cast<int64_t>(group.candidates[k].score * 1000.0f), group.candidates[k].player.GetItemIndex()});
    }
    return out;
}

TEST_F(Depth, ChartsOfManyShapesInTurnAreEachTheSameEveryTime) {
    Squad(SQUAD);
    Add_Player(*club, 30, 65).Set_Position(200);  // no position code: read as none
    std::mt19937 draw(186);
    std::vector<std::array<uint8_t, cKT_Tactic::SLOT_COUNT>> shapes(600);
    // About one position in four is drawn from all byte values and the others from 0 to 18, so
    // ordinary shapes are mixed with codes that are no position.
    for (auto& shape : shapes)
        for (uint8_t& position : shape) position = static_cast<uint8_t>(draw() % 4 == 0 ? draw() % 256 : draw() % 19);
    const auto chart_of = [this](const std::array<uint8_t, cKT_Tactic::SLOT_COUNT>& shape) {
        // The tactic is overwritten in place, so each chart is built right after that of another
        // shape; anything kept from the shape before would show as a difference.
        for (size_t k = 0; k < shape.size(); ++k) tactic->slots[k].position = shape[k];
        cKT_Depth_Chart chart;
        club->Build_Depth_Chart(&chart, true);
        return Chart_Numbers(chart);
    };
    std::vector<std::vector<int64_t>> first;
    for (const auto& shape : shapes) first.push_back(chart_of(shape));
    size_t differing = 0;
    // The second pass runs backwards, which gives nearly every shape a different predecessor than
    // in the first pass. The test comes before the decrement, so the unsigned index ends after 0
    // without wrapping inside the loop.
    for (size_t i = shapes.size(); i-- > 0;) {
        EXPECT_EQ(chart_of(shapes[i]), first[i]) << "shape " << i;
        if (first[i] != first[0]) ++differing;
    }
    // Guards against a chart that ignores its shape, which would pass the comparison above: more
    // than 300 of the 600 must differ from the first.
    EXPECT_GT(differing, shapes.size() / 2);
    // The shape of the fixture still gives the chart it always had: a group for each place but one for the two
    // attackers' places that fit each other, the stronger goalkeeper first.
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) tactic->slots[k].position = SHAPE[k];
    cKT_Depth_Chart chart;
    club->Build_Depth_Chart(&chart, true);
    ASSERT_EQ(chart.group_count, 10);
    EXPECT_EQ(chart.groups[0].position, 5);
    EXPECT_EQ(chart.groups[0].candidates[0].player, Player_ID(12));
}

TEST_F(Depth, AWeeksRatingIsTheMeanOfTheBestElevenAsTheClubWorksItOut) {
    // The squads strain the choice of the eleven best. With ties these are 99, 90, 80 and eight of
    // the nine rated 55, so it must not matter which one is left out. In the rising squad the last
    // eleven, 30 to 80, count, and each newcomer pushes out an earlier player.
    struct Case {
        const char* what;
        std::vector<Member> squad;
        bool stray_ids;  // squad entries that are no player's
    } cases[] = {
        {"no squad", {}, false},
        {"fewer than eleven", {{5, 61}, {1, 70}, {2, 44}}, false},
        {"eighteen", SQUAD, false},
        {"ties across the eleventh place and strays",
         {{5, 90}, {1, 20}, {2, 55}, {3, 55}, {4, 55}, {6, 99}, {11, 55}, {12, 55}, {13, 7}, {14, 55}, {15, 55},
          {16, 55}, {17, 55}, {18, 80}},
         true},
        {"each better than all before",
         {{1, 10}, {2, 15}, {3, 20}, {4, 25}, {5, 30}, {6, 35}, {7, 40}, {8, 45}, {9, 50}, {10, 55}, {11, 60},
          {12, 65}, {13, 70}, {14, 75}, {15, 80}},
         false},
        {"the best first, then weaker and one late best",
         {{1, 95}, {2, 94}, {3, 90}, {4, 88}, {5, 80}, {6, 75}, {7, 70}, {8, 66}, {9, 60}, {10, 58}, {11, 52},
          {12, 30}, {13, 58}, {14, 99}, {15, 12}},
         false},
    };
    // The mark of a new week makes the refresh measure the rating.
    core().clock.flags |= KT_CLOCK_WEEK_MARK;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().players.Clear();
        club->staff.squad.clear();
        Squad(c.squad);
        if (c.stray_ids) {
            // One stray is a player ID that nobody holds, put between real entries, and the other
            // is a club's ID at the end. Both have to be passed over without ending the count or
            // adding to it.
            club->staff.squad.insert(club->staff.squad.begin() + 2, cID(KTCORE_TYPEID_Player, 900));
            club->staff.squad.push_back(cID(KTCORE_TYPEID_Club, 1));
        }
        // With 0 in the field Get_Rating has to work the value out, which gives the figure that
        // the refresh must match.
        club->rating = 0;
        const int32_t expected = club->Get_Rating();
        if (!c.squad.empty()) {
            EXPECT_GT(expected, 0);
        }
        club->rating = 1;  // a noted rating is measured afresh
        club->Refresh_Lineup_And_Rating();
        // Had the refresh left the field alone, the 1 written before it would still stand here.
        EXPECT_EQ(club->rating, expected);
    }
}

// Services whose squad-depth rebuild is another club's: the refresh measures the rating itself.
class Rebuilds_Elsewhere : public cKT_Club_Services {
public:
    // Keeps a reference, so the other club must outlive this object.
    explicit Rebuilds_Elsewhere(cKT_Club& other) : other(other) {}
    void Rebuild_Lineup(cKT_Club& /*club*/) override { other.Rebuild_Lineup(); }
    cKT_Club& other;
};

TEST_F(Depth, AWeeksRatingIsTheClubsOwnWhenTheRebuildWasAnotherClubs) {
    Squad(SQUAD);
    cKT_Club& other = Add_Club(2);
    other.tactic = club->tactic;
    // Twelve players share eleven positions: 40 % 11 and 51 % 11 are both 7, so the first and the
    // last compete for one place. At 90 they would also give the other club a clearly different
    // rating from this one's.
    for (uint16_t line = 40; line < 52; ++line) Add_Player(other, line, 90).Set_Position(SHAPE[line % 11]);
    club->rating = 0;
    // Worked out before the services are replaced, from this club's own squad.
    const int32_t expected = club->Get_Rating();
    Rebuilds_Elsewhere services(other);
    KT_Set_Club_Services(&services);
    core().clock.flags |= KT_CLOCK_WEEK_MARK;
    club->Refresh_Lineup_And_Rating();
    // The services object is local to this test, so the pointer must be taken back before it goes
    // out of scope.
    KT_Set_Club_Services(nullptr);
    EXPECT_EQ(club->rating, expected);
    EXPECT_EQ(core().players.Item_At(40)->Get_Squad_Role(), 1);  // the other club's depth was built: 51 went first
}

TEST_F(Depth, GroupCountsFollowThePlayersAvailableInTheLeague) {
    Squad(SQUAD);
    P(1).Get_Injury().remaining = 10.0f;
    P(2).Set_Position(0);  // in no group
    P(3).Set_Active(0);
    // Of the 18 players, 1 is injured, 3 is inactive and 2 has no group. The last count is the
    // total of the four groups, 1 + 4 + 6 + 4 = 15, so a player in no group is missing from it
    // too.
    club->Count_Available_By_Group();
    // Goalkeepers 12; defenders 4, 5, 13, 18; midfielders 6-9, 14, 17; attackers 10, 11, 15, 16.
    EXPECT_EQ((std::vector<int>(club->group_counts, club->group_counts + cKT_Club::GROUP_COUNTS)),
              (std::vector<int>{1, 4, 6, 4, 15}));
    // Wiping the counts forces Has_Enough_Players to make them itself instead of reading those
    // from the call above.
    std::fill_n(club->group_counts, cKT_Club::GROUP_COUNTS, uint8_t{0});
    EXPECT_FALSE(club->Has_Enough_Players());  // counted afresh: 15 is not enough
    // One more midfielder makes 16, which is enough, so the limit lies exactly between the two
    // checks.
    Add_Player(*club, 40, 50).Set_Position(9);
    club->Count_Available_By_Group();
    EXPECT_TRUE(club->Has_Enough_Players());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
