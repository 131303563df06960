/** @file cKT_User_test.cpp The user: arriving at and leaving a club, resigning, sacking, names, penalty order and his USER record. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_PersonWorld.h"
#include "KT_UserFakes.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "cKT_UserList.h"
#include "cKT_Users.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

// Starts each test with one user, Ann Lee, at index 1 and without a club. Recording fakes answer
// for the user services and the informer, so a test can compare the exact calls that a club change
// or a firing makes, in their order. Tests reach the user through user(), and Own_Tactic gives him
// a line-up with known player numbers.
class UserWorld : public ClubWorld {
protected:
    // The base world must be up first, because the user is added to its core. The fakes go in
    // before he is added, so whatever his creation asks of these two services already reaches
    // them.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_User_Services(&user_services);
        KT_Set_Informer_Queries(&inbox);
        cKT_Interface_User::Reset(&KT_Interface_User());
        cKT_New_User details;
        std::strcpy(details.first_name, "Ann");
        std::strcpy(details.surname, "Lee");
        ASSERT_EQ(cKT_UserList::Add_User(core().users, details), User_ID(1));
        // The interface has to name the user too: a later Set_Club writes the new club into this
        // same object, and the arrival test reads it back there.
        KT_Interface_User().user_id = User_ID(1);
    }
    // The services are held by pointer and the fakes are members of this fixture, so the pointers
    // are cleared here, before the members are destroyed. The base world goes down last, as it
    // came up first.
    void TearDown() override {
        cKT_Interface_User::Reset(&KT_Interface_User());
        KT_Set_Informer_Queries(nullptr);
        KT_Set_User_Services(nullptr);
        ClubWorld::TearDown();
    }
    // Dereferences current_user without a check. After a refused load that pointer is null, so
    // tests that expect a refusal look at core().users.current_user itself.
    cKT_User& user() { return *core().users.current_user; }
    // A tactic of his own at the index with players 1-11 as starters (slot k holds player k + 1).
    cKT_Tactic& Own_Tactic(int32_t index) {
        // The collection is created on the first call alone, so a second tactic joins the first
        // one instead of meeting a fresh collection.
        if (user().tactics.GetCapacity() == 0) user().tactics.Create(cKT_TacticSystem::SAVE_NAME);
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns a reference.
        EXPECT_EQ(user().tactics.Create_Item(index), index);
        cKT_Tactic& t = *user().tactics.Get_Tactic(index);
        // The ID carries the same index as the item, so Set_Tactic(second.id) finds the tactic
        // again and the saved record can be checked by index.
        t.id = cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(index));
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) {
            t.slots[k].player = Player_ID(static_cast<uint16_t>(k + 1));
            t.slots[k].position = static_cast<uint8_t>(k + 1);
        }
        // Substitutes count up from player 20, clear of starters 1 to 11. Player 20 is therefore
        // substitutes[0] in each tactic made here.
        for (int32_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s)
            t.substitutes[s] = Player_ID(static_cast<uint16_t>(20 + s));
        return t;
    }

    user_test::cRecordingUserServices user_services;
    informer_test::cRecordingInformer inbox;
};

TEST_F(UserWorld, ArrivalThenLeavingRunTheirStepsInOrder) {
    cKT_Club& club = Add_Club(5, 70);
    cKT_Player& player = Add_Player(club, 3, 60);
    // A value no reset would leave behind, so the -1 seen after he leaves shows that leaving
    // emptied the cache.
    player.Set_Value_Cache(123456);
    user_services.fixtures_ahead = 15;
    user_services.european = true;
    // The contract is keyed by club and user together. Its first value is the salary, which
    // Get_Salary must return as 90000 once he has arrived.
    user_services.contracts[{club.id.GetValue(), User_ID(1).GetValue()}] = {90000, Date(1, 7, 2011)};
    user().shortlist[0] = Player_ID(3);  // his own player now
    user().Set_Reputation(64);

    user().Set_Club(club.id);
    EXPECT_EQ(user().Get_Club_ID(nullptr), club.id);
    EXPECT_TRUE(club.Is_User_Club());
    EXPECT_EQ(club.staff.manager, User_ID(1));
    EXPECT_EQ(KT_Interface_User().club, club.id);
    // The whole log is compared as one vector, so a missing, added or moved step fails, not just a
    // wrong one. The number 5 in the entries is the club's index.
    EXPECT_EQ(user_services.calls,
              (std::vector<std::string>{"squad contracts 5", "staff for user 5", "take facilities 5", "accounts 5",
                                        "tv 1", "fixtures ahead 66 5", "european 5", "board funds"}));
    // After the automatic selection and the line-up, arriving asks for the special roles 0 to 7
    // one at a time, in rising order. The loop builds those eight entries, from "role 5 0" to
    // "role 5 7".
    std::vector<std::string> roles;
    for (int32_t r = 0; r < 8; ++r) roles.push_back("role 5 " + std::to_string(r));
    std::vector<std::string> club_calls = {"auto select 5 1", "lineup 5"};
    club_calls.insert(club_calls.end(), roles.begin(), roles.end());
    EXPECT_EQ(services.calls, club_calls);
    EXPECT_EQ(inbox.log, std::vector<std::string>{"resolve job offers"});
    EXPECT_EQ(user().shortlist[0], cID());
    EXPECT_EQ(user().expectation_countdown, 2);
    EXPECT_NE(user().flags & cKT_User::FLAG_EUROPEAN, 0u);
    EXPECT_EQ(user().Get_Salary(), 90000);
    // Arriving notes the reputation he came with: 64 was set before Set_Club and is copied as the
    // mark for the next check.
    EXPECT_EQ(user().Get_Reputation_At_Check(), 64);
    EXPECT_EQ(user().Get_Club_Rating(), 70);
    EXPECT_EQ(user().clubs_joined, 1u);

    // The same club again changes nothing.
    user_services.calls.clear();
    // This log is emptied for the leaving part below as well, which expects a single entry from
    // the club's services.
    services.calls.clear();
    user().Set_Club(club.id);
    EXPECT_TRUE(user_services.calls.empty());

    // A penalty taker and a sale fee are planted so that leaving has something to wipe. Without
    // them the empty values checked further down would prove nothing.
    user().penalty_order[0] = Player_ID(3);
    user().record_sale.fee = 5;
    // An empty club ID is how a user leaves. The steps of leaving run against the old club, so
    // their log entries still name club 5.
    user().Set_Club(cID());
    EXPECT_EQ(user_services.calls,
              (std::vector<std::string>{"close offers 5", "end loans 5", "remove player contracts",
                                        "remove user contracts 5", "tv 0", "accounts leave 5",
                                        "hand back facilities 5"}));
    EXPECT_EQ(services.calls, std::vector<std::string>{"release user staff 5"});
    EXPECT_FALSE(club.Is_User_Club());
    EXPECT_EQ(player.Get_Value_Cache(), -1);
    EXPECT_EQ(user().flags & cKT_User::FLAG_EUROPEAN, 0u);
    EXPECT_EQ(user().expectation_countdown, cKT_User::NO_COUNTDOWN);
    EXPECT_EQ(user().penalty_order[0], cID());
    EXPECT_EQ(user().record_sale.fee, 0u);
    // A wiped sale record is not all zeros: the fee goes to 0 but transfer_status goes to 1.
    // Clearing the structure with zeros would break this.
    EXPECT_EQ(user().record_sale.transfer_status, 1);
}

// A failure while handing back the accounts is printed, and leaving still goes on to the
// facilities step behind it. Stopping there would leave the club marked as a user's club.
TEST_F(UserWorld, AccountsThatCannotBeHandedBackAreReportedAndLeavingGoesOn) {
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    user_services.accounts_fail = true;
    // Drops the arrival's entries, so the last entry checked below can only come from leaving.
    user_services.calls.clear();
    DebugCapture console;
    user().Set_Club(cID());
    EXPECT_TRUE(console.Has("Problem deleting club accounts"));
    EXPECT_EQ(user_services.calls.back(), "hand back facilities 5");
    EXPECT_FALSE(club.Is_User_Club());
    // Clears the error state that the failed step left, so that it does not carry over into the
    // next test.
    BPC_Error().ResetForTests();
}

// Both ways out run the same leaving steps and differ in the reputation: resigning keeps 60, while
// sacking takes 7 off, giving 53.
TEST_F(UserWorld, ResigningAndSackingLeaveTheClubWhichRefusesHimForNinetyDays) {
    struct Case {
        const char* what;
        bool sack;
        int32_t want_reputation;
    };
    for (const Case& c : {Case{"resign", false, 60}, Case{"sack", true, 53}}) {
        // The clubs are made anew for each case, so index 5 is free again and the second case does
        // not inherit the refusal date the first one set.
        core().clubs.Clear();
        ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
        cKT_Club& club = Add_Club(5);
        user().Set_Club(club.id);
        // Set after he arrives, so the mark taken on arrival is not 53. When
        // Get_Reputation_At_Check reads 53 in the sacking case, the sack itself wrote it.
        user().Set_Reputation(60);
        user_services.calls.clear();
        inbox.log.clear();
        EXPECT_EQ(c.sack ? user().Sack() : user().Resign(), 1) << c.what;
        EXPECT_EQ(user().Get_Club_ID(nullptr), cID()) << c.what;
        EXPECT_FALSE(club.Is_User_Club()) << c.what;
        // Leaving ran whichever way he went.
        EXPECT_EQ(user_services.calls.front(), "close offers 5") << c.what;
        EXPECT_EQ(club.staff.manager, cID()) << c.what;
        // Game time counts in minutes, so the refusal is added to 1 July 2011 as minutes. The club
        // holds the date, not the user.
        EXPECT_EQ(club.next_approach, Date(1, 7, 2011) + cKT_User::REFUSE_MINUTES) << c.what;
        EXPECT_EQ(inbox.log.back(), "remove club change " + std::to_string(club.id.GetValue())) << c.what;
        EXPECT_EQ(user().Get_Reputation(), c.want_reputation) << c.what;
        if (c.sack) {
            EXPECT_EQ(user().Get_Reputation_At_Check(), 53);
        }
    }
    // The second case left him without a club. Sacking him again returns 0, prints its message and
    // takes nothing more off, so the reputation stays 53 and does not drop to 46.
    DebugCapture console;
    EXPECT_EQ(user().Sack(), 0);
    EXPECT_TRUE(console.Has("cKT_User::Sack - no user club"));
    EXPECT_EQ(user().Get_Reputation(), 53);
}

TEST_F(UserWorld, NamesShowTheSurnameAloneWithoutAFirstName) {
    struct Case {
        const char* first;
        const char* last;
        const char* full;
        const char* shortened;
    };
    // A first name made of blanks counts as missing, so the surname appears without a leading
    // space. A name with a letter in it is not trimmed: " Jo" keeps its blank in the full name,
    // and the short form takes that blank as the initial and adds the separator, giving two spaces
    // before "Lee".
    const Case cases[] = {
        {"Ann", "Lee", "Ann Lee", "A Lee"},
        {"   ", "Lee", "Lee", "Lee"},
        {"", "Lee", "Lee", "Lee"},
        {" Jo", "Lee", " Jo Lee", "  Lee"},
    };
    for (const Case& c : cases) {
        user().Set_Name(c.first, c.last);
        char buffer[160];
        user().Get_Full_Name(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.full) << c.first;
        user().Get_Short_Name(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.shortened) << c.first;
    }
    // A name field holds 64 bytes with its terminator, so 80 characters are cut to 63. A null
    // surname empties the field and does not keep the "Lee" of the last case.
    const std::string long_name(80, 'x');
    user().Set_Name(long_name.c_str(), nullptr);
    EXPECT_EQ(std::strlen(user().first_name), 63u);
    EXPECT_STREQ(user().surname, "");
    DebugCapture console;
    // These two accessors do no work: the getter returns 0, the setter ignores its argument, and
    // each prints that it is unsupported.
    EXPECT_EQ(user().Get_Firstname(), 0);
    user().Set_lastname(4);
    EXPECT_TRUE(console.Has("cKT_User::Get_Firstname: function unsupported\n"));
    EXPECT_TRUE(console.Has("cKT_User::Set_lastname: function unsupported\n"));
}

// The order is filled from the tactic's starters, last slot first. A replacement is the first
// starter in that same direction who is not in the order yet, and the goalkeeper comes last. Each
// call below builds on the order the one before it left.
TEST_F(UserWorld, PenaltyOrderFollowsTheTacticAndAReplacementTakesTheFirstFreeStarter) {
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    Own_Tactic(1);
    user().Set_Penalty_Order_From_Tactic();
    // Slots 10 down to 1: players 11 down to 2; the goalkeeper (player 1) takes none.
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(user().penalty_order[i], Player_ID(static_cast<uint16_t>(11 - i))) << i;

    // Entry 3 held player 8, since 11 - 3 = 8. The order is now 11, 10, 9, 40, 7, 6, 5, 4, 3, 2,
    // which makes 8 the one outfield starter missing from it.
    user().penalty_order[3] = Player_ID(40);  // a man no longer among the starters
    user().Replace_Penalty_Taker(Player_ID(11));
    // Starters 11 .. 2 all stand in the order but 8, taken out for 40: 8 replaces 11 and becomes the taker.
    EXPECT_EQ(user().penalty_order[0], Player_ID(8));
    // Special role 7 at the club follows the first entry of the order, so changing entry 0 must
    // change the role too, or the two would name different takers.
    EXPECT_EQ(club.Get_Special_Role_Player(7), Player_ID(8));
    // The order now starts 8, 10, 9, 40. Going down from slot 10, player 11 is the first starter
    // not listed, so he takes the entry of 40.
    user().Replace_Penalty_Taker(Player_ID(40));
    EXPECT_EQ(user().penalty_order[3], Player_ID(11));  // out of the order since 8 replaced him
    // The order starts 8, 10, 9, 11 and players 2 to 11 are all listed. The player being replaced
    // cannot follow himself, which leaves player 1.
    user().Replace_Penalty_Taker(Player_ID(10));
    EXPECT_EQ(user().penalty_order[1], Player_ID(1));  // only the goalkeeper is left
    user().Replace_Penalty_Taker(Player_ID(9));
    EXPECT_EQ(user().penalty_order[2], Player_ID(10));  // freed when the goalkeeper took his entry
    for (KT_Tactic_Slot& slot : user().tactics.Get_Tactic(1)->slots) slot.player = cID();
    user().Replace_Penalty_Taker(Player_ID(8));
    EXPECT_EQ(user().penalty_order[0], Player_ID(8));  // nobody qualifies: he stays
}

TEST_F(UserWorld, APlayerLeavingHisTacticsIsReplacedFromTheSquadOrByABot) {
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);  // bots are found in the game's players
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    // The squad is the eleven starters and player 30, who is in neither tactic. That makes 30 the
    // one free man when a starter drops out. The tactics' substitutes are not in the squad at all.
    for (uint16_t i = 1; i <= 11; ++i) Add_Player(club, i, 50);
    Add_Player(club, 30, 50);
    Own_Tactic(1);
    Own_Tactic(2);
    // He leaves the squad before his tactics are mended, so he is not among the squad players who
    // could fill his own place.
    club.Squad_Remove(Player_ID(4));  // he has left the club
    user().Remove_Player_From_Tactics(Player_ID(4));
    // Slot 3 held player 4 in both tactics. Each tactic is mended by its own line-up, so the same
    // free player may fill the gap in both.
    EXPECT_EQ(user().tactics.Get_Tactic(1)->slots[3].player, Player_ID(30));
    EXPECT_EQ(user().tactics.Get_Tactic(2)->slots[3].player, Player_ID(30));
    // The size before the call is also the position at which a newly added squad member will
    // stand, and it is used as that index below.
    const size_t squad = club.staff.squad.size();
    // With 4 gone and 30 in a slot, the squad's eleven men are all starters in both tactics, so
    // nobody is free to take the substitute's place.
    user().Remove_Player_From_Tactics(Player_ID(20));  // a substitute; no squad player left over
    // A bot made for the club takes his place in the first tactic; the second finds the bot free in the squad.
    ASSERT_EQ(club.staff.squad.size(), squad + 1);
    const cID bot = user().tactics.Get_Tactic(1)->substitutes[0];
    EXPECT_EQ(bot, club.staff.squad[squad]);
    EXPECT_TRUE(core().players.Item_At(bot.GetItemIndex())->Is_Bot());
    EXPECT_EQ(user().tactics.Get_Tactic(2)->substitutes[0], bot);
}

// Each case fires a new physio or scout and follows the money, the messages and the firing
// counter. A firing counts when a pay-off was made and he has held the club for more than thirty
// days.
TEST_F(UserWorld, FiringPaysOffTellsTheNewsAndCountsOnlyPaidFiringsAfterThirtyDays) {
    person_test::cFakeServices people;
    // The services keep a pointer to this local object, so the last line of the test takes it out
    // again before the object goes out of scope.
    KT_Set_Person_Services(&people);
    ASSERT_EQ(core().physios.Create("Physios"), BPC_ERR_OK);
    ASSERT_EQ(core().scouts.Create("Scouts"), BPC_ERR_OK);
    cKT_Club& club = Add_Club(5, 40);
    user().Set_Club(club.id);
    const KT_GameTime now = Date(1, 7, 2011);
    const cID chairman(KTCORE_TYPEID_Chairman, 5);
    struct Case {
        const char* what;
        uint16_t type;
        int32_t salary;      // two years left: the pay-off is the salary
        float experience;    // a curve above the club's rating of 40 is too good for it
        int32_t since_days;  // how long ago he took the club over
        uint32_t counter_before, counter_after;
        int32_t fired, too_good;  // the news and the chairman's word; 0 for none
    };
    // The counter holds values 0 to 3. The first case takes it from 0 to 1. No pay-off leaves 2 at
    // 2, and so does a takeover exactly 30 days ago, where 31 days would count. The last case goes
    // from 3 back to 0 without spilling into the flags beside it. The unpaid scout also brings no
    // message, though his experience is as high as that of the first physio.
    const Case cases[] = {
        {"physio too good", KTCORE_TYPEID_Physio, 1000, 1000000.0f, 31, 0, 1, 418, 522},
        {"scout", KTCORE_TYPEID_Scout, 500, 0.0f, 31, 1, 2, 1203, 0},
        {"scout without a pay-off", KTCORE_TYPEID_Scout, 0, 1000000.0f, 31, 2, 2, 0, 0},
        {"physio within thirty days", KTCORE_TYPEID_Physio, 1000, 0.0f, 30, 2, 2, 418, 0},
        {"the counter wraps", KTCORE_TYPEID_Physio, 1000, 0.0f, 31, 3, 0, 418, 0},
    };
    uint16_t index = 0;
    for (const Case& c : cases) {
        ++index;
        // The index rises across both kinds of staff, so each case has a person, a contract key
        // and a log entry of its own.
        const cID person_id(c.type, index);
        cKT_Person* person = nullptr;
        if (c.type == KTCORE_TYPEID_Physio) {
            ASSERT_EQ(core().physios.Create_Item(index), index);
            person = core().physios.Item_At(index);
            club.staff.physio = person_id;
        } else {
            ASSERT_EQ(core().scouts.Create_Item(index), index);
            person = core().scouts.Item_At(index);
            club.staff.scout = person_id;
        }
        person->Set_ID(person_id);
        person->Set_Club_ID(club.id);
        person->Set_Experience(c.experience);
        // The contract ends 730 days from now. A salary of 1000 must therefore show up as an
        // expenditure of exactly 1000, and a salary of 0 as no posting at all.
        people.contracts[{club.id.GetValue(), person_id.GetValue()}] = {0, now + 2 * 365 * KT_MINUTES_PER_DAY, c.salary};
        // He took the club over once, before the loop, so the takeover time is moved back by hand
        // for each case. The cast makes the multiplication run in the game's time type.
        club.staff.manager_since = now - static_cast<KT_GameTime>(c.since_days) * KT_MINUTES_PER_DAY;
        // Overwrites the whole flag word, so nothing but the counter is set when the firing
        // starts.
        user().flags = c.counter_before << cKT_User::FIRING_SHIFT;
        user_services.calls.clear();
        inbox.calls.clear();

        EXPECT_EQ(user().Fire(person_id), 1) << c.what;
        EXPECT_EQ(club.staff.physio == person_id || club.staff.scout == person_id, false) << c.what;
        // Removing the contract comes last, after the pay-off has been posted. The pay-off depends
        // on the contract, so it has to be worked out while the contract is still there.
        const std::string removed = "remove contract " + std::to_string(index) + " 5";
        EXPECT_EQ(user_services.calls.back(), removed) << c.what;
        EXPECT_EQ(user_services.calls.size(), c.salary > 0 ? 2u : 1u) << c.what;
        if (c.salary > 0) {
            EXPECT_EQ(user_services.calls.front(), "expenditure " + std::to_string(c.salary) + " 16") << c.what;
        }
        // Each comparison adds 0 or 1: the first physio gives two messages, the paid scout one and
        // the unpaid scout none.
        ASSERT_EQ(inbox.calls.size(), static_cast<size_t>((c.fired != 0) + (c.too_good != 0))) << c.what;
        if (c.fired != 0) {
            EXPECT_EQ(inbox.calls[0].type, c.fired) << c.what;
            // The news comes first, sent by the news itself and naming chairman, user and person
            // in that order. The word about a man too good to lose follows it and is sent by the
            // chairman.
            EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_News, 0)) << c.what;
            EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{chairman, User_ID(1), person_id})) << c.what;
        }
        if (c.too_good != 0) {
            EXPECT_EQ(inbox.calls[1].type, c.too_good) << c.what;
            EXPECT_EQ(inbox.calls[1].source, chairman) << c.what;
            EXPECT_EQ(inbox.calls[1].args, std::vector<cID>{person_id}) << c.what;
        }
        EXPECT_EQ((user().flags & cKT_User::FIRING_MASK) >> cKT_User::FIRING_SHIFT, c.counter_after) << c.what;
    }

    // Another kind of person is only released; nobody is fired without a club or for an empty ID.
    cKT_Player& player = Add_Player(club, 40, 50);
    DebugCapture console;
    // An unrecognised kind is reported, yet the call still returns 1: the player leaves the squad
    // and his club ID is emptied.
    EXPECT_EQ(user().Fire(Player_ID(40)), 1);
    EXPECT_TRUE(console.Has("cKT_User::Fire - unrecognised person type"));
    EXPECT_FALSE(club.Squad_Has(Player_ID(40)));
    EXPECT_EQ(player.Get_Club_ID(nullptr), cID());
    // Index 0 makes an ID empty even when it has a type. He still has a club here, so the 0
    // returned is owed to the ID alone.
    EXPECT_EQ(user().Fire(cID(KTCORE_TYPEID_Scout, 0)), 0);
    user().Set_Club(cID());
    // Here the ID has a real index and the missing club is what makes the call return 0.
    EXPECT_EQ(user().Fire(cID(KTCORE_TYPEID_Scout, 2)), 0);
    KT_Set_Person_Services(nullptr);
}

TEST_F(UserWorld, ANewTacticTakesTheOldLineUpAndApplyingItRebuildsTheSelection) {
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);  // the selection finds the game's players
    cKT_Club& club = Add_Club(5);
    for (uint16_t i = 1; i <= 20; ++i) Add_Player(club, i, 40 + i);
    user().Set_Club(club.id);
    cKT_Tactic& first = Own_Tactic(1);
    cKT_Tactic& second = Own_Tactic(2);
    // The second tactic's slots are emptied, so player 11 in its slot 10 can only have come from
    // the first one.
    for (KT_Tactic_Slot& slot : second.slots) slot.player = cID();
    // Both tactics start with player 20 as first substitute. Putting 12 in the first one makes it
    // visible that the substitutes are carried over too.
    first.substitutes[0] = Player_ID(12);
    // Set_Tactic_ID just names the current tactic, while Set_Tactic below also carries the line-up
    // across. The ID needs no tactic behind it, as the end of this test shows.
    user().Set_Tactic_ID(first.id);

    user().Set_Tactic(second.id);
    EXPECT_EQ(user().Get_Tactic(), &second);
    EXPECT_EQ(second.slots[10].player, Player_ID(11));
    EXPECT_EQ(second.substitutes[0], Player_ID(12));
    // The club's selection holds the tactic's line-up.
    EXPECT_EQ(club.selection.starters[10].player, Player_ID(11));
    EXPECT_EQ(club.selection.bench[0].player, Player_ID(12));

    // Applying it picks a fresh selection and the tactic takes the selection's line-up.
    ASSERT_EQ(user().Apply_Tactic(), 1);
    EXPECT_EQ(club.selection.Count_Starters(), cKT_Team_Selection::STARTERS);
    // The new selection may differ from the old line-up, so the check is that tactic and selection
    // agree slot by slot, not that certain players were picked.
    for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k)
        EXPECT_EQ(second.slots[k].player, club.selection.starters[k].player) << k;
    user().Set_Tactic_ID(cID(KTCORE_TYPEID_Tactic, 9));  // no tactic of his at that index
    EXPECT_EQ(user().Apply_Tactic(), 0);
}

// The record of a user at club 5 with two tactics, a selection, lists and manager fields.
class UserRecord : public UserWorld {
protected:
    // Fills the far ends of the arrays, such as shortlist 99, penalty entry 9, bench seat 6,
    // tactic 27 and competition 1199, so a wrong entry size or a short loop in the record shows
    // up. The negative funds and reputation show that signs survive.
    void SetUp() override {
        UserWorld::SetUp();
        Add_Club(5);
        user().Set_Club(cID(KTCORE_TYPEID_Club, 5));
        Own_Tactic(1);
        Own_Tactic(27).type = 3;
        cKT_Team_Selection& selection = core().clubs.Get(5)->selection;
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k)
            selection.starters[k] = {Player_ID(static_cast<uint16_t>(k + 1)), static_cast<uint8_t>(k + 1)};
        selection.bench[6] = {Player_ID(26), 0};
        user().Club_List_Add(Club_ID(40));
        user().shortlist[99] = Player_ID(77);
        user().penalty_order[9] = Player_ID(6);
        user().flags = 0x80000013u;
        user().expectation_countdown = 4;
        user().board_funds = -250;
        user().record_purchase = {Player_ID(8), Club_ID(5), Club_ID(6), 1234, 999, 8};
        user().competitions_won[1199] = 7;
        user().Set_Reputation(-14);
    }
    // Fill_Record gets no buffer length, so the buffer must have the full record size. It starts
    // as zeros, which gives bytes that are not written a fixed value.
    std::vector<uint8_t> Record() {
        std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
        user().Fill_Record(record.data());
        return record;
    }
    int32_t Save() { return save.Save([this] { return core().users.Save_Block(); }); }
    // The result is read from the global after the load has run, so it belongs to the latest load.
    int32_t Load() {
        save.Load([this] { return core().users.Load_Block(); });
        return kt_test::g_load_result;
    }
    kt_test::SaveHarness save;
};

// The offsets are written out as numbers on purpose of the check: a field that moves in the record
// fails here even if writing and reading still agree with each other.
TEST_F(UserRecord, FieldsSitAtTheirPlaces) {
    const std::vector<uint8_t> r = Record();
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 40), "Ann");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 104), "Lee");
    EXPECT_EQ(BPC_GetU32(r.data() + 560), 40u);
    EXPECT_EQ(BPC_GetU32(r.data() + 692), Player_ID(8).GetValue());
    EXPECT_EQ(BPC_GetU16(r.data() + 712), 8);
    EXPECT_EQ(r[714], 211);
    EXPECT_EQ(r[738], 211);
    // The last of the shortlist's four-byte entries, at 740 + 396 = 1136.
    EXPECT_EQ(BPC_GetU32(r.data() + 740 + 4 * 99), Player_ID(77).GetValue());
    EXPECT_EQ(r[1152], 4);
    EXPECT_EQ(r[1153], 1);
    EXPECT_EQ(BPC_GetI32(r.data() + 1156), -250);
    // The saved word holds the flags without their lowest bit: 0x80000013 becomes 0x40000009. The
    // round trip below gets the full value back, so that bit must be kept elsewhere in the record.
    EXPECT_EQ(BPC_GetU32(r.data() + 1172), 0x80000013u >> 1);
    EXPECT_EQ(BPC_GetU32(r.data() + 1188 + 4), Club_ID(5).GetValue());  // his club's selection
    // The selection starts at 1188 and its starters at +28, eight bytes each. Eleven of them end
    // at +116, where the bench begins.
    EXPECT_EQ(BPC_GetU32(r.data() + 1188 + 28 + 8 * 10), Player_ID(11).GetValue());
    EXPECT_EQ(BPC_GetU32(r.data() + 1188 + 116 + 8 * 6), Player_ID(26).GetValue());
    // Tactics lie at their own index, 92 bytes each, with the index repeated at +82. Entry 2 was
    // never made and holds 0 there. Entries 0 to 27 end at 1392 + 28 * 92 = 3968, where the
    // competitions won begin.
    EXPECT_EQ(r[1392 + 92 * 1 + 82], 1);
    EXPECT_EQ(r[1392 + 92 * 27 + 82], 27);
    EXPECT_EQ(r[1392 + 92 * 2 + 82], 0);
    EXPECT_EQ(r[3968 + 1199], 7);
    EXPECT_EQ(BPC_GetU32(r.data() + 5244 + 36), Player_ID(6).GetValue());
    EXPECT_EQ(BPC_GetI32(r.data() + 5400 + 20), -14);
    EXPECT_EQ(BPC_GetU32(r.data() + 5496), 3456u);
    EXPECT_EQ(BPC_GetU32(r.data() + 5500), User_ID(1).GetValue());
}

TEST_F(UserRecord, RoundTripRestoresTheUserAndHisClubsSelection) {
    const uint32_t checksum = user().Get_Checksum();
    ASSERT_EQ(Save(), BPC_ERR_OK);
    // The clubs are not loaded in this test, so after this wipe the line-up can only return from
    // the user's own record.
    core().clubs.Get(5)->selection = cKT_Team_Selection();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    // Taken after the load, since loading sets the current user anew and a reference from before
    // it might no longer be his.
    const cKT_User& loaded = user();
    EXPECT_EQ(loaded.Get_Club_ID(nullptr), Club_ID(5));
    EXPECT_EQ(loaded.flags, 0x80000013u);
    EXPECT_EQ(loaded.Get_Reputation(), -14);
    EXPECT_EQ(loaded.own_id, User_ID(1));
    ASSERT_NE(loaded.tactics.Get_Tactic(27), nullptr);
    EXPECT_EQ(loaded.tactics.Get_Tactic(27)->type, 3);
    // A gap in the table stays a gap: just the tactics that were made come back, at their old
    // indexes.
    EXPECT_EQ(loaded.tactics.Get_Tactic(2), nullptr);
    EXPECT_EQ(loaded.Get_Checksum(), checksum);
    // His club's selection came back: it is read once his club is known.
    const cKT_Team_Selection& selection = core().clubs.Get(5)->selection;
    EXPECT_EQ(selection.club, Club_ID(5));
    EXPECT_EQ(selection.starters[10].player, Player_ID(11));
    EXPECT_EQ(selection.starters[10].position, 11);
    EXPECT_EQ(selection.bench[6].player, Player_ID(26));
}

TEST_F(UserRecord, ADamagedTacticTableOrManagerPartStopsTheLoad) {
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        int32_t want;
        const char* message;
    };
    // Entry 5 of the tactic table is empty in the good record. Writing 1 into its index byte
    // collides with tactic 1, and 28 lies one past the last index, 27. Tactic damage gives the
    // general error, a wrong check word a bad section, and a starter ID of the wrong type a
    // corrupt load.
    const Case cases[] = {
        {"a slot naming a taken index", 1392 + 92 * 5 + 82, 1, BPC_ERR_GENERIC, "USER TACTICS ERROR: Can't create an item"},
        {"an index beyond the slots", 1392 + 92 * 5 + 82, 28, BPC_ERR_GENERIC, "USER TACTICS ERROR: Can't create an item"},
        {"a slot position beyond the known ones", 1392 + 92 * 27 + 6 * 3 + 2, 19, BPC_ERR_GENERIC,
         "USER TACTICS ERROR: Can't create an item"},
        {"the manager's check word", 5496, 0x81, BPC_ERR_SS_BAD_SECTION, nullptr},
        {"a selection starter of another kind", 1188 + 28 + 3, 0x7F, BPC_ERR_SS_CORRUPT_LOAD, nullptr},
    };
    // Taken once before the loop: a refused load leaves no current user, and Record() would then
    // dereference a null pointer.
    const std::vector<uint8_t> good = Record();
    for (const Case& c : cases) {
        std::vector<uint8_t> record = good;
        record[c.offset] = c.value;
        // The raw block is written just as it stands, so the changed byte reaches the loader
        // without passing through Fill_Record.
        ASSERT_EQ(save.Save([&record] { return kt_test::WriteRawBlocks({{"USER", cKT_User::SAVE_RECORD_SIZE, 1, record}}); }),
                  BPC_ERR_OK);
        DebugCapture console;
        EXPECT_EQ(Load(), c.want) << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(console.Has(c.message)) << c.what;
        }
        EXPECT_EQ(core().users.current_user, nullptr) << c.what;
        BPC_Error().ResetForTests();
    }
    // Read into a user directly, a refused manager part leaves him reset.
    std::vector<uint8_t> record = good;
    // One more than the check word 3456 that Fill_Record writes, so nothing but this word is wrong
    // with the record.
    BPC_PutU32(record.data() + 5496, 3457);
    cKT_User fresh;
    EXPECT_EQ(fresh.Serialise_In(record.data()), BPC_ERR_SS_BAD_SECTION);
    EXPECT_STREQ(fresh.first_name, "");
    EXPECT_EQ(fresh.flags, 0u);
    BPC_Error().ResetForTests();
}

TEST_F(UserRecord, TheSelectionIsReadOnlyIntoAClubThatNamesHimAsManager) {
    ASSERT_EQ(Save(), BPC_ERR_OK);
    // The clubs' block of the same save gives club 5 a computer manager and a selection of its own.
    cKT_Club* club = core().clubs.Get(5);
    // Changed after the save, so the record still names club 5 as his while the club names another
    // manager. The club's word wins: he loads without a club and his saved selection is not used.
    club->staff.manager = Manager_ID(7);
    club->flags &= ~cKT_Club::FLAG_USER_CLUB;
    // Starters 40 to 50 cannot be mistaken for the saved starters 1 to 11, so any mixing of the
    // two line-ups would show.
    for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k)
        club->selection.starters[k] = {Player_ID(static_cast<uint16_t>(k + 40)), static_cast<uint8_t>(k + 1)};
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(user().Get_Club_ID(nullptr), cID());
    EXPECT_EQ(club->staff.manager, Manager_ID(7));
    EXPECT_EQ(club->selection.starters[0].player, Player_ID(40));
    EXPECT_EQ(club->selection.starters[10].player, Player_ID(50));
}

TEST_F(UserRecord, ASelectionNamingAnotherClubIsPointedBackAtHisAndRebuilt) {
    // Club 900 does not exist; club 40 does not hold the selection either.
    for (const uint32_t named : {Club_ID(900).GetValue(), Club_ID(40).GetValue(), 0u}) {
        std::vector<uint8_t> record = Record();
        // The club's ID lies four bytes into the selection. The three values try a club that is
        // missing, a different club and an empty ID.
        BPC_PutU32(record.data() + cKT_User::SELECTION_OFFSET + 4, named);
        // Set to 0 so that the 1 read after the load must come from the loader, which marks the
        // selection for rebuilding. The starters themselves are still taken from the record.
        record[cKT_User::SELECTION_OFFSET + 24] = 0;  // the changed byte
        ASSERT_EQ(
            save.Save([&record] { return kt_test::WriteRawBlocks({{"USER", cKT_User::SAVE_RECORD_SIZE, 1, record}}); }),
            BPC_ERR_OK);
        core().clubs.Get(5)->selection = cKT_Team_Selection();
        ASSERT_EQ(Load(), BPC_ERR_OK) << named;
        const cKT_Team_Selection& selection = core().clubs.Get(5)->selection;
        EXPECT_EQ(selection.club, Club_ID(5)) << named;
        EXPECT_EQ(selection.changed, 1) << named;
        EXPECT_EQ(selection.starters[10].player, Player_ID(11)) << named;
    }
}

TEST_F(UserRecord, PlayValuesThatAreNotNumbersStopTheLoad) {
    const struct {
        uint32_t bits;
        const char* why;
    } not_numbers[] = {{0x7FC00000u, "NaN is not a number"},
                       {0x7F800000u, "an infinite value is not a number"},
                       {0xFF800000u, "an infinite value is not a number"}};
    // The bit patterns are a NaN and the two infinities in 32-bit IEEE form. They would spoil
    // later arithmetic without any error, so the load refuses them by name.
    for (const auto& [bits, why] : not_numbers) {
        std::vector<uint8_t> record = Record();
        // The four values start at 5228, so the last one lies at 5228 + 12 = 5240, the byte the
        // message must report.
        BPC_PutU32(record.data() + 5228 + 4 * 3, bits);  // the last of the four play values
        cKT_User fresh;
        DebugCapture console;
        EXPECT_EQ(fresh.Serialise_In(record.data()), BPC_ERR_SS_CORRUPT_LOAD) << bits;
        EXPECT_TRUE(console.Has(std::string("Serialise In: User refused: \"play value\" at byte 5240: ") + why))
            << bits;
        EXPECT_STREQ(fresh.first_name, "") << "nothing taken";
        BPC_Error().ResetForTests();
    }
}

// Sacking takes 7 off: -14 gives -21. From INT32_MIN + 3 the same step would pass the lowest
// value, and signed overflow is undefined in C++, so the result stops at INT32_MIN.
TEST_F(UserRecord, SackingKeepsTheReputationInItsRange) {
    const struct {
        int32_t before, after;
    } cases[] = {{-14, -21}, {INT32_MIN + 3, INT32_MIN}, {INT32_MIN, INT32_MIN}};
    // Each case takes a club at a new index, starting at 10, which keeps clear of club 5 from the
    // set-up and of the clubs he was sacked from.
    uint16_t index = 10;
    for (const auto& c : cases) {
        Add_Club(index);
        user().Set_Club(Club_ID(index));
        std::vector<uint8_t> record = Record();
        BPC_PutI32(record.data() + cKT_User::MANAGER_OFFSET + 20, c.before);  // a saved reputation, unchecked
        ASSERT_EQ(user().Serialise_In(record.data()), BPC_ERR_OK);
        ASSERT_EQ(user().Get_Reputation(), c.before);
        user().Sack();
        EXPECT_EQ(user().Get_Reputation(), c.after) << c.before;
        ++index;
    }
}

TEST_F(UserRecord, NamesFromTheRecordEndInsideTheirFields) {
    std::vector<uint8_t> record = Record();
    // The two 64-byte name fields lie side by side from 40 to 167. With no terminator in either,
    // reading must end each name at 63 characters, or the first would run on into the second.
    std::memset(record.data() + 40, 'y', 128);  // both names without an end
    cKT_User fresh;
    ASSERT_EQ(fresh.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_EQ(std::strlen(fresh.first_name), 63u);
    EXPECT_EQ(std::strlen(fresh.surname), 63u);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
