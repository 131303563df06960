/** @file cKT_Contracts_test.cpp The contract list: the kinds' factory, adding and finding, removals, the day's trigger and the five CON blocks. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_SaveHarness.h"
#include "cKTT_Contract.h"
#include "cKT_Club_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Person_Services.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_StaffContract.h"
#include "cKT_User.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_User_Contract.h"
#include "cKT_User_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using club_test::Club_ID;
using club_test::Player_ID;

// The two state bits, 18 and 19, of a player's wage word. The wage value 0x12345 the fixture uses
// ends at bit 16, so a test can see the state cleared and the wage kept.
constexpr uint32_t STATE_BITS = 0x3u << 18;

// A contract that answers what the test tells it and counts its payments.
class cAnsweringContract : public cKT_StaffContract {
public:
    // The log is borrowed from the test. It is written in Update and Pay, so it must live as long
    // as the list may still trigger this contract.
    explicit cAnsweringContract(int32_t answer, std::vector<std::string>* log, std::string name)
        : answer(answer), log(log), name(std::move(name)) {}
    // Gives back the scripted answer, so a test picks the branch the trigger takes without setting
    // up dates or periods. The log line goes in first and shows the order of the calls.
    int32_t Update() override {
        log->push_back("update " + name);
        return answer;
    }
    // Logs the argument as well, which lets a test see that the value given to Trigger_Contracts
    // reaches the contract's payment unchanged.
    int32_t Pay(int32_t argument) override {
        log->push_back("pay " + name + " " + std::to_string(argument));
        return NOTHING;
    }
    int32_t answer;
    std::vector<std::string>* log;
    std::string name;
};

// Tests work on the one global list behind KT_Contracts(), not on a list of their own. It is
// therefore emptied on both sides of each test, or contracts would leak into the next one.
class ContractsTest : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Contracts().Clear();
        cKT_Club& club = Add_Club(3);
        // Players 1 and 2 begin with wage 0x12345 and state 1. A removal that clears the state
        // leaves exactly 0x12345, and one that leaves it alone keeps 1 << 18 set.
        for (uint16_t index : {1, 2}) Add_Player(club, index, 60).Set_Wage_Word(0x12345u | (1u << 18));
    }
    // Undoes SetUp in reverse: the contracts go while the club world they refer to is still there.
    void TearDown() override {
        KT_Contracts().Clear();
        ClubWorld::TearDown();
    }
    static cKT_Contracts& List() { return KT_Contracts(); }
    // Puts a new contract of kind T into the list and hands back a plain pointer for the test to
    // edit. The list owns the object, so the pointer dies with a removal, a Clear or a load. Edits
    // made through it come after the add and so are not seen by Add_Contract's check for a second
    // live deal.
    template <typename T>
    static T* Add(cID person, cID club) {
        auto contract = std::make_unique<T>();
        contract->person = person;
        contract->club = club;
        T* raw = contract.get();
        // Add_Contract takes a reference to a pointer of the base type, so the derived pointer
        // must first be moved into a named variable of that type.
        std::unique_ptr<cKT_Contract> owned = std::move(contract);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. After a refusal, owned still holds the contract and frees it on return,
        // which leaves raw pointing at nothing.
        EXPECT_EQ(List().Add_Contract(owned), 1);
        return raw;
    }
    uint32_t Wage_Word(uint16_t player) { return core().players.Item_At(player)->Get_Wage_Word(); }
    // The harness runs the load through a callback, and the load's result is read afterwards from
    // g_load_result.
    int32_t Load_List() {
        save.Load([] { return KT_Contracts().Load(); });
        return kt_test::g_load_result;
    }

    kt_test::SaveHarness save;
};

TEST_F(ContractsTest, TheFactoryMakesEachKindWithItsRecordSize) {
    // Indexed by kind. A size of 0 marks a number the factory must answer with null, here the two
    // just outside the range, 0 and 6.
    const int32_t sizes[] = {0, 64, 60, 196, 84, 52, 0};
    for (int32_t kind = 0; kind <= 6; ++kind) {
        auto contract = cKT_Contracts::Create_Contract(kind);
        if (sizes[kind] == 0) {
            EXPECT_EQ(contract, nullptr) << kind;
            continue;
        }
        ASSERT_NE(contract, nullptr) << kind;
        EXPECT_EQ(contract->Get_Kind(), kind);
        EXPECT_EQ(contract->Get_Record_Size(), sizes[kind]);
        EXPECT_EQ(contract->own_id.GetTypeIndex(), KTCORE_TYPEID_Contract);
    }
    // A staff contract gets a fixed item index in its own ID, on top of the type index checked for
    // each kind in the loop.
    EXPECT_EQ(cKT_Contracts::Create_Contract(5)->own_id.GetItemIndex(), cKT_StaffContract::OWN_INDEX);
}

TEST_F(ContractsTest, ThePlainServicesAnswerFromTheList) {
    cKT_Person_Services people;
    cKT_Club_Services clubs;
    cKT_User_Services users;
    const cID scout(KTCORE_TYPEID_Scout, 4);
    const cID user(KTCORE_TYPEID_User, 1);
    // Sets the game clock and the local copy together. Add_Staff_Contract is given no start, so
    // the start found below has to come from this clock.
    const KT_GameTime now = core().clock.now = 6000000;

    ASSERT_TRUE(people.Add_Staff_Contract(Club_ID(3), scout, 52000, now + 1000));
    sKT_Contract_Facts facts;
    ASSERT_TRUE(people.Find_Contract(Club_ID(3), scout, &facts));
    EXPECT_EQ(facts.start, now);
    EXPECT_EQ(facts.end, now + 1000);
    EXPECT_EQ(facts.salary, 52000);
    EXPECT_FALSE(people.Find_Contract(Club_ID(4), scout, &facts)) << "another club";
    // The same terms as the scout's contract in the list, so it counts as live. Raising the salary
    // from 52000 to 60000 is enough for the answer to turn false, although club and person still
    // match.
    cKT_Staff_Contract staff{Club_ID(3), scout, 52000, now, now + 1000, {}};
    EXPECT_TRUE(clubs.Is_Live_Contract(staff));
    staff.salary = 60000;
    EXPECT_FALSE(clubs.Is_Live_Contract(staff)) << "renewed terms are a new contract";

    // The start lies 5 before the clock, which shows that the club service keeps the start it is
    // given, where the staff service above took the current time.
    const cKT_Staff_Contract hired{Club_ID(3), user, 90000, now - 5, now + 500000, {5000, 4000, 1000}};
    clubs.Add_Contract(hired);
    // The cast gives null for a contract of another kind as well as for none, so the check below
    // proves both that it was added and that it is the user kind.
    const auto* made = dynamic_cast<const cKT_User_Contract*>(List().Find_Contract(Club_ID(3), user));
    ASSERT_NE(made, nullptr) << "a user's contract is the user kind";
    EXPECT_EQ(made->salary, 90000u);
    EXPECT_EQ(made->start, now - 5);
    EXPECT_EQ(made->end, now + 500000);
    EXPECT_EQ(std::vector<uint32_t>(made->bonuses, made->bonuses + 3), (std::vector<uint32_t>{5000, 4000, 1000}));
    EXPECT_TRUE(clubs.Is_Live_Contract(hired));
    int32_t salary = 0;
    KT_GameTime start = 0;
    ASSERT_TRUE(users.Find_Contract(Club_ID(3), user, &salary, &start));
    EXPECT_EQ(salary, 90000);
    EXPECT_EQ(start, now - 5);

    // Passes through the same Add_Contract as the user's terms but must leave the list at two, the
    // scout's and the user's.
    clubs.Add_Contract(cKT_Staff_Contract{Club_ID(3), Player_ID(1), 100, now, now + 10, {}});
    EXPECT_EQ(List().Get_Count(), 2) << "a player's contract is made from his terms only";

    users.Remove_Type_Contracts(Club_ID(3), KTCORE_TYPEID_User);
    EXPECT_EQ(List().Find_Contract(Club_ID(3), user), nullptr);
    people.Remove_Person_Contracts(scout);
    EXPECT_EQ(List().Get_Count(), 0);
}

TEST_F(ContractsTest, APlayersSecondLiveContractIsRefusedAndTheLastDuplicateIsFound) {
    cKTT_Contract* first = Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    // Made by the factory and not by the Add helper, because the test needs to keep the pointer
    // after a refusal and offer the same contract again.
    auto second = cKT_Contracts::Create_Contract(cKT_Contract::KIND_TRANSFER);
    second->person = Player_ID(1);
    second->club = Club_ID(3);
    EXPECT_EQ(List().Add_Contract(second), 0);
    EXPECT_NE(second, nullptr) << "a refused contract stays the caller's";
    EXPECT_EQ(List().Get_Count(), 1);

    // Setting the flag by hand is enough: the lookup by club and person skips the contract at
    // once, and the pair is free for the one refused before, though the ended contract is still in
    // the list.
    first->flags |= cKT_Contract::FLAG_ENDED;
    EXPECT_EQ(List().Find_Contract(Club_ID(3), Player_ID(1)), nullptr) << "an ended contract is no live one";
    EXPECT_EQ(List().Add_Contract(second), 1);

    EXPECT_EQ(List().Find_Person_Contract(Player_ID(1))->Get_Kind(), cKT_Contract::KIND_TRANSFER);
}

// Every kind takes one live deal per key, as its block's load does: a second would make a save that cannot load.
TEST_F(ContractsTest, ASecondLiveDealOfAnyKindIsRefusedAndAnEndedOneMakesRoom) {
    Add_Club(4);
    const cID scout(KTCORE_TYPEID_Scout, 4), user(KTCORE_TYPEID_User, 1);
    // Each row gives a kind, the key it is added under and a second key that must not clash. For
    // staff the person differs, for users the club, and for sponsors the club, which that kind
    // holds in its person field.
    const struct {
        int32_t kind;
        cID person, club, other_person, other_club;  // the second pair holds another key
    } cases[] = {
        {cKT_Contract::KIND_STAFF, scout, Club_ID(3), cID(KTCORE_TYPEID_Scout, 5), Club_ID(3)},
        {cKT_Contract::KIND_USER, user, Club_ID(3), user, Club_ID(4)},
        {cKT_Contract::KIND_SPONSOR, Club_ID(3), cID(), Club_ID(4), cID()},
        {cKT_Contract::KIND_TV, cID(), cID(), cID(), cID()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        List().Clear();
        // Builds a contract without adding it, so the caller still owns it and can check what a
        // refusal does to the pointer.
        const auto make = [&](cID person, cID club) {
            std::unique_ptr<cKT_Contract> contract = cKT_Contracts::Create_Contract(c.kind);
            contract->person = person;
            contract->club = club;
            return contract;
        };
        auto first = make(c.person, c.club);
        // Taken before the add, since first gives up the contract when the list accepts it. The
        // pointer is needed later to mark that contract as ended.
        cKT_Contract* held = first.get();
        ASSERT_EQ(List().Add_Contract(first), 1);
        auto twice = make(c.person, c.club);
        EXPECT_EQ(List().Add_Contract(twice), 0);
        EXPECT_NE(twice, nullptr) << "a refused contract stays the caller's";
        // A TV deal is added with two empty IDs, so there is no other key to try: a second one
        // would clash like the first repeat.
        if (c.kind != cKT_Contract::KIND_TV) {
            auto other = make(c.other_person, c.other_club);
            EXPECT_EQ(List().Add_Contract(other), 1) << "another key";
        }
        held->flags |= cKT_Contract::FLAG_ENDED;
        EXPECT_EQ(List().Add_Contract(twice), 1) << "the first one ended";
        // The list now holds an ended and a live deal under one key. Saving and loading it proves
        // that the blocks accept the same state Add_Contract allows.
        ASSERT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_OK);
        EXPECT_EQ(Load_List(), BPC_ERR_OK);
    }
}

// A list holding what a load would refuse is not written: the save fails naming the block and the reason.
TEST_F(ContractsTest, ASaveTheLoadWouldRefuseIsNotWritten) {
    const struct {
        const char* block;
        const char* reason;
        bool player;
    } cases[] = {{"CONSTAFF", "a contract twice", false}, {"CONTRANS", "a player's contract twice", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        List().Clear();
        // An error stays set until it is reset. Without this the second row would start with the
        // failure of the first.
        BPC_Error().ResetForTests();
        const cID person = c.player ? Player_ID(1) : cID(KTCORE_TYPEID_Scout, 4);
        // The two branches yield unrelated pointer types, so one is cast to the base class to give
        // the conditional expression a common type.
        cKT_Contract* first = c.player ? static_cast<cKT_Contract*>(Add<cKTT_Contract>(person, Club_ID(3)))
                                       : Add<cKT_StaffContract>(person, Club_ID(3));
        // Marks the first as ended for a moment, which is what lets the second one past
        // Add_Contract. The flag is taken back below to make the state the save must refuse.
        first->flags |= cKT_Contract::FLAG_ENDED;
        cKT_Contract* second = c.player ? static_cast<cKT_Contract*>(Add<cKTT_Contract>(person, Club_ID(3)))
                                        : Add<cKT_StaffContract>(person, Club_ID(3));
        // Only a state reached around Add_Contract: both live, or a player's live one before an ended one.
        first->flags &= ~cKT_Contract::FLAG_ENDED;
        if (c.player) second->flags |= cKT_Contract::FLAG_ENDED;
        DebugCapture log;
        EXPECT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_SS_CORRUPT_SAVE);
        // Joins the captured lines into one text, so the search does not depend on which of them
        // holds the message, and a failure prints the whole log.
        std::string said;
        for (const std::string& line : log.Get()) said += line;
        EXPECT_NE(said.find(std::string("Save block ") + c.block + ": " + c.reason), std::string::npos) << said;
    }
    BPC_Error().ResetForTests();
}

TEST_F(ContractsTest, ExtendingByPersonOrClubLengthensTheFirstContractOfThatPartyOnly) {
    const cID coach(KTCORE_TYPEID_Coach, 7);
    auto* first = Add<cKT_StaffContract>(coach, Club_ID(3));
    auto* second = Add<cKT_StaffContract>(coach, Club_ID(9));
    first->end = KT_Now() + 1000;
    second->end = KT_Now() + 2000;
    cKT_StaffContract offer;
    // The offer's end is 500 from now, and a contract is lengthened by that distance, not set to
    // that end: the coach's first goes from 1000 to 1000 + 500 = 1500.
    offer.end = KT_Now() + 500;
    offer.salary = 77;
    // The steps build on each other, so each row gives both ends as they stand after it. The
    // coach's ID moves the first of his two contracts and leaves the second at 2000. Club 9 then
    // moves the second to 2500 and leaves the first alone.
    const struct {
        cID id;
        KT_GameTime first_end, second_end;
    } steps[] = {
        {coach, 1500, 2000},
        {Club_ID(9), 1500, 2500},
        {cID(KTCORE_TYPEID_Coach, 8), 1500, 2500},  // a party to no contract: nothing moves
    };
    for (const auto& step : steps) {
        cKT_User::Extend_Contract(step.id, offer);
        EXPECT_EQ(first->end, KT_Now() + step.first_end);
        EXPECT_EQ(second->end, KT_Now() + step.second_end);
    }
    // The offer's salary is taken over too, not just its length.
    EXPECT_EQ(first->salary, 77u);
}

TEST_F(ContractsTest, RemovalsClearThePlayersContractStateOnlyWhereTheyShould) {
    Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    Add<cKTT_Contract>(Player_ID(2), Club_ID(3));
    Add<cKT_StaffContract>(cID(KTCORE_TYPEID_Coach, 7), Club_ID(3));
    Add<cKT_StaffContract>(cID(KTCORE_TYPEID_Coach, 8), Club_ID(9));

    // A club ID matches as the other party of a contract: both players and coach 7 are with club
    // 3, which makes 3. Coach 8 is with club 9 and stays for the rest of the test.
    EXPECT_EQ(List().Remove_Person_Contracts(Club_ID(3)), 3);
    EXPECT_EQ(Wage_Word(1) & STATE_BITS, 1u << 18) << "a club id leaves the players' bits";
    EXPECT_EQ(List().Get_Count(), 1);

    Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    Add<cKTT_Contract>(Player_ID(2), Club_ID(3));
    // Removal by the player's own ID does clear his state bits, unlike the removal by club above.
    // The wage below them is kept.
    EXPECT_EQ(List().Remove_Person_Contracts(Player_ID(1)), 1);
    EXPECT_EQ(Wage_Word(1), 0x12345u);
    // Removal by person type and club also clears the state, checked on player 2, whose bits no
    // earlier step had touched.
    List().Remove_Type_Contracts(KTCORE_TYPEID_Player, Club_ID(3));
    EXPECT_EQ(Wage_Word(2), 0x12345u);
    EXPECT_EQ(List().Get_Count(), 1);

    // State 2 with no wage: the word must come out as 0, so the removal has to clear bit 19 as
    // well as the bit 18 used so far.
    core().players.Item_At(1)->Set_Wage_Word(2u << 18);
    Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    List().Remove_Contract(Player_ID(1), Club_ID(3));
    EXPECT_EQ(Wage_Word(1), 0u);
    Add<cKTT_Contract>(Player_ID(2), Club_ID(3));
    List().Remove_Player_Contracts();
    EXPECT_EQ(List().Get_Count(), 1);
    EXPECT_EQ(List().Get_List().front()->person, cID(KTCORE_TYPEID_Coach, 8));
}

TEST_F(ContractsTest, TheTriggerPaysKeepsAndDeletesByEachAnswer) {
    std::vector<std::string> log;
    // Indexed by the answer Update gives. Answers 3 and 4 lead to a payment, and 2 and 4 take the
    // contract off the list.
    const char* names[] = {"cannot", "nothing", "delete", "pay", "pay+delete"};
    for (int32_t answer = 0; answer <= 4; ++answer) {
        std::unique_ptr<cKT_Contract> contract = std::make_unique<cAnsweringContract>(answer, &log, names[answer]);
        // The coach's number is the answer plus one, so the numbers left at the end tell which
        // answers kept their contract: 1, 2 and 4 stand for answers 0, 1 and 3.
        contract->person = cID(KTCORE_TYPEID_Coach, static_cast<uint16_t>(answer + 1));
        ASSERT_EQ(List().Add_Contract(contract), 1);
    }
    ASSERT_EQ(List().Trigger_Contracts(6), BPC_ERR_OK);
    // Each payment follows its own update directly, before the next contract is updated. A trigger
    // that updated the whole list first and paid afterwards would give another log.
    EXPECT_EQ(log, (std::vector<std::string>{"update cannot", "update nothing", "update delete", "update pay", "pay pay 6",
                                             "update pay+delete", "pay pay+delete 6"}));
    std::vector<uint16_t> left;
    for (const auto& contract : List().Get_List()) left.push_back(contract->person.GetItemIndex());
    EXPECT_EQ(left, (std::vector<uint16_t>{1, 2, 4}));
}

TEST_F(ContractsTest, TheBaseRulePaysByPeriodAndEndsTheDayAfterItsLastPayment) {
    constexpr KT_GameTime DAY = 1440;
    const KT_GameTime t0 = 1000 * DAY;
    cKT_StaffContract contract;
    contract.payment_period = 7 * DAY;
    contract.last_payment = t0;
    contract.end = t0 + 10 * DAY;
    // With a period of 7 days and an end on day 10: day 6 is too early and answers 1, day 7 is due
    // and answers 3, and day 10 reaches the end and answers 4, though only 3 days have gone by
    // since the payment.
    const struct {
        KT_GameTime now;
        int32_t answer;
    } days[] = {{t0 + 6 * DAY, 1}, {t0 + 7 * DAY, 3}, {t0 + 10 * DAY, 4}};
    for (const auto& d : days) {
        world.Set_Now(d.now);
        // The qualified name calls the base class's rule directly, so an override in the staff
        // class could not change the answer.
        EXPECT_EQ(contract.cKT_Contract::Update(), d.answer) << d.now - t0;
    }
    EXPECT_TRUE(contract.Is_Ended());
    // The contract was never added to the list, yet its end still shows in the list's purge, which
    // the trigger did not touch here.
    EXPECT_EQ(List().purge, 1);

    cKT_StaffContract late;
    late.payment_period = 7 * DAY;
    late.last_payment = t0;
    // Ends one unit before the payment on day 7 falls due. On that day both the end and the
    // payment have been reached, and the payment is answered first with 3. The end has to wait for
    // day 8.
    late.end = t0 + 7 * DAY - 1;
    world.Set_Now(t0 + 7 * DAY);
    EXPECT_EQ(late.cKT_Contract::Update(), 3) << "its last payment day pays";
    world.Set_Now(t0 + 8 * DAY);
    EXPECT_EQ(late.cKT_Contract::Update(), 4) << "and the next day ends it";
}

TEST_F(ContractsTest, AllFiveBlocksKeepEveryContract) {
    auto* user = Add<cKT_User_Contract>(cID(KTCORE_TYPEID_User, 1), Club_ID(3));
    user->salary = 120000;
    user->bonuses[2] = 51000;
    user->count = 3;
    auto* staff = Add<cKT_StaffContract>(cID(KTCORE_TYPEID_Scout, 4), Club_ID(3));
    staff->salary = 30000;
    staff->staff_flags = 1;
    staff->flags = cKT_Contract::FLAG_END_NOTICED;
    auto* sponsor = Add<cKT_Sponsor_Contract>(Club_ID(3), cID(KTCORE_TYPEID_SponsorContract, 3));
    sponsor->own_id = cID(KTCORE_TYPEID_SponsorContract, 3);
    sponsor->total = 3000000;
    sponsor->instalments = 3;
    sponsor->pay_now = 0;
    sponsor->Set_Next_Payment(123456789);
    auto* tv = Add<cKT_TV_Deal_Contract>(cID(), cID());
    tv->active = 1;
    tv->season_amount[0] = 15400000;
    auto* transfer = Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    transfer->wage = 9000;
    transfer->clause_word = 0xF1234567u;
    // The top byte is filled on purpose: 0xFF654321 has to come back as 0x00654321, with the lower
    // 24 bits unharmed.
    transfer->count_word = 0xFF654321u;
    transfer->start = 4000000;
    transfer->end = 5000000;
    // Taken while the count word still has its top byte. The sum after the load must be equal
    // although that byte is gone, so the checksum must not depend on it.
    const uint32_t checksum = List().Get_Checksum();

    ASSERT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_OK);
    List().Clear();
    ASSERT_EQ(Load_List(), BPC_ERR_OK);
    ASSERT_EQ(List().Get_Count(), 5);
    // Bits 24-31 of the count word are not saved.
    auto* loaded = static_cast<cKTT_Contract*>(List().Find_Kind(cKT_Contract::KIND_TRANSFER));
    EXPECT_EQ(loaded->count_word, 0x00654321u);
    EXPECT_EQ(List().Get_Checksum(), checksum);
    std::vector<int32_t> kinds;
    for (const auto& contract : List().Get_List()) kinds.push_back(contract->Get_Kind());
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 5, 2, 3, 4})) << "loaded in the blocks' order";
}

// The day's trigger runs the list in order and contracts draw from the game's stream, so the live list keeps the
// order a load rebuilds: the kinds as the blocks are written, each in the order added, through adds and removals.
TEST_F(ContractsTest, TheListKeepsTheKindsInTheBlocksOrderSoALoadedListRunsAsTheSavedOne) {
    // Turns the list into strings of kind and person index, such as "5:6" for coach 6's staff
    // contract. The TV deal has an empty person and shows as "3:0".
    const auto order = [] {
        std::vector<std::string> keys;
        for (const auto& c : List().Get_List())
            keys.push_back(std::to_string(c->Get_Kind()) + ":" + std::to_string(c->person.GetItemIndex()));
        return keys;
    };
    const auto user = [](uint16_t n) { return cID(KTCORE_TYPEID_User, n); };
    const auto coach = [](uint16_t n) { return cID(KTCORE_TYPEID_Coach, n); };
    Add<cKT_TV_Deal_Contract>(cID(), cID());
    Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    Add<cKT_User_Contract>(user(1), Club_ID(3));
    Add<cKT_Sponsor_Contract>(Club_ID(3), cID(KTCORE_TYPEID_SponsorContract, 3));
    Add<cKT_StaffContract>(coach(5), Club_ID(3));
    Add<cKTT_Contract>(Player_ID(2), Club_ID(3));
    Add<cKT_User_Contract>(user(2), Club_ID(3));
    EXPECT_EQ(order(), (std::vector<std::string>{"1:1", "1:2", "5:5", "2:3", "3:0", "4:1", "4:2"}));
    List().Remove_Contract(user(2), Club_ID(3));  // the end of its run
    // With user 2 gone, the end of the user run is user 1 again. The new contract must land right
    // behind him and before the staff run, not at the place the removed one had.
    Add<cKT_User_Contract>(user(3), Club_ID(3));
    EXPECT_EQ(order(), (std::vector<std::string>{"1:1", "1:3", "5:5", "2:3", "3:0", "4:1", "4:2"}));
    List().Remove_Contract(user(1), Club_ID(3));
    List().Remove_Contract(user(3), Club_ID(3));  // the run is empty, and no run comes before it
    Add<cKT_User_Contract>(user(4), Club_ID(3));
    List().Remove_Player_Contracts();  // the last run, at the list's end
    Add<cKT_StaffContract>(coach(6), Club_ID(3));
    Add<cKTT_Contract>(Player_ID(1), Club_ID(3));
    const std::vector<std::string> live = {"1:4", "5:5", "5:6", "2:3", "3:0", "4:1"};
    EXPECT_EQ(order(), live);

    ASSERT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_OK);
    List().Clear();
    ASSERT_EQ(Load_List(), BPC_ERR_OK);
    EXPECT_EQ(order(), live) << "a loaded list runs in the saved list's order";
    // Adding after a load checks that the ends of the runs were worked out again: coach 7 belongs
    // behind "1:4", "5:5" and "5:6", which is index 3.
    Add<cKT_StaffContract>(coach(7), Club_ID(3));
    EXPECT_EQ(order()[3], "5:7") << "and goes on adding as the saved one would";
}

TEST_F(ContractsTest, AnEmptyKindWritesAHeaderOfRecordSizeOne) {
    Add<cKT_StaffContract>(cID(KTCORE_TYPEID_Scout, 4), Club_ID(3));
    ASSERT_EQ(save.Save([] { return KT_Contracts().Save(); }), BPC_ERR_OK);
    std::vector<std::string> seen;
    save.Load([&seen] {
        // The tags are in the order the blocks are written, because the stream is read from front
        // to back and each header is expected where the last block stopped.
        for (const char* tag : {"CONUSER", "CONSTAFF", "CONSPONS", "CONTV", "CONTRANS"}) {
            SS_System().ReadBlockHeader(tag);
            seen.push_back(std::string(SS_System().GetTag()) + " " + std::to_string(SS_System().GetRecordSize()) + " " +
                           std::to_string(SS_System().GetCount()));
            // The records must be read past to reach the next header: 52 * 1 bytes for the staff
            // block, and 1 * 0, so none, for an empty kind.
            std::vector<uint8_t> skip(static_cast<size_t>(SS_System().GetRecordSize() * SS_System().GetCount()));
            if (!skip.empty()) SS_System().ReadBytes(skip.data(), static_cast<int32_t>(skip.size()));
        }
        return BPC_Error().GetCurrent();
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"CONUSER 1 0", "CONSTAFF 52 1", "CONSPONS 1 0", "CONTV 1 0",
                                              "CONTRANS 1 0"}));
}

// The five blocks with one staff record and the given transfer records.
std::string Blocks(const std::vector<std::vector<uint8_t>>& transfers, int32_t transfer_size = 84) {
    // The staff record is valid and its block comes before the transfers. When a transfer is
    // refused, a contract has already been read, and the tests can check that it does not stay
    // behind.
    cKT_StaffContract staff;
    staff.person = cID(KTCORE_TYPEID_Coach, 2);
    staff.salary = 5000;
    std::vector<uint8_t> staff_record(52);
    staff.Serialise_Out(staff_record.data(), 52);
    std::vector<uint8_t> transfer_bytes;
    for (const auto& record : transfers) transfer_bytes.insert(transfer_bytes.end(), record.begin(), record.end());
    // The transfer count comes from the records but their size is passed in, so a test can write a
    // header that disagrees with its bytes, such as size 80 over a record of 84.
    return kt_test::StreamOf({{"CONUSER", 1, 0, {}},
                              {"CONSTAFF", 52, 1, staff_record},
                              {"CONSPONS", 1, 0, {}},
                              {"CONTV", 1, 0, {}},
                              {"CONTRANS", transfer_size, static_cast<int32_t>(transfers.size()), transfer_bytes}});
}

// Writes the record through the contract's own Serialise_Out, so its check is right. Tests that
// need a damaged record change single bytes of the result afterwards.
std::vector<uint8_t> Transfer_Record(uint16_t player, uint32_t wage, uint8_t flags = 0) {
    cKTT_Contract contract;
    contract.flags = flags;
    contract.person = Player_ID(player);
    contract.club = Club_ID(3);
    contract.wage = wage;
    contract.start = 777777;
    std::vector<uint8_t> record(84);
    contract.Serialise_Out(record.data(), 84);
    return record;
}

TEST_F(ContractsTest, ADamagedBlockIsRefusedAndLeavesNoContract) {
    std::vector<uint8_t> other_kind = Transfer_Record(1, 100);
    // The first byte holds the kind. 5 is a kind the factory knows, but it belongs in the staff
    // block, whereas the 9 used below is no kind at all.
    other_kind[0] = 5;
    std::vector<uint8_t> bad_check = Transfer_Record(1, 100);
    bad_check[4 + 20] ^= 0x01;  // start, summed by the record's check
    std::vector<uint8_t> unknown_kind = Transfer_Record(1, 100);
    unknown_kind[0] = 9;
    // Flag bits the check does not sum: only the flag test can refuse them.
    std::vector<uint8_t> unknown_flag = Transfer_Record(1, 100);
    unknown_flag[4] |= 0x04;
    std::vector<uint8_t> top_flag = Transfer_Record(1, 100);
    // The flags are a little-endian word behind the four bytes of the kind, so its fourth byte, at
    // offset 7, carries bits 24 to 31.
    top_flag[4 + 3] |= 0x80;
    const struct {
        const char* why;
        std::string stream;
    } cases[] = {
        {"a record of another kind", Blocks({other_kind})},
        {"an unknown kind", Blocks({unknown_kind})},
        {"an unknown flag bit", Blocks({unknown_flag})},
        {"flag bit 31", Blocks({top_flag})},
        {"a bad check", Blocks({bad_check})},
        {"a player's contract twice", Blocks({Transfer_Record(11, 100), Transfer_Record(11, 200)})},
        {"a wrong record size", Blocks({Transfer_Record(1, 100)}, 80)},
        {"record size 1 with records", Blocks({Transfer_Record(1, 100)}, 1)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(save.SaveStream(c.stream), BPC_ERR_OK);
        // Gives the list a contract from before the load. The count of 0 below then shows that a
        // refused load drops the old contents too, not just what it had read so far.
        Add<cKT_StaffContract>(cID(KTCORE_TYPEID_Scout, 4), Club_ID(3));
        EXPECT_EQ(Load_List(), BPC_ERR_SS_CORRUPT_LOAD) << c.why;
        EXPECT_EQ(List().Get_Count(), 0) << c.why;
        BPC_Error().ResetForTests();
    }
    // A good stream after the refused ones loads in full: two transfers and the staff record that
    // Blocks adds make 3.
    ASSERT_EQ(save.SaveStream(Blocks({Transfer_Record(1, 100), Transfer_Record(2, 200)})), BPC_ERR_OK);
    EXPECT_EQ(Load_List(), BPC_ERR_OK);
    EXPECT_EQ(List().Get_Count(), 3);
}

// A load takes a player's contract with a club again only when the one before it has ended, as adding one does.
TEST_F(ContractsTest, ALoadTakesAPlayersSecondContractOnlyAfterAnEndedOne) {
    constexpr uint8_t ENDED = cKT_Contract::FLAG_ENDED;
    // What decides is whether the first record has ended. A live first one is refused even when
    // the second has ended, since the records are taken in their stored order.
    const struct {
        uint8_t first, second;
        int32_t result;
    } cases[] = {{ENDED, 0, BPC_ERR_OK}, {ENDED, ENDED, BPC_ERR_OK}, {0, ENDED, BPC_ERR_SS_CORRUPT_LOAD},
                 {0, 0, BPC_ERR_SS_CORRUPT_LOAD}};
    for (const auto& c : cases) {
        ASSERT_EQ(save.SaveStream(Blocks({Transfer_Record(11, 100, c.first), Transfer_Record(11, 200, c.second)})),
                  BPC_ERR_OK);
        EXPECT_EQ(Load_List(), c.result) << int{c.first} << " " << int{c.second};
        EXPECT_EQ(List().Get_Count(), c.result == BPC_ERR_OK ? 3 : 0);
        BPC_Error().ResetForTests();
    }
}

TEST_F(ContractsTest, SeededMutationsOfTheBlocksAreRefusedOrReadWhole) {
    const std::string good = Blocks({Transfer_Record(1, 100), Transfer_Record(2, 200)});
    // The fixed seed makes each run damage the stream in the same way, so the round number in a
    // failure is enough to repeat it.
    std::mt19937 random(5125);
    // Values handed to the damage routine that mean something in these blocks: kinds and counts,
    // the record sizes 52 and 84, an all-ones word and a player ID that is already in use.
    const std::vector<uint32_t> words = {0, 1, 4, 52, 84, 0xFFFFFFFFu, Player_ID(1).GetValue()};
    for (int round = 0; round < 600; ++round) {
        ASSERT_EQ(save.SaveStream(kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        const int32_t result = Load_List();
        if (result == BPC_ERR_OK || result == BPC_ERR_SS_NO_DATA) {
            // What was read holds no player twice and no kind in another's block.
            for (const auto& contract : List().Get_List()) {
                EXPECT_GE(contract->Get_Kind(), 1) << round;
                if (contract->Is_Player_Contract() && !contract->Is_Ended()) {
                    // The lookup returns one contract for a club and player. If two live ones had
                    // been read, one of them would not get itself back here.
                    EXPECT_EQ(List().Find_Contract(contract->club, contract->person), contract.get()) << round;
                }
            }
        } else {
            EXPECT_EQ(List().Get_Count(), 0) << "round " << round << ": a refused block leaves no contract";
        }
        // A refused round leaves its error set, which would spoil the result of the next one.
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
