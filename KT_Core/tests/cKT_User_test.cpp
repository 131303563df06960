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
#include "KT_UserFakes.h"
#include "cKT_Interface_User.h"
#include "cKT_UserList.h"
#include "cKT_Users.h"

using namespace club_test;

namespace {

class UserWorld : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_User_Services(&user_services);
        KT_Set_Informer_Queries(&inbox);
        cKT_Interface_User::Reset(&KT_Interface_User());
        cKT_New_User details;
        std::strcpy(details.first_name, "Ann");
        std::strcpy(details.surname, "Lee");
        ASSERT_EQ(cKT_UserList::Add_User(core().users, details), User_ID(1));
        KT_Interface_User().user_id = User_ID(1);
    }
    void TearDown() override {
        cKT_Interface_User::Reset(&KT_Interface_User());
        KT_Set_Informer_Queries(nullptr);
        KT_Set_User_Services(nullptr);
        ClubWorld::TearDown();
    }
    cKT_User& user() { return *core().users.current_user; }
    // A tactic of his own at the index with players 1-11 as starters (slot k holds player k + 1).
    cKT_Tactic& Own_Tactic(int32_t index) {
        if (user().tactics.GetCapacity() == 0) user().tactics.Create(cKT_TacticSystem::SAVE_NAME);
        EXPECT_EQ(user().tactics.Create_Item(index), index);
        cKT_Tactic& t = *user().tactics.Get_Tactic(index);
        t.id = cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(index));
        for (int32_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) {
            t.slots[k].player = Player_ID(static_cast<uint16_t>(k + 1));
            t.slots[k].position = static_cast<uint8_t>(k + 1);
        }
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
    player.Set_Value_Cache(123456);
    user_services.fixtures_ahead = 15;
    user_services.european = true;
    user_services.contracts[{club.id.GetValue(), User_ID(1).GetValue()}] = {90000, Date(1, 7, 2011)};
    user().shortlist[0] = Player_ID(3);  // his own player now
    user().Set_Reputation(64);

    user().Set_Club(club.id);
    EXPECT_EQ(user().Get_Club_ID(nullptr), club.id);
    EXPECT_TRUE(club.Is_User_Club());
    EXPECT_EQ(club.staff.manager, User_ID(1));
    EXPECT_EQ(KT_Interface_User().club, club.id);
    EXPECT_EQ(user_services.calls,
              (std::vector<std::string>{"squad contracts 5", "staff for user 5", "take facilities 5", "accounts 5",
                                        "tv 1", "fixtures ahead 66 5", "european 5", "board funds"}));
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
    EXPECT_EQ(user().Get_Reputation_At_Check(), 64);
    EXPECT_EQ(user().Get_Club_Rating(), 70);
    EXPECT_EQ(user().clubs_joined, 1u);

    // The same club again changes nothing.
    user_services.calls.clear();
    services.calls.clear();
    user().Set_Club(club.id);
    EXPECT_TRUE(user_services.calls.empty());

    user().penalty_order[0] = Player_ID(3);
    user().record_sale.fee = 5;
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
    EXPECT_EQ(user().record_sale.transfer_status, 1);
}

TEST_F(UserWorld, AccountsThatCannotBeHandedBackAreReportedAndLeavingGoesOn) {
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    user_services.accounts_fail = true;
    user_services.calls.clear();
    DebugCapture console;
    user().Set_Club(cID());
    EXPECT_TRUE(console.Has("Problem deleting club accounts"));
    EXPECT_EQ(user_services.calls.back(), "hand back facilities 5");
    EXPECT_FALSE(club.Is_User_Club());
    BPC_Error().ResetForTests();
}

TEST_F(UserWorld, ResigningAndSackingLeaveTheClubWhichRefusesHimForNinetyDays) {
    struct Case {
        const char* what;
        bool sack;
        int32_t want_reputation;
    };
    for (const Case& c : {Case{"resign", false, 60}, Case{"sack", true, 53}}) {
        core().clubs.Clear();
        ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
        cKT_Club& club = Add_Club(5);
        user().Set_Club(club.id);
        user().Set_Reputation(60);
        user_services.calls.clear();
        inbox.log.clear();
        EXPECT_EQ(c.sack ? user().Sack() : user().Resign(), 1) << c.what;
        EXPECT_EQ(user().Get_Club_ID(nullptr), cID()) << c.what;
        EXPECT_FALSE(club.Is_User_Club()) << c.what;
        // Leaving ran whichever way he went.
        EXPECT_EQ(user_services.calls.front(), "close offers 5") << c.what;
        EXPECT_EQ(club.staff.manager, cID()) << c.what;
        EXPECT_EQ(club.next_approach, Date(1, 7, 2011) + cKT_User::REFUSE_MINUTES) << c.what;
        EXPECT_EQ(inbox.log.back(), "remove club change " + std::to_string(club.id.GetValue())) << c.what;
        EXPECT_EQ(user().Get_Reputation(), c.want_reputation) << c.what;
        if (c.sack) EXPECT_EQ(user().Get_Reputation_At_Check(), 53);
    }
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
    const std::string long_name(80, 'x');
    user().Set_Name(long_name.c_str(), nullptr);
    EXPECT_EQ(std::strlen(user().first_name), 63u);
    EXPECT_STREQ(user().surname, "");
    DebugCapture console;
    EXPECT_EQ(user().Get_Firstname(), 0);
    user().Set_lastname(4);
    EXPECT_TRUE(console.Has("cKT_User::Get_Firstname: function unsupported\n"));
    EXPECT_TRUE(console.Has("cKT_User::Set_lastname: function unsupported\n"));
}

TEST_F(UserWorld, PenaltyOrderFollowsTheTacticAndAReplacementTakesTheFirstFreeStarter) {
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    Own_Tactic(1);
    user().Set_Penalty_Order_From_Tactic();
    // Slots 10 down to 1: players 11 down to 2; the goalkeeper (player 1) takes none.
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(user().penalty_order[i], Player_ID(static_cast<uint16_t>(11 - i))) << i;

    user().penalty_order[3] = Player_ID(40);  // a man no longer among the starters
    user().Replace_Penalty_Taker(Player_ID(11));
    // Starters 11 .. 2 all stand in the order but 8, taken out for 40: 8 replaces 11 and becomes the taker.
    EXPECT_EQ(user().penalty_order[0], Player_ID(8));
    EXPECT_EQ(club.Get_Special_Role_Player(7), Player_ID(8));
    user().Replace_Penalty_Taker(Player_ID(40));
    EXPECT_EQ(user().penalty_order[3], Player_ID(11));  // out of the order since 8 replaced him
    user().Replace_Penalty_Taker(Player_ID(10));
    EXPECT_EQ(user().penalty_order[1], Player_ID(1));  // only the goalkeeper is left
    user().Replace_Penalty_Taker(Player_ID(9));
    EXPECT_EQ(user().penalty_order[2], Player_ID(10));  // freed when the goalkeeper took his entry
    for (KT_Tactic_Slot& slot : user().tactics.Get_Tactic(1)->slots) slot.player = cID();
    user().Replace_Penalty_Taker(Player_ID(8));
    EXPECT_EQ(user().penalty_order[0], Player_ID(8));  // nobody qualifies: he stays
}

TEST_F(UserWorld, APlayerLeavingHisTacticsIsReplacedFromTheSquadOrByABot) {
    cKT_Club& club = Add_Club(5);
    user().Set_Club(club.id);
    for (uint16_t i = 1; i <= 11; ++i) club.Squad_Add(Player_ID(i));
    club.Squad_Add(Player_ID(30));
    Own_Tactic(1);
    Own_Tactic(2);
    club.Squad_Remove(Player_ID(4));  // he has left the club
    user().Remove_Player_From_Tactics(Player_ID(4));
    EXPECT_EQ(user().tactics.Get_Tactic(1)->slots[3].player, Player_ID(30));
    EXPECT_EQ(user().tactics.Get_Tactic(2)->slots[3].player, Player_ID(30));
    user_services.bot = Player_ID(99);
    user().Remove_Player_From_Tactics(Player_ID(20));  // a substitute; no squad player left over
    EXPECT_EQ(user().tactics.Get_Tactic(1)->substitutes[0], Player_ID(99));
}

// The record of a user at club 5 with two tactics, a selection, lists and manager fields.
class UserRecord : public UserWorld {
protected:
    void SetUp() override {
        UserWorld::SetUp();
        Add_Club(5);
        user().Set_Club(cID(KTCORE_TYPEID_Club, 5));
        Own_Tactic(1);
        Own_Tactic(27).type = 3;
        user_services.selections[5] = std::vector<uint8_t>(cKT_User_Services::SELECTION_SIZE, 0x5A);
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
    std::vector<uint8_t> Record() {
        std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
        user().Fill_Record(record.data());
        return record;
    }
    int32_t Save() { return save.Save([this] { return core().users.Save_Block(); }); }
    int32_t Load() {
        save.Load([this] { return core().users.Load_Block(); });
        return kt_test::g_load_result;
    }
    kt_test::SaveHarness save;
};

TEST_F(UserRecord, FieldsSitAtTheirPlaces) {
    const std::vector<uint8_t> r = Record();
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 40), "Ann");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 104), "Lee");
    EXPECT_EQ(BPC_GetU32(r.data() + 560), 40u);
    EXPECT_EQ(BPC_GetU32(r.data() + 692), Player_ID(8).GetValue());
    EXPECT_EQ(BPC_GetU16(r.data() + 712), 8);
    EXPECT_EQ(r[714], 211);
    EXPECT_EQ(r[738], 211);
    EXPECT_EQ(BPC_GetU32(r.data() + 740 + 4 * 99), Player_ID(77).GetValue());
    EXPECT_EQ(r[1152], 4);
    EXPECT_EQ(r[1153], 1);
    EXPECT_EQ(BPC_GetI32(r.data() + 1156), -250);
    EXPECT_EQ(BPC_GetU32(r.data() + 1172), 0x80000013u >> 1);
    EXPECT_EQ(r[1188], 0x5A);
    EXPECT_EQ(r[1188 + 203], 0x5A);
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
    user_services.selections.clear();
    ASSERT_EQ(Load(), BPC_ERR_OK);
    const cKT_User& loaded = user();
    EXPECT_EQ(loaded.Get_Club_ID(nullptr), Club_ID(5));
    EXPECT_EQ(loaded.flags, 0x80000013u);
    EXPECT_EQ(loaded.Get_Reputation(), -14);
    EXPECT_EQ(loaded.own_id, User_ID(1));
    ASSERT_NE(loaded.tactics.Get_Tactic(27), nullptr);
    EXPECT_EQ(loaded.tactics.Get_Tactic(27)->type, 3);
    EXPECT_EQ(loaded.tactics.Get_Tactic(2), nullptr);
    EXPECT_EQ(loaded.Get_Checksum(), checksum);
    // His club's selection came back: it is read once his club is known.
    ASSERT_EQ(user_services.selections.count(5), 1u);
    EXPECT_EQ(user_services.selections[5], std::vector<uint8_t>(cKT_User_Services::SELECTION_SIZE, 0x5A));
    EXPECT_EQ(user_services.calls.back(), "load selection 5");
}

TEST_F(UserRecord, ADamagedTacticTableOrManagerPartStopsTheLoad) {
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        int32_t want;
        const char* message;
    };
    const Case cases[] = {
        {"a slot naming a taken index", 1392 + 92 * 5 + 82, 1, BPC_ERR_GENERIC, "USER TACTICS ERROR: Can't create an item"},
        {"an index beyond the slots", 1392 + 92 * 5 + 82, 28, BPC_ERR_GENERIC, "USER TACTICS ERROR: Can't create an item"},
        {"the manager's check word", 5496, 0x81, BPC_ERR_SS_BAD_SECTION, nullptr},
    };
    const std::vector<uint8_t> good = Record();
    for (const Case& c : cases) {
        std::vector<uint8_t> record = good;
        record[c.offset] = c.value;
        ASSERT_EQ(save.Save([&record] { return kt_test::WriteRawBlocks({{"USER", cKT_User::SAVE_RECORD_SIZE, 1, record}}); }),
                  BPC_ERR_OK);
        DebugCapture console;
        EXPECT_EQ(Load(), c.want) << c.what;
        if (c.message != nullptr) EXPECT_TRUE(console.Has(c.message)) << c.what;
        EXPECT_EQ(core().users.current_user, nullptr) << c.what;
        BPC_Error().ResetForTests();
    }
    // Read into a user directly, a refused manager part leaves him reset.
    std::vector<uint8_t> record = good;
    BPC_PutU32(record.data() + 5496, 3457);
    cKT_User fresh;
    EXPECT_EQ(fresh.Serialise_In(record.data()), BPC_ERR_SS_BAD_SECTION);
    EXPECT_STREQ(fresh.first_name, "");
    EXPECT_EQ(fresh.flags, 0u);
    BPC_Error().ResetForTests();
}

TEST_F(UserRecord, NamesFromTheRecordEndInsideTheirFields) {
    std::vector<uint8_t> record = Record();
    std::memset(record.data() + 40, 'y', 128);  // both names without an end
    cKT_User fresh;
    ASSERT_EQ(fresh.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_EQ(std::strlen(fresh.first_name), 63u);
    EXPECT_EQ(std::strlen(fresh.surname), 63u);
}

}  // namespace
