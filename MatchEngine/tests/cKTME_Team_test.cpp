/** @file cKTME_Team_test.cpp The match team: set-up from the clubs, the line-up check, the match lists, substitutions and special roles. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KTME_MatchWorld.h"
#include "cKTME_Team.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace ktme_test;

// Gives the tests short access to the home side's records. Records 0 to 10 are the places on the
// pitch and records 11 to 17 the bench, so bench place 1 is record 12.
class MatchTeam : public MatchWorld {
protected:
    // Returns the record and not the man in it. A substitution swaps the players between records,
    // so a test that follows a player copies his id first.
    cKTME_Player& Home(int32_t record) { return home().players[record]; }
    // Both ends are included: 0 to 10 gives eleven item indexes.
    std::vector<uint16_t> Records(cKTME_Team& side, int32_t first, int32_t last) {
        std::vector<uint16_t> out;
        for (int32_t i = first; i <= last; ++i) out.push_back(side.players[i].player.GetItemIndex());
        return out;
    }
    // Sets the clock to the start of the given elapsed minute. A goal added now is entered one
    // minute higher, so 30 here is listed as minute 31.
    void At_Minute(int32_t minute) { control->match_time = static_cast<float>(minute) * KTME_UNITS_PER_MINUTE; }
    // Counts the active players in the pitch records. A player sent off keeps his record but is no
    // longer active, so the count drops to 10.
    int32_t Active_On_Pitch() {
        int32_t n = 0;
        for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) n += Home(i).Is_Active() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(MatchTeam, AComputerSideTakesItsClubsSelectionAndDefaultInstructions) {
    ASSERT_TRUE(Set_Up());
    EXPECT_EQ(Records(home(), 0, 10), Starters());
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) EXPECT_EQ(Home(i).slot, i);
    for (int32_t i = cKTME_Team::FIRST_BENCH; i < cKTME_Team::FIRST_BENCH + cKTME_Team::BENCH; ++i) {
        EXPECT_EQ(Home(i).player, club->selection.bench[i - cKTME_Team::FIRST_BENCH].player);
        // Bench records carry slot 0, the same number as the first place on the pitch, so the slot
        // alone does not tell who is playing.
        EXPECT_EQ(Home(i).slot, 0);
    }
    for (int32_t i = 18; i < cKTME_Team::RECORDS; ++i) EXPECT_EQ(Home(i).player.GetItemIndex(), 0);
    EXPECT_EQ(visitors().players[0].player.GetItemIndex(), away->selection.starters[0].player.GetItemIndex());
    EXPECT_TRUE(home().Is_Team_A());
    EXPECT_EQ(home().Get_Opponent(), &visitors());
    EXPECT_EQ(visitors().Get_Opponent(), &home());
    EXPECT_EQ(visitors().Get_Club(), away);
    EXPECT_EQ(home().Get_Kit_Colour(), 20);
    EXPECT_EQ(visitors().Get_Kit_Colour(), 21);
    EXPECT_EQ(home().instructions.style, 1);
    EXPECT_EQ(home().instructions.second, 2);
    EXPECT_EQ(home().instructions.depth, 0.5f);
    EXPECT_EQ(home().match_word, cKTME_Team::MATCH_WORD_DEFAULT);
    // Every role must have found a holder, and a holder is named by his slot on the pitch, 0 to
    // 10.
    for (int32_t role = 0; role < KTME_ROLES; ++role) EXPECT_LE(home().roles[role], 10) << role;
    EXPECT_EQ(home().Check_Lineup(), 1);
    EXPECT_EQ(control->Start_Play(256.0f), 1);
}

// The user's tactic starts player 12 in slot 0 and players 2 to 11 behind him, with 1 and 13 to 18
// as substitutes, so the eighteen stay distinct and differ from the order of a plain selection.
TEST_F(MatchTeam, TheUsersSideTakesHisTacticInstructionsAndFirstAvailablePenaltyTaker) {
    cKT_Tactic users = *tactic;
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) users.slots[k].player = Player_ID(static_cast<uint16_t>(k + 1));
    users.slots[0].player = Player_ID(12);  // his second goalkeeper starts
    for (int32_t k = 0; k < 7; ++k) users.substitutes[k] = Player_ID(static_cast<uint16_t>(k == 0 ? 1 : 12 + k));
    core_link.collection.push_back(users);
    core_link.tactic_id = cID(KTCORE_TYPEID_Tactic, 1);
    core_link.has_setup = true;
    core_link.setup.style = 4;
    // This third factor is the one that arrives as the side's depth.
    core_link.setup.factors[2] = 0.8f;
    core_link.setup.penalty_takers[0] = Player_ID(15);  // on the bench
    core_link.setup.penalty_takers[1] = Player_ID(7);
    ASSERT_TRUE(Set_Up(true));
    EXPECT_EQ(Home(0).player, Player_ID(12));
    EXPECT_EQ(Home(5).player, Player_ID(6));
    EXPECT_EQ(Home(11).player, Player_ID(1));
    EXPECT_EQ(home().instructions.style, 4);
    EXPECT_EQ(home().instructions.depth, 0.8f);
    EXPECT_EQ(visitors().instructions.style, 1);
    // Player 15 is named first but sits on the bench, so the next name counts: player 7, who
    // starts in slot 6.
    EXPECT_EQ(home().roles[KTME_ROLE_PENALTY], 6);
}

// The answer is 1 for a line-up that can play, 0 when a starter is missing and -1 when a
// substitute is. Each row breaks one thing, checks the answer and repairs it again.
TEST_F(MatchTeam, TheLineUpCheckNamesTheFirstUnavailablePlayer) {
    // The clock is fixed because bans are judged by date: one from 20 August already counts on 1
    // September, one from 1 October does not.
    core().clock.now = people_test::Date(1, 9, 2011);
    ASSERT_TRUE(Set_Up());
    const struct {
        const char* name;
        int32_t record;
        int32_t what;  // 0 injured, 1 banned, 2 gone
        int32_t answer;
    } rows[] = {
        {"injured starter", 4, 0, 0},     {"banned starter", 9, 1, 0},       {"starter gone", 0, 2, 0},
        {"injured substitute", 13, 0, -1}, {"banned substitute", 17, 1, -1}, {"substitute gone", 11, 2, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        cKTME_Player& record = Home(r.record);
        const cID kept = record.player;
        cKT_Player& p = P(kept.GetItemIndex());
        if (r.what == 0) p.Get_Injury().remaining = 50.0f;
        if (r.what == 1) p.Get_Ban().local_start = people_test::Date(20, 8, 2011);
        // An id that belongs to no player of this world stands for one who is gone.
        if (r.what == 2) record.player = cID(KTCORE_TYPEID_Player, 999);
        EXPECT_EQ(home().Check_Lineup(), r.answer);
        p.Get_Injury().remaining = 0.0f;
        p.Get_Ban().local_start = 0;
        record.player = kept;
        // The check must return to 1 after the repair, otherwise a later row could pass on damage
        // left by this one.
        EXPECT_EQ(home().Check_Lineup(), 1);
    }
    // A ban that starts later does not count yet; an empty bench place is allowed, an empty starter is not.
    P(Home(3).player.GetItemIndex()).Get_Ban().local_start = people_test::Date(1, 10, 2011);
    Home(16).player.Clear();
    EXPECT_EQ(home().Check_Lineup(), 1);
    Home(2).player.Clear();
    EXPECT_EQ(home().Check_Lineup(), 0);
}

TEST_F(MatchTeam, ListsFillFromTheFrontAndReportAnOverflow) {
    DebugCapture capture;
    ASSERT_TRUE(Set_Up());
    At_Minute(30);
    // Nine goals meet eight places. The ninth is dropped with a message, and it sends no event to
    // the match either.
    for (int32_t i = 0; i < 9; ++i) home().Add_Goal(&Home(9));
    EXPECT_EQ(home().Count_Goals_Scored(), 8);
    EXPECT_TRUE(capture.Has("Run out of goals space!!"));
    EXPECT_EQ(Home(9).Get_Goals(), 8);
    EXPECT_EQ(cKTME_Team::Entry_Minute(home().goals[0]), 31);
    EXPECT_EQ(match.events.size(), 8u);
    EXPECT_EQ(match.events[0], (RecordingMatch::Event{55, 31, Home(9).player.GetItemIndex(), 0}));

    // Ten cards fit. The eleventh player's card is lost, so record 9 has a yellow card and record
    // 10 none.
    for (int32_t i = 0; i < 11; ++i) visitors().Add_Card(&visitors().players[i], 0);
    EXPECT_TRUE(capture.Has("Run out of cards space!!"));
    EXPECT_EQ(visitors().players[9].Get_Yellow_Cards(), 1);
    EXPECT_EQ(visitors().players[10].Get_Yellow_Cards(), 0);
    EXPECT_EQ(match.events.back().kind, 64);
    EXPECT_EQ(match.events.back().team_b, 1);
    home().Add_Card(&Home(3), 2);  // neither yellow nor red
    EXPECT_EQ(home().cards[0], 0u);

    home().Add_Injury(&Home(1), &visitors().players[2]);
    EXPECT_EQ(home().Count_Injuries(), 1);
    EXPECT_EQ(match.events.back().kind, 66);
    EXPECT_EQ(home().Count_Substitutions(), 1);  // a computer side replaces him at once
    EXPECT_EQ(home().substitutions[0].off, home().injuries[0].player);
    home().Add_Injury(&Home(4), &visitors().players[2]);
    home().Add_Injury(&Home(5), &visitors().players[2]);
    // Emptied so that only the fourth injury can produce the message looked for next.
    capture.Clear();
    home().Add_Injury(&Home(6), &visitors().players[2]);
    EXPECT_TRUE(capture.Has("Run out of injury space!!"));
    EXPECT_EQ(home().Count_Injuries(), 3);
}

TEST_F(MatchTeam, GoalWindowsAndGoalModes) {
    ASSERT_TRUE(Set_Up());
    KTME_PlayState second_half;
    second_half.period = 10;
    control->cache.Set_At(0, second_half);
    for (int32_t minute : {5, 44, 60, 61, 90}) {
        // One less than the wanted minute, because a goal is entered one minute above the elapsed
        // time: 4 gives minute 5.
        At_Minute(minute - 1);
        home().Add_Goal(&Home(10));
    }
    const struct {
        // Both limits are included and -1 leaves an end open. Of the goals in 5, 44, 60, 61 and
        // 90, the window from 60 holds three and the one from 44 to 60 holds two.
        int32_t lower, upper, count;
    } windows[] = {{-1, -1, 5}, {60, -1, 3}, {-1, 44, 2}, {44, 60, 2}, {91, -1, 0}};
    for (const auto& w : windows) EXPECT_EQ(home().Count_Goals(w.lower, w.upper), w.count) << w.lower << " " << w.upper;

    club->flags |= cKT_Club::FLAG_USER_CLUB;
    const struct {
        int32_t mode;
        // Modes 0 and 1 let both sides score, 3 only the user's side, 4 only the other, and 2 and
        // 5 neither. A refused goal is simply not listed.
        bool user_scores, other_scores;
    } modes[] = {{0, true, true}, {1, true, true}, {2, false, false}, {3, true, false}, {4, false, true}, {5, false, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        control->goal_mode = m.mode;
        for (cKTME_Team* side : {&home(), &visitors()})
            for (uint32_t& g : side->goals) g = 0;
        home().Add_Goal(&Home(10));
        visitors().Add_Goal(&visitors().players[10]);
        EXPECT_EQ(home().Count_Goals_Scored(), m.user_scores ? 1 : 0);
        EXPECT_EQ(visitors().Count_Goals_Scored(), m.other_scores ? 1 : 0);
    }
    control->Reset();
    // The loop ended in mode 5, so this shows that a reset restores free scoring.
    EXPECT_EQ(control->goal_mode, 0);
}

// Splits what belongs to the place from what belongs to the man. Slot, cell, position and movement
// cache stay in the pitch record for the newcomer, while the statistics travel with the player to
// the bench record.
TEST_F(MatchTeam, ASubstitutionKeepsThePlaceWithTheSlot) {
    ASSERT_TRUE(Set_Up());
    At_Minute(62);
    cKTME_Player& place = Home(6);
    const cID going = place.player;
    const cID coming = Home(12).player;
    place.drawn = {100.0f, 0.0f, 200.0f};
    place.cache.Live().end = {110.0f, 0.0f, 210.0f};
    // Appending moves the cache index to 1, which lets the test see that the substitution did not
    // restart the cache.
    place.cache.Append(place.cache.Live());
    place.Set_Stat(KTME_Stat::FOULS, 2);
    const KTME_GridCell cell = place.cell;
    const uint8_t position = place.position_played;
    ASSERT_TRUE(home().Make_Substitution(1, 6));
    EXPECT_EQ(place.player, coming);
    EXPECT_EQ(place.slot, 6);
    EXPECT_EQ(place.cell, cell);
    EXPECT_EQ(place.position_played, position);
    EXPECT_EQ(place.drawn, (ZVec3f{100.0f, 0.0f, 200.0f}));
    EXPECT_EQ(place.cache.Get_Index(), 1);
    EXPECT_EQ(place.cache.Live().end, (ZVec3f{110.0f, 0.0f, 210.0f}));
    EXPECT_EQ(place.Get_Stat(KTME_Stat::FOULS), 0u);
    EXPECT_EQ(Home(12).player, going);
    EXPECT_EQ(Home(12).slot, 0);
    EXPECT_EQ(Home(12).Get_Stat(KTME_Stat::FOULS), 2u);
    // A substitution is listed under the elapsed minute, 62, while a goal at this moment would be
    // listed under 63.
    EXPECT_EQ(home().substitutions[0].minute, 62);
    EXPECT_TRUE(home().Was_Substituted_Off(going));
    EXPECT_NE(control->flags & KTME_FLAG_REFRESH_SIDES, 0);
    int32_t minute = 0;
    EXPECT_TRUE(Home(12).Get_Substitution(&minute, nullptr));
    EXPECT_EQ(minute, 62);

    // The player who went off cannot come back; bad indexes are refused.
    EXPECT_FALSE(home().Make_Substitution(1, 3));
    EXPECT_FALSE(home().Make_Substitution(11, 3));
    EXPECT_FALSE(home().Make_Substitution(0, 11));
    EXPECT_FALSE(home().Make_Substitution(-1, 3));
    // With the change made above, these four reach the limit of five. Bench place 5 is still
    // unused, so the refusal below comes from the limit and not from the player.
    for (int32_t bench : {0, 2, 3, 4}) ASSERT_TRUE(home().Make_Substitution(bench, bench + 1)) << bench;
    EXPECT_EQ(home().Count_Substitutions(), 5);
    EXPECT_FALSE(home().Make_Substitution(5, 9));
}

// Walks a whole match with tired players and watches the random seed as well as the count. An
// unchanged seed proves that the check gave up before drawing a number.
TEST_F(MatchTeam, AComputerSideNeverSubstitutesBeforeMinuteFiftyNorAfterThree) {
    people_test::SeededGame seed(2024);
    ASSERT_TRUE(Set_Up());
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) P(Home(i).player.GetItemIndex()).Set_Skill_Field_1(60);
    for (int32_t step = 0; step < 3000; ++step) {
        // Steps of 45 units make 3000 * 45 = 135000 units, or 90 minutes of 1500 units.
        control->match_time = static_cast<float>(step) * 45.0f;  // 90 minutes
        const int32_t before = Game_Random_Seed;
        // Read before the check, since the check that makes the third change may still draw.
        const bool three_made = home().Count_Substitutions() >= 3;
        home().AI_Substitution_Check();
        if (control->Get_Elapsed_Minutes() < 50) {
            EXPECT_EQ(home().Count_Substitutions(), 0);
            EXPECT_EQ(Game_Random_Seed, before);
        }
        // After the third the check draws nothing, so no draw can bring on a fourth.
        if (three_made) {
            EXPECT_EQ(Game_Random_Seed, before) << "step " << step;
        }
    }
    EXPECT_EQ(home().Count_Substitutions(), 3);
    EXPECT_GE(home().substitutions[0].minute, 50);
    // The user's side is left to the user.
    club->flags |= cKT_Club::FLAG_USER_CLUB;
    // Set up afresh because the first match has used its three changes.
    ASSERT_TRUE(Set_Up());
    for (int32_t step = 0; step < 3000; ++step) {
        control->match_time = static_cast<float>(step) * 45.0f;
        home().AI_Substitution_Check();
    }
    EXPECT_EQ(home().Count_Substitutions(), 0);
}

TEST_F(MatchTeam, TheBestSuitedSubstituteReplacesAnInjuredPlayer) {
    ASSERT_TRUE(Set_Up());
    // The keeper's injury brings on the goalkeeper from the bench.
    int32_t bench_keeper = -1;
    // Position 5 marks a goalkeeper. The search ends with his record number, or -1 if the bench
    // had none.
    for (int32_t i = cKTME_Team::FIRST_BENCH; i < cKTME_Team::FIRST_BENCH + cKTME_Team::BENCH; ++i)
        if (Home(i).Get_Player() != nullptr && Home(i).Get_Player()->Get_Position() == 5) bench_keeper = i;
    ASSERT_GE(bench_keeper, 0);
    const cID keeper = Home(bench_keeper).player;
    const cID injured = Home(0).player;
    P(injured.GetItemIndex()).Get_Injury().remaining = 10.0f;
    home().Add_Injury(&Home(0), &visitors().players[9]);
    EXPECT_EQ(Home(0).player, keeper);
    EXPECT_EQ(Home(bench_keeper).player, injured);
    uint8_t minute = 0;
    // The injury is still found after the swap because it is looked up by player and not by the
    // record he was hurt in.
    EXPECT_TRUE(Home(bench_keeper).Get_Injury(&minute, nullptr));
}

// Corners and attacking free kicks are refused to attackers, so these roles stay at NO_SLOT with a
// message. Captain and penalty taker accept them, and the defending free kick still goes to a slot
// from 1 to 4.
TEST_F(MatchTeam, ASideOfForwardsHasNoCornerTakerAndSaysSo) {
    // Players 201-211: a goalkeeper and ten attackers.
    cKT_Club& strikers = Add_Club(3);
    std::vector<selection_test::Member> squad = {{5, 60}};
    for (int32_t k = 0; k < 10; ++k) squad.push_back({static_cast<uint8_t>(k % 2 == 0 ? 6 : 15), 60});
    Squad_For(strikers, squad, 201);
    Bind();
    control->away_club = Club_ID(3);
    // This test fills the records by hand with players 201 to 211 in slots 0 to 10, as it does not
    // go through Set_Up.
    for (int32_t k = 0; k < 11; ++k)
        visitors().players[k].Setup(Player_ID(static_cast<uint16_t>(201 + k)), &visitors(), squad[k].position,
                                    static_cast<uint8_t>(k));
    DebugCapture capture;
    visitors().Init_Special_Roles();
    EXPECT_TRUE(capture.Has("cKTME_Team::CalculateSpecialRolePlayer - unable to find a new corner taker"));
    EXPECT_TRUE(capture.Has("cKTME_Team::CalculateSpecialRolePlayer - unable to find a new attacking free kick taker"));
    EXPECT_EQ(visitors().roles[KTME_ROLE_CORNER_1], cKTME_Team::NO_SLOT);
    EXPECT_EQ(visitors().roles[KTME_ROLE_ATTACKING_FREE_KICK_1], cKTME_Team::NO_SLOT);
    EXPECT_LE(visitors().roles[KTME_ROLE_CAPTAIN], 10);
    EXPECT_LE(visitors().roles[KTME_ROLE_PENALTY], 10);
    EXPECT_GE(visitors().roles[KTME_ROLE_DEFENDING_FREE_KICK], 1);
    EXPECT_LE(visitors().roles[KTME_ROLE_DEFENDING_FREE_KICK], 4);
}

TEST_F(MatchTeam, RolesGoToTheBestQualifiedAndARedCardChoosesAgain) {
    ASSERT_TRUE(Set_Up());
    // Levels the fields that the roles compare, so only the values raised below can decide a
    // choice.
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        cKT_Player& p = P(Home(i).player.GetItemIndex());
        p.Set_Skill_Field(14, 40);
        p.Set_Skill_Field(17, 40);
        p.Set_Skill_Field(10, 40);
    }
    P(Home(9).player.GetItemIndex()).Set_Skill_Field(14, 90);  // an attacker: never a corner taker
    P(Home(7).player.GetItemIndex()).Set_Skill_Field(14, 80);
    P(Home(5).player.GetItemIndex()).Set_Skill_Field(14, 70);
    P(Home(3).player.GetItemIndex()).Set_Skill_Field(10, 95);
    // Slot 9 has the highest value, 90, but is passed over as an attacker, so slot 7 wins with 80.
    EXPECT_EQ(home().CalculateSpecialRolePlayer(KTME_ROLE_CORNER_1), 7);
    EXPECT_EQ(home().CalculateSpecialRolePlayer(KTME_ROLE_PENALTY), 3);
    EXPECT_EQ(home().CalculateSpecialRolePlayer(KTME_ROLE_DEFENDING_FREE_KICK), 1);  // first of equal defenders
    home().Add_Card(&Home(7), 1);
    // The red card alone triggers the new choice: with slot 7 out, slot 5 is next with 70.
    EXPECT_EQ(home().roles[KTME_ROLE_CORNER_1], 5);
    // A role number outside the known ones gets no holder.
    EXPECT_EQ(home().CalculateSpecialRolePlayer(9), cKTME_Team::NO_SLOT);
}

TEST_F(MatchTeam, PlayerOrdersForAttacksAndKicks) {
    ASSERT_TRUE(Set_Up());
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) {
        cKT_Player& p = P(Home(i).player.GetItemIndex());
        // Rising values from 10 to 20 make the attacking order run down from slot 10 to slot 0,
        // with slot 8 left out because he is out of the match.
        p.Set_Skill_Field(12, 10 + i);
        p.Set_Skill_Field(17, 50);
        p.Set_Skill_Field(10, 50);
        p.Set_Skill_Field_1(100);
    }
    P(Home(4).player.GetItemIndex()).Set_Skill_Field(10, 90);
    P(Home(2).player.GetItemIndex()).Set_Skill_Field(10, 90);
    Home(8).Set_Flag(KTME_Stat::OUT_OF_MATCH, true);
    const uint8_t* attack = home().Get_Player_Order(cKTME_Team::ORDER_ATTACKING);
    EXPECT_EQ(std::vector<uint8_t>(attack, attack + 11), (std::vector<uint8_t>{10, 9, 7, 6, 5, 4, 3, 2, 1, 0, 255}));
    EXPECT_EQ(home().Count_Player_Order(), 10);
    const uint8_t* kicks = home().Get_Player_Order(cKTME_Team::ORDER_KICKS);
    // Slots 2 and 4 lead with 90 and the equal ones follow in rising order. The goalkeeper is not
    // in this list. The 255 ends it after nine players, and what stands behind it does not count.
    EXPECT_EQ(std::vector<uint8_t>(kicks, kicks + 11), (std::vector<uint8_t>{2, 4, 1, 3, 5, 6, 7, 9, 10, 255, 0}));

    club->flags |= cKT_Club::FLAG_USER_CLUB;
    core_link.has_setup = true;
    core_link.setup.penalty_takers[0] = Home(7).player;
    core_link.setup.penalty_takers[1] = Home(15).player;  // on the bench
    core_link.setup.penalty_takers[2] = Home(8).player;   // out of the match
    core_link.setup.penalty_takers[3] = Home(2).player;
    home().Build_Player_Order(cKTME_Team::ORDER_KICKS);
    // The user's takers come first, without the one on the bench and the one out of the match:
    // slots 7 and 2. The rest follow in the attacking order, this time with the goalkeeper at the
    // end.
    EXPECT_EQ(std::vector<uint8_t>(home().order, home().order + 11), (std::vector<uint8_t>{7, 2, 10, 9, 6, 5, 4, 3, 1, 0, 255}));
    home().Build_Player_Order(7);
    // An unknown kind leaves an empty list but is still remembered as the kind last built.
    EXPECT_EQ(home().Count_Player_Order(), 0);
    EXPECT_EQ(home().order_kind, 7);
}

// Players 5 and 14 of the user's eighteen are injured, which leaves 16 available. Two bots bring
// that back to 18 and the squad to 20.
TEST_F(MatchTeam, TheUsersSideShortOfPlayersIsToppedUpWithBots) {
    cKT_Tactic users = *tactic;
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k) users.slots[k].player = Player_ID(static_cast<uint16_t>(k + 1));
    for (int32_t k = 0; k < 7; ++k) users.substitutes[k] = Player_ID(static_cast<uint16_t>(12 + k));
    core_link.collection.push_back(users);
    core_link.tactic_id = cID(KTCORE_TYPEID_Tactic, 1);
    // Every special role is held by a starter, so taking the user's line-up rebuilds nothing.
    for (int32_t kind = 0; kind < cKT_Club::SPECIAL_ROLES; ++kind)
        club->Set_Special_Role(kind, Player_ID(static_cast<uint16_t>(2 + kind)));
    P(5).Get_Injury().remaining = 30.0f;
    P(14).Get_Injury().remaining = 30.0f;
    ASSERT_EQ(club->staff.squad.size(), 18u);
    ASSERT_TRUE(Set_Up(true));
    EXPECT_EQ(home().players[4].player, Player_ID(5));
    // The bots join the squad and not the line-up. The injured player 5 keeps his place, so the
    // check still reports a starter who cannot play.
    EXPECT_EQ(home().Check_Lineup(), 0);
    // The unavailable players of his line-up are made up for with bots: 18 available players again.
    EXPECT_EQ(club->staff.squad.size(), 20u);
    EXPECT_EQ(club->staff.Get_Available_Players(nullptr, club_test::League_ID(1)), 18);
    // A computer side is never topped up here.
    EXPECT_EQ(away->staff.squad.size(), 18u);
}

// A red card must leave the side at ten, whether the change is asked for directly or comes from
// the computer's own check.
TEST_F(MatchTeam, APlayerSentOffIsNotReplacedByTheUserNorByTheComputer) {
    ASSERT_TRUE(Set_Up());
    At_Minute(60);
    home().Add_Card(&Home(4), 1);
    ASSERT_EQ(Active_On_Pitch(), 10);
    EXPECT_FALSE(home().Make_Substitution(0, 4));
    EXPECT_EQ(Active_On_Pitch(), 10);
    EXPECT_EQ(home().Count_Substitutions(), 0);

    // A computer side whose only tired player is the one sent off makes no change.
    people_test::SeededGame seed(2024);
    ASSERT_TRUE(Set_Up());
    // Everyone else is fully fresh, so the sent-off player is the only one whose tiredness could
    // call for a change.
    for (int32_t i = 0; i < cKTME_Team::ON_PITCH; ++i) P(Home(i).player.GetItemIndex()).Set_Skill_Field_1(100);
    P(Home(4).player.GetItemIndex()).Set_Skill_Field_1(60);
    At_Minute(55);
    home().Add_Card(&Home(4), 1);
    for (int32_t step = 0; step < 3000; ++step) {
        // Starts at minute 55, 55 * 60 * 25 = 82500 units, and moves 10 units a step to just under
        // minute 75, well inside the time in which a computer side may substitute.
        control->match_time = static_cast<float>(55 * 60 * 25 + step * 10);
        home().AI_Substitution_Check();
    }
    EXPECT_EQ(home().Count_Substitutions(), 0);
    EXPECT_EQ(Active_On_Pitch(), 10);
}

TEST_F(MatchTeam, ARoleDoesNotGoBackToAPlayerSentOff) {
    ASSERT_TRUE(Set_Up());
    At_Minute(60);
    const int32_t roles[] = {KTME_ROLE_CAPTAIN, KTME_ROLE_CORNER_1, KTME_ROLE_DEFENDING_FREE_KICK};
    // The club itself names this player for all three roles, and that choice stays in place after
    // his red card.
    for (int32_t role : roles) club->Set_Special_Role_Player(role, Home(2).player);
    home().Init_Special_Roles();
    for (int32_t role : roles) ASSERT_EQ(home().roles[role], 2) << role;
    home().Add_Card(&Home(2), 1);
    // A change at another place must not hand the roles back to him, although the club still names
    // him.
    ASSERT_TRUE(home().Make_Substitution(0, 9));
    for (int32_t role : roles) EXPECT_NE(home().roles[role], 2) << role;
}

// Make_Substitution itself allows five changes, but a computer side stops at three, and an injury
// is no exception. The injured player stays in his place.
TEST_F(MatchTeam, AComputerSideStopsAtThreeSubstitutionsAlsoForAnInjury) {
    ASSERT_TRUE(Set_Up());
    At_Minute(70);
    for (int32_t k = 0; k < 3; ++k) ASSERT_TRUE(home().Make_Substitution(k, k + 1));
    const cID injured = Home(6).player;
    P(injured.GetItemIndex()).Get_Injury().remaining = 10.0f;
    home().Add_Injury(&Home(6), &visitors().players[9]);
    EXPECT_EQ(home().Count_Substitutions(), 3);
    EXPECT_EQ(Home(6).player, injured);
}

// The change is made at 60.8. A goal at 60.4 falls in the same elapsed minute and still counts
// against the man going off, while one at 61.2 counts against his replacement.
TEST_F(MatchTeam, AGoalNearASubstitutionCountsForThePlayerOnThePitchWhenItFell) {
    const struct {
        float goal;
        bool charged_off, charged_on;
    } cases[] = {{60.4f, true, false}, {59.5f, true, false}, {61.2f, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        ASSERT_TRUE(Set_Up());
        control->cache.Live().period = 9;  // the second half
        control->cache.Append(control->cache.Live());
        const cID going = Home(6).player;
        // The clock must run forwards, so it stops at the goal first if that came before the
        // change and otherwise goes straight to 60.8.
        control->match_time = std::min(c.goal, 60.8f) * KTME_UNITS_PER_MINUTE;
        if (c.goal < 60.8f) visitors().Add_Goal(&visitors().players[9]);
        control->match_time = 60.8f * KTME_UNITS_PER_MINUTE;
        ASSERT_TRUE(home().Make_Substitution(0, 6));
        if (c.goal > 60.8f) {
            control->match_time = c.goal * KTME_UNITS_PER_MINUTE;
            visitors().Add_Goal(&visitors().players[9]);
        }
        ASSERT_EQ(visitors().Count_Goals_Scored(), 1);
        // Looked up by id, because the player now sits in a bench record.
        cKTME_Player* off = home().Find_Player(going);
        ASSERT_NE(off, nullptr);
        const int32_t on_with = Home(6).Get_Match_Rating();
        const int32_t off_with = off->Get_Match_Rating();
        // Taking the goal away and rating both players again shows who was charged with it: only
        // his rating changes.
        visitors().goals[0] = 0;
        EXPECT_EQ(Home(6).Get_Match_Rating() != on_with, c.charged_on);
        EXPECT_EQ(off->Get_Match_Rating() != off_with, c.charged_off);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
