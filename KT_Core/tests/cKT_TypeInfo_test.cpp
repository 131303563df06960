/** @file cKT_TypeInfo_test.cpp The core's resolvers and converters over a small hand-built world, type and display names, the filter fields. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_CoreWorld.h"
#include "KT_SavedHooks.h"
#include "KT_StringFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"
#include "cFS_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Game_Comp_Queries.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// An object of a system the core reaches through its lookups.
struct Elsewhere : cESYS_Base {
    // The ID pair works on the one field, and no test here sets it: the fixture's Elsewhere object
    // matters only for its address.
    void Get_ID(cID* out) const override { *out = id; }
    void Set_ID(cID new_id) override { id = new_id; }
    cID id;
};

// Knows a handful of fixed IDs and refuses the others, so a look-up that asks for the wrong object
// shows up as a miss. The IDs it hands out are ones that SetUp also creates in the core, so a
// relation followed from them ends at a real object.
class FakeLookups : public cKT_TypeInfo_Lookups {
public:
    bool Get_Club_Facts(cID club, cKT_TypeInfo_Club_Facts* facts) override {
        // Club 3 exists in the core but has no facts here; for it the answer is false and facts
        // stays as the caller left it.
        if (club != cID(KTCORE_TYPEID_Club, 2)) return false;
        *facts = cKT_TypeInfo_Club_Facts();
        // Read from the field at each call, so a test can take the club out of use between two
        // calls without rebuilding the world.
        facts->in_use = in_use;
        facts->name = "Harbour Town";
        facts->country = cID(KTCORE_TYPEID_Country, 29);
        facts->stadium = cID(KTCORE_TYPEID_Stadium, 6);
        facts->manager = cID(KTCORE_TYPEID_User, 1);
        facts->league = cID(KTCORE_TYPEID_League, 4);
        facts->rating = 77;
        return true;
    }
    void* Find(cID id) override {
        // The cast fixes which base the void pointer addresses. Entity() casts the expected side
        // in the same way, and the two addresses can only be compared because of that.
        if (id == cID(KTCORE_TYPEID_Fixture, 9)) return static_cast<cESYS_Base*>(&fixture);
        // A plain int is enough, since only its address is compared.
        if (id == cID(KTCORE_TYPEID_TrainingCentre, 1)) return &training_centre;
        return nullptr;
    }
    // Every cup has the same text whatever its index; for other types out is not touched.
    bool Get_Text(cID id, std::string* out) override {
        if (id.GetTypeIndex() != KTCORE_TYPEID_Cup) return false;
        *out = "Shield";
        return true;
    }
    int32_t Get_Scout_Task_Kind(int32_t index) override { return index == 1 ? 4 : -1; }
    cID Get_Link(cID id, uint16_t type) override {
        // The single link in this world. It is what leads from the user at club 2 to tactic 5 in
        // the converter test.
        if (id == cID(KTCORE_TYPEID_User, 1) && type == KTCORE_TYPEID_Tactic) return cID(KTCORE_TYPEID_Tactic, 5);
        return cID();
    }
    bool in_use = true;
    Elsewhere fixture;
    int training_centre = 0;
};

// Overrides the one question these tests need; the rest is left to the base class.
class FakeClubQueries : public cKT_Club_Queries {
public:
    // The answer does not depend on users.current_user, but agrees with what SetUp puts there:
    // user 1, whose club is 2.
    bool Get_Current_User(cKT_User_Facts* user) override {
        user->id = cID(KTCORE_TYPEID_User, 1);
        user->club = cID(KTCORE_TYPEID_Club, 2);
        return true;
    }
};

class FakeCompQueries : public cKT_Comp_Queries {
public:
    bool Get_Fixture(cID fixture, cKT_Fixture_Facts* facts) override {
        // Cup 4 is a line SetUp creates, so the fixture's competition resolves. The clubs differ
        // so that a search for club 3 has to look at the away side as well as the home side.
        if (fixture != cID(KTCORE_TYPEID_Fixture, 9)) return false;
        facts->competition = cID(KTCORE_TYPEID_Cup, 4);
        facts->home = cID(KTCORE_TYPEID_Club, 2);
        facts->away = cID(KTCORE_TYPEID_Club, 3);
        return true;
    }
};

// Builds one small world of linked objects: player 3 belongs to club 2, club 2 has stadium 6 and
// league 4 through the fake facts, and player, city and club all lead to country 29. Lines next to
// these are left empty on purpose, for the tests of misses.
class TypeInfoTest : public core_test::CoreWorld {
protected:
    void SetUp() override {
        core_test::CoreWorld::SetUp();
        // Held from before the core is made until after it is deleted, so it spans every change
        // the fixture makes in between.
        saved = std::make_unique<kt_test::SavedHooks>();
        Make_Core();
        cKT_Core& c = *core;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use these
        // items without checking them again. TearDown still runs in that case.
        ASSERT_EQ(c.players.Create(), BPC_ERR_OK);
        ASSERT_EQ(c.players.Create_Item(3), 3);
        player = c.players.Item_At(3);
        player->Set_ID(cID(KTCORE_TYPEID_Player, 3));
        player->Set_Club_ID(cID(KTCORE_TYPEID_Club, 2));
        player->Set_Nationality_ID(cID(KTCORE_TYPEID_Country, 29));
        ASSERT_EQ(c.clubs.Create(cKT_Clubs::NAME), BPC_ERR_OK);
        // Club 2 is the one with relations; club 3 is the contrast, used as the chairman's club,
        // the away side and a club that is not the user's.
        for (int32_t line : {2, 3}) {
            ASSERT_EQ(c.clubs.Create_Item(line), line);
            c.clubs.Item_At(line)->id = cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(line));
        }
        ASSERT_EQ(c.countries.Create("Countries", 100), BPC_ERR_OK);
        ASSERT_EQ(c.countries.Create_Item(29), 29);
        c.countries.Item_At(29)->id = cID(KTCORE_TYPEID_Country, 29);
        // This flag is the difference between the two countries: 29 gives a display name, while 30
        // is created without it and must give none.
        c.countries.Item_At(29)->flags = cKT_Country::FLAG_LOADED_1;
        ASSERT_EQ(c.countries.Create_Item(30), 30);
        ASSERT_EQ(c.cities.Create(), BPC_ERR_OK);
        ASSERT_EQ(c.cities.Create_Item(5), 5);
        c.cities.Item_At(5)->country = cID(KTCORE_TYPEID_Country, 29);
        ASSERT_EQ(c.stadiums.Create(), BPC_ERR_OK);
        ASSERT_EQ(c.stadiums.Create_Item(6), 6);
        // The link back from the stadium; the link from club 2 to stadium 6 comes from the fake
        // facts, so the two directions have separate sources.
        c.stadiums.Item_At(6)->club = cID(KTCORE_TYPEID_Club, 2);
        ASSERT_EQ(c.users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
        ASSERT_EQ(c.users.Create_Item(1), 1);
        // The user resolver answers with this object and not with the line of the ID, so creating
        // the item alone would not be enough.
        c.users.current_user = c.users.Item_At(1);
        c.users.current_user->Set_ID(cID(KTCORE_TYPEID_User, 1));
        ASSERT_EQ(c.tactics.Create("Tactics"), BPC_ERR_OK);
        ASSERT_EQ(c.tactics.Create_Item(5), 5);
        ASSERT_EQ(c.pnp_comp_sys.Create(), BPC_ERR_OK);
        // One line serves two types: league 4 and cup 4 both resolve to this item.
        ASSERT_EQ(c.pnp_comp_sys.Create_Item(4), 4);
        // The three hooks point at members of this fixture, so TearDown has to clear them before
        // the fixture goes away.
        KT_Set_TypeInfo_Lookups(&lookups);
        KT_Set_Club_Queries(&club_queries);
        KT_Set_Comp_Queries(&comp_queries);
        // Tests that put in a resolver of their own call this again to get the core's resolvers
        // back.
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    }
    // Undoes SetUp in reverse: first the hooks that point into the fixture, then the core, then
    // the saved hooks, and the base class last.
    void TearDown() override {
        KT_Set_TypeInfo_Lookups(nullptr);
        KT_Set_Club_Queries(nullptr);
        KT_Set_Comp_Queries(nullptr);
        delete core;
        // Cleared at once, so that the base class's TearDown does not meet the address of a
        // deleted core.
        core = nullptr;
        saved.reset();
        core_test::CoreWorld::TearDown();
    }
    // The type asked for and the type inside the ID are separate, because some resolvers accept
    // IDs of other types: a player's ID can be asked for as a Person.
    static void* Object(uint16_t type, cID id) { return BPC_System().GetTypes().GetObject(type, &id); }
    // Goes through the converters: the ID names one object, and the answer is the object of the
    // given type that belongs to it.
    static void* Related(uint16_t type, cID id) { return BPC_System().GetTypes().GetObject2(type, &id); }
    // Converts to the base before dropping to void, since a derived pointer and its base pointer
    // may hold different addresses. The searchable club is the exception in the tables: its
    // expected address is that of the cFS_Searchable base.
    static void* Entity(cESYS_Base* entity) { return static_cast<void*>(entity); }

    std::unique_ptr<kt_test::SavedHooks> saved;
    FakeLookups lookups;
    FakeClubQueries club_queries;
    FakeCompQueries comp_queries;
    // Belongs to the core's collection, so it is not deleted here; tests that make a second core
    // set it to null.
    cKT_Player* player = nullptr;
};

TEST_F(TypeInfoTest, ResolversFindTheObjectOfEachIdOrNothing) {
    cKT_Core& c = *core;
    cESYS_Base* user = c.users.current_user;
    const struct {
        const char* what;
        uint16_t as;
        cID id;
        void* expected;
    } cases[] = {
        {"player", KTCORE_TYPEID_Player, cID(KTCORE_TYPEID_Player, 3), Entity(player)},
        {"player index 0", KTCORE_TYPEID_Player, cID(KTCORE_TYPEID_Player, 0), nullptr},
        {"type 0", KTCORE_TYPEID_Player, cID(0, 3), nullptr},
        {"empty line", KTCORE_TYPEID_Player, cID(KTCORE_TYPEID_Player, 4), nullptr},
        {"past the collection", KTCORE_TYPEID_Player, cID(KTCORE_TYPEID_Player, 65000), nullptr},
        {"another type's ID", KTCORE_TYPEID_Player, cID(KTCORE_TYPEID_Club, 3), nullptr},
        {"person of a player", KTCORE_TYPEID_Person, cID(KTCORE_TYPEID_Player, 3), Entity(player)},
        {"person of a club", KTCORE_TYPEID_Person, cID(KTCORE_TYPEID_Club, 2), nullptr},
        {"user by any index", KTCORE_TYPEID_User, cID(KTCORE_TYPEID_User, 77), Entity(user)},
        {"user index 0", KTCORE_TYPEID_User, cID(KTCORE_TYPEID_User, 0), nullptr},
        {"club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Club, 2), Entity(c.clubs.Item_At(2))},
        {"country", KTCORE_TYPEID_Country, cID(KTCORE_TYPEID_Country, 29), Entity(c.countries.Item_At(29))},
        {"city", KTCORE_TYPEID_City, cID(KTCORE_TYPEID_City, 5), Entity(c.cities.Item_At(5))},
        {"stadium", KTCORE_TYPEID_Stadium, cID(KTCORE_TYPEID_Stadium, 6), Entity(c.stadiums.Item_At(6))},
        {"tactic", KTCORE_TYPEID_Tactic, cID(KTCORE_TYPEID_Tactic, 5), c.tactics.Get_Tactic(5)},
        {"core", KTCORE_TYPEID_Core, cID(KTCORE_TYPEID_Core, 1), Entity(&c)},
        {"league", KTCORE_TYPEID_League, cID(KTCORE_TYPEID_League, 4), Entity(c.pnp_comp_sys.Item_At(4))},
        {"cup", KTCORE_TYPEID_Cup, cID(KTCORE_TYPEID_Cup, 4), Entity(c.pnp_comp_sys.Item_At(4))},
        {"fixture", KTCORE_TYPEID_Fixture, cID(KTCORE_TYPEID_Fixture, 9), Entity(&lookups.fixture)},
        {"facility is the training centre", KTCORE_TYPEID_Facility, cID(KTCORE_TYPEID_Facility, 1),
         &lookups.training_centre},
        {"searchable club", FS_TYPEID_Searchable, cID(KTCORE_TYPEID_Club, 2),
         static_cast<cFS_Searchable*>(c.clubs.Item_At(2))},
        {"searchable country", FS_TYPEID_Searchable, cID(KTCORE_TYPEID_Country, 29), nullptr},
        {"no manager collection", KTCORE_TYPEID_Manager, cID(KTCORE_TYPEID_Manager, 1), nullptr},
    };
    // EXPECT lets the remaining rows run after a failure, and the label tells which row it was.
    for (const auto& k : cases) EXPECT_EQ(Object(k.as, k.id), k.expected) << k.what;

    // Without a user the user's own things are gone.
    c.users.current_user = nullptr;
    EXPECT_EQ(Object(KTCORE_TYPEID_User, cID(KTCORE_TYPEID_User, 1)), nullptr);
    // The fake lookups still know training centre 1, so the null here comes from the missing user
    // and not from a failed look-up.
    EXPECT_EQ(Object(KTCORE_TYPEID_TrainingCentre, cID(KTCORE_TYPEID_TrainingCentre, 1)), nullptr);
    // A miss is an ordinary answer: none of the nulls above, not even the index past the
    // collection, may leave an error behind.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The player look-up takes the running core's collection only while the registry resolves players from it:
// another resolver, no core, or a new core each give what the full look-up gives.
TEST_F(TypeInfoTest, PlayerLookupFollowsTheRunningCoreAndTheRegistry) {
    const cID id(KTCORE_TYPEID_Player, 3);
    EXPECT_EQ(cKT_Player::Resolve(id), player);
    // Asked a second time because an answer kept from the first call must be as right as a fresh
    // one.
    EXPECT_EQ(cKT_Player::Resolve(id), player);

    // Static, because the resolver below captures nothing and can reach a local variable only if
    // it is static.
    static cKT_Player* other_player = nullptr;
    cKT_Player other;
    other_player = &other;
    BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player,
                                        [](const cID*) -> void* { return static_cast<cESYS_Base*>(other_player); });
    // Player 3 is still in the core's collection, so getting the other object shows that the
    // registry's resolver goes first.
    EXPECT_EQ(cKT_Player::Resolve(id), &other) << "another resolver";
    // Puts the core's resolver back while the local object it replaces is still alive.
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    EXPECT_EQ(cKT_Player::Resolve(id), player);

    // Only the global pointer is taken away; the core and its players stay alive, so the same
    // player must come back once it is restored.
    cKT_Core* const running = KT_Game_Core;
    KT_Game_Core = nullptr;
    EXPECT_EQ(cKT_Player::Resolve(id), nullptr) << "no core";
    KT_Game_Core = running;
    EXPECT_EQ(cKT_Player::Resolve(id), player);

    // A new core, wherever it is made, with another player on the line.
    cKT_Core& next = Make_Core();
    // The resolvers are not registered again for the new core: those in place have to find
    // whichever core is running.
    ASSERT_EQ(next.players.Create(), BPC_ERR_OK);
    EXPECT_EQ(cKT_Player::Resolve(id), nullptr) << "empty line of the new core";
    ASSERT_EQ(next.players.Create_Item(3), 3);
    EXPECT_EQ(cKT_Player::Resolve(id), next.players.Item_At(3));
    EXPECT_EQ(cKT_Player::Resolve(cID(KTCORE_TYPEID_Club, 3)), nullptr);
    EXPECT_EQ(cKT_Player::Resolve(cID(KTCORE_TYPEID_Player, 65000)), nullptr);
    player = nullptr;
}

// The club look-up keeps the same rule, and a player finds its club through it.
TEST_F(TypeInfoTest, ClubLookupFollowsTheRunningCoreAndTheRegistry) {
    const cID id(KTCORE_TYPEID_Club, 2);
    cKT_Club* const club = core->clubs.Item_At(2);
    // The expectations below compare with this pointer; were it null, a look-up that found nothing
    // would pass them.
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), club);
    EXPECT_EQ(player->Get_Club(), club);
    // Three different misses: a line without a club, the index 0, and a player's ID whose index 2
    // does match a club's line.
    EXPECT_EQ(cKT_TypeInfo::Core_Club(cID(KTCORE_TYPEID_Club, 4)), nullptr) << "empty line";
    EXPECT_EQ(cKT_TypeInfo::Core_Club(cID(KTCORE_TYPEID_Club, 0)), nullptr);
    EXPECT_EQ(cKT_TypeInfo::Core_Club(cID(KTCORE_TYPEID_Player, 2)), nullptr);

    // Static for the same reason as in the player test: the resolver cannot capture.
    static cKT_Club* other_club = nullptr;
    cKT_Club other;
    other_club = &other;
    BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Club,
                                        [](const cID*) -> void* { return static_cast<cESYS_Base*>(other_club); });
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), &other) << "another resolver";
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), club);

    cKT_Core* const running = KT_Game_Core;
    KT_Game_Core = nullptr;
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), nullptr) << "no core";
    KT_Game_Core = running;
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), club);

    cKT_Core& next = Make_Core();
    ASSERT_EQ(next.clubs.Create(cKT_Clubs::NAME), BPC_ERR_OK);
    // The collection exists but the line is empty, so the club of the earlier core must not be
    // returned.
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), nullptr) << "empty line of the new core";
    ASSERT_EQ(next.clubs.Create_Item(2), 2);
    EXPECT_EQ(cKT_TypeInfo::Core_Club(id), next.clubs.Item_At(2));
    EXPECT_EQ(cKT_TypeInfo::Core_Club(cID(KTCORE_TYPEID_Club, 65000)), nullptr);
    player = nullptr;
}

// The query accessors keep what they answer: the installed instance, else the game's own (the competitions'
// only while a core runs), through every change of installation and core.
TEST_F(TypeInfoTest, QueryAccessorsFollowInstallationAndTheRunningCore) {
    EXPECT_EQ(&KT_Club_Queries(), &club_queries);
    EXPECT_EQ(&KT_Comp_Queries(), &comp_queries);

    KT_Set_Club_Queries(nullptr);
    // The address is kept so the checks below can require the same instance after each change, not
    // just some instance other than the fake.
    cKT_Club_Queries* const game_clubs = &KT_Club_Queries();
    EXPECT_NE(game_clubs, &club_queries);
    EXPECT_EQ(&KT_Club_Queries(), game_clubs);
    KT_Set_Club_Queries(&club_queries);
    EXPECT_EQ(&KT_Club_Queries(), &club_queries);
    KT_Set_Club_Queries(nullptr);
    EXPECT_EQ(&KT_Club_Queries(), game_clubs);

    cKT_Core* const running = KT_Game_Core;
    // The steps run in order and each starts from the state the one before left, so the table
    // tests the transitions as much as the states.
    const struct {
        const char* what;
        cKT_Comp_Queries* installed;
        bool core;
        cKT_Comp_Queries* expected;  // null: the empty answers
    } steps[] = {
        {"installed", &comp_queries, true, &comp_queries},
        {"installed, no core", &comp_queries, false, &comp_queries},
        {"none, no core", nullptr, false, nullptr},
        {"none", nullptr, true, &KT_Game_Comp_Queries()},
        {"none, no core again", nullptr, false, nullptr},
        {"none, the core back", nullptr, true, &KT_Game_Comp_Queries()},
        {"installed again", &comp_queries, true, &comp_queries},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Installation comes before the change of core, so an accessor that settled its answer
        // when the hook was set would be wrong in steps where the core comes or goes.
        KT_Set_Comp_Queries(step.installed);
        KT_Game_Core = step.core ? running : nullptr;
        cKT_Comp_Queries* answer = &KT_Comp_Queries();
        if (step.expected != nullptr) {
            EXPECT_EQ(answer, step.expected);
        } else {
            // The instance with the empty answers has no name to compare with, so it is recognised
            // by exclusion: neither the fake nor the game's own, and the same object on a second
            // call.
            EXPECT_NE(answer, &comp_queries);
            EXPECT_NE(answer, static_cast<cKT_Comp_Queries*>(&KT_Game_Comp_Queries()));
            EXPECT_EQ(&KT_Comp_Queries(), answer);
        }
    }
    KT_Game_Core = running;
}

TEST_F(TypeInfoTest, ConvertersFindTheRelatedObject) {
    cKT_Core& c = *core;
    // Several rows need more than one hop. A player's stadium goes from player 3 to club 2 by the
    // player's own field, then to stadium 6 by the club's facts. The training centre has no club
    // of its own and takes that of the current user, club 2.
    const struct {
        const char* what;
        uint16_t as;
        cID id;
        void* expected;
    } cases[] = {
        {"a player's club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Player, 3), Entity(c.clubs.Item_At(2))},
        {"a stadium's club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Stadium, 6), Entity(c.clubs.Item_At(2))},
        {"a chairman's club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Chairman, 3), Entity(c.clubs.Item_At(3))},
        {"the user's centre's club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_TrainingCentre, 1),
         Entity(c.clubs.Item_At(2))},
        {"a country has no club", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Country, 29), nullptr},
        {"the press's country", KTCORE_TYPEID_Country, cID(KTCORE_TYPEID_Press, 1), Entity(c.countries.Item_At(29))},
        {"a city's country", KTCORE_TYPEID_Country, cID(KTCORE_TYPEID_City, 5), Entity(c.countries.Item_At(29))},
        {"a player's nationality", KTCORE_TYPEID_Country, cID(KTCORE_TYPEID_Player, 3),
         Entity(c.countries.Item_At(29))},
        {"a stadium's club's country", KTCORE_TYPEID_Country, cID(KTCORE_TYPEID_Stadium, 6),
         Entity(c.countries.Item_At(29))},
        {"a player's club's stadium", KTCORE_TYPEID_Stadium, cID(KTCORE_TYPEID_Player, 3),
         Entity(c.stadiums.Item_At(6))},
        {"a fixture's competition", KTCORE_TYPEID_Cup, cID(KTCORE_TYPEID_Fixture, 9),
         Entity(c.pnp_comp_sys.Item_At(4))},
        {"a club's league", KTCORE_TYPEID_League, cID(KTCORE_TYPEID_Club, 2), Entity(c.pnp_comp_sys.Item_At(4))},
        {"the user's tactic at his club", KTCORE_TYPEID_Tactic, cID(KTCORE_TYPEID_Club, 2), c.tactics.Get_Tactic(5)},
        {"the current user", KTCORE_TYPEID_User, cID(KTCORE_TYPEID_Club, 3), Entity(c.users.current_user)},
        {"index 0", KTCORE_TYPEID_Club, cID(KTCORE_TYPEID_Player, 0), nullptr},
    };
    for (const auto& k : cases) EXPECT_EQ(Related(k.as, k.id), k.expected) << k.what;

    // Unlike the object converter, which gives null for a country's club, the ID converter hands
    // the argument back when there is no club, so a caller must check the type of the result.
    const struct {
        cID id;
        cID club;
    } clubs[] = {
        {cID(), cID()},
        {cID(KTCORE_TYPEID_Club, 3), cID(KTCORE_TYPEID_Club, 3)},
        {cID(KTCORE_TYPEID_Player, 3), cID(KTCORE_TYPEID_Club, 2)},
        {cID(KTCORE_TYPEID_Country, 29), cID(KTCORE_TYPEID_Country, 29)},  // none found: the argument
    };
    for (const auto& k : clubs) {
        // Starts from an ID that no row expects, so a call that wrote nothing would fail even in
        // the row of the empty ID.
        cID out(1, 1);
        cKT_TypeInfo::To_Club_ID(k.id, &out);
        EXPECT_EQ(out, k.club) << k.id.GetValue();
    }
}

TEST_F(TypeInfoTest, TypeAndDisplayNames) {
    kt_test::CoreStrings strings({}, 430);
    EXPECT_STREQ(cKT_TypeInfo::Get_Type_Name(cID(KTCORE_TYPEID_Club, 1)), "#417");
    EXPECT_STREQ(cKT_TypeInfo::Get_Type_Name(cID(KTCORE_TYPEID_Cup, 1)), "#159");
    EXPECT_STREQ(cKT_TypeInfo::Get_Type_Name(cID(KTCORE_TYPEID_News, 1)), "#288");

    // Taken from the object itself, so the test does not depend on what the country is called.
    const std::string country = core->countries.Item_At(29)->Get_Name();
    const struct {
        const char* what;
        cID id;
        // Whether a name was written, as zero or not; the rows with 0 expect the earlier text to
        // survive.
        int32_t written;
        std::string name;
    } cases[] = {
        {"in-use club", cID(KTCORE_TYPEID_Club, 2), 1, "Harbour Town"},
        {"loaded country", cID(KTCORE_TYPEID_Country, 29), 1, country},
        {"country never loaded", cID(KTCORE_TYPEID_Country, 30), 0, "kept"},
        {"cup", cID(KTCORE_TYPEID_Cup, 4), 1, "Shield"},
        {"scout task for a country", cID(KTCORE_TYPEID_ScoutTask, 1), 1, "#186"},
        {"other types: the type's name", cID(KTCORE_TYPEID_Emotion, 3), 1, "#193"},
        {"index 0", cID(KTCORE_TYPEID_Club, 0), 0, "kept"},
        {"type 0", cID(0, 2), 0, "kept"},
    };
    for (const auto& k : cases) {
        cBPC_String out;
        // Filled beforehand to tell a string left alone from one that was cleared.
        out.Set("kept");
        EXPECT_EQ(cKT_TypeInfo::Get_Display_Name(k.id, &out) != 0, k.written != 0) << k.what;
        EXPECT_EQ(std::string(out.c_str()), k.name) << k.what;
    }
    // The same club gave "Harbour Town" above, so being out of use is enough to leave it without a
    // name.
    lookups.in_use = false;
    cBPC_String out;
    EXPECT_EQ(cKT_TypeInfo::Get_Display_Name(cID(KTCORE_TYPEID_Club, 2), &out), 0);
    EXPECT_EQ(cKT_TypeInfo::Get_Display_Name(cID(KTCORE_TYPEID_Club, 2), nullptr), 0);
}

TEST_F(TypeInfoTest, Predicates) {
    // The predicates judge the ID alone: the core has no club 1, yet its ID is a club's. Index 0
    // fails for every type tried here.
    EXPECT_TRUE(Is_Club_ID(cID(KTCORE_TYPEID_Club, 1)));
    EXPECT_FALSE(Is_Club_ID(cID(KTCORE_TYPEID_Club, 0)));
    EXPECT_TRUE(Is_League_Or_Cup_ID(cID(KTCORE_TYPEID_Cup, 2)));
    EXPECT_FALSE(Is_League_Or_Cup_ID(cID(KTCORE_TYPEID_Club, 2)));
    for (uint16_t type : {KTCORE_TYPEID_Facility, KTCORE_TYPEID_BusinessCentre, KTCORE_TYPEID_MedicalCentre,
                          KTCORE_TYPEID_TrainingCentre, KTCORE_TYPEID_Stadium}) {
        EXPECT_TRUE(Is_Facility_Type_ID(cID(type, 1))) << type;
        EXPECT_FALSE(Is_Facility_Type_ID(cID(type, 0))) << type;
    }
    EXPECT_FALSE(Is_Facility_Type_ID(cID(KTCORE_TYPEID_Club, 1)));
    // The argument becomes the index; the type is supplied by the function.
    EXPECT_EQ(Make_CatalogueFacility_ID(12), cID(KTCORE_TYPEID_CatalogueFacility, 12));
}

TEST_F(TypeInfoTest, FilterFieldsSearchACollectionFromABareType) {
    // The field list has to be set up before fields are registered in it. It is shared static
    // state, which is why the test clears it at the end.
    ASSERT_EQ(cFS_System::Initialise(), BPC_ERR_OK);
    ASSERT_EQ(cKT_TypeInfo::Register_Filter_Fields(), BPC_ERR_OK);
    for (const char* name : {"CHARACTER_EXPERIENCE", "PLAYER_RATING", "MANAGER_REPUTATION", "CLUB_FULLNAME",
                             "FIXTURE_CLUB_EXISTS", "COMPETITION_FULLNAME"}) {
        EXPECT_NE(cFS_System::FindField(name), nullptr) << name;
    }
    // A second player with another position gives the search something to reject; with player 3
    // alone a filter that let everybody through would pass.
    ASSERT_EQ(core->players.Create_Item(7), 7);
    core->players.Item_At(7)->Set_ID(cID(KTCORE_TYPEID_Player, 7));
    player->Set_Position(9);
    core->players.Item_At(7)->Set_Position(2);

    // Players of one position, from the bare Player type.
    cFS_List result;
    cFS_Form form;
    // Index 0 names no single player, which makes the form go through the whole collection.
    form.SetFromID(cID(KTCORE_TYPEID_Player, 0));
    form.SetWhat(KTCORE_TYPEID_Player);
    form.SetResult(&result);
    // Player 3 has position 9 and passes, player 7 has position 2 and does not, so exactly one ID
    // is left.
    ASSERT_EQ(form.AddCriteria_Znumber("PLAYER_ROLE", FS_OP_EQUAL, 9.0, 0.0), BPC_ERR_OK);
    ASSERT_EQ(form.Execute(), BPC_ERR_OK);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_EQ(result.GetAt(0), cID(KTCORE_TYPEID_Player, 3));

    // A club's name matches whatever its case; a player field does not apply to a club.
    cFS_Criteria* name = cFS_Form::CreateCriteria(cFS_System::FindField("CLUB_FULLNAME"), FS_OP_EQUAL);
    cBPC_String read;
    // The getter returns 1 when it has read a value and puts the value in its last argument, whose
    // type depends on the field: a string here, a double below. The facts say "Harbour Town"; the
    // field gives it in lower case, so comparisons need not mind the case.
    EXPECT_EQ(cFS_System::FindField("CLUB_FULLNAME")->getter(name, &form, cID(KTCORE_TYPEID_Club, 2), &read), 1);
    EXPECT_STREQ(read.c_str(), "harbour town");
    double rating = 0.0;
    EXPECT_EQ(cFS_System::FindField("PLAYER_RATING")->getter(name, &form, cID(KTCORE_TYPEID_Club, 2), &rating),
              FS_NOT_APPLICABLE);
    delete name;

    // A fixture passes when the criterion's club plays in it.
    cFS_Criteria* exists = cFS_Form::CreateCriteria(cFS_System::FindField("FIXTURE_CLUB_EXISTS"), FS_OP_EQUAL);
    // Criterion values are numbers, so the club travels as the numeric value of its whole ID, type
    // included.
    exists->SetValue_Znumber(static_cast<double>(cID(KTCORE_TYPEID_Club, 3).GetValue()));
    double found = 0.0;
    EXPECT_EQ(cFS_System::FindField("FIXTURE_CLUB_EXISTS")->getter(exists, &form, cID(KTCORE_TYPEID_Fixture, 9), &found),
              1);
    // The return value says only that the field could be read; whether the club plays is in found.
    // Club 3 is the away side of fixture 9, so it is 1.
    EXPECT_EQ(found, 1.0);
    // A value that names no club makes the field not applicable, which differs from a club that
    // does not play.
    exists->SetValue_Znumber(-1.0);
    EXPECT_EQ(cFS_System::FindField("FIXTURE_CLUB_EXISTS")->getter(exists, &form, cID(KTCORE_TYPEID_Fixture, 9), &found),
              FS_NOT_APPLICABLE);
    delete exists;
    cFS_System::ClearFields();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
