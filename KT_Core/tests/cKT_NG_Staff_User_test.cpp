/** @file cKT_NG_Staff_User_test.cpp A user's club staff: set up on arrival, released on leaving, hired, and the candidates he is shown. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_UserFakes.h"
#include "cKT_Contract.h"
#include "cKT_Contracts.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Staff.h"
#include "cKT_UserList.h"
#include "cKT_User_Contract.h"
#include "cKT_Users.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;

namespace {

constexpr KT_GameTime YEAR = cKT_Contract::YEAR_MINUTES;

// Adds to the club world a recording informer, a collection for each staff kind and user 1. The
// collections start without people, so each test makes the ones its case depends on.
class UserStaff : public ClubWorld {
protected:
    // The base runs first because core() comes from it. A failed ASSERT here also keeps the test
    // body from running, so no test works on a collection that was not created.
    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Informer_Queries(&inbox);
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        ASSERT_EQ(core().scouts.Create("Scouts"), BPC_ERR_OK);
        ASSERT_EQ(core().physios.Create("Physios"), BPC_ERR_OK);
        ASSERT_EQ(core().coaches.Create("Coaches"), BPC_ERR_OK);
        ASSERT_EQ(core().busmen.Create(), BPC_ERR_OK);
        ASSERT_EQ(user_test::Add_Ann_Lee(core().users), User_ID(1));
    }
    // Game_Random_Seed is global and some tests set it, so it goes back to its start value;
    // otherwise results would depend on test order. The informer is unregistered while inbox still
    // exists, since the global pointer would outlive this member.
    void TearDown() override {
        Game_Random_Seed = BPC_RANDOM_START_SEED;
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    cKT_User& user() { return *core().users.current_user; }

    // Makes a person at the given line and gives him an ID of the same type and line, which is
    // what lets Person() find him again from a post's ID. It returns the collection's own element
    // type.
    template <typename Collection>
    auto& Person_In(Collection& collection, uint16_t type, uint16_t index, float experience = 0.0f) {
        EXPECT_EQ(collection.Create_Item(index), index);
        auto& person = *collection.Item_At(index);
        person.Set_ID(cID(type, index));
        person.Set_Experience(experience);
        return person;
    }
    // Five people of each staff kind at lines 1-5.
    void Fill_Staff_Collections() {
        // Managers are left out: how many there are, and which are free, decides who takes over a
        // club, so each test adds its own.
        for (uint16_t i = 1; i <= 5; ++i) {
            Person_In(core().physios, KTCORE_TYPEID_Physio, i);
            Person_In(core().coaches, KTCORE_TYPEID_Coach, i);
            Person_In(core().busmen, KTCORE_TYPEID_ComManager, i);
            Person_In(core().scouts, KTCORE_TYPEID_Scout, i);
        }
    }
    // Gives the first recorded contract of that person, or null. The pointer leads into the fake's
    // own list, so read it before further contracts are recorded.
    const cKT_Staff_Contract* Contract_Of(cID person) const {
        for (const cKT_Staff_Contract& c : services.contracts)
            if (c.person == person) return &c;
        return nullptr;
    }
    // The ID's type picks the collection and its index is the line there. Other kinds, a user
    // among them, give null.
    cKT_Person* Person(cID id) const {
        const uint16_t type = id.GetTypeIndex();
        const int32_t line = id.GetItemIndex();
        if (type == KTCORE_TYPEID_Physio) return world.core.physios.Item_At(line);
        if (type == KTCORE_TYPEID_Coach) return world.core.coaches.Item_At(line);
        if (type == KTCORE_TYPEID_Scout) return world.core.scouts.Item_At(line);
        if (type == KTCORE_TYPEID_ComManager) return world.core.busmen.Item_At(line);
        if (type == KTCORE_TYPEID_Manager) return world.core.managers.Item_At(line);
        return nullptr;
    }

    informer_test::cRecordingInformer inbox;
};

// A computer manager holds the post at first, so the user's arrival has to move him out as well as
// fill the four staff posts. The whole draw is then repeated for a second club from the same seed.
TEST_F(UserStaff, ArrivalGivesEachPostARerolledPersonOnAContractOfOneToFourYears) {
    Fill_Staff_Collections();
    Person_In(core().managers, KTCORE_TYPEID_Manager, 1);
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;
    Add_Player(club, 1, 60);
    Add_Player(club, 2, 70);
    club.staff.manager = Manager_ID(1);
    // The post names the manager and the manager names the club; arrival must undo both links, as
    // the checks on former_managers and his club ID show.
    core().managers.Item_At(1)->Set_Club_ID(club.id);

    Game_Random_Seed = 777;
    ASSERT_EQ(club.staff.Staff_For_Arriving_User(), 1);
    EXPECT_EQ(club.staff.manager, User_ID(1));
    EXPECT_EQ(club.staff.former_managers[0], Manager_ID(1));
    EXPECT_EQ(core().managers.Item_At(1)->Get_Club_ID(nullptr), cID());

    const struct {
        const char* post;
        cID id;
        uint16_t type;
        // Only the physio and the coach are marked as the user's hires; the business manager and
        // the scout come with the club.
        bool user_hire;
    } posts[] = {
        {"physio", club.staff.physio, KTCORE_TYPEID_Physio, true},
        {"coach", club.staff.coach, KTCORE_TYPEID_Coach, true},
        {"business manager", club.staff.business_manager, KTCORE_TYPEID_ComManager, false},
        {"scout", club.staff.scout, KTCORE_TYPEID_Scout, false},
    };
    for (const auto& p : posts) {
        SCOPED_TRACE(p.post);
        // These three are ASSERTs because Person() chooses its collection by type and its result
        // is dereferenced below; a wrong type or line must stop the test first.
        ASSERT_EQ(p.id.GetTypeIndex(), p.type);
        ASSERT_GE(p.id.GetItemIndex(), 1);
        ASSERT_LE(p.id.GetItemIndex(), 5);
        EXPECT_EQ(Person(p.id)->Is_User_Hire(), p.user_hire);
        const cKT_Staff_Contract* contract = Contract_Of(p.id);
        ASSERT_NE(contract, nullptr);
        EXPECT_EQ(contract->club, club.id);
        EXPECT_EQ(contract->start, core().clock.now);
        const KT_GameTime length = contract->end - contract->start;
        // A whole number of years leaves no remainder: a three-year contract spans 3 * YEAR,
        // giving 0 here and 3 in the two checks below.
        EXPECT_EQ(length % YEAR, 0u);
        EXPECT_GE(length / YEAR, 1u);
        EXPECT_LE(length / YEAR, 4u);
    }
    // One contract for each of the four posts, so arrival adds none for the user himself.
    EXPECT_EQ(services.contracts.size(), 4u);
    for (uint16_t i : {1, 2}) EXPECT_NE(core().players.Item_At(i)->Get_CV(), nullptr) << i;
    EXPECT_FLOAT_EQ(user().Get_Experience(), club.staff.Get_Average_Overall());

    // The same seed picks the same people for another club.
    cKT_Club& other = Add_Club(4);
    other.staff.club = &other;
    // The first arrival drew from the seed, so it is set back to 777. The picks then match even
    // though those people already belong to club 3: having a club does not rule a person out.
    Game_Random_Seed = 777;
    ASSERT_EQ(other.staff.Staff_For_Arriving_User(), 1);
    EXPECT_EQ(other.staff.physio, club.staff.physio);
    EXPECT_EQ(other.staff.coach, club.staff.coach);
    EXPECT_EQ(other.staff.business_manager, club.staff.business_manager);
    EXPECT_EQ(other.staff.scout, club.staff.scout);
}

// With a single physio and no one else, the draw must still end and find him whatever the seed,
// which is why none is set. The other posts stay at the empty ID and get no contract.
TEST_F(UserStaff, EmptyCollectionsLeavePostsEmptyWithoutHangingAndALoneMemberIsFound) {
    Person_In(core().physios, KTCORE_TYPEID_Physio, 1);
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;

    ASSERT_EQ(club.staff.Staff_For_Arriving_User(), 1);
    EXPECT_EQ(club.staff.physio, cID(KTCORE_TYPEID_Physio, 1));
    EXPECT_EQ(club.staff.coach, cID());
    EXPECT_EQ(club.staff.business_manager, cID());
    EXPECT_EQ(club.staff.scout, cID());
    ASSERT_EQ(services.contracts.size(), 1u);
    EXPECT_EQ(services.contracts[0].person, cID(KTCORE_TYPEID_Physio, 1));
}

// Covers both halves of leaving: the staff lose post and club, and the club passes to a manager.
// Manager 1 comes first by line but has a club, so the search must pass over him to manager 2.
TEST_F(UserStaff, LeavingReleasesTheStaffAndHandsTheClubToAFreeManager) {
    Fill_Staff_Collections();
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;
    cKT_Club& elsewhere = Add_Club(8);
    Person_In(core().managers, KTCORE_TYPEID_Manager, 1).Set_Club_ID(elsewhere.id);
    Person_In(core().managers, KTCORE_TYPEID_Manager, 2);
    club.flags |= cKT_Club::FLAG_USER_CLUB;
    ASSERT_EQ(club.staff.Staff_For_Arriving_User(), 1);
    // Copied now because the release clears the post, and the ID is still needed to look the man
    // up afterwards.
    const cID physio = club.staff.physio;
    // The user's own contract is added by hand and has a year to run, so it can only be the
    // release that ends it, not its date.
    auto contract = std::make_unique<cKT_User_Contract>();
    contract->Construct_With_Terms(club.id, User_ID(1), 100000, core().clock.now + YEAR);
    std::unique_ptr<cKT_Contract> owned = std::move(contract);
    ASSERT_EQ(KT_Contracts().Add_Contract(owned), 1);
    // Zeroed after the contract is added, so the 1 found later comes from the release.
    KT_Contracts().purge = 0;
    core().clock.now = 5000;

    ASSERT_EQ(club.staff.Release_User_Staff(), 1);
    for (cID post : {club.staff.physio, club.staff.coach, club.staff.business_manager, club.staff.scout})
        EXPECT_EQ(post, cID());
    EXPECT_EQ(Person(physio)->Get_Club_ID(nullptr), cID());
    EXPECT_EQ(club.staff.manager, Manager_ID(2));  // the only manager without a club
    EXPECT_FALSE(club.Is_User_Club());
    // 129600 minutes are 90 days of 1440, so with the clock at 5000 the next approach falls at
    // 134600.
    EXPECT_EQ(club.next_approach, 5000u + 129600u);
    // The contract is marked, not erased: it can still be found by its party, with both the ended
    // and the noticed flag set.
    const cKT_Contract* ended = KT_Contracts().Find_By_Party(User_ID(1));
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->flags & (cKT_Contract::FLAG_ENDED | cKT_Contract::FLAG_END_NOTICED),
              cKT_Contract::FLAG_ENDED | cKT_Contract::FLAG_END_NOTICED);
    EXPECT_EQ(KT_Contracts().purge, 1);
    EXPECT_NE(std::find(inbox.log.begin(), inbox.log.end(), "remove club change " + std::to_string(club.id.GetValue())),
              inbox.log.end());

    // Once another manager holds the post, releasing again hands nothing over.
    ASSERT_EQ(club.staff.Release_User_Staff(), 1);
    EXPECT_EQ(club.staff.manager, Manager_ID(2));
}

// All three managers have a club, so the search finds nobody. The user must still leave the post,
// and no employed manager may be taken from his club to fill it.
TEST_F(UserStaff, WithEveryManagerEmployedThePostStaysEmpty) {
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;
    cKT_Club& elsewhere = Add_Club(8);
    for (uint16_t i = 1; i <= 3; ++i) Person_In(core().managers, KTCORE_TYPEID_Manager, i).Set_Club_ID(elsewhere.id);
    club.staff.manager = User_ID(1);
    ASSERT_EQ(club.staff.Release_User_Staff(), 1);
    EXPECT_EQ(club.staff.manager, cID());
}

TEST_F(UserStaff, HiringReplacesTheHolderAndRefusesAnIdOfAnotherKind) {
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;
    cKT_Person& old_physio = Person_In(core().physios, KTCORE_TYPEID_Physio, 1);
    cKT_Person& new_physio = Person_In(core().physios, KTCORE_TYPEID_Physio, 2);
    club.staff.physio = cID(KTCORE_TYPEID_Physio, 1);
    old_physio.Set_Club_ID(club.id);
    core().clock.now = 9000;

    EXPECT_EQ(club.staff.Hire_Physio(cID(KTCORE_TYPEID_Scout, 2)), 0);
    EXPECT_EQ(club.staff.Hire_Physio(cID(KTCORE_TYPEID_Physio, 40)), 0);
    EXPECT_EQ(club.staff.Hire_Scout(cID(KTCORE_TYPEID_Scout, 1)), 0);  // nobody at that line
    EXPECT_EQ(club.staff.physio, cID(KTCORE_TYPEID_Physio, 1));
    EXPECT_TRUE(services.contracts.empty());

    ASSERT_EQ(club.staff.Hire_Physio(cID(KTCORE_TYPEID_Physio, 2)), 1);
    EXPECT_EQ(club.staff.physio, cID(KTCORE_TYPEID_Physio, 2));
    EXPECT_EQ(old_physio.Get_Club_ID(nullptr), cID());
    EXPECT_EQ(new_physio.Get_Club_ID(nullptr), club.id);
    EXPECT_NE(new_physio.Get_CV(), nullptr);
    EXPECT_TRUE(new_physio.Is_User_Hire());
    EXPECT_EQ(new_physio.Get_Joined(), 9000u);
    ASSERT_EQ(services.contracts.size(), 1u);
    const cKT_Staff_Contract& contract = services.contracts[0];
    EXPECT_EQ(contract.person, cID(KTCORE_TYPEID_Physio, 2));
    // The terms come from the person's own demands: his base salary demand, and as many years as
    // he wants. The casts only bring both sides to one type.
    EXPECT_EQ(contract.salary, static_cast<int32_t>(new_physio.Get_Base_Salary_Demand()));
    EXPECT_EQ((contract.end - contract.start) / YEAR, static_cast<KT_GameTime>(new_physio.Get_Contract_Years_Wanted()));

    // The coach's post was empty, so this hire has no holder to release first.
    cKT_Person& coach = Person_In(core().coaches, KTCORE_TYPEID_Coach, 4);
    ASSERT_EQ(club.staff.Hire_Coach(cID(KTCORE_TYPEID_Coach, 4)), 1);
    EXPECT_EQ(club.staff.coach, cID(KTCORE_TYPEID_Coach, 4));
    EXPECT_TRUE(coach.Is_User_Hire());
}

// Appointing the post's holder, or pressing appoint twice, changes nothing beyond the first: no second contract,
// no new start, no second arrival; taking the job at the club he manages likewise.
TEST_F(UserStaff, AppointingTheHolderAgainChangesNothing) {
    cKT_Club& club = Add_Club(3);
    club.staff.club = &club;
    Person_In(core().physios, KTCORE_TYPEID_Physio, 2);
    Person_In(core().coaches, KTCORE_TYPEID_Coach, 4);
    Person_In(core().scouts, KTCORE_TYPEID_Scout, 5);
    const struct {
        const char* post;
        cID id;
        // A pointer to the hiring method lets the three posts share one loop body.
        int32_t (cKT_NG_Staff::*hire)(cID);
    } cases[] = {{"physio", cID(KTCORE_TYPEID_Physio, 2), &cKT_NG_Staff::Hire_Physio},
                 {"coach", cID(KTCORE_TYPEID_Coach, 4), &cKT_NG_Staff::Hire_Coach},
                 {"scout", cID(KTCORE_TYPEID_Scout, 5), &cKT_NG_Staff::Hire_Scout}};
    for (const auto& c : cases) {
        core().clock.now = 9000;
        ASSERT_EQ((club.staff.*c.hire)(c.id), 1) << c.post;
        const size_t contracts = services.contracts.size();
        // One day later, so a second hire that wrote a new joining time would show as a value
        // other than 9000.
        core().clock.now = 9000 + KT_MINUTES_PER_DAY;
        EXPECT_EQ((club.staff.*c.hire)(c.id), 0) << c.post;
        EXPECT_EQ(services.contracts.size(), contracts) << c.post;
        EXPECT_EQ(Person(c.id)->Get_Joined(), 9000u) << c.post;
        EXPECT_EQ(Person(c.id)->Get_Club_ID(nullptr), club.id) << c.post;
    }
    cKT_User& manager = user();
    ASSERT_EQ(club.staff.Move_Person_In(&manager), 1);
    const size_t contracts = services.contracts.size();
    const size_t messages = inbox.calls.size();
    EXPECT_EQ(club.staff.Move_Person_In(&manager), 0);
    EXPECT_EQ(services.contracts.size(), contracts);
    EXPECT_EQ(inbox.calls.size(), messages) << "no second appointment news";
    cID user_id;
    manager.Get_ID(&user_id);
    EXPECT_EQ(club.staff.manager, user_id);
}

TEST_F(UserStaff, CandidatesLieNearTheUsersExperienceAndAreAtMostFifteen) {
    const struct {
        float experience;
        bool shown;
    } coaches[] = {
        {1050000.0f, true},   // 5 % above
        {1150000.0f, false},  // 15 % above
        {600000.0f, true},    // 40 % below
        {500000.0f, true},    // 50 % below
        {400000.0f, false},   // 60 % below
        {1000000.0f, true},
    };
    for (uint16_t i = 0; i < std::size(coaches); ++i)
        Person_In(core().coaches, KTCORE_TYPEID_Coach, static_cast<uint16_t>(i + 1), coaches[i].experience);
    user().Set_Experience(1000000.0f);
    cBPC_Filter<cID> list;
    std::vector<cID> expected;
    for (uint16_t i = 0; i < std::size(coaches); ++i)
        if (coaches[i].shown) expected.push_back(cID(KTCORE_TYPEID_Coach, static_cast<uint16_t>(i + 1)));
    ASSERT_EQ(cKT_NG_Staff::Get_Staff_Candidates(&list, KTCORE_TYPEID_Coach), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.GetAt(static_cast<int32_t>(i)), expected[i]) << i;

    // Without experience every one qualifies, fifteen at most.
    for (uint16_t i = 1; i <= 20; ++i) Person_In(core().scouts, KTCORE_TYPEID_Scout, i, 1.0f);
    user().Set_Experience(0.0f);
    EXPECT_EQ(cKT_NG_Staff::Get_Staff_Candidates(&list, KTCORE_TYPEID_Scout), 15);
    // The list still held the four coaches, so the call has to start it afresh: entry 14, the
    // fifteenth, is scout 15 of the twenty.
    EXPECT_EQ(list.GetAt(14), cID(KTCORE_TYPEID_Scout, 15));
    EXPECT_EQ(cKT_NG_Staff::Get_Staff_Candidates(&list, KTCORE_TYPEID_ComManager), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
