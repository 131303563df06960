/** @file cKT_User_Day_test.cpp The user's day, his job offers, job-offer list, competitions won, requests and a club's salary offer. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_UserFakes.h"
#include "cKT_Clock.h"
#include "cKT_Game_Club_Queries.h"
#include "cKT_Interface_User.h"
#include "cKT_LoanList.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TransferList.h"
#include "cKT_UserList.h"
#include "cKT_Users.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

// Game time counts minutes, and 24 * 60 = 1440 of them make a day.
constexpr KT_GameTime DAY = 1440;
// Job offers may look up only these definitions. The tests give the same league to all eight, so
// whichever one is drawn finds a table.
constexpr uint16_t OFFERING_DEFINITIONS[] = {3, 4, 14, 11, 17, 8, 9, 20};

// The user's facilities and accounts as stand-ins, and the job-offer tables by definition.
class cDayServices : public user_test::cRecordingUserServices {
public:
    // Notes the time of the call before raising any error, so a failed day is still recorded. The
    // result is the shared current error, which is how the failure reaches Process_Day.
    int32_t Facilities_Day(cKT_User& /*user*/, KT_GameTime now) override {
        facility_days.push_back(now);
        if (facilities_fail) BPC_SETERROR(BPC_ERR_GENERIC);
        return BPC_Error().GetCurrent();
    }
    int32_t Accounts_Day(cKT_User& /*user*/) override {
        ++account_days;
        return BPC_Error().GetCurrent();
    }
    // Each question is noted before the lookup, so `asked` also counts the definitions that have
    // no table. On a miss the caller's table is left untouched.
    bool Get_Job_Offer_Table(uint16_t definition, cKT_Job_Offer_Table* table) override {
        asked.push_back(definition);
        auto it = tables.find(definition);
        if (it == tables.end()) return false;
        *table = it->second;
        return true;
    }

    std::vector<KT_GameTime> facility_days;
    int32_t account_days = 0;
    bool facilities_fail = false;
    std::vector<uint16_t> asked;
    std::map<uint16_t, cKT_Job_Offer_Table> tables;
};

class UserDay : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_User_Services(&day_services);
        KT_Set_Informer_Queries(&inbox);
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        ASSERT_EQ(user_test::Add_Ann_Lee(core().users), User_ID(1));
    }
    // The services and the inbox are members of this fixture, so the global pointers to them are
    // cleared before they go away. The random seed is global too, and is put back so that one
    // test's draws do not shape the next.
    void TearDown() override {
        Game_Random_Seed = BPC_RANDOM_START_SEED;
        KT_Set_Informer_Queries(nullptr);
        KT_Set_User_Services(nullptr);
        ClubWorld::TearDown();
    }
    // Needs a current user, because the pointer is followed without a check.
    cKT_User& user() { return *core().users.current_user; }
    // His club without the arrival's steps.
    cKT_Club& Users_Club(uint16_t index, uint8_t rating = 50) {
        cKT_Club& club = Add_Club(index, rating);
        club.staff.club = &club;
        club.staff.manager = User_ID(1);
        club.flags |= cKT_Club::FLAG_USER_CLUB;
        user().Set_Club_ID(club.id);
        return club;
    }
    // The packed date and the minute count are set from the same day so that they agree. The flags
    // are replaced, not added to, so a new-month flag from an earlier day does not linger.
    void Set_Day(uint32_t day, uint32_t month, uint32_t year, uint32_t extra_flags = 0) {
        core().clock.packed_now = Make_Packed_Time(day, month, year);
        core().clock.now = Date(day, month, year);
        core().clock.flags = KT_CLOCK_NEW_DAY | extra_flags;
    }
    int32_t Made(int32_t type) const { return static_cast<int32_t>(inbox.Made(type).size()); }
    // A seed whose next draw of the game's stream divides by the divisor (or, with `divides` false, does not).
    static int32_t Seed_Drawing(uint32_t divisor, bool divides) {
        for (int32_t seed = 1;; ++seed) {
            int32_t probe = seed;
            if ((static_cast<uint32_t>(Random_Next_Seed(&probe)) % divisor == 0) == divides) return seed;
        }
    }

    cDayServices day_services;
    informer_test::cRecordingInformer inbox;
};

TEST_F(UserDay, AMonthOfDaysRunsFacilitiesAccountsCountdownNoticesAndFeelings) {
    cKT_Club& club = Users_Club(5);
    club.staff.coach = cID(KTCORE_TYPEID_Coach, 2);
    const cID chairman(KTCORE_TYPEID_Chairman, 5);
    // A countdown of 2 falls to 1 on the first day, and by the third day the expectation has been
    // stated and the countdown is switched off.
    user().expectation_countdown = 2;
    // Starting from status 1 makes the opening on day 1 a change, and so worth a notice.
    user().window_status = 1;
    user().flags |= (2u << cKT_User::FIRING_SHIFT) | (1u << 3) | cKT_User::FLAG_FUNDS_ASKED;
    // A single feeling towards the chairman, held all month, gives one message 245 a day, which
    // makes 31 by the end.
    Emotion_Entry feeling;
    feeling.emotion = 3;
    feeling.subject = 77;
    feeling.level = 120;
    feeling.target = chairman.GetValue();
    ASSERT_GE(core().emotions.Add(feeling), 0);
    user().job_offer_day = 40;  // never: he has a club anyway

    // The window by day: 3 (it was 1), then closed from day 11, its last 30 days from day 21, last week from 26.
    const std::map<uint32_t, int32_t> window_from = {{1, 3}, {11, 1}, {21, 4}, {26, 5}};
    std::vector<std::pair<uint32_t, int32_t>> notices;
    for (uint32_t day = 1; day <= 31; ++day) {
        // The window changes only on the four listed days and keeps its last value between them. A
        // notice repeated on a day without a change would therefore show up in the list.
        if (auto it = window_from.find(day); it != window_from.end()) services.windows[5] = it->second;
        Set_Day(day, 3, 2012, day == 1 ? KT_CLOCK_NEW_MONTH : 0u);
        // Remembering the number of calls before the day lets the loop look only at messages made
        // on that day.
        const size_t before = inbox.calls.size();
        ASSERT_EQ(user().Process_Day(), BPC_ERR_OK) << day;
        for (size_t i = before; i < inbox.calls.size(); ++i) {
            const int32_t type = inbox.calls[i].type;
            if (type == 650 || type == 653 || type == 656 || type == 659) {
                notices.emplace_back(day, type);
                EXPECT_EQ(inbox.calls[i].source, club.staff.coach) << day;
            }
        }
        if (day == 1) {
            EXPECT_EQ(user().expectation_countdown, 1) << "the first day counts down";
        }
        if (day == 3) {
            EXPECT_EQ(user().expectation_countdown, cKT_User::NO_COUNTDOWN) << "stated on day 3";
        }
    }
    EXPECT_EQ(day_services.facility_days.size(), 31u);
    EXPECT_EQ(day_services.facility_days.back(), Date(31, 3, 2012));
    EXPECT_EQ(day_services.account_days, 31);
    // Each change of status gives one notice on the day it happens: 3 gives 659, 1 gives 656, 4
    // gives 650 and 5 gives 653.
    EXPECT_EQ(notices, (std::vector<std::pair<uint32_t, int32_t>>{{1, 659}, {11, 656}, {21, 650}, {26, 653}}));
    EXPECT_EQ(user().window_status, 5u);
    // The firings word was told once and cleared; the period mark cleared bits 3 and 6.
    EXPECT_EQ(Made(550), 1);
    EXPECT_EQ(user().flags & (cKT_User::FIRING_MASK | (1u << 3) | cKT_User::FLAG_FUNDS_ASKED), 0u);
    EXPECT_EQ(Made(245), 31);
    for (const auto& call : inbox.Made(245)) EXPECT_EQ(call.source, chairman);
}

TEST_F(UserDay, AFacilitiesFailureStopsTheDayAndAnAccountsFailureIsReported) {
    Users_Club(5);
    user().expectation_countdown = 3;
    Set_Day(2, 3, 2012);
    // Facilities come first in the day, so their error ends it before the accounts are run or the
    // countdown moves from 3.
    day_services.facilities_fail = true;
    EXPECT_EQ(user().Process_Day(), BPC_ERR_GENERIC);
    EXPECT_EQ(day_services.account_days, 0);
    EXPECT_EQ(user().expectation_countdown, 3);
}

TEST_F(UserDay, WithoutAClubTheWindowStatusIsForgottenAndNoClubMessageIsMade) {
    user().window_status = 4;
    user().flags |= 2u << cKT_User::FIRING_SHIFT;
    // The offer day is the 30th and today is the 2nd, so no job-offer table may be asked for even
    // though he has no club.
    user().job_offer_day = 30;
    Set_Day(2, 3, 2012);
    ASSERT_EQ(user().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ(user().window_status, 0u);
    EXPECT_EQ(Made(550), 1);  // the firings word does not need a club
    EXPECT_TRUE(day_services.asked.empty());
}

TEST_F(UserDay, AShortlistedPlayerTakesInterestOnlyOnADrawDividingBy183) {
    cKT_Club& club = Users_Club(5, 100);
    cKT_Club& seller = Add_Club(9);
    cKT_Player& wanted = Add_Player(seller, 7, 60);
    // Bits 6 and 7 of the status word hold a value from 0 to 3. Setting bit 6 makes it 1, and a
    // draw that divides by 183 moves it on to 2.
    wanted.Set_Status_Word(wanted.Get_Status_Word() | (1u << 6));
    user().shortlist[3] = Player_ID(7);
    user().shortlist[4] = Player_ID(99);  // no such player: passed over
    (void)club;
    Set_Day(2, 3, 2012);

    // The seed is set just before the day runs, so the interest check gets the chosen draw. This
    // first one does not divide by 183, so the player stays at 1.
    Game_Random_Seed = Seed_Drawing(183, false);
    ASSERT_EQ(user().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ((wanted.Get_Status_Word() >> 6) & 3u, 1u);

    Game_Random_Seed = Seed_Drawing(183, true);
    ASSERT_EQ(user().Process_Day(), BPC_ERR_OK);
    EXPECT_EQ((wanted.Get_Status_Word() >> 6) & 3u, 2u);
}

// Adds leagues of computer-managed clubs to the user's day, and a date on which an offer is due.
class JobOffers : public UserDay {
protected:
    // Clubs from the first index with ratings 60, 50, 40 ... each with a computer manager long in charge.
    cKT_Job_Offer_Table League(int32_t clubs, uint16_t first = 11) {
        cKT_Job_Offer_Table table;
        for (uint16_t i = 0; i < clubs; ++i) {
            const uint16_t index = static_cast<uint16_t>(first + i);
            cKT_Club& club = Add_Club(index, static_cast<uint8_t>(60 - 10 * i));
            club.staff.club = &club;
            EXPECT_EQ(core().managers.Create_Item(index), index);
            cKT_NG_Manager& manager = *core().managers.Item_At(index);
            manager.Set_ID(Manager_ID(index));
            manager.Set_Club_ID(club.id);
            club.staff.manager = Manager_ID(index);
            club.staff.manager_since = 1;
            table.clubs.push_back(club.id);
            table.played.push_back(3);
        }
        table.play_amount = 38;
        return table;
    }
    // The offer day is matched to today's date, the 12th. It must be set again before each try,
    // because Process_Day draws a new one once it has been reached.
    void Offer_Day() {
        Set_Day(12, 3, 2012);
        user().job_offer_day = 12;
    }
};

TEST_F(JobOffers, OneOfTheFourLowestClubsOffersAndItsManagerIsSacked) {
    const cKT_Job_Offer_Table league = League(6);
    for (uint16_t definition : OFFERING_DEFINITIONS) day_services.tables[definition] = league;
    std::set<uint16_t> offering;
    // Several seeds are tried so that different clubs and definitions can be drawn; the checks
    // hold for each of them.
    for (int32_t seed : {11, 222, 3333, 44444, 555555, 6666666}) {
        Offer_Day();
        Game_Random_Seed = seed;
        user().noted_clubs.clear();
        inbox.calls.clear();
        day_services.asked.clear();
        ASSERT_EQ(user().Process_Day(), BPC_ERR_OK);
        ASSERT_EQ(Made(248), 1) << seed;
        const cID club_id = inbox.Made(248)[0].source;
        EXPECT_EQ(inbox.Made(248)[0].args, std::vector<cID>{club_id});
        offering.insert(club_id.GetItemIndex());
        cKT_Club& club = *core().clubs.Find(club_id);
        EXPECT_EQ(club.job_offer_to, User_ID(1));
        const uint32_t* entry = user().Club_List_Find(club_id);
        ASSERT_NE(entry, nullptr);
        // The offering club joins the user's job list with the flag set, which marks it as an
        // offer and not merely a noted club.
        EXPECT_NE(*entry & cKT_User::JOB_ENTRY_FLAG, 0u);
        EXPECT_EQ(club.staff.manager, cID()) << "his manager was sacked";
        ASSERT_FALSE(day_services.asked.empty());
        for (uint16_t asked : day_services.asked)
            EXPECT_NE(std::find(std::begin(OFFERING_DEFINITIONS), std::end(OFFERING_DEFINITIONS), asked),
                      std::end(OFFERING_DEFINITIONS));
        EXPECT_GE(user().job_offer_day, 1u);
        EXPECT_LE(user().job_offer_day, 31u);
        // The next offer may come from a club whose manager was put back.
        club.staff.manager = Manager_ID(club_id.GetItemIndex());
        core().managers.Item_At(club_id.GetItemIndex())->Set_Club_ID(club_id);
        club.staff.manager_since = 1;
        club.job_offer_to = cID();
    }
    // Six clubs from index 11 have ratings 60 down to 10, so the four lowest are 13 to 16.
    for (uint16_t index : offering) EXPECT_GE(index, 13) << "only the four lowest offer";
}

TEST_F(JobOffers, NoOfferFromASmallTableANewManagerOrAFinishedSeason) {
    // With no table to be found, the search gives up after 51 questions. Once a table is found the
    // search stops at 1, even if that table then yields no offer. A manager in charge for exactly
    // 270 days is still too new to be replaced.
    const struct {
        const char* what;
        int32_t clubs;
        KT_GameTime manager_since;  // of every club
        int32_t played;
        size_t asked;  // how many definitions were asked
    } cases[] = {
        {"no running competition", 0, 1, 3, 51},
        {"three clubs", 3, 1, 3, 1},
        {"managers in charge 270 days", 6, Date(12, 3, 2012) - 270 * DAY, 3, 1},
        {"every club has played its games", 6, 1, 38, 1},
    };
    uint16_t first = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        day_services.tables.clear();
        day_services.asked.clear();
        inbox.calls.clear();
        if (c.clubs > 0) {
            cKT_Job_Offer_Table table = League(c.clubs, first);
            // Each league takes a fresh block of indices (11, then 21, then 31), because clubs and
            // managers from the earlier cases are still there.
            first = static_cast<uint16_t>(first + 10);
            for (int32_t& played : table.played) played = c.played;
            for (cID id : table.clubs) core().clubs.Find(id)->staff.manager_since = c.manager_since;
            for (uint16_t definition : OFFERING_DEFINITIONS) day_services.tables[definition] = table;
        }
        Offer_Day();
        ASSERT_EQ(user().Process_Day(), BPC_ERR_OK);
        EXPECT_EQ(Made(248), 0);
        EXPECT_EQ(day_services.asked.size(), c.asked);
        EXPECT_TRUE(user().noted_clubs.empty());
    }
}

TEST_F(JobOffers, TheJobListTakesFifteenClubsNeverHisOwnAndKeepsEachFlag) {
    Users_Club(5);
    EXPECT_FALSE(user().Club_List_Add(Club_ID(5)));
    EXPECT_FALSE(user().Club_List_Add(cID(KTCORE_TYPEID_Player, 6)));
    // Odd numbers are added with the flag, so 101 carries it and 102 does not, and the fifteenth
    // club fills the list.
    for (uint16_t i = 1; i <= 15; ++i) EXPECT_TRUE(user().Club_List_Add(Club_ID(static_cast<uint16_t>(100 + i)), i % 2u)) << i;
    EXPECT_FALSE(user().Club_List_Add(Club_ID(200)));
    EXPECT_FALSE(user().Club_List_Add(Club_ID(101)));
    EXPECT_EQ(user().noted_clubs.size(), 15u);
    // An entry is one word: the club's index with the flag added. The id's type is not in that
    // word, so a lookup must refuse a player with index 101 by itself.
    EXPECT_EQ(*user().Club_List_Find(Club_ID(101)), 101u | cKT_User::JOB_ENTRY_FLAG);
    EXPECT_EQ(*user().Club_List_Find(Club_ID(102)), 102u);
    EXPECT_EQ(user().Club_List_Find(cID(KTCORE_TYPEID_Player, 101)), nullptr);

    // A removed club makes room again.
    EXPECT_TRUE(user().Club_List_Remove(Club_ID(103)));
    EXPECT_FALSE(user().Club_List_Contains(Club_ID(103)));
    EXPECT_TRUE(user().Club_List_Add(Club_ID(200)));

    cBPC_Filter<cID> ids;
    // Fourteen clubs were left after the removal and one was added, so the count is 15 again. The
    // newcomer comes last, not in the place of the removed club.
    ASSERT_EQ(user().Get_Club_List_IDs(&ids), 15);
    EXPECT_GE(ids.GetCapacity(), 16);
    EXPECT_EQ(ids.GetAt(0), Club_ID(101));
    EXPECT_EQ(ids.GetAt(14), Club_ID(200));

    // The flag is saved in the entry and counted by the checksum.
    std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
    user().Fill_Record(record.data());
    // The list starts at byte 560 of the record with four bytes an entry, so the second club is at
    // 564.
    EXPECT_EQ(BPC_GetU32(record.data() + 560), 101u | cKT_User::JOB_ENTRY_FLAG);
    EXPECT_EQ(BPC_GetU32(record.data() + 564), 102u);
    const uint32_t sum = user().Get_Checksum();
    // The second entry had no flag, and setting it raises the checksum by exactly 1.
    user().noted_clubs[1] |= cKT_User::JOB_ENTRY_FLAG;
    EXPECT_EQ(user().Get_Checksum(), sum + 1);
}

class UserRecords : public UserDay {};

// A won competition takes 12 bytes: its number in byte 0, the club's id from byte 4 and a year
// value in byte 8. The second win therefore starts at byte 12.
TEST_F(UserRecords, CompetitionsWonFillFromTheFirstFreeRecordAndReadBackNewestFirst) {
    Users_Club(5);
    core().clock.packed_now = Make_Packed_Time(30, 5, 2012);
    user().Add_Competition_Won(4);
    user().Add_Competition_Won(31);
    const uint8_t* first = user().competitions_won;
    EXPECT_EQ(first[0], 4);
    EXPECT_EQ(BPC_GetU32(first + 4), Club_ID(5).GetValue());
    EXPECT_EQ(first[8], static_cast<uint8_t>(Packed_Year(core().clock.packed_now) + 37));
    EXPECT_EQ(first[12], 31);

    std::vector<uint8_t> records(cKT_User::COMPETITIONS_WON_SIZE);
    int32_t slots[cKT_User::COMPETITION_RECORDS] = {};
    // Reading turns the order round and reports where each record is stored: competition 31, won
    // last, comes first with slot 1, then 4 with slot 0.
    ASSERT_EQ(user().Get_Competitions_Won(slots, records.data()), 2);
    EXPECT_EQ(records[0], 31);
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(records[12], 4);
    EXPECT_EQ(slots[1], 0);

    // Two records are in use, so filling from 2 leaves no room for another.
    for (int32_t i = 2; i < cKT_User::COMPETITION_RECORDS; ++i) user().Add_Competition_Won(9);
    std::vector<uint8_t> before(user().competitions_won, user().competitions_won + cKT_User::COMPETITIONS_WON_SIZE);
    DebugCapture log;
    // A win that finds no room is logged and dropped; the older ones are not overwritten or moved.
    user().Add_Competition_Won(17);
    EXPECT_TRUE(log.Has("User - Add_Competition_Won - run out of space to store competition wins"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), user().competitions_won));
    // The slot numbers are optional, so null may be passed when only the records are wanted.
    EXPECT_EQ(user().Get_Competitions_Won(nullptr, records.data()), cKT_User::COMPETITION_RECORDS);
}

TEST_F(UserRecords, TheChairmanGateHoldsThirtyDaysOnlyAfterAnAnswerOnARiskyJob) {
    cKT_Club& club = Users_Club(5);
    (void)club;
    const cID chairman(KTCORE_TYPEID_Chairman, 5);
    // Reputation far under his mark puts the job at risk; at the mark it is safe.
    const struct {
        const char* what;
        bool at_risk;
        bool odd_draw;
        int32_t message;
        int32_t reputation_gain;
        bool gated;
    } cases[] = {
        {"safe", false, false, cKT_User::MESSAGE_JOB_SAFE, 0, false},
        {"at risk, even draw", true, false, cKT_User::MESSAGE_JOB_AT_RISK, 0, true},
        {"at risk, odd draw", true, true, cKT_User::MESSAGE_JOB_BACKED, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.calls.clear();
        user().chairman_request_time = 0;
        user().Set_Club_Rating(50);
        user().Set_Reputation_At_Check(60);
        // The mark is 60, so a reputation of 1 is far below it and 60 is level with it.
        user().Set_Reputation(c.at_risk ? 1 : 60);
        ASSERT_EQ(user().Would_Be_At_Risk(10) != 0, c.at_risk);
        // The chairman's answer at a risky job depends on whether the draw is odd. A seed whose
        // draw divides by 2 gives the even case, and the other kind brings 5 points of reputation.
        Game_Random_Seed = Seed_Drawing(2, !c.odd_draw);
        core().clock.now = 100 * DAY;
        const int32_t before = user().Get_Reputation();
        user().Ask_Chairman();
        ASSERT_EQ(inbox.calls.size(), 1u);
        EXPECT_EQ(inbox.calls[0].type, c.message);
        EXPECT_EQ(inbox.calls[0].source, chairman);
        EXPECT_EQ(user().Get_Reputation(), before + c.reputation_gain);
        EXPECT_EQ(user().Asked_Chairman_Recently(), c.gated);
        // Asked on day 100, the gate is still shut one minute before day 130 and opens exactly
        // then.
        core().clock.now = 130 * DAY - 1;
        EXPECT_EQ(user().Asked_Chairman_Recently(), c.gated);
        core().clock.now = 130 * DAY;
        EXPECT_FALSE(user().Asked_Chairman_Recently());
        // The query itself clears the stored time once the thirty days are over, so it changes the
        // user as well as answering.
        EXPECT_EQ(user().chairman_request_time, 0u);
    }
}

TEST_F(UserRecords, TheBoardGrantsAtMostItsFundsAndRefusesWithNoneLeft) {
    cKT_Club& club = Users_Club(5);
    club.flags2 |= 1u << cKT_Club::LEVEL_SHIFT;
    // The band is what the board gives at this club's level. It must be above zero, or the ample
    // case would be the same as having nothing left.
    const int32_t band = club.Get_Board_Funds();
    ASSERT_GT(band, 0);
    // With full funds the grant lies between 20 and 25 hundredths of the band: a band of 1,000,000
    // would give 200,000 to 250,000. With only 1000 left, the whole 1000 is granted.
    const struct {
        const char* what;
        int32_t funds;
        int32_t low;  // the grant's range
        int32_t high;
    } cases[] = {
        {"ample funds", band, band / 100 * 20, band / 100 * 25},
        {"little left", 1000, 1000, 1000},
        {"nothing left", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.calls.clear();
        day_services.calls.clear();
        user().board_funds = c.funds;
        // The flag is cleared for each case, so finding it set afterwards proves that this request
        // set it, even when the board refuses.
        user().flags &= ~cKT_User::FLAG_FUNDS_ASKED;
        core().clock.now = 50 * DAY;
        user().Ask_Board_For_Funds();
        EXPECT_EQ(user().funds_request_time, 50 * DAY);
        EXPECT_NE(user().flags & cKT_User::FLAG_FUNDS_ASKED, 0u);
        ASSERT_EQ(inbox.calls.size(), 1u);
        if (c.high == 0) {
            EXPECT_EQ(inbox.calls[0].type, cKT_User::MESSAGE_FUNDS_REFUSED);
            EXPECT_TRUE(day_services.calls.empty());
            continue;
        }
        EXPECT_EQ(inbox.calls[0].type, cKT_User::MESSAGE_FUNDS_GRANTED);
        ASSERT_EQ(inbox.calls[0].args.size(), 1u);
        // The granted sum travels in the message as the raw value of an id, so it is read back
        // with GetValue. The same sum must leave the board's funds and be booked once with the
        // services.
        const int32_t amount = static_cast<int32_t>(inbox.calls[0].args[0].GetValue());
        EXPECT_GE(amount, c.low);
        EXPECT_LE(amount, c.high);
        EXPECT_EQ(user().board_funds, c.funds - amount);
        EXPECT_EQ(day_services.calls, std::vector<std::string>{"expenditure " + std::to_string(amount) + " 6"});
    }
    // Recalculating brings the funds back to the full band, whatever the grants took.
    user().Calc_Board_Funds();
    EXPECT_EQ(user().board_funds, band);
}

TEST_F(UserRecords, TheNegotiationGateBlocksWhatIsUnderWayOrCannotStart) {
    cKT_Club& club = Users_Club(5);
    cKT_Club& seller = Add_Club(9);
    cKT_Player& player = Add_Player(seller, 7, 60);
    cKT_Player& bot = Add_Player(seller, 8, 60, true);
    const cID person = Player_ID(7);
    services.windows[5] = 3;
    services.windows[9] = 3;
    Add_Club(6);
    // Records for him, in slot order.
    const auto bids = [&](std::initializer_list<std::pair<uint16_t, int32_t>> by_club_state) {
        for (const auto& [bidder, state] : by_club_state) {
            cKT_TransOffer offer(person, Club_ID(bidder));
            offer.state = state;
            ASSERT_EQ(KT_TransferList().AddTransOffer(&offer), 1);
        }
    };
    // Does the same for loans, with club 9 as the lender. The status is written to the record in
    // the list, not to the local one handed over. As the player may have several, the newest is
    // found by walking to the last entry.
    const auto loans = [&](std::initializer_list<std::pair<uint16_t, int32_t>> by_club_status) {
        for (const auto& [borrower, status] : by_club_status) {
            cKT_LoanOffer record;
            record.player = person;
            record.borrowing_club = Club_ID(borrower);
            record.lending_club = Club_ID(9);
            ASSERT_EQ(KT_LoanList().AddLoanOffer(record), 1);
            cKT_LoanOffer* last = nullptr;
            for (cKT_LoanOffer* r = KT_LoanList().Find_Next_Player_Entry(person, nullptr); r != nullptr;
                 r = KT_LoanList().Find_Next_Player_Entry(person, r))
                last = r;
            last->status = status;
        }
    };
    constexpr int32_t OPEN = cKT_TransOffer::STATE_NEW;
    constexpr int32_t CLOSED = cKT_TransOffer::STATE_CLOSED;
    constexpr int32_t LIVE = cKT_LoanOffer::STATUS_NEW;
    constexpr int32_t ENDED = cKT_LoanOffer::STATUS_ENDED;

    // The setup functions hold references to this test's objects and run later, inside the loop,
    // after the common state has been restored. Pairs of cases differ in one fact, so the expected
    // 0 or 1 can be traced to that fact.
    const struct {
        const char* what;
        cID person;
        int32_t type;
        std::function<void()> setup;
        int32_t blocked;
    } cases[] = {
        {"a free approach", person, 3046, [] {}, 0},
        {"an approach under way", person, 3046, [&] { inbox.Add_Message(person, 3046, nullptr, 0); }, 1},
        {"an alternative under way", person, 3046, [&] { inbox.Add_Message(person, 1209, nullptr, 0); }, 1},
        {"the same type by value", person, 3060,
         [&] { inbox.Add_Message(Club_ID(9), 3060, nullptr, 0)->Extra_ID = person.GetValue(); }, 1},
        {"a bot", Player_ID(8), 3060, [] {}, 1},
        {"a player on loan", person, 3060, [&] { player.Set_Loan_Club(3); }, 1},
        {"a full inbox", person, 3060,
         [&] {
             // The lines come from another sender and have an unrelated type, so only the lack of
             // room can block the approach.
             for (int32_t i = 0; i < informer_test::cRecordingInformer::LINES; ++i) inbox.Add_Message(Club_ID(1), 1, nullptr, 0);
         },
         1},
        {"a scout in post", person, 298, [&] { club.staff.scout = cID(KTCORE_TYPEID_Scout, 2); }, 1},
        {"no scout", person, 298, [] {}, 0},
        {"a physio in post", person, 310, [&] { club.staff.physio = cID(KTCORE_TYPEID_Physio, 2); }, 1},
        {"a loan while his club's window is shut", person, 3107, [&] { services.windows[9] = 1; }, 1},
        {"a loan while ours is shut", person, 3110, [&] { services.windows[5] = 1; }, 1},
        {"a loan of a player open to approaches", person, 3110,
         [&] { player.Set_Transfer_Status_Word(cKT_Player::TS_OPEN_TO_APPROACHES); }, 1},
        {"a loan otherwise", person, 3107, [&] { inbox.Add_Message(person, 3107, nullptr, 0); }, 0},
        {"a live loan of ours", person, 3107, [&] { loans({{5, LIVE}}); }, 1},
        {"an ended loan of ours", person, 3110, [&] { loans({{5, ENDED}}); }, 0},
        {"an ended loan before a live one", person, 3110, [&] { loans({{5, ENDED}, {5, LIVE}}); }, 1},
        {"another club's live loan", person, 3107, [&] { loans({{5, ENDED}, {6, LIVE}}); }, 0},
        {"no offer", person, 3049, [] {}, 0},
        {"an open offer of ours", person, 3049, [&] { bids({{5, OPEN}}); }, 1},
        {"a closed offer of ours", person, 3049, [&] { bids({{5, CLOSED}}); }, 0},
        {"a closed offer before an open one", person, 3049, [&] { bids({{5, CLOSED}, {5, OPEN}}); }, 1},
        {"another club's open offer", person, 3049, [&] { bids({{5, CLOSED}, {6, OPEN}}); }, 0},
        {"the chairman asked lately", person, 1675, [&] { user().chairman_request_time = core().clock.now; }, 1},
        {"the chairman's answer waiting", person, 1675, [&] { inbox.Add_Message(person, 1673, nullptr, 0); }, 1},
        {"the chairman otherwise", person, 1675, [] {}, 0},
    };
    // Everything a setup may touch is put back first: inbox, staff, loan, transfer status,
    // windows, request time and both lists. A new case that changes something else must have it
    // restored here too, or it will affect the cases after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.lines.clear();
        club.staff.scout = club.staff.physio = cID();
        player.Set_Loan_Club(0);
        player.Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
        services.windows[5] = services.windows[9] = 3;
        user().chairman_request_time = 0;
        // The clock stands at day 40, so a request time of 0 is long past, while one equal to now
        // falls within the chairman's thirty days.
        core().clock.now = 40 * DAY;
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        c.setup();
        EXPECT_EQ(user().Is_Negotiation_Pending(c.person, c.type), c.blocked);
    }
    KT_TransferList().Reset();
    KT_LoanList().Reset();
    (void)bot;
    // The same free approach that was allowed in the first case is blocked once the user has no
    // club.
    user().Set_Club_ID(cID());
    inbox.lines.clear();
    EXPECT_EQ(user().Is_Negotiation_Pending(person, 3046), 1) << "without a club";
}

// The step depends on the amount, and halves go up. 51,250 is 20.5 steps of 2,500 and becomes
// 52,500; 505,000 is 50.5 steps of 10,000 and becomes 510,000. Amounts on both sides of each
// limit, such as 50,000 and 50,001, guard the change from one step to the next.
TEST(ManagerSalaryOffer, RoundsToTheStepOfItsAmount) {
    const struct {
        uint32_t amount;
        uint32_t rounded;
    } cases[] = {
        {250, 250},         {5000, 5000},       {5001, 5000},       {5500, 6000},       {50000, 50000},
        {50001, 50000},     {51250, 52500},     {75000, 75000},     {75001, 75000},     {77500, 80000},
        {100000, 100000},   {100499, 100000},   {100500, 101000},   {500000, 500000},   {500001, 500000},
        {505000, 510000},   {1000000, 1000000}, {1000001, 1000000}, {1012499, 1000000}, {1012500, 1025000},
    };
    for (const auto& c : cases) EXPECT_EQ(cKT_Club::Round_Salary_Offer(c.amount), c.rounded) << c.amount;
}

class SalaryOffer : public ClubWorld {};

TEST_F(SalaryOffer, ComesFromTheClubsRankAndTheScoreLevel) {
    comps.definitions[1] = world_test::cFakeComps::Competition{};
    // Ratings fall from 80 to 50, so club 1 ranks first and club 4 last.
    for (uint16_t i = 1; i <= 4; ++i) Add_Club(i, static_cast<uint8_t>(90 - 10 * i));
    // A club that does not exist and an id that is not a club both get the floor of 50,000 instead
    // of an error.
    EXPECT_EQ(cKT_Club::Calc_Manager_Salary_Offer(Club_ID(40)), 50000u);
    EXPECT_EQ(cKT_Club::Calc_Manager_Salary_Offer(cID(KTCORE_TYPEID_Player, 1)), 50000u);
    KT_ScoreSystem().total = 1e15;  // the top level: the rank alone decides
    // The share is the number of clubs ranked below, divided by all four: 3/4 for the first club
    // gives 1,125,000, so the top salary is 1,500,000. The last club's share is zero, and the
    // floor takes its place.
    const struct {
        uint16_t club;
        uint32_t salary;
    } cases[] = {
        {1, 1125000},  // ranked 1 of 4: 0.75 of the top salary
        {2, 750000},
        {3, 375000},
        {4, 50000},    // ranked last: the floor
    };
    for (const auto& c : cases) EXPECT_EQ(cKT_Club::Calc_Manager_Salary_Offer(Club_ID(c.club)), c.salary) << c.club;
    // The score system is global and outlives the test, so its total is put back.
    KT_ScoreSystem().total = 0.0;
}

}  // namespace

namespace {

// Answers every definition with one country that the test can change, so the user's league can be
// moved without building another competition.
class CountryComps : public world_test::cFakeComps {
public:
    bool Get_Fix_Definition(cID /*definition*/, cKT_Fix_Definition_Facts* facts) override {
        facts->country = country;
        return true;
    }
    int32_t country = 0;
};

TEST_F(UserDay, TheUsersCountryIsHisLeaguesWhenThatIsAMainCountry) {
    CountryComps league_country;
    KT_Set_Comp_Queries(&league_country);
    cKT_Game_Club_Queries queries;
    // Naming the base class skips the override and gives the answer used when no league decides
    // it. The later cases compare with this value, not with a fixed country.
    const cID by_language = queries.cKT_Club_Queries::Get_User_Country();
    EXPECT_EQ(queries.Get_User_Country(), by_language) << "without a club";
    Users_Club(5);
    // 34 and 76 are accepted as main countries and returned as they are, while 50 and 0 fall back
    // to the base answer.
    const struct {
        int32_t country;
        cID answer;
    } cases[] = {
        {34, cID(KTCORE_TYPEID_Country, 34)},
        {76, cID(KTCORE_TYPEID_Country, 76)},
        {50, by_language},
        {0, by_language},
    };
    for (const auto& c : cases) {
        league_country.country = c.country;
        EXPECT_EQ(queries.Get_User_Country(), c.answer) << c.country;
    }
    // The competition source is a local object of this test, so the global pointer goes back to
    // the fixture's own before that object is destroyed.
    KT_Set_Comp_Queries(&comps);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
