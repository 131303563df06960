/** @file cKT_Club_Day_test.cpp A club's daily step: its order over a week, the manager's post, the candidate search and the willingness bands. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_LeagueClubWorld.h"
#include "cKT_Contracts.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_User_Contract.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Manager_ID;
using club_test::Player_ID;

// Checks what a club does each day and what hangs on it: staff, squad plan and line-up, filling or
// clearing the manager's post, spreading absences, and the season-end notes. A fake of the club
// services writes down the calls it gets, which makes their order visible. Managers, users and
// players live in the world's own collections, and the tests drive the club through its public
// steps. Random choices are tested by setting the shared seed and looking at the next draw on a
// private copy before the club takes it.
constexpr uint16_t CLUB = 4;

// Stands in for the outside services of the daily step and records its calls in the order they
// come. A test can make the staff's day fail through staff_error.
class DayServices : public club_test::cFakeClubServices {
public:
    int32_t Staff_Day(cKT_Club& /*club*/) override {
        calls.push_back("staff");
        if (staff_error != BPC_ERR_OK) BPC_SETERROR(staff_error);
        // The answer is the error currently held by the global error object, so a test that sets
        // one must clear it afterwards.
        return BPC_Error().GetCurrent();
    }
    void Plan_Squad(cKT_Club& /*club*/) override { calls.push_back("plan"); }
    int32_t staff_error = BPC_ERR_OK;
};

class ClubDay : public club_test::LeagueClubWorld {
protected:
    // The base world comes first, then the pieces the daily step looks up: id resolvers, the
    // recording services and an empty manager collection. The services are handed over by address;
    // the object is a member of the fixture, so it still exists during TearDown.
    void SetUp() override {
        LeagueClubWorld::SetUp();
        // Players resolve through the game's own collection.
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        KT_Set_Club_Services(&day);
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        League_Club(CLUB, 1, 1000, 50);
        core().Start_Clock(Make_Packed_Time(1, 3, 2011));
    }
    // The managers made here are cleared before the world they belong to is taken down.
    void TearDown() override {
        core().managers.Clear();
        LeagueClubWorld::TearDown();
    }
    cKT_Club& club() { return *core().clubs.Get(CLUB); }

    // A manager out of work whose experience curve truncates to `curve` (0-99), of the country's index.
    cKT_NG_Manager& Free_Manager(uint16_t index, int32_t curve, uint16_t country = 0) {
        EXPECT_EQ(core().managers.Create_Item(index), index);
        cKT_NG_Manager& m = *core().managers.Get_Manager(index);
        m.Set_ID(Manager_ID(index));
        const double quarter = 1.5707963267948966;
        m.Set_Experience(static_cast<float>(std::asin((curve + 0.5) / 100.0) / quarter * 1000000.0));
        m.Set_Nationality_ID(cID(KTCORE_TYPEID_Country, country));
        // An empty club id is what makes him free to be hired; tests that need him in a post set
        // it afterwards.
        m.Set_Club_ID(cID());
        core().managers.Mark_Changed();
        return m;
    }
    // Makes the user current but gives him no club, since several tests need a user who is still
    // looking for one.
    cKT_User& Current_User() {
        EXPECT_EQ(core().users.Create_Item(1), 1);
        cKT_User& user = *core().users.Item_At(1);
        user.Set_User_ID(cID(KTCORE_TYPEID_User, 1));
        core().users.current_user = &user;
        return user;
    }
    // What Random_Next % modulus gives next, the stream left as it was.
    static int32_t Peek(int32_t modulus) {
        int32_t seed = Game_Random_Seed;
        return Random_Next_Seed(&seed) % modulus;
    }

    DayServices day;
};

// From 26 February seven steps of 1440 minutes pass through 1 March, so the span holds one change
// of month and one week mark. The computer club goes first, because the user set up in the second
// pass stays.
TEST_F(ClubDay, AWeekRunsTheStepsInOrderWithTheWeekAndMonthStepsOnTheirDays) {
    // The user's club sees its chairman's monthly moods; a computer club does not.
    for (const bool user_club : {false, true}) {
        SCOPED_TRACE(user_club ? "user club" : "computer club");
        cKT_Club& c = club();
        c.chairman_squad_quality = cKT_Club::NOT_MEASURED;
        if (user_club) {
            cKT_User& user = Current_User();
            user.Set_Club_ID(c.id);
            User_Of(c);
        }
        // The clock is reset so that both passes see the same seven days.
        core().clock.Reset();
        core().Start_Clock(Make_Packed_Time(26, 2, 2011));
        // After seven days the post has been empty for 10080 minutes at most, which is not yet
        // more than a week, so no hiring disturbs the list of calls.
        c.staff.vacancy_since = core().clock.now;  // no manager, none hired this week
        int32_t weeks = 0, months = 0;
        for (int32_t d = 0; d < 7; ++d) {
            core().clock.Advance(1440);
            // The flags describe the day just reached, so they are read after the clock has moved
            // and before the club works through that day.
            const uint32_t flags = core().clock.flags;
            weeks += (flags & KT_CLOCK_WEEK_MARK) != 0 ? 1 : 0;
            const bool month = (flags & KT_CLOCK_NEW_MONTH) != 0;
            months += month ? 1 : 0;
            day.calls.clear();
            ASSERT_EQ(c.Process_Day(0), BPC_ERR_OK);
            std::vector<std::string> expected{"staff", "plan"};
            if ((flags & KT_CLOCK_WEEK_MARK) != 0) expected.push_back("lineup " + std::to_string(CLUB));
            EXPECT_EQ(day.calls, expected) << "day " << d;
            // The first month step measures the squad (no players: 0).
            if (month) {
                // The monthly squad measurement serves as the sign that the chairman's step ran:
                // the user's club goes from unmeasured to 0, the computer club keeps its mark.
                EXPECT_EQ(c.chairman_squad_quality, user_club ? 0.0f : cKT_Club::NOT_MEASURED);
            }
        }
        EXPECT_EQ(weeks, 1);
        EXPECT_EQ(months, 1);
    }
}

// The place is kept in five bits of flags2 from bit 15 on, and 0 there means that nothing has been
// noted. That is why second place doesn't replace the seventh already stored. Outside the table
// all five bits are set, which is also what -1 leaves in five bits.
TEST_F(ClubDay, ANotedPositionIsTakenOnceForTheUserClub) {
    cKT_Club& c = club();
    Table(20, {{c.id, 7}});
    // With no clock flags the week and month steps stay out, leaving the part that runs every day.
    core().clock.flags = 0;
    ASSERT_EQ(c.Process_Day(0), BPC_ERR_OK);
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 0u) << "a computer club notes nothing";
    User_Of(c);
    ASSERT_EQ(c.Process_Day(0), BPC_ERR_OK);
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 7u);
    Table(20, {{c.id, 2}});
    ASSERT_EQ(c.Process_Day(0), BPC_ERR_OK);
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 7u) << "kept until the season-end review";
    // Outside the table: 31.
    c.flags2 = BPC_PutBits(c.flags2, 15, 5, 0);
    Table(20, {});
    ASSERT_EQ(c.Process_Day(0), BPC_ERR_OK);
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 31u);
}

TEST_F(ClubDay, AFatalStaffDayStopsTheStepAndTheCallbackPassesTheErrorOn) {
    // A fatal error: nothing after the staff's day, and the error passed on.
    day.staff_error = BPC_ERR_GENERIC;
    // The week mark is set on purpose: without the early stop, both the squad plan and the line-up
    // would follow in the list.
    core().clock.flags = KT_CLOCK_NEW_DAY | KT_CLOCK_WEEK_MARK;
    EXPECT_EQ(cKT_Club::Process_Callback(&club(), 0), BPC_ERR_GENERIC);
    EXPECT_EQ(day.calls, (std::vector<std::string>{"staff"}));
    // The error object is global, so the error is taken away before another test reads it.
    BPC_Error().ClearError();
}

// Times are in minutes: 7 * 1440 = 10080 is exactly a week and still too short, and one minute
// more is enough.
TEST_F(ClubDay, AnEmptyPostIsFilledOnlyAfterMoreThanAWeek) {
    Free_Manager(1, 90);
    const struct {
        KT_GameTime vacant_for;
        bool hired;
    } cases[] = {{1, false}, {10080, false}, {10081, true}, {50000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vacant_for);
        cKT_Club& own = club();
        // The manager hired in the case before must leave first. An index of 0 means the post was
        // empty already.
        if (own.staff.manager.GetItemIndex() != 0) own.staff.Remove_Person(own.staff.manager, 0);
        own.staff.manager = cID();
        own.staff.former_managers[0] = cID();  // he may come back for the next case
        own.staff.vacancy_since = core().clock.now - c.vacant_for;
        own.Hire_Manager_If_Needed();
        EXPECT_EQ(own.staff.manager, c.hired ? Manager_ID(1) : cID());
    }
    // A post that was never held is filled at once.
    cKT_Club& own = club();
    own.staff.Remove_Person(own.staff.manager, 0);
    own.staff.manager = cID();
    own.staff.former_managers[0] = cID();
    // A vacancy time of 0 marks a post without a recorded departure, so the week's wait doesn't
    // apply.
    own.staff.vacancy_since = 0;
    own.Hire_Manager_If_Needed();
    EXPECT_EQ(own.staff.manager, Manager_ID(1));
}

// The search takes the highest curve that is strictly above the club's rating, passing over anyone
// in the former or the reserved list. Countrymen need no draw, so the answers here are fixed
// whatever the seed.
TEST_F(ClubDay, TheCandidateSearchTakesTheBestCountrymanOverTheRatingAndSkipsFormerAndReservedManagers) {
    cKT_Club& c = club();
    c.rating = 60;
    Free_Manager(1, 95);
    Free_Manager(2, 90);
    Free_Manager(3, 70);
    Free_Manager(4, 60);
    EXPECT_EQ(c.Find_Manager_Candidate(), Manager_ID(1));
    // Inner and last slots are used here and below, so a search that looked at the first entry
    // alone would fail.
    c.staff.former_managers[3] = Manager_ID(1);
    EXPECT_EQ(c.Find_Manager_Candidate(), Manager_ID(2));
    c.staff.reserved[9] = Manager_ID(2);
    EXPECT_EQ(c.Find_Manager_Candidate(), Manager_ID(3));
    c.rating = 70;
    EXPECT_EQ(c.Find_Manager_Candidate(), cID()) << "a curve equal to the rating is not above it";

    // Rating 0 counts as 1: a curve of 1 is not above it, 2 is.
    c.rating = 0;
    // The two remaining stronger managers are put aside, so the newly made one alone can decide
    // the answer.
    c.staff.reserved[8] = Manager_ID(3);
    c.staff.reserved[7] = Manager_ID(4);
    Free_Manager(5, 1);
    EXPECT_EQ(c.Find_Manager_Candidate(), cID());
    Free_Manager(6, 2);
    EXPECT_EQ(c.Find_Manager_Candidate(), Manager_ID(6));
}

// The bar is strict: a curve of 80 is refused without touching the random stream, 81 is put to a
// draw. Of the eight possible values, 4 to 7 take him.
TEST_F(ClubDay, AForeignManagerIsTakenOnlyAboveEightyAndOnHalfTheDraws) {
    cKT_Club& c = club();
    c.rating = 10;
    Free_Manager(1, 80, 7);
    for (int32_t seed = 1; seed < 40; ++seed) {
        Game_Random_Seed = seed;
        EXPECT_EQ(c.Find_Manager_Candidate(), cID()) << "curve 80, seed " << seed;
        EXPECT_EQ(Game_Random_Seed, seed) << "no draw below the bar";
    }
    // The collection is emptied and made again so that index 1 can be given a new manager.
    core().managers.Clear();
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    Free_Manager(1, 81, 7);
    int32_t taken = 0;
    for (int32_t seed = 1; seed < 200; ++seed) {
        Game_Random_Seed = seed;
        // The expected outcome is worked out before the search, which moves the stream on.
        const bool expected = Peek(8) >= 4;
        const cID got = c.Find_Manager_Candidate();
        EXPECT_EQ(got, expected ? Manager_ID(1) : cID()) << "seed " << seed;
        taken += got.GetItemIndex() != 0 ? 1 : 0;
    }
    // Of 199 seeds about 100 should take him. The wide limits make sure that both outcomes really
    // occur, beyond the match seed by seed.
    EXPECT_GT(taken, 60);
    EXPECT_LT(taken, 140);
}

// The threshold is taken from the manager's curve of 50. Down to -10 the club always agrees; to
// -20 it agrees on draws 0 to 3 of five, to -30 on 0 to 2, to -50 on 0 and 1. From -51 to -60
// draws 0 to 3 agree again, and below -60 it never does. The rows stand on both sides of each
// edge.
TEST_F(ClubDay, WillingnessBandsByTheCurveBelowTheThreshold) {
    Free_Manager(1, 50);
    const struct {
        int32_t threshold;  // c = 50 - threshold
        int32_t accept_up_to;  // -1: never, 5: always, else draw % 5 at most this
    } cases[] = {
        {40, 5}, {60, 5},                  // c 10, -10
        {61, 3}, {70, 3},                  // -11, -20
        {71, 2}, {80, 2},                  // -21, -30
        {81, 1}, {100, 1},                 // -31, -50
        {101, 3}, {105, 3}, {110, 3},      // -51, -55, -60
        {111, -1}, {150, -1},              // -61, -100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        for (int32_t seed = 1; seed < 30; ++seed) {
            Game_Random_Seed = seed;
            const int32_t draw = Peek(5);
            const bool drawn = c.accept_up_to >= 0 && c.accept_up_to < 5;
            const bool expected = c.accept_up_to == 5 || (drawn && draw <= c.accept_up_to);
            EXPECT_EQ(cKT_Club::Is_Willing_To_Appoint(Manager_ID(1), club(), c.threshold), expected);
            int32_t after = seed;
            // The sure bands take nothing from the stream. A needless draw there would change the
            // random results that follow.
            if (drawn) Random_Next_Seed(&after);
            EXPECT_EQ(Game_Random_Seed, after) << "one draw only in the drawn bands";
        }
    }
    // A threshold of 0 would please any manager, so the refusal comes from the id being a club's.
    EXPECT_FALSE(cKT_Club::Is_Willing_To_Appoint(Club_ID(1), club(), 0)) << "no manager, no appointment";
}

// The post has no vacancy time and a manager with curve 95 is free, so it would be filled at once.
// It stays empty because the user, with a curve of 90 against a rating of 20, is on the club's
// list. Once the club refuses him, the wait ends.
TEST_F(ClubDay, AWillingClubKeepsItsPostForTheUserAndAnUnwillingOneSaysSo) {
    cKT_User& user = Current_User();
    Free_Manager(2, 95);
    cKT_Club& c = club();
    c.rating = 20;
    c.next_approach = 0;
    ASSERT_TRUE(c.Add_To_User_Job_List());
    user.Set_Experience(static_cast<float>(std::asin(0.905) / 1.5707963267948966 * 1000000.0));  // curve 90
    c.staff.vacancy_since = 0;
    c.Hire_Manager_If_Needed();
    EXPECT_EQ(c.staff.manager, cID()) << "the post waits for the user";
    EXPECT_TRUE(inbox.calls.empty());

    // While the club refuses him, it tells him so and takes the manager.
    c.Set_User_Refusal();
    EXPECT_TRUE(c.Is_Refusing_User());
    c.Hire_Manager_If_Needed();
    // At least one message is asked for, not exactly one, and the first must be the refusal.
    ASSERT_GE(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].type, cKT_Club::MESSAGE_NOT_APPOINTED);
    EXPECT_EQ(inbox.calls[0].source, c.id);
    EXPECT_EQ(c.staff.manager, Manager_ID(2));
}

// Each refusing manager is put at the front of ten slots and pushes the others back. After eleven
// of them, number 11 stands first, number 2 last and number 1 is gone. The pending offer is
// cleared as well, which leaves the club free to make another.
TEST_F(ClubDay, AJobOfferResolvedReservesARefusingManager) {
    cKT_Club& c = club();
    c.job_offer_to = cID(KTCORE_TYPEID_User, 1);
    EXPECT_FALSE(c.Add_To_User_Job_List()) << "an offer is pending";
    for (uint16_t i = 1; i <= 11; ++i) c.Resolve_Job_Offer(Manager_ID(i), false, nullptr);
    EXPECT_EQ(c.job_offer_to, cID());
    EXPECT_EQ(c.staff.reserved[0], Manager_ID(11));
    EXPECT_EQ(c.staff.reserved[9], Manager_ID(2)) << "the oldest fell off";
}

TEST_F(ClubDay, AnAtRiskComputerManagerIsSackedButTheUserClubsIsKept) {
    for (const bool user_club : {false, true}) {
        SCOPED_TRACE(user_club);
        core().managers.Clear();
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        cKT_Club& c = club();
        c.flags &= ~cKT_Club::FLAG_USER_CLUB;
        if (user_club) c.flags |= cKT_Club::FLAG_USER_CLUB;
        cKT_NG_Manager& boss = Free_Manager(1, 50);
        ASSERT_EQ(c.staff.Add_Person(&boss, nullptr), 1);
        // His reputation at the last check is 60 and now 0, a fall large enough to put the job at
        // risk. The assertion below makes sure of it before the daily step is judged.
        boss.Set_Reputation_At_Check(60);
        boss.Set_Reputation(0);
        ASSERT_NE(boss.Is_Job_At_Risk(), 0);
        core().clock.flags = 0;
        c.Daily_Management();
        EXPECT_EQ(c.staff.manager, user_club ? Manager_ID(1) : cID());
        // The post is emptied by hand, because the next pass clears the manager collection and the
        // id would then name nobody.
        c.staff.manager = cID();
    }
}

// Seventeen players with the first absent leave sixteen who could catch it. Each newly absent
// player must bring exactly one message, and no day may add more than two.
TEST_F(ClubDay, AnAbsenceSpreadsToAtMostTwoFitPlayersAndAnUnresolvedSquadCannotHoldTheDay) {
    cKT_Club& c = club();
    for (uint16_t i = 1; i <= 17; ++i) Add_Player(c, static_cast<uint16_t>(100 + i), 50);
    cKT_Player& absent = *core().players.Item_At(101);
    cKT_Injury injury;
    injury.Create(cKT_Injury::FIRST_ABSENCE_KIND);
    absent.Set_Injury(injury);
    ASSERT_EQ(c.staff.Count_Absent_Players(), 1);
    int32_t spread_days = 0;
    for (int32_t seed = 1; seed < 400; ++seed) {
        Game_Random_Seed = seed;
        // An absence spreads on one draw in twenty, so the other seeds are passed over.
        if (Peek(20) != 0) continue;
        inbox.calls.clear();
        const int32_t before = c.staff.Count_Absent_Players();
        c.Spread_Absence();
        const int32_t after = c.staff.Count_Absent_Players();
        EXPECT_LE(after - before, 2);
        EXPECT_EQ(static_cast<int32_t>(inbox.calls.size()), after - before);
        for (const auto& call : inbox.calls) {
            EXPECT_EQ(call.type, cKT_Club::MESSAGE_ABSENCE_SPREADS);
            EXPECT_EQ(call.source, cID(KTCORE_TYPEID_News, 0));
        }
        spread_days += after > before ? 1 : 0;
        // Heal all but the first, so the squad stays over 16 available.
        for (uint16_t i = 2; i <= 17; ++i) core().players.Item_At(100 + i)->Get_Injury().Reset();
    }
    // Without at least one real spread the checks in the loop would have passed on empty days.
    EXPECT_GT(spread_days, 0);

    // Ids that name no player are drawn a bounded number of times, then the day moves on.
    c.staff.squad.resize(1);
    for (uint16_t i = 0; i < 50; ++i) c.staff.squad.push_back(Player_ID(static_cast<uint16_t>(3000 + i)));
    for (uint16_t i = 2; i <= 17; ++i) c.staff.squad.push_back(Player_ID(static_cast<uint16_t>(100 + i)));
    for (int32_t seed = 1; seed < 400; ++seed) {
        Game_Random_Seed = seed;
        c.Spread_Absence();
        for (uint16_t i = 2; i <= 17; ++i) core().players.Item_At(100 + i)->Get_Injury().Reset();
    }
}

// The league is matched through the club's competition, the others through stored slot indexes. A
// slot of 0 means no entry, so an id with index 0 must not match the two empty slots.
TEST_F(ClubDay, TheClubTakesPartInItsLeagueAndTheCompetitionsOfItsSlotsButAnEmptySlotMatchesNothing) {
    cKT_Club& c = club();
    c.cup_index = 9;
    c.euro_index = 0;
    c.other_comp_index = 0;
    const struct {
        cID competition;
        bool in;
    } cases[] = {
        {c.competition, true},
        {club_test::League_ID(2), false},
        {cID(KTCORE_TYPEID_Cup, 9), true},
        {cID(KTCORE_TYPEID_League, 9), true},  // the index decides, whatever the type
        {cID(KTCORE_TYPEID_Cup, 0), false},    // the empty European slot is no competition
        {cID(), false},
    };
    for (const auto& k : cases) EXPECT_EQ(c.Is_In_Competition(k.competition), k.in) << k.competition.GetValue();
}

// The list is a copy of two club fields: pending is the open job offer, and the ten users are the
// reserved slots. Slots 0 and 9 are filled to cover both ends. A club that doesn't exist gives
// false for the list and for the chairman's facts.
TEST_F(ClubDay, TheUsersAClubTalkedToAreItsPendingOfferAndItsReservedIds) {
    cKT_Game_Club_Queries queries;
    cKT_Club_User_List list;
    EXPECT_FALSE(queries.Get_Club_User_List(Club_ID(99), &list));
    list.pending = cID(KTCORE_TYPEID_User, 1);
    list.users[0] = cID(KTCORE_TYPEID_User, 2);
    list.users[9] = Manager_ID(3);
    queries.Set_Club_User_List(club().id, list);
    EXPECT_EQ(club().job_offer_to, list.pending);
    EXPECT_EQ(club().staff.reserved[9], Manager_ID(3));
    cKT_Club_User_List back;
    ASSERT_TRUE(queries.Get_Club_User_List(club().id, &back));
    EXPECT_EQ(back.pending, list.pending);
    for (int32_t i = 0; i < cKT_Club_User_List::USERS; ++i) EXPECT_EQ(back.users[i], list.users[i]);

    cKT_Chairman_Facts facts;
    ASSERT_TRUE(queries.Get_Chairman_Facts(club().id, &facts));
    EXPECT_EQ(facts.temperament, club().Get_Chairman_Personality());
    EXPECT_EQ(facts.expectations, 5) << "a club outside its league's table";
    EXPECT_FALSE(queries.Get_Chairman_Facts(Club_ID(99), &facts));
}

TEST_F(ClubDay, AnAcceptedOfferReplacesTheUsersContractAndAnAppointmentPutsHimInThePost) {
    cKT_Game_Club_Queries queries;
    cKT_User& user = Current_User();
    const cID user_id(KTCORE_TYPEID_User, 1);
    cKT_Manager_Offer offer;
    offer.salary = 240000;
    offer.start = core().clock.now;
    // The end lies two years of 365 days ahead, as a year is 525600 minutes.
    offer.end = core().clock.now + 2 * 525600;
    offer.bonuses[0] = 1000;
    offer.bonuses[1] = 2000;
    offer.bonuses[2] = 3000;
    // The contract is looked up anew each time, because a replacement may end the life of the
    // object found before. The cast gives null if the contract found is of another kind.
    auto contract = [&] { return dynamic_cast<cKT_User_Contract*>(KT_Contracts().Find_Contract(club().id, user_id)); };

    queries.Replace_User_Contract(user_id, club().id, offer);
    ASSERT_NE(contract(), nullptr);
    offer.salary = 300000;
    // The second call meets a contract already in place, and the new salary shows that it took
    // over.
    queries.Replace_User_Contract(user_id, club().id, offer);
    ASSERT_NE(contract(), nullptr) << "one contract, the new one";
    EXPECT_EQ(contract()->salary, 300000u);
    EXPECT_EQ(contract()->start, offer.start);
    EXPECT_EQ(contract()->end, offer.end);
    EXPECT_EQ(contract()->bonuses[2], 3000u);
    queries.Replace_User_Contract(user_id, Club_ID(99), offer);
    EXPECT_EQ(KT_Contracts().Find_Contract(Club_ID(99), user_id), nullptr) << "no such club";
    queries.Replace_User_Contract(Manager_ID(4), club().id, offer);
    EXPECT_EQ(KT_Contracts().Find_Contract(club().id, Manager_ID(4)), nullptr) << "only a user's";
    // The contract is removed first, so the one found after the appointment must come from the
    // appointment.
    KT_Contracts().Remove_Contract(user_id, club().id);

    Free_Manager(5, 40).Set_Club_ID(club().id);
    club().staff.manager = Manager_ID(5);
    // The start time is set to 0 so that the later value shows it was written when the user took
    // over from manager 5.
    club().staff.manager_since = 0;
    queries.Appoint_User(user_id, club().id, offer);
    EXPECT_EQ(club().staff.manager, user_id);
    EXPECT_EQ(club().staff.manager_since, core().clock.now) << "the club was staffed for his arrival";
    EXPECT_TRUE(club().Is_User_Club());
    EXPECT_EQ(user.Get_Club_ID(nullptr), club().id);
    ASSERT_NE(contract(), nullptr);
    EXPECT_EQ(contract()->salary, 300000u);
}

// Unlike the daily note, the review overwrites the place already stored: 4 becomes 0 once the club
// is outside the table. The daily step reads that 0 as nothing noted.
TEST_F(ClubDay, TheSeasonEndReviewNotesTheUserClubsFinalPosition) {
    cKT_Club& c = club();
    Table(20, {{c.id, 4}});
    c.End_Season_Review();
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 0u) << "a computer club notes nothing";
    User_Of(c);
    c.End_Season_Review();
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 4u);
    Table(20, {});
    c.End_Season_Review();
    EXPECT_EQ(BPC_Bits(c.flags2, 15, 5), 0u) << "outside the table: 0";
}

// The user's own club id is not enough: the count starts when the club itself is marked as a
// user's. Three reviews run, and the two after the marking are counted.
TEST_F(ClubDay, TheSeasonEndReviewCountsTheUsersSeasonsAtHisClub) {
    cKT_Club& c = club();
    Table(20, {{c.id, 4}});
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    user.Set_ID(cID(KTCORE_TYPEID_User, 1));
    core().users.current_user = &user;
    user.Set_Club_ID(c.id);
    c.End_Season_Review();
    EXPECT_EQ(user.transfer_mark, 0) << "not yet his club";
    User_Of(c);
    c.End_Season_Review();
    c.End_Season_Review();
    EXPECT_EQ(user.transfer_mark, 2);
    // The raw pointer into the user collection is dropped before the world is taken down.
    core().users.current_user = nullptr;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
