/** @file cKT_Users_test.cpp The users: taking a club, the current user, the USER block and the user's day. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "cKT_Accounts.h"
#include "cKT_Clock.h"
#include "cKT_User_Services.h"
#include "cKT_UserList.h"
#include "cKT_Users.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

// string::copy writes no terminator and stops one byte short of the field, so the end of the text
// relies on what a new cKT_New_User holds behind it. Left out, club and nationality are empty IDs,
// which makes a user without a club.
cKT_New_User Details(const char* first, const char* last, cID club = cID(), cID nationality = cID()) {
    cKT_New_User d;
    std::string(first).copy(d.first_name, sizeof d.first_name - 1);
    std::string(last).copy(d.surname, sizeof d.surname - 1);
    d.club = club;
    d.nationality = nationality;
    return d;
}

// A club world with no user in it at first. Tests add users through cKT_UserList::Add_User with
// the help of Details, and pass the USER block through one save harness.
class Users : public ClubWorld {
protected:
    cKT_Users& users() { return core().users; }
    // The job is entered on both sides: the manager service names the club and the club names the
    // manager. Taking the club must undo both, so a test needs both set.
    cKT_Club& Managed_Club(uint16_t index, uint16_t manager) {
        cKT_Club& club = Add_Club(index);
        services.managers[manager] = {club.id, cID(), "Old"};
        club.staff.manager = Manager_ID(manager);
        return club;
    }
    int32_t Save_Users() {
        return save.Save([this] { return users().Save_Block(); });
    }
    // Returns the result of this load from the harness's global, not a value kept from an earlier
    // one.
    int32_t Load_Users() {
        save.Load([this] { return users().Load_Block(); });
        return kt_test::g_load_result;
    }

    kt_test::SaveHarness save;
};

// A club with a manager is present to show that a user who names no club leaves it alone.
TEST_F(Users, AUserWithoutAClubBecomesCurrentAndTouchesNoClub) {
    cKT_Club& club = Managed_Club(3, 7);
    const cID id = cKT_UserList::Add_User(users(), Details("Ann", "Lee", cID(), cID(KTCORE_TYPEID_Country, 29)));
    EXPECT_EQ(id, User_ID(1));
    cKT_User* user = users().current_user;
    ASSERT_NE(user, nullptr);
    // The current user points at the item inside the collection, not at a copy. Index 1 is the
    // first one given out.
    EXPECT_EQ(user, users().Item_At(1));
    EXPECT_STREQ(user->first_name, "Ann");
    EXPECT_STREQ(user->surname, "Lee");
    EXPECT_EQ(user->Is_Active(), 1);
    EXPECT_EQ(user->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 29));
    EXPECT_EQ(user->own_id, id);
    cID own;
    user->Get_ID(&own);
    EXPECT_EQ(own, id);
    EXPECT_EQ(user->Get_Club_ID(nullptr), cID());
    EXPECT_EQ(club.staff.manager, Manager_ID(7));
    EXPECT_FALSE(club.Is_User_Club());
}

TEST_F(Users, TakingAClubSwapsItsManagerAndRefusesASecondUser) {
    cKT_Club& club = Managed_Club(3, 7);
    // Moves the clock to day 5, so that manager_since can be told apart from a field nobody has
    // written.
    core().clock.now = 5 * cKT_Core::DAY_MINUTES;
    const cID first = cKT_UserList::Add_User(users(), Details("Ann", "Lee", club.id));
    ASSERT_EQ(first, User_ID(1));
    EXPECT_EQ(club.staff.manager, first);
    EXPECT_EQ(club.staff.manager_since, core().clock.now) << "the club was staffed for his arrival";
    EXPECT_EQ(users().current_user->clubs_joined, 1u) << "he arrived through his club change";
    EXPECT_TRUE(club.Is_User_Club());
    EXPECT_EQ(users().current_user->Get_Club_ID(nullptr), club.id);
    // The other half of the swap: without it manager 7 would still count as employed at a club
    // that now names the user.
    EXPECT_EQ(services.managers[7].club, cID());  // the old manager is out of work

    DebugCapture log;
    // The refusal comes back as an empty ID and leaves nothing behind: still one user, and Ann
    // stays current although Bob was the latest to be asked for.
    EXPECT_EQ(cKT_UserList::Add_User(users(), Details("Bob", "Ray", club.id)), cID());
    EXPECT_TRUE(log.Has("cKT_UserList::Add_User: club already has user manager\n"));
    EXPECT_EQ(users().GetCount(), 1);
    EXPECT_EQ(users().current_user, users().Item_At(1));
    EXPECT_EQ(club.staff.manager, first);
}

TEST_F(Users, ANewUserIsBornThirtyToFortyFiveYearsBeforeHeStarts) {
    // A calendar far from its start, as the game's is: an age counted from the start would read over 200.
    const uint32_t start = 211u * KT_MINUTES_PER_YEAR + 100u * KT_MINUTES_PER_DAY;
    // Collects the distinct ages of 18 users, six names on each of three days, to show further
    // down that the age varies.
    std::set<uint32_t> ages;
    // The names include bytes above 127, which are negative where char is signed, and names made
    // of blanks alone. Neither may push an age out of its range.
    const char* names[][2] = {{"Ann", "Lee"}, {"Bob", "Ray"}, {"Kim", "Lee"}, {"Jos\xe9", "M\xfcller"}, {" ", " "}, {"Al", "Bo"}};
    for (uint32_t day = 0; day < 3; ++day) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(name[0]) + " " + name[1] + ", day " + std::to_string(day));
            // Each round starts empty. The pointer is cleared by hand next to the collection, as
            // it would otherwise go on pointing at a deleted user.
            users().Delete_All();
            users().current_user = nullptr;
            core().clock.now = start + day * KT_MINUTES_PER_DAY;
            ASSERT_NE(cKT_UserList::Add_User(users(), Details(name[0], name[1])), cID());
            const cKT_User* user = users().current_user;
            ASSERT_NE(user, nullptr);
            EXPECT_NE(user->Get_DOB(), 0u) << "a birth date";
            EXPECT_GE(user->Get_Age(), 30u);
            EXPECT_LE(user->Get_Age(), 45u);
            ages.insert(user->Get_Age());
        }
    }
    EXPECT_GT(ages.size(), 3u) << "the ages are drawn, not one for all";

    // A calendar younger than the youngest manager still gives a birth date, not none.
    users().Delete_All();
    users().current_user = nullptr;
    // Only five years have passed here, so taking thirty or more away would go below zero in an
    // unsigned count. The birth date must still come out as something other than 0, the value that
    // means none.
    core().clock.now = 5 * KT_MINUTES_PER_YEAR;
    ASSERT_NE(cKT_UserList::Add_User(users(), Details("Ann", "Lee")), cID());
    EXPECT_NE(users().current_user->Get_DOB(), 0u);
}

TEST_F(Users, NamesAreCutToTheirFieldAndAFullCollectionRefusesANewUser) {
    cKT_New_User d = Details("", "");
    // All 64 bytes are filled, so the name has no end of its own. It must be cut to 63 characters
    // and not read on into the next field.
    std::memset(d.first_name, 'x', sizeof d.first_name);  // no terminator
    const cID id = cKT_UserList::Add_User(users(), d);
    ASSERT_NE(id, cID());
    EXPECT_EQ(std::strlen(users().current_user->first_name), 63u);
    // Takes up each place that is left. Create_Item_At returns a positive index while there is
    // room, so the loop ends when the collection is full.
    while (users().Create_Item_At() > 0) {
    }
    DebugCapture log;
    EXPECT_EQ(cKT_UserList::Add_User(users(), Details("Late", "Comer")), cID());
    EXPECT_TRUE(log.Has("cKT_Users::Cant create a new User - Run out of space or no space to do it"));
}

TEST_F(Users, TheOwnerOfAPlayerIsTheUserWhoseSquadHoldsHim) {
    cKT_Club& mine = Add_Club(1);
    cKT_Club& other = Add_Club(2);
    mine.Squad_Add(Player_ID(5));
    other.Squad_Add(Player_ID(6));
    // The clubs are crossed on purpose: user 1 holds club 2 and user 2 holds club 1. A search that
    // confused the two indexes would name the wrong owner.
    cKT_UserList::Add_User(users(), Details("A", "B", other.id));
    cKT_UserList::Add_User(users(), Details("C", "D", mine.id));
    ASSERT_EQ(users().current_user, users().Item_At(2));
    EXPECT_EQ(users().Find_User_Owning(Player_ID(5)), users().Item_At(2));
    // The first user is found although the second is the current one, so the search covers the
    // collection. A player in neither squad gives null.
    EXPECT_EQ(users().Find_User_Owning(Player_ID(6)), users().Item_At(1));
    EXPECT_EQ(users().Find_User_Owning(Player_ID(7)), nullptr);
}

TEST_F(Users, TheUserIsSavedAndLoadedFieldByField) {
    Add_Club(12);
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(12), cID(KTCORE_TYPEID_Country, 34)));
    cKT_User& user = *users().current_user;
    ASSERT_TRUE(user.Club_List_Add(Club_ID(40)));
    ASSERT_TRUE(user.Club_List_Add(Club_ID(2047)));
    // The second argument marks the entry as a job. It is stored as the index 41 with
    // JOB_ENTRY_FLAG set in the same word, which the loaded list must show again.
    ASSERT_TRUE(user.Club_List_Add(Club_ID(41), 1));
    ASSERT_EQ(Save_Users(), BPC_ERR_OK);

    // Throws the users away and creates the collection anew, so that each value checked below
    // comes from the save.
    users().Clear();
    ASSERT_EQ(users().Create_Collection(), BPC_ERR_OK);
    ASSERT_EQ(Load_Users(), BPC_ERR_OK);
    const cKT_User* loaded = users().current_user;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, users().Item_At(1));
    cID own;
    loaded->Get_ID(&own);
    EXPECT_EQ(own, User_ID(1));
    EXPECT_EQ(loaded->own_id, User_ID(1));
    EXPECT_STREQ(loaded->first_name, "Ann");
    EXPECT_STREQ(loaded->surname, "Lee");
    EXPECT_EQ(loaded->Get_Club_ID(nullptr), Club_ID(12));
    EXPECT_EQ(loaded->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 34));
    // Noted clubs are kept as plain indexes in the order they were added, not as full IDs.
    EXPECT_EQ(loaded->noted_clubs, (std::vector<uint32_t>{40, 2047, 41 | cKT_User::JOB_ENTRY_FLAG}));
    EXPECT_EQ(loaded->Is_Active(), 1);
    EXPECT_STREQ(users().GetName(), "Users");
}

// Loading a block without a user reports that there was no data and still removes the user from
// the game before, so he cannot live on in the loaded one.
TEST_F(Users, ASaveWithoutAUserLoadsAsNoUserWithAWarning) {
    ASSERT_EQ(Save_Users(), BPC_ERR_OK);
    cKT_UserList::Add_User(users(), Details("Left", "Over"));  // the game before the load
    EXPECT_EQ(Load_Users(), BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(users().current_user, nullptr);
    EXPECT_EQ(users().GetCount(), 0);
}

TEST_F(Users, AUserRecordNoUserCanTakeSetsNoCurrentUser) {
    // The record is built by hand from zeros, because no real user could write the IDs tried
    // below.
    std::string record(cKT_User::SAVE_RECORD_SIZE, '\0');
    auto put = [&record](size_t offset, uint32_t value) {
        uint8_t b[4];
        BPC_PutU32(b, value);
        record.replace(offset, 4, reinterpret_cast<char*>(b), 4);
    };
    // The manager part's check word. Without 3456 here the load would already stop at that part
    // and never show what happens to the ID.
    put(5496, 3456);
    put(5532, 1234);
    struct Case {
        const char* name;
        uint32_t id;
        const char* message;
        int32_t result;
    } cases[] = {
        {"a line past the collection", User_ID(40).GetValue(), "Serialise In: User - Cant Create ID [40]", BPC_ERR_OK},
        {"line 0", User_ID(0).GetValue(), "Serialise In: User - Cant Create ID [0]", BPC_ERR_OK},
        {"not a user", Club_ID(1).GetValue(), "Serialise In: User - Cant Create ID [1]", BPC_ERR_OK},
    };
    // An ID that cannot be used is reported and skipped, and the load itself still succeeds. The
    // message prints the index alone: club 1 is refused as [1] although user index 1 is free, so
    // the type is checked as well as the index.
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        put(5500, c.id);
        ASSERT_EQ(save.Save([&record] {
            return kt_test::WriteRawBlocks({{"USER", cKT_User::SAVE_RECORD_SIZE, 1,
                                             std::vector<uint8_t>(record.begin(), record.end())}});
        }),
                  BPC_ERR_OK);
        // Someone must be there before the load, or the empty collection checked afterwards would
        // prove nothing.
        cKT_UserList::Add_User(users(), Details("Left", "Over"));
        DebugCapture log;
        EXPECT_EQ(Load_Users(), c.result) << c.name;
        EXPECT_TRUE(log.Has(c.message)) << c.name;
        EXPECT_EQ(users().current_user, nullptr) << c.name;
        EXPECT_EQ(users().GetCount(), 0) << c.name;
    }
}

TEST_F(Users, ALoadedUserKeepsOnlyTheClubThatNamesHimAsItsManager) {
    Add_Club(12);
    Add_Club(13);
    Add_Club(14);
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(12)));
    ASSERT_NE(users().current_user, nullptr);
    // The books are set to club 12 so that the record carries them. The cases then show whether
    // they go when the club does.
    users().current_user->accounts.club = Club_ID(12);  // his club's books travel in his record
    ASSERT_EQ(Save_Users(), BPC_ERR_OK);
    // A second save whose USER block holds zero records, for the case where the clubs name users
    // but the save has none.
    kt_test::SaveHarness empty;
    ASSERT_EQ(empty.Save([] { return kt_test::WriteRawBlocks({{"USER", cKT_User::SAVE_RECORD_SIZE, 0, {}}}); }),
              BPC_ERR_OK);

    struct Case {
        const char* name;
        bool saved_user;
        cID managers[3];  // of clubs 12, 13, 14 before the load
        cID want_managers[3];
        cID want_user_club;
    };
    const cID none;
    // Both sides must agree. When clubs 12 and 13 both name user 1, his record decides for 12, and
    // 13 is left without a manager. A club naming user 2, who is not in the save, loses him in the
    // same way. When club 12 names manager 7, the club stands and the user loads without one.
    const Case cases[] = {
        {"his club names him", true, {User_ID(1), Manager_ID(3), none}, {User_ID(1), Manager_ID(3), none}, Club_ID(12)},
        {"his club has another manager", true, {Manager_ID(7), none, none}, {Manager_ID(7), none, none}, none},
        {"another club names him too", true, {User_ID(1), User_ID(1), none}, {User_ID(1), none, none}, Club_ID(12)},
        {"a club names a user the save lacks", true, {User_ID(1), none, User_ID(2)}, {User_ID(1), none, none},
         Club_ID(12)},
        {"no user in the save", false, {User_ID(1), none, User_ID(2)}, {none, none, none}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        // Clubs are not loaded here, so their state is set by hand before each load, with the user
        // bit matching the manager. The loader then has to keep the two in step.
        for (uint16_t i = 0; i < 3; ++i) {
            cKT_Club* club = core().clubs.Get(12 + i);
            club->staff.manager = c.managers[i];
            // As the clubs' records leave it: the bit with a user manager.
            club->flags &= ~cKT_Club::FLAG_USER_CLUB;
            if (c.managers[i].GetTypeIndex() == KTCORE_TYPEID_User) club->flags |= cKT_Club::FLAG_USER_CLUB;
        }
        if (c.saved_user) {
            ASSERT_EQ(Load_Users(), BPC_ERR_OK);
        } else {
            empty.Load([this] { return users().Load_Block(); });
            EXPECT_EQ(kt_test::g_load_result, BPC_ERR_SS_NO_DATA);
        }
        for (uint16_t i = 0; i < 3; ++i) {
            const cKT_Club* club = core().clubs.Get(12 + i);
            EXPECT_EQ(club->staff.manager, c.want_managers[i]) << 12 + i;
            // Whatever the loader did to the manager, the user bit must say the same. A bit left
            // behind would treat a club without a user as a user's club.
            EXPECT_EQ(club->Is_User_Club(), club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_User) << 12 + i;
        }
        if (c.saved_user) {
            ASSERT_NE(users().current_user, nullptr);
            EXPECT_EQ(users().current_user->Get_Club_ID(nullptr), c.want_user_club);
            // A club that is not his keeps its own books: his record's copy of them goes with the club.
            EXPECT_EQ(users().current_user->accounts.club, c.want_user_club);
        }
    }
}

TEST_F(Users, SeededMutationsOfTheUserBlockAreRefusedOrWellFormed) {
    Add_Club(12);
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(12), cID(KTCORE_TYPEID_Country, 34)));
    users().current_user->Club_List_Add(Club_ID(40));
    std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
    users().current_user->Fill_Record(record.data());
    const std::string good = kt_test::StreamOf({{"USER", cKT_User::SAVE_RECORD_SIZE, 1, record}});
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(2515);
    // Words for the damage to plant: extremes, a user index that exists and one that does not, and
    // the manager part's check word. They reach branches that random bytes would rarely hit.
    const std::vector<uint32_t> words = {0, 1, 0xFFFFFFFFu, User_ID(1).GetValue(), User_ID(31).GetValue(), 5564, 3456};
    DebugCapture quiet;
    for (int round = 0; round < 200; ++round) {
        BPC_Error().ResetForTests();
        const std::string damaged = kt_test::DamageStream(good, random, round, words);
        Save_Stream(save, damaged);
        Load_Users();
        const cKT_User* user = users().current_user;
        // No current user means the block was refused, which is a good outcome. The checks below
        // apply when the damaged block was accepted.
        if (user == nullptr) continue;
        cID own;
        user->Get_ID(&own);
        EXPECT_EQ(own.GetTypeIndex(), KTCORE_TYPEID_User);
        // An accepted user must stand at the index his own ID names, or a lookup by ID would find
        // someone else.
        EXPECT_EQ(users().Item_At(own.GetItemIndex()), user);
        EXPECT_LT(std::strlen(user->first_name), 64u);
        EXPECT_LE(user->noted_clubs.size(), 16u);
        EXPECT_TRUE(user->Get_Club_ID(nullptr) == cID() || user->Get_Club_ID(nullptr).GetTypeIndex() == KTCORE_TYPEID_Club);
        EXPECT_TRUE(user->accounts.club == cID() || user->accounts.club.GetTypeIndex() == KTCORE_TYPEID_Club);
        // Price settings are bound to the range from 0 to HIGHEST_PRICE, so even an accepted block
        // may not hold a value outside it.
        for (int32_t setting : user->accounts.price_settings) {
            EXPECT_GE(setting, 0);
            EXPECT_LE(setting, cKT_Accounts::HIGHEST_PRICE);
        }
    }
}

TEST_F(Users, AUserClubsMoneyLandsInHisOwnAccounts) {
    cKT_Club& club = Add_Club(12);
    // An amount large enough to stay positive through the postings below, and easy to follow to
    // the end.
    club.balance = 400000;
    Add_Club(13).balance = 7000;
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(12)));
    cKT_User& user = *users().current_user;
    // Arriving at the club opens his books at its bank balance.
    KT_User_Services().Initialise_Accounts(user, club);
    EXPECT_EQ(user.accounts.club, Club_ID(12));
    EXPECT_EQ(user.accounts.current_balance, 400000);
    // Pointers are compared, not contents: the services must return the accounts inside the user,
    // or postings would go to a copy and be lost.
    EXPECT_EQ(KT_Accounts_Services().Find_User_Accounts(Club_ID(12)), &user.accounts);
    EXPECT_EQ(KT_Accounts_Services().Current_User_Accounts(), &user.accounts);
    EXPECT_EQ(KT_Accounts_Services().Find_User_Accounts(Club_ID(13)), nullptr);
    EXPECT_EQ(KT_Accounts_Services().Find_User_Accounts(cID()), nullptr);

    // The first club receives and the second pays. For club 12 this is 2500 in, and the next line,
    // with the clubs turned round, is 900 out.
    cKT_Accounts::TransferMoney(Club_ID(12), Club_ID(13), 2500, 17);  // gate receipts
    cKT_Accounts::TransferMoney(Club_ID(13), Club_ID(12), 900, 5);    // a fee the user's club pays
    KT_User_Services().Post_Expenditure(user, 300, cKT_User::EXPENDITURE_OTHER);
    // One posting counts in the month and in the season alike. The receipt is checked in the month
    // and the fee in the season.
    EXPECT_EQ(user.accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::GATE_RECEIPTS], 2500);
    EXPECT_EQ(user.accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::TRANSFER_FEES_PAID], 900);
    EXPECT_EQ(user.accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::OTHER_EXPENDITURE], 300);
    // 400000 + 2500 - 900 - 300 = 401300, so each posting moved the balance once, with the right
    // sign.
    EXPECT_EQ(user.accounts.current_balance, 400000 + 2500 - 900 - 300);
    EXPECT_EQ(KT_User_Services().Accounts_Checksum(user), user.accounts.Get_Checksum());
    EXPECT_NE(KT_User_Services().Accounts_Checksum(user), 0u);

    // Leaving hands the balance back to the club and closes the books.
    KT_User_Services().Accounts_Leave_Club(user, club);
    // The club takes over the 401300 and the books lose their club, so a later search for club 12
    // does not find them.
    EXPECT_EQ(club.balance, 400000 + 2500 - 900 - 300);
    EXPECT_EQ(user.accounts.club, cID());
}

TEST_F(Users, HisAccountsTravelInTheUserRecordAndADamagedImageRefusesTheLoad) {
    Add_Club(12).balance = 50000;
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(12)));
    KT_User_Services().Initialise_Accounts(*users().current_user, *core().clubs.Get(12));
    cKT_Accounts& accounts = users().current_user->accounts;
    accounts.Post(cKT_Accounts::GATE_RECEIPTS, 1234);
    accounts.Post(cKT_Accounts::PLAYER_WAGES, 99);
    accounts.price_settings[cKT_Accounts::PRICE_CURRENT] = 6;
    // Taken while the books are good. Each damaged case further down changes one word in a copy of
    // this record.
    std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
    users().current_user->Fill_Record(record.data());

    ASSERT_EQ(Save_Users(), BPC_ERR_OK);
    // Empties the books in memory before the load, so the figures below must come from the record.
    // The balance of 51135 is 50000 + 1234 - 99.
    users().current_user->accounts.Reset();
    ASSERT_EQ(Load_Users(), BPC_ERR_OK);
    ASSERT_NE(users().current_user, nullptr);
    const cKT_Accounts& loaded = users().current_user->accounts;
    EXPECT_EQ(loaded.club, Club_ID(12));
    EXPECT_EQ(loaded.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::GATE_RECEIPTS], 1234);
    EXPECT_EQ(loaded.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::PLAYER_WAGES], 99);
    EXPECT_EQ(loaded.current_balance, 50000 + 1234 - 99);
    EXPECT_EQ(loaded.price_settings[cKT_Accounts::PRICE_CURRENT], 6);

    // The image lies at byte 168 of the record: price settings at +328, the club at +344.
    struct Case {
        const char* name;
        int32_t offset;
        uint32_t word;
    } cases[] = {
        {"a price beyond the table", 168 + 328, 7},
        {"a negative price", 168 + 332, 0xFFFFFFFFu},
        {"a club id of another type", 168 + 344, cID(KTCORE_TYPEID_Player, 12).GetValue()},
        {"another club's books", 168 + 344, Club_ID(40).GetValue()},
        {"an unknown parachute state", 168 + 388, 3u << cKT_Accounts::PARACHUTE_SHIFT},
    };
    // Each case changes one word of the accounts image. A setting of 6 loaded well above, so 7 is
    // the first value refused. Books naming club 40 are refused although that ID is well formed,
    // because the user is at club 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        std::vector<uint8_t> damaged = record;
        BPC_PutU32(damaged.data() + c.offset, c.word);
        kt_test::SaveHarness bad;
        Save_Stream(bad, kt_test::StreamOf({{"USER", cKT_User::SAVE_RECORD_SIZE, 1, damaged}}));
        DebugCapture log;
        bad.Load([this] { return users().Load_Block(); });
        EXPECT_EQ(kt_test::g_load_result, BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_EQ(users().current_user, nullptr);  // nothing of him is kept
        // With no user kept, the services must not offer his half-read books for club 12 either.
        EXPECT_EQ(KT_Accounts_Services().Find_User_Accounts(Club_ID(12)), nullptr);
    }
}

// The daily step runs when the clock reports a new day, and the reputation update follows it when
// day and month are both the first of July. The June case shows that the first of a month is not
// enough, and the last case that the date alone is not either.
TEST_F(Users, TheUsersDayRunsOnANewDayAndTheReputationUpdateOnFirstJuly) {
    cKT_UserList::Add_User(users(), Details("Ann", "Lee"));
    struct Case {
        const char* name;
        uint32_t flags;
        BPC_PackedTime today;
        std::vector<std::string> calls;
    } cases[] = {
        {"1 July", KT_CLOCK_NEW_DAY, Make_Packed_Time(1, 7, 2012), {"user day 1 0", "reputation 1"}},
        {"2 July", KT_CLOCK_NEW_DAY, Make_Packed_Time(2, 7, 2012), {"user day 1 0"}},
        {"1 June", KT_CLOCK_NEW_DAY, Make_Packed_Time(1, 6, 2012), {"user day 1 0"}},
        {"no new day", 0, Make_Packed_Time(1, 7, 2012), {}},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        EXPECT_EQ(users().Process_Day(0, c.flags, c.today), BPC_ERR_OK) << c.name;
        EXPECT_EQ(services.calls, c.calls) << c.name;
    }

    // Through the core's step table, with the core's clock.
    services.calls.clear();
    // The step takes its flags and date from the core's clock instead of arguments. The time of
    // 9:30 shows that the hour plays no part in recognising 1 July.
    core().clock.flags = KT_CLOCK_NEW_DAY;
    core().clock.packed_now = Make_Packed_Time(1, 7, 2013, 9, 30);
    ASSERT_EQ(KT_Core_Default_Steps().users_day(&core()), BPC_ERR_OK);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"user day 1 0", "reputation 1"}));

    services.calls.clear();
    // When the user's day fails, the error is returned and the reputation update is left out,
    // although the date is 1 July.
    services.fail_user_day = true;
    DebugCapture log;
    EXPECT_EQ(users().Process_Day(0, KT_CLOCK_NEW_DAY, Make_Packed_Time(1, 7, 2012)), BPC_ERR_GENERIC);
    EXPECT_TRUE(log.Has("Users ERROR: Error Processing Users"));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"user day 1 0"}));

    BPC_Error().ResetForTests();
    // Users whose collection was never created have nobody to process, and that counts as success,
    // not as an error.
    cKT_Users never_created;
    EXPECT_EQ(never_created.Process_Day(1, KT_CLOCK_NEW_DAY, Make_Packed_Time(1, 7, 2012)), BPC_ERR_OK);
}

TEST_F(Users, TheInboxCallbackDropsANotedClub) {
    cKT_UserList::Add_User(users(), Details("Ann", "Lee"));
    cKT_User* user = users().current_user;
    user->Club_List_Add(Club_ID(4));
    user->Club_List_Add(Club_ID(9));
    const cID nine = Club_ID(9);
    // The callback gets the club's full ID by pointer and removes the matching index, so 9 goes
    // and 4 stays. A null pointer is answered with an error.
    EXPECT_EQ(cKT_Users::Remove_Noted_Club_Callback(user, &nine), BPC_ERR_OK);
    EXPECT_EQ(user->noted_clubs, std::vector<uint32_t>{4});
    EXPECT_EQ(cKT_Users::Remove_Noted_Club_Callback(user, nullptr), BPC_ERR_GENERIC);
}

TEST_F(Users, TheGameAnswersTheCurrentUserQuery) {
    cKT_User_Facts facts;
    // Without a current user the query returns false, so a caller has to check the result before
    // using the facts.
    EXPECT_FALSE(KT_Club_Queries().Get_Current_User(&facts));
    Add_Club(6);
    cKT_UserList::Add_User(users(), Details("Ann", "Lee", Club_ID(6)));
    users().current_user->Club_List_Add(Club_ID(8));
    ASSERT_TRUE(KT_Club_Queries().Get_Current_User(&facts));
    EXPECT_EQ(facts.id, User_ID(1));
    EXPECT_EQ(facts.club, Club_ID(6));
    // The user stores the index 8, and the query hands it out as a full club ID.
    EXPECT_EQ(facts.noted_clubs, std::vector<cID>{Club_ID(8)});
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
