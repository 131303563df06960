/** @file cKT_Interface_User_test.cpp The front end's user record: typed names, creating the user, moving him to a club, LOG_USER and the finders. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_UserFakes.h"
#include "cKT_Interface_User.h"
#include "cKT_Users.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

// Follows the front end's user record from a typed name to the save file. Initialise_User turns
// the record into the current user and writes the new id back; only then can Move_User_To_Club
// take him to a club, and Save and Load carry the record through the LOG_USER block.
// KT_Interface_User() is one record shared by all tests, so it is cleared both before and after
// each. The recording services and inbox belong to the fixture, so they are installed after the
// club world is up and unhooked before they are destroyed.
class InterfaceUser : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_User_Services(&user_services);
        KT_Set_Informer_Queries(&inbox);
        Clear_Record();
    }
    void TearDown() override {
        Clear_Record();
        KT_Set_Informer_Queries(nullptr);
        KT_Set_User_Services(nullptr);
        ClubWorld::TearDown();
    }
    // The names are zeroed over their full width, so no bytes behind a shorter name's end are left
    // for a later test to find.
    static void Clear_Record() {
        cKT_Interface_User& r = KT_Interface_User();
        cKT_Interface_User::Reset(&r);
        std::memset(r.first_name, 0, sizeof r.first_name);
        std::memset(r.surname, 0, sizeof r.surname);
    }
    // Writes a block whose size and count are stated apart from its bytes, so a test can store
    // records that Save itself would not produce.
    int32_t Save_Raw(const std::vector<uint8_t>& image, int32_t count, int32_t size = cKT_Interface_User::RECORD_SIZE) {
        return save.Save([&] { return kt_test::WriteRawBlocks({{"LOG_USER", size, count, image}}); });
    }
    // The harness leaves the callback's result in g_load_result, so it is read straight after the
    // load, before another one replaces it.
    int32_t Load() {
        save.Load([] { return cKT_Interface_User::Load(); });
        return kt_test::g_load_result;
    }

    user_test::cRecordingUserServices user_services;
    informer_test::cRecordingInformer inbox;
    kt_test::SaveHarness save;
};

TEST_F(InterfaceUser, TypedNamesSplitIntoFirstNameAndSurname) {
    struct Case {
        const char* text;
        const char* first;
        const char* last;
    };
    const std::string sixty_three(63, 'a');
    // Spaces at the end are dropped first, then the text is cut at its first space and the rest is
    // kept as it is, so a second space stays at the front of the surname. Without a space the
    // whole text is the surname and the first name becomes a single space; with a space in front
    // the first name is empty.
    const Case cases[] = {
        {"Ann Lee", "Ann", "Lee"},
        {"Ann  Lee", "Ann", " Lee"},
        {"Ann Mary Lee", "Ann", "Mary Lee"},
        {"Lee", " ", "Lee"},
        {"Lee ", " ", "Lee"},
        {"Lee   ", " ", "Lee"},
        {" Lee", "", "Lee"},
        {sixty_three.c_str(), " ", sixty_three.c_str()},
    };
    cKT_Interface_User record;
    for (const Case& c : cases) {
        cKT_Interface_User::Split_User_Name(c.text, &record);
        EXPECT_STREQ(record.first_name, c.first) << c.text;
        EXPECT_STREQ(record.surname, c.last) << c.text;
    }
    // Too long or empty: nothing changes; null: both empty.
    cKT_Interface_User::Split_User_Name("Ann Lee", &record);
    // One character past the limit: 63 were taken above, 64 must leave Ann Lee in place, not a
    // shortened name.
    const std::string sixty_four(64, 'b');
    for (const char* text : {sixty_four.c_str(), ""}) {
        cKT_Interface_User::Split_User_Name(text, &record);
        EXPECT_STREQ(record.first_name, "Ann");
        EXPECT_STREQ(record.surname, "Lee");
    }
    cKT_Interface_User::Split_User_Name(nullptr, &record);
    EXPECT_STREQ(record.first_name, "");
    EXPECT_STREQ(record.surname, "");
}

TEST_F(InterfaceUser, SettersTakeOneToSixtyThreeCharacters) {
    cKT_Interface_User record;
    const std::string sixty_three(63, 'c');
    const std::string sixty_four(64, 'd');
    cKT_Interface_User::Set_Firstname("Ann", &record);
    // Null leaves the old name alone, whereas a text that is empty or too long clears it. This
    // differs from Split_User_Name, which keeps the old names for those and clears them for null.
    cKT_Interface_User::Set_Firstname(nullptr, &record);
    EXPECT_STREQ(record.first_name, "Ann");
    cKT_Interface_User::Set_Surname(sixty_three.c_str(), &record);
    EXPECT_EQ(std::string(record.surname), sixty_three);
    cKT_Interface_User::Set_Surname(sixty_four.c_str(), &record);
    EXPECT_STREQ(record.surname, "");
    cKT_Interface_User::Set_Firstname("", &record);
    EXPECT_STREQ(record.first_name, "");
}

TEST_F(InterfaceUser, InitialisingMakesTheCurrentUserFromTheRecord) {
    cKT_Interface_User& r = KT_Interface_User();
    r.nationality = cID(KTCORE_TYPEID_Country, 12);
    EXPECT_TRUE(cKT_Interface_User::Initialise_User(&r));  // both names empty: one space each
    // The id is written back into the record; later moves find the user through it.
    EXPECT_EQ(r.user_id, User_ID(1));
    const cKT_User* user = core().users.current_user;
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->first_name, " ");
    EXPECT_STREQ(user->surname, " ");
    EXPECT_EQ(user->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 12));
    EXPECT_EQ(Get_User_ID(nullptr), User_ID(1));
    EXPECT_EQ(Get_User_Club(), nullptr);
    EXPECT_FALSE(cKT_Interface_User::Initialise_User(nullptr));
}

TEST_F(InterfaceUser, MovingTheUserToAClubTakesItFromItsManager) {
    cKT_Interface_User& r = KT_Interface_User();
    cKT_Interface_User::Split_User_Name("Ann Lee", &r);
    ASSERT_TRUE(cKT_Interface_User::Initialise_User(&r));
    cKT_Club& old_club = Add_Club(3);
    cKT_Club& club = Add_Club(5);
    club.staff.manager = Manager_ID(7);
    cKT_Staff_Contract contract;
    contract.club = club.id;
    contract.person = r.user_id;

    cKT_Interface_User::Move_User_To_Club(&r, club.id, nullptr);  // no contract: nothing
    EXPECT_EQ(Get_User_Club_ID(nullptr), cID());
    // The number fits club 5, but an id without a type names nothing, so the user stays without a
    // club.
    cKT_Interface_User::Move_User_To_Club(&r, cID::FromValue(5), &contract);  // no type: nothing
    EXPECT_EQ(Get_User_Club_ID(nullptr), cID());

    // The contract names club 5, yet the user lands at club 3: the id passed in decides, not the
    // contract.
    cKT_Interface_User::Move_User_To_Club(&r, old_club.id, &contract);
    EXPECT_EQ(Get_User_Club(), &old_club);
    // The second move has to settle both clubs: the manager of club 5 goes to the front of its
    // former managers, and club 3 is left with no manager and is no longer the user's club.
    cKT_Interface_User::Move_User_To_Club(&r, club.id, &contract);
    EXPECT_EQ(Get_User_Club(), &club);
    EXPECT_EQ(r.club, club.id);
    EXPECT_EQ(club.staff.manager, User_ID(1));
    EXPECT_EQ(club.staff.former_managers[0], Manager_ID(7));
    EXPECT_TRUE(club.Is_User_Club());
    EXPECT_FALSE(old_club.Is_User_Club());
    EXPECT_EQ(old_club.staff.manager, cID());
    EXPECT_EQ(core().users.Find_By_Club(club.id), core().users.current_user);
    EXPECT_EQ(core().users.Find_By_Club(old_club.id), nullptr);

    // Emptied so that only the next move is counted: moving to the club he already has must not
    // call the services at all.
    user_services.calls.clear();
    cKT_Interface_User::Move_User_To_Club(&r, club.id, &contract);  // his club already
    EXPECT_TRUE(user_services.calls.empty());
}

TEST_F(InterfaceUser, FindersLookAtTheCurrentUserFirst) {
    cKT_Interface_User& r = KT_Interface_User();
    cKT_Interface_User::Split_User_Name("Ann Lee", &r);
    ASSERT_TRUE(cKT_Interface_User::Initialise_User(&r));
    EXPECT_EQ(core().users.Find_By_Shortlisted(Player_ID(9)), nullptr);
    // A place well into the list, so a search that stops after the first few entries would fail.
    core().users.current_user->shortlist[50] = Player_ID(9);
    EXPECT_EQ(core().users.Find_By_Shortlisted(Player_ID(9)), core().users.current_user);
    // An empty id must find nobody, even though most of the shortlist was never filled.
    EXPECT_EQ(core().users.Find_By_Shortlisted(cID()), nullptr);
    EXPECT_EQ(core().users.Sum_Checksums(), core().users.current_user->Get_Checksum());
}

TEST_F(InterfaceUser, LogUserRoundTripAndRefusedCounts) {
    cKT_Interface_User& r = KT_Interface_User();
    r.flags = 0xFFFFFFFFu;
    r.user_id = User_ID(1);
    r.nationality = cID(KTCORE_TYPEID_Country, 4);
    r.reserved = 77;
    r.club = Club_ID(12);
    cKT_Interface_User::Split_User_Name("Ann Lee", &r);
    ASSERT_EQ(save.Save([] { return cKT_Interface_User::Save(); }), BPC_ERR_OK);
    // Wiped between saving and loading, so the values checked below can only have come from the
    // saved block.
    Clear_Record();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(r.flags, 0xFFFFFFFFu);
    EXPECT_EQ(r.user_id, User_ID(1));
    EXPECT_EQ(r.nationality, cID(KTCORE_TYPEID_Country, 4));
    EXPECT_EQ(r.reserved, 77u);
    EXPECT_EQ(r.club, Club_ID(12));
    EXPECT_STREQ(r.first_name, "Ann");
    EXPECT_STREQ(r.surname, "Lee");

    std::vector<uint8_t> image(cKT_Interface_User::RECORD_SIZE, 'z');  // names without an end
    // Bytes 4 to 19 hold the ids and the reserved word. Zeroed, they get past the check of the
    // ids, so the load reaches the names, which must then be ended after 63 characters.
    std::memset(image.data() + 4, 0, 16);                              // and no ids
    ASSERT_EQ(Save_Raw(image, 1), BPC_ERR_OK);
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(std::strlen(r.first_name), 63u);
    EXPECT_EQ(std::strlen(r.surname), 63u);

    // The block must hold exactly one record; none is refused just as two are.
    for (int32_t count : {0, 2}) {
        BPC_Error().ResetForTests();
        std::vector<uint8_t> images(static_cast<size_t>(count) * cKT_Interface_User::RECORD_SIZE, 0);
        ASSERT_EQ(Save_Raw(images, count), BPC_ERR_OK);
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD) << count;
    }
    BPC_Error().ResetForTests();
}

TEST_F(InterfaceUser, LogUserIdsOfAnotherKindAreRefusedAndTheRecordKept) {
    struct Case {
        const char* what;
        size_t offset;
        cID id;
    };
    // The offsets are those of the ids in the record: user at 4, nationality at 8, club at 16.
    const Case cases[] = {
        {"a player as the user", 4, Player_ID(3)},
        {"a club as the user", 4, Club_ID(5)},
        {"a club as the nationality", 8, Club_ID(5)},
        {"a user as the club", 16, User_ID(1)},
        {"a player as the club", 16, Player_ID(3)},
    };
    cKT_Interface_User& r = KT_Interface_User();
    for (const Case& c : cases) {
        // These values all differ from the ones in the image, so a load that copies some fields
        // before refusing the block would be noticed.
        r.flags = 9;
        r.user_id = User_ID(2);
        r.nationality = cID(KTCORE_TYPEID_Country, 4);
        r.club = Club_ID(12);
        std::vector<uint8_t> image(cKT_Interface_User::RECORD_SIZE, 0);
        BPC_PutU32(image.data() + 4, User_ID(1).GetValue());
        BPC_PutU32(image.data() + 8, cID(KTCORE_TYPEID_Country, 7).GetValue());
        BPC_PutU32(image.data() + 16, Club_ID(5).GetValue());
        // Overwrites one id of an otherwise well-formed image, so each case can be refused for
        // that id alone.
        BPC_PutU32(image.data() + c.offset, c.id.GetValue());
        ASSERT_EQ(Save_Raw(image, 1), BPC_ERR_OK);
        EXPECT_EQ(Load(), BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        EXPECT_EQ(r.flags, 9u) << c.what;
        EXPECT_EQ(r.user_id, User_ID(2)) << c.what;
        EXPECT_EQ(r.nationality, cID(KTCORE_TYPEID_Country, 4)) << c.what;
        EXPECT_EQ(r.club, Club_ID(12)) << c.what;
        BPC_Error().ResetForTests();
    }
}

TEST_F(InterfaceUser, ArrivingAtAClubMovesOnlyAUserTheRecordNames) {
    cKT_Interface_User& r = KT_Interface_User();
    cKT_Interface_User::Split_User_Name("Ann Lee", &r);
    ASSERT_TRUE(cKT_Interface_User::Initialise_User(&r));
    cKT_Club& mine = Add_Club(5);
    cKT_Club& theirs = Add_Club(6);
    cKT_Player& star = Add_Player(theirs, 1, 90);
    // The id is of the wrong type but names a real player at club 6. If the arrival moved whoever
    // the record names without looking at the type, the star would end up at club 5.
    r.user_id = Player_ID(1);  // as a record from before the ids were checked may hold it
    core().users.current_user->Set_Club(mine.id);
    EXPECT_EQ(core().users.current_user->Get_Club_ID(nullptr), mine.id);
    EXPECT_EQ(star.Get_Club_ID(nullptr), theirs.id);
}

TEST_F(InterfaceUser, SeededMutationsOfTheLogUserBlockAreRefusedOrWellFormed) {
    cKT_Interface_User& r = KT_Interface_User();
    cKT_Interface_User::Split_User_Name("Ann Lee", &r);
    r.user_id = User_ID(1);
    std::vector<uint8_t> image(cKT_Interface_User::RECORD_SIZE, 0);
    BPC_PutU32(image.data() + 4, User_ID(1).GetValue());
    // Three bytes without a terminator; the zeroed image behind them ends the name.
    std::memcpy(image.data() + 20, "Ann", 3);
    std::memcpy(image.data() + 85, "Lee", 3);
    const std::string good = kt_test::StreamOf({{"LOG_USER", cKT_Interface_User::RECORD_SIZE, 1, image}});
    // A fixed seed, so that a failing round, printed with its number, comes up again on the next
    // run.
    std::mt19937 random(4141);
    const std::vector<uint32_t> words = {0, 1, 2, 0xFFFFFFFFu, 152, 153};
    int32_t loaded = 0;
    int32_t refused = 0;
    for (int round = 0; round < 150; ++round) {
        BPC_Error().ResetForTests();
        Save_Stream(save, kt_test::DamageStream(good, random, round, words));
        // Either outcome is fine for a damaged stream. If it loads, though, both names must end
        // within 64 bytes, or later readers would run past them.
        if (Load() != BPC_ERR_OK) {
            ++refused;
            continue;
        }
        ++loaded;
        EXPECT_LT(std::strlen(r.first_name), 64u) << round;
        EXPECT_LT(std::strlen(r.surname), 64u) << round;
    }
    // Both outcomes have to occur: if all rounds were refused the name checks would never have
    // run, and if all loaded the damage would have tested no refusal.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
