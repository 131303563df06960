/** @file cKT_NG_Staff_test.cpp The squad and staff record: its image, taking people on, appointing, removing and renewing, shirt numbers. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_PersonWorld.h"
#include "cKT_NG_Staff.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

// A table of used shirt numbers for Choose_Shirt_Number, filled from a list and an inclusive
// range. The default range 0 to -1 is empty, and Taken({12}, 2, 6) marks 12 and 2 to 6. Numbers
// must stay below SHIRT_NUMBERS, as they index the array directly.
struct Taken {
    bool flags[cKT_NG_Staff::SHIRT_NUMBERS] = {};
    Taken(std::initializer_list<int32_t> numbers, int32_t from = 0, int32_t to = -1) {
        // 0 stands for no number, so it is marked as used and cannot pass for a free shirt.
        flags[0] = true;
        for (int32_t n : numbers) flags[n] = true;
        for (int32_t n = from; n <= to; ++n) flags[n] = true;
    }
};

// Positions fall into groups with their own order of preference. Keepers try 1, then 13, then
// later numbers; defenders go from 2-6 to 12 and 14; midfielders start at 6 and jump from 8 to 11;
// attackers start at 8. With 0 or a position above 18 there is no group, and the answer is 0.
TEST(ShirtNumbers, EachGroupTakesItsLowestFreePreferredNumber) {
    const struct {
        const char* what;
        uint8_t position;
        Taken taken;
        uint8_t number;
    } cases[] = {
        {"goalkeeper, 1 free", 5, Taken({2, 3}), 1},
        {"goalkeeper, 1 taken", 5, Taken({1, 2}), 13},
        {"goalkeeper, 1 and 13 taken", 5, Taken({1, 13, 14}), 15},
        {"defender", 1, Taken({2}), 3},
        {"defender, 2-6 taken", 7, Taken({}, 2, 6), 12},
        {"defender, 2-6 and 12 taken", 8, Taken({12}, 2, 6), 14},
        {"midfielder", 9, Taken({}), 6},
        {"midfielder, 6-8 taken", 14, Taken({}, 6, 8), 11},
        {"midfielder, 6-12 taken", 18, Taken({}, 6, 12), 14},
        {"attacker", 6, Taken({}), 8},
        {"attacker, 8-12 taken", 15, Taken({}, 8, 12), 14},
        {"no position", 0, Taken({}), 0},
        {"beyond the positions", 19, Taken({}), 0},
        {"goalkeeper, all taken", 5, Taken({}, 1, 99), 0},
        {"defender, only 13 free", 2, Taken({}, 1, 12), 14},
    };
    for (const auto& c : cases) EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(c.position, c.taken.flags), c.number) << c.what;
    // 13 is the goalkeepers' alone.
    Taken all_but_13({}, 1, 99);
    all_but_13.flags[13] = false;
    // One position from each outfield group: defender, midfielder, attacker. With 13 the only
    // number left they get 0, while the goalkeeper below gets it.
    for (uint8_t position : {1, 9, 6}) EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(position, all_but_13.flags), 0) << int(position);
    EXPECT_EQ(cKT_NG_Staff::Choose_Shirt_Number(5, all_but_13.flags), 13);
}

class ShirtSquad : public ClubWorld {
protected:
    // The shirt is written straight into the attributes, with no check for duplicates, so a test
    // can set up the clashes it wants resolved.
    cKT_Player& Player(cKT_Club& club, uint16_t index, uint8_t position, uint8_t shirt) {
        cKT_Player& p = Add_Player(club, index, 60);
        p.Set_Position(position);
        p.Get_Attributes().shirt = shirt;
        return p;
    }
};

// Players 1 and 2 hold shirts 1 and 2, and players 3 to 7 are then numbered in turn. Each call
// sees the squad as the earlier ones left it, so the order of the loop is part of the expected
// numbers.
TEST_F(ShirtSquad, AFreeNumberIsKeptAndATakenOneIsReplacedFromTheGroup) {
    cKT_Club& club = Add_Club(1);
    Player(club, 1, 5, 1);
    Player(club, 2, 1, 2);
    cKT_Player& keeps = Player(club, 3, 9, 23);
    cKT_Player& clash = Player(club, 4, 5, 2);
    cKT_Player& unplaced = Player(club, 5, 0, 1);
    cKT_Player& loaned = Player(club, 6, 15, 1);
    // While he is on loan, loan_shirt is the number that counts. His 2 clashes with player 2, so
    // he gets the attackers' first number, 8, in both fields.
    loaned.Set_Loan_Club(7);
    loaned.Get_Attributes().loan_shirt = 2;
    // 120 counts as having no number, so he is given a defender's: 2 is taken, which leaves 3.
    cKT_Player& beyond = Player(club, 7, 2, 120);

    // Must exist before the loop, because the message about a number above 99 is written during
    // the calls.
    DebugCapture debug;
    for (uint16_t index = 3; index <= 7; ++index) cKT_NG_Staff::Assign_Shirt_Number(Player_ID(index), club);
    EXPECT_EQ(keeps.Get_Attributes().shirt, 23);
    EXPECT_EQ(clash.Get_Attributes().shirt, 13);        // 1 is the first goalkeeper's
    EXPECT_EQ(unplaced.Get_Attributes().shirt, 1);      // no position: no change
    EXPECT_EQ(loaned.Get_Attributes().shirt, 8);        // number in use at the loan club was 2
    EXPECT_EQ(loaned.Get_Attributes().loan_shirt, 8);
    EXPECT_EQ(beyond.Get_Attributes().shirt, 3);        // a number beyond 99 is none
    EXPECT_TRUE(debug.Has("Shirt Number is greater than 99"));
}

// A club's staff record with its people in the game's collections, the person and inbox seams recording.
class StaffRecord : public ClubWorld {
protected:
    // Puts both recorders in place and creates the collections these tests look people up in.
    // Coaches have none here, since the tests use only their IDs.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Person_Services(&people);
        KT_Set_Informer_Queries(&inbox);
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        ASSERT_EQ(core().scouts.Create("Scouts"), BPC_ERR_OK);
        ASSERT_EQ(core().physios.Create("Physios"), BPC_ERR_OK);
        ASSERT_EQ(core().busmen.Create(), BPC_ERR_OK);
    }
    // Both recorders are members of the fixture, so the global pointers to them are cleared before
    // they are destroyed.
    void TearDown() override {
        KT_Set_Person_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    template <typename Collection>
    auto& Person_In(Collection& collection, uint16_t type, uint16_t index) {
        EXPECT_EQ(collection.Create_Item(index), index);
        auto& person = *collection.Item_At(index);
        person.Set_ID(cID(type, index));
        return person;
    }
    cKT_NG_Manager& Manager(uint16_t index) { return Person_In(core().managers, KTCORE_TYPEID_Manager, index); }
    cKT_NG_Scout& Scout(uint16_t index) { return Person_In(core().scouts, KTCORE_TYPEID_Scout, index); }
    // Looks for the exact text. A call such as "remove contracts 1" carries the person's line but
    // not his kind, so scout 1 and player 1 read alike; a test must keep its lines apart where
    // that matters.
    bool People_Called(const std::string& call) const {
        return std::find(people.calls.begin(), people.calls.end(), call) != people.calls.end();
    }
    // The same exact search in the club services' log, where entries such as "lineup 3" carry the
    // club's number.
    bool Club_Called(const std::string& call) const {
        return std::find(services.calls.begin(), services.calls.end(), call) != services.calls.end();
    }

    person_test::cFakeServices people;
    informer_test::cRecordingInformer inbox;
};

// Fixes the byte layout of the saved record, then loads it into a fresh one. Words of four bytes
// follow one another: three counters from 0, ten reserved IDs from 12, four former managers from
// 52, forty squad lines from 68, then from 228 the posts, the club and the check word.
TEST_F(StaffRecord, TheImageKeepsEachPostAndTheFirstFortySquadLines) {
    cKT_Club& club = Add_Club(3);
    cKT_NG_Staff& staff = club.staff;
    staff.manager = Manager_ID(2);
    staff.physio = cID(KTCORE_TYPEID_Physio, 3);
    staff.coach = cID(KTCORE_TYPEID_Coach, 4);
    staff.scout = cID(KTCORE_TYPEID_Scout, 5);
    staff.business_manager = cID(KTCORE_TYPEID_ComManager, 6);
    staff.vacancy_since = 11;
    staff.manager_since = 22;
    staff.user_departed = 1;
    // Each slot gets an ID of its own, 10 to 13 here and 20 to 29 in the reserved ones, so a
    // shifted or swapped slot would show.
    for (uint16_t i = 0; i < cKT_NG_Staff::FORMER_MANAGERS; ++i) staff.former_managers[i] = Manager_ID(10 + i);
    for (uint16_t i = 0; i < cKT_NG_Staff::RESERVED_IDS; ++i) staff.reserved[i] = Manager_ID(20 + i);
    // Five more than the image has lines for: players 41 to 45 are dropped on saving, and the
    // loaded squad ends with player 40.
    for (uint16_t i = 1; i <= 45; ++i) staff.Squad_Add(Player_ID(i));
    uint8_t image[cKT_NG_Staff::IMAGE_SIZE];
    // A non-zero fill, so a word the save failed to write would not pass for an empty one.
    std::memset(image, 0xEE, sizeof image);
    ASSERT_EQ(staff.Serialise_Out(image), BPC_ERR_OK);
    EXPECT_EQ(BPC_GetU32(image + 0), 11u);
    EXPECT_EQ(BPC_GetU32(image + 4), 22u);
    EXPECT_EQ(BPC_GetU32(image + 8), 1u);
    EXPECT_EQ(BPC_GetU32(image + 12), Manager_ID(20).GetValue());
    EXPECT_EQ(BPC_GetU32(image + 48), Manager_ID(29).GetValue());
    EXPECT_EQ(BPC_GetU32(image + 52), Manager_ID(10).GetValue());
    EXPECT_EQ(BPC_GetU32(image + 64), Manager_ID(13).GetValue());
    EXPECT_EQ(BPC_GetU32(image + 68), Player_ID(1).GetValue());
    EXPECT_EQ(BPC_GetU32(image + 224), Player_ID(40).GetValue());
    const uint32_t posts[] = {Manager_ID(2).GetValue(), cID(KTCORE_TYPEID_Physio, 3).GetValue(),
                              cID(KTCORE_TYPEID_Coach, 4).GetValue(), cID(KTCORE_TYPEID_Scout, 5).GetValue(),
                              cID(KTCORE_TYPEID_ComManager, 6).GetValue(), Club_ID(3).GetValue(), 31268};
    // The check word 31268 is the seventh entry, at 228 + 4 * 6 = 252.
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(BPC_GetU32(image + 228 + 4 * i), posts[i]) << i;

    cKT_NG_Staff back;
    ASSERT_EQ(back.Serialise_In(image), BPC_ERR_OK);
    EXPECT_EQ(back.club, &club);  // the club its ID names
    EXPECT_EQ(back.manager, staff.manager);
    EXPECT_EQ(back.physio, staff.physio);
    EXPECT_EQ(back.coach, staff.coach);
    EXPECT_EQ(back.scout, staff.scout);
    EXPECT_EQ(back.business_manager, staff.business_manager);
    EXPECT_EQ(back.vacancy_since, 11u);
    EXPECT_EQ(back.manager_since, 22u);
    EXPECT_EQ(back.user_departed, 1u);
    EXPECT_TRUE(std::equal(std::begin(back.former_managers), std::end(back.former_managers), staff.former_managers));
    EXPECT_TRUE(std::equal(std::begin(back.reserved), std::end(back.reserved), staff.reserved));
    // An ASSERT, because back() on an empty squad would be undefined.
    ASSERT_EQ(back.squad.size(), 40u);
    EXPECT_EQ(back.squad.back(), Player_ID(40));

    // Posts of another kind than theirs save and load empty.
    staff.coach = Player_ID(7);
    // The coach is the third word from 228, at 236. It held a player's ID, so 0 is written in its
    // place.
    staff.Serialise_Out(image);
    EXPECT_EQ(BPC_GetU32(image + 236), 0u);
    // The scout's word, at 228 + 4 * 3 = 240, is given a manager's ID to show that loading checks
    // the kind too and does not rely on the save having done so.
    BPC_PutU32(image + 240, Manager_ID(9).GetValue());
    ASSERT_EQ(back.Serialise_In(image), BPC_ERR_OK);
    EXPECT_EQ(back.scout, cID());
}

TEST_F(StaffRecord, ANullImageOrAWrongCheckWordIsRefused) {
    cKT_Club& club = Add_Club(3);
    uint8_t image[cKT_NG_Staff::IMAGE_SIZE];
    club.staff.Serialise_Out(image);
    cKT_NG_Staff staff;
    EXPECT_EQ(staff.Serialise_In(nullptr), BPC_ERR_GENERIC);
    BPC_Error().ResetForTests();
    // No check word, one that is off by one, and the right one, 31268 or 0x7A24, moved into the
    // upper half of the word. The error state is cleared before each, so one refusal does not
    // carry over into the next.
    for (uint32_t check : {0u, 31267u, 0x7A240000u}) {
        BPC_Error().ResetForTests();
        BPC_PutU32(image + cKT_NG_Staff::CHECK_OFFSET, check);
        staff.manager = Manager_ID(1);
        EXPECT_EQ(staff.Serialise_In(image), BPC_ERR_SS_BAD_SECTION) << check;
    }
}

// Follows Add_Person through its cases: nobody, an empty post, the same holder again, a
// replacement, and players who join the squad. Terms may be null, as most calls here show.
TEST_F(StaffRecord, PeopleTakenOnFillTheirPostOrTheSquadAndBecomeTheClubs) {
    cKT_Club& club = Add_Club(3);
    cKT_NG_Staff& staff = club.staff;
    EXPECT_EQ(staff.Add_Person(nullptr, nullptr), 0);

    cKT_NG_Scout& first = Scout(1);
    cKT_Staff_Contract terms;
    terms.club = club.id;
    terms.person = cID(KTCORE_TYPEID_Scout, 1);
    terms.salary = 900;
    ASSERT_EQ(staff.Add_Person(&first, &terms), 1);
    EXPECT_EQ(staff.scout, cID(KTCORE_TYPEID_Scout, 1));
    EXPECT_EQ(first.Get_Club_ID(nullptr), club.id);
    ASSERT_EQ(services.contracts.size(), 1u);
    // The salary is the one passed in, so given terms are recorded as they stand.
    EXPECT_EQ(services.contracts[0].salary, 900);
    // Taking him on again keeps him; a second scout replaces him and he leaves the club altogether.
    ASSERT_EQ(staff.Add_Person(&first, nullptr), 1);
    EXPECT_FALSE(People_Called("remove contracts 1"));
    cKT_NG_Scout& second = Scout(2);
    ASSERT_EQ(staff.Add_Person(&second, nullptr), 1);
    EXPECT_EQ(staff.scout, cID(KTCORE_TYPEID_Scout, 2));
    EXPECT_EQ(first.Get_Club_ID(nullptr), cID());
    EXPECT_TRUE(People_Called("remove contracts 1"));

    // A joining player is numbered only while the record asks for it.
    cKT_Player& keeper = Add_Player(club, 1, 60);
    keeper.Set_Position(5);
    keeper.Get_Attributes().shirt = 1;
    // Add_Player has already put him in the squad. He is taken out, and his club is cleared below,
    // so that Add_Person meets him as a newcomer.
    club.staff.Squad_Remove(Player_ID(1));
    cKT_Player& other = Add_Player(club, 2, 60);
    other.Set_Position(5);
    other.Get_Attributes().shirt = 1;
    club.staff.Squad_Remove(Player_ID(2));
    other.Set_Club_ID(cID());
    keeper.Set_Club_ID(cID());
    ASSERT_EQ(staff.Add_Person(&keeper, nullptr), 1);
    // Set between the two joins. The first goalkeeper comes in without it and keeps 1; the second
    // also wears 1, finds it taken and moves to 13.
    staff.flags |= cKT_NG_Staff::FLAG_NUMBER_JOINERS;
    ASSERT_EQ(staff.Add_Person(&other, nullptr), 1);
    EXPECT_EQ(staff.squad, (std::vector<cID>{Player_ID(1), Player_ID(2)}));
    EXPECT_EQ(other.Get_Club_ID(nullptr), club.id);
    EXPECT_EQ(keeper.Get_Attributes().shirt, 1);
    EXPECT_EQ(other.Get_Attributes().shirt, 13);
    EXPECT_TRUE(Club_Called("count groups 3"));
}

// One appointment touches two clubs: the sitting manager leaves club 3, and the coming one leaves
// club 4, which becomes vacant. Both are linked both ways beforehand, so each side of every link
// can be checked.
TEST_F(StaffRecord, AnAppointedManagerReplacesTheOldOneLeavesHisClubAndMakesTheNews) {
    cKT_Club& club = Add_Club(3);
    cKT_Club& old_club = Add_Club(4);
    cKT_NG_Manager& sitting = Manager(1);
    cKT_NG_Manager& coming = Manager(2);
    club.staff.manager = Manager_ID(1);
    sitting.Set_Club_ID(club.id);
    old_club.staff.manager = Manager_ID(2);
    coming.Set_Club_ID(old_club.id);
    // The tactic belongs to the coming manager, and club 3 must take it over on his appointment.
    services.managers[2].tactic = cID(KTCORE_TYPEID_Tactic, 6);
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    // The user has both clubs on his list. Only club 3, whose post is now filled, drops off; club
    // 4, just left without a manager, stays.
    ASSERT_TRUE(user.Club_List_Add(club.id));
    ASSERT_TRUE(user.Club_List_Add(old_club.id));

    ASSERT_EQ(club.staff.Move_Person_In(&coming), 1);
    const KT_GameTime now = core().clock.now;
    EXPECT_EQ(club.staff.manager, Manager_ID(2));
    EXPECT_EQ(coming.Get_Club_ID(nullptr), club.id);
    EXPECT_EQ(coming.Get_Joined(), now);
    EXPECT_EQ(club.staff.former_managers[0], Manager_ID(1));
    EXPECT_EQ(sitting.Get_Club_ID(nullptr), cID());
    EXPECT_EQ(old_club.staff.manager, cID());
    // The club he leaves files him among its former managers too, starts its vacancy at the
    // current time and resets manager_since to 0.
    EXPECT_EQ(old_club.staff.former_managers[0], Manager_ID(2));
    EXPECT_EQ(old_club.staff.vacancy_since, now);
    EXPECT_EQ(old_club.staff.manager_since, 0u);
    EXPECT_TRUE(People_Called("remove contracts 2"));
    EXPECT_FALSE(user.Club_List_Contains(club.id));
    EXPECT_TRUE(user.Club_List_Contains(old_club.id));
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].type, 38);
    EXPECT_EQ(inbox.calls[0].source, cID(KTCORE_TYPEID_News, 0));
    // The order of the arguments matters: the manager first, then the club he joins.
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{Manager_ID(2), club.id}));
    EXPECT_EQ(club.tactic, cID(KTCORE_TYPEID_Tactic, 6));
    EXPECT_TRUE(club.flags & cKT_Club::FLAG_CHANGED);
    EXPECT_TRUE(Club_Called("lineup 3"));
    EXPECT_TRUE(services.contracts.empty());  // a computer manager gets no contract here

    EXPECT_EQ(club.staff.Move_Person_In(nullptr), 0);
}

// Unlike a computer manager, the user gets a contract on appointment. Its salary is the one the
// club services give, here set to 120000.
TEST_F(StaffRecord, TheUserIsAppointedOnAThreeYearManagersContract) {
    cKT_Club& club = Add_Club(3);
    ASSERT_EQ(core().users.Create_Item(1), 1);
    cKT_User& user = *core().users.Item_At(1);
    user.Set_ID(User_ID(1));
    services.manager_salary = 120000;
    ASSERT_EQ(club.staff.Move_Person_In(&user), 1);
    ASSERT_EQ(services.contracts.size(), 1u);
    const cKT_Staff_Contract& contract = services.contracts[0];
    const KT_GameTime now = core().clock.now;
    EXPECT_EQ(contract.club, club.id);
    EXPECT_EQ(contract.person, User_ID(1));
    EXPECT_EQ(contract.salary, 120000);
    EXPECT_EQ(contract.start, now);
    // 1576800 minutes are 3 * 525600, and 525600 is 365 days of 1440 minutes.
    EXPECT_EQ(contract.end, now + 1576800u);
    EXPECT_EQ(contract.bonuses[0], 5000);
    EXPECT_EQ(contract.bonuses[1], 5000);
    EXPECT_EQ(contract.bonuses[2], 1000);
    EXPECT_EQ(user.Get_Club_ID(nullptr), club.id);
}

// Remove_Person acts on the kind of ID it is given: a player leaves the squad, the manager leaves
// his post and is filed as former, and a user also hands the club on. An ID that names no person
// gives 0.
TEST_F(StaffRecord, RemovingPeopleTakesThemOutAsTheirKindAsks) {
    cKT_Club& club = Add_Club(3);
    cKT_NG_Staff& staff = club.staff;
    cKT_Player& kept = Add_Player(club, 1, 60);
    cKT_Player& gone = Add_Player(club, 2, 60);
    kept.Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    staff.manager = Manager_ID(5);
    Manager(5).Set_Club_ID(club.id);

    // A club is not a person, and index 0 names no player, so both are refused.
    EXPECT_EQ(staff.Remove_Person(Club_ID(3), 0), 0);
    EXPECT_EQ(staff.Remove_Person(cID(KTCORE_TYPEID_Player, 0), 0), 0);
    // Another club's manager: nothing changes.
    EXPECT_EQ(staff.Remove_Person(Manager_ID(6), 0), 1);
    EXPECT_EQ(staff.manager, Manager_ID(5));
    EXPECT_EQ(staff.former_managers[0], cID());

    // The second argument decides about contracts: with 1 player 1 keeps his, with 0 those of
    // player 2 are removed. Both lose their club either way.
    ASSERT_EQ(staff.Remove_Person(Player_ID(1), 1), 1);
    EXPECT_FALSE(staff.Squad_Has(Player_ID(1)));
    EXPECT_EQ(kept.Get_Club_ID(nullptr), cID());
    // He was listed for transfer before, so leaving must also reset his status.
    EXPECT_EQ(kept.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    EXPECT_FALSE(People_Called("remove contracts 1"));
    for (const char* call : {"unselect 3 1", "offers 1", "loans 1"}) EXPECT_TRUE(Club_Called(call)) << call;
    ASSERT_EQ(staff.Remove_Person(Player_ID(2), 0), 1);
    EXPECT_EQ(gone.Get_Club_ID(nullptr), cID());
    EXPECT_TRUE(People_Called("remove contracts 2"));

    ASSERT_EQ(staff.Remove_Person(Manager_ID(5), 0), 1);
    EXPECT_EQ(staff.manager, cID());
    EXPECT_EQ(staff.former_managers[0], Manager_ID(5));
    EXPECT_EQ(staff.vacancy_since, core().clock.now);

    // The user leaving hands the club on.
    ASSERT_EQ(core().users.Create_Item(1), 1);
    core().users.Item_At(1)->Set_ID(User_ID(1));
    staff.manager = User_ID(1);
    // Any value but 0 will do, so that the reset checked below can be seen.
    staff.manager_since = 77;
    club.flags |= cKT_Club::FLAG_USER_CLUB;
    ASSERT_EQ(staff.Remove_Person(User_ID(1), 0), 1);
    EXPECT_EQ(staff.manager, cID());
    EXPECT_EQ(staff.manager_since, 0u);
    EXPECT_EQ(staff.user_departed, 1u);
    EXPECT_EQ(staff.former_managers[0], User_ID(1));
    // New names enter at the front: the user takes slot 0 and manager 5 moves on to slot 1.
    EXPECT_EQ(staff.former_managers[1], Manager_ID(5));
    EXPECT_FALSE(club.Is_User_Club());
    EXPECT_TRUE(Club_Called("release user staff 3"));
}

// Both players leave the squad and the user's tactics. The loan makes a difference only to the
// transfer status, which keeps TS_LOAN_64.
TEST_F(StaffRecord, APlayerLeavingTheUsersClubLeavesTheUsersTacticsUnlessHeIsOnLoan) {
    cKT_Club& club = Add_Club(3);
    club.flags |= cKT_Club::FLAG_USER_CLUB;
    ASSERT_EQ(core().users.Create_Item(1), 1);
    core().users.current_user = core().users.Item_At(1);
    Add_Player(club, 1, 60);
    cKT_Player& loaned = Add_Player(club, 2, 60);
    loaned.Set_Loan_Club(9);
    loaned.Set_Transfer_Status_Word(cKT_Player::TS_LOAN_64);
    EXPECT_EQ(club.staff.Drop_Player(Manager_ID(1)), 0);
    ASSERT_EQ(club.staff.Drop_Player(Player_ID(1)), 1);
    ASSERT_EQ(club.staff.Drop_Player(Player_ID(2)), 1);
    EXPECT_TRUE(club.staff.squad.empty());
    EXPECT_TRUE(Club_Called("user tactics 1"));
    EXPECT_TRUE(Club_Called("user tactics 2"));
    EXPECT_EQ(loaned.Get_Transfer_Status(), cKT_Player::TS_LOAN_64);  // his status stays while he is away
    // SetUp gives this fixture no current user, so the test takes back the one it set.
    core().users.current_user = nullptr;
}

// The scout counts as an employee here and the business manager does not, though both hold a post.
// For the latter the renewal returns 0 and records no contract.
TEST_F(StaffRecord, OnlyEmployeesRenewTheirContracts) {
    cKT_Club& club = Add_Club(3);
    cKT_NG_Staff& staff = club.staff;
    staff.scout = cID(KTCORE_TYPEID_Scout, 1);
    staff.business_manager = cID(KTCORE_TYPEID_ComManager, 2);
    cKT_Staff_Contract terms;
    terms.club = club.id;
    terms.salary = 500;

    terms.person = staff.business_manager;
    EXPECT_FALSE(staff.Is_Employee(staff.business_manager));
    EXPECT_EQ(staff.Renew_Employee_Contract(staff.business_manager, terms), 0);
    EXPECT_TRUE(services.contracts.empty());

    terms.person = staff.scout;
    // A renewal withdraws the pending messages of one type, removes the old contracts and adds the
    // new one, in that way leaving one contract.
    ASSERT_EQ(staff.Renew_Employee_Contract(staff.scout, terms), 1);
    EXPECT_EQ(inbox.log, std::vector<std::string>{"remove type 519"});
    EXPECT_TRUE(People_Called("remove contracts 1"));
    ASSERT_EQ(services.contracts.size(), 1u);
    // The live contract is not made again.
    services.live_salary = 500;
    // The first renewal already logged "remove contracts 1", so the log is emptied to show that
    // the second adds no such call. The live salary now equals the 500 in the terms.
    people.calls.clear();
    ASSERT_EQ(staff.Renew_Employee_Contract(staff.scout, terms), 1);
    EXPECT_EQ(services.contracts.size(), 1u);
    EXPECT_FALSE(People_Called("remove contracts 1"));
}

// Without the new-day flag last_update reads 1; with it, the step stamps the record with the
// clock's current time.
TEST_F(StaffRecord, TheDailyStepRunsOnANewDayOnly) {
    cKT_Club& club = Add_Club(3);
    core().clock.flags = 0;
    ASSERT_EQ(club.staff.Update(), BPC_ERR_OK);
    EXPECT_EQ(club.staff.last_update, 1u);
    core().clock.flags = KT_CLOCK_NEW_DAY;
    ASSERT_EQ(club.staff.Update(), BPC_ERR_OK);
    EXPECT_EQ(club.staff.last_update, core().clock.now);
}

class StaffRolls : public person_test::PersonWorld {};

// Repeats the roll by hand and compares. For an empty club ID the experience comes from the seed
// alone, and experience, date of birth and all five traits must match a direct Roll_Character with
// the same record.
TEST_F(StaffRolls, APersonRolledForNoClubDrawsHisExperienceFromTheSeed) {
    for (uint32_t seed : {0u, 1u, 123456u, 0x80000005u}) {
        SCOPED_TRACE(seed);
        person_test::cStaff rolled, direct;
        rolled.Set_ID(cID(KTCORE_TYPEID_Coach, 7));
        ASSERT_EQ(cKT_NG_Staff::Roll_Person_For_Club(0, &rolled, seed, cID()), &rolled);
        // The generator's state must be positive, so the top bit is dropped and 0 becomes 1:
        // 0x80000005 turns into 5. Seeds 0 and 1 therefore draw the same experience.
        int32_t state = static_cast<int32_t>(seed & 0x7FFFFFFFu);
        if (state == 0) state = 1;
        sKT_Roll_Record r;
        // The record takes the seed unmasked, plus the type, so seeds 0 and 1 still give different
        // records.
        r.seed = seed + KTCORE_TYPEID_Coach;
        r.type = KTCORE_TYPEID_Coach;
        r.index = 7;
        // The remainder runs from 0 to 874999, so the experience lies between 125000 and 999999.
        r.experience = static_cast<uint32_t>(Random_Next_Seed(&state)) % 875000u + 125000u;
        ASSERT_EQ(direct.Roll_Character(r), 1);
        EXPECT_EQ(rolled.Get_Experience(), direct.Get_Experience());
        EXPECT_EQ(rolled.Get_DOB(), direct.Get_DOB());
        for (int32_t t = 1; t <= 5; ++t) EXPECT_EQ(rolled.Get_Trait(t), direct.Get_Trait(t));
    }
    // Without a person there is nothing to roll, and null comes back.
    EXPECT_EQ(cKT_NG_Staff::Roll_Person_For_Club(0, nullptr, 1, cID()), nullptr);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
