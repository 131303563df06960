/** @file cLS_Core_Person_test.cpp The scripts' persons: every kind resolved, names, experience compared, dates of birth, contract, pay, morale and characteristics. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cDBSystem.h"
#include "cKT_Person_Services.h"
#include "cKT_TypeInfo.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

constexpr uint16_t kClub = 3;
// Game time counts minutes, so ages and contract ends are given as multiples of this.
constexpr KT_GameTime kYear = KT_MINUTES_PER_YEAR;

std::string Number(uint32_t value) { return std::to_string(value); }
// Packs type and index into one ID and writes it as the number a script would pass.
std::string Id(uint16_t type, uint16_t index) { return Number(cID(type, index).GetValue()); }
// Pastes the argument text in unchanged, so several arguments come already joined by commas and
// strings already quoted.
std::string Call(const char* function, const std::string& arguments) {
    return std::string(function) + "(" + arguments + ")";
}

// Contracts as the persons find them: player 2's runs out in 2,879 minutes, the user's in a year.
class cContractsOfTheTest : public cKT_Person_Services {
public:
    // Fills "out" only when it returns true. The ends are relative to the present game time, so
    // the days left don't depend on the date the fixture sets.
    bool Find_Contract(cID club, cID person, sKT_Contract_Facts* out) override {
        // Contracts exist for club 3 alone, so a person asked about under another club counts as
        // having none.
        if (club != cID(KTCORE_TYPEID_Club, kClub)) return false;
        if (person == cID(KTCORE_TYPEID_Player, 2)) {
            out->end = KT_Now() + 2879;
            return true;
        }
        if (person == cID(KTCORE_TYPEID_User, 1)) {
            out->end = KT_Now() + kYear;
            return true;
        }
        // Player 1 ends up here, which is why his contract shows 0 days left.
        return false;
    }
};

// Club 3; player 1 known as "Rocket" (experience 500,000, 25 years old), player 2 "Ann Lee" (experience 0, 19);
// manager 1 (experience 1,000,000, 52); the current user 1 at club 3 with a career history (44); coach 1 (61).
class LSCorePerson : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        if (Get_Year_Table() == nullptr) Initialise_Time();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        core->clock.packed_now = Make_Packed_Time(20, 6, 2011, 10, 30);
        // Ages and contracts are measured from this minute count, so it must be set before Place()
        // works out the first date of birth.
        core->clock.now = Recompose_Time(&core->clock.packed_now);
        // Hands out the address of a fixture member. TearDown() takes it back before the fixture
        // is destroyed, or the global services would point at a dead object.
        KT_Set_Person_Services(&contracts);

        ASSERT_EQ(core->clubs.Create(cKT_Clubs::NAME), BPC_ERR_OK);
        // Creating an item returns the index it was given, so each of these checks confirms that
        // the person or club sits where the IDs of the tests expect it.
        ASSERT_EQ(core->clubs.Create_Item(kClub), kClub);
        core->clubs.Item_At(kClub)->id = cID(KTCORE_TYPEID_Club, kClub);
        // The country table is created but left without countries, so player 1 has a nationality
        // ID of 29 and no name to go with it.
        ASSERT_EQ(core->countries.Create(cKT_Countries::NAME, 100), BPC_ERR_OK);

        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        // One entry per player: index, experience and age in years.
        for (const auto& [index, experience, age] : {std::tuple{1, 500000.0f, 25u}, std::tuple{2, 0.0f, 19u}}) {
            ASSERT_EQ(core->players.Create_Item(index), index);
            Place(*core->players.Item_At(index), cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(index)), experience, age);
        }
        cKT_Player& rocket = *core->players.Item_At(1);
        // The text goes into the global DB system under the person's ID, and the player's string
        // keeps the index returned. The ID must therefore be set first, which Place() has done.
        rocket.Get_Known_As_DBString()->SetOverlayIndex(DB_System().SetOverlayEntry(rocket.Get_Person_ID(), DB_KIND_KNOWN_AS, "Rocket"));
        rocket.Set_Nationality_ID(cID(KTCORE_TYPEID_Country, 29));
        cKT_Player& ann = *core->players.Item_At(2);
        // Ann gets a first and a last name but no known-as name, so her full name has to be put
        // together from the two.
        ann.Get_Firstname_DBString()->SetOverlayIndex(DB_System().SetOverlayEntry(ann.Get_Person_ID(), DB_KIND_FIRST_NAME, "Ann"));
        ann.Get_Lastname_DBString()->SetOverlayIndex(DB_System().SetOverlayEntry(ann.Get_Person_ID(), DB_KIND_LAST_NAME, "Lee"));

        ASSERT_EQ(core->managers.Create(), BPC_ERR_OK);
        ASSERT_EQ(core->managers.Create_Item(1), 1);
        Place(*core->managers.Item_At(1), cID(KTCORE_TYPEID_Manager, 1), 1000000.0f, 52);
        ASSERT_EQ(core->users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Item(1), 1);
        user = core->users.Item_At(1);
        // Set by hand here. cKT_Person_GetSalaryDemand depends on this pointer, and the pay test
        // switches it to null and back out of use.
        core->users.current_user = user;
        Place(*user, cID(KTCORE_TYPEID_User, 1), 0.0f, 44);
        // The career history belongs to the user in this fixture; cKT_Person_IsUserPerson gives
        // true for him and false for a player.
        ASSERT_EQ(user->Assign_CV(), 1);
        user->Set_Manager_Salary(90000);
        ASSERT_EQ(core->coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core->coaches.Create_Item(1), 1);
        Place(*core->coaches.Item_At(1), cID(KTCORE_TYPEID_Coach, 1), 0.0f, 61);
        Initialise();
    }
    // The services are withdrawn first, and the overlay names, which live in a global system, are
    // removed so that the next test starts without them.
    void TearDown() override {
        KT_Set_Person_Services(nullptr);
        DB_System().RemoveAll();
        core.reset();
        LS_Session::TearDown();
    }
    // Gives any kind of person the common facts: ID, club 3, experience and an age at the present
    // clock.
    void Place(cKT_Person& person, cID id, float experience, uint32_t age) const {
        person.Set_ID(id);
        // Naming the base class calls cKT_Person's own setter even where a derived kind has one of
        // its own, so all kinds are set up in the same way.
        person.cKT_Person::Set_Club_ID(cID(KTCORE_TYPEID_Club, kClub));
        person.Set_Experience(experience);
        // One day more than the full years, so the last birthday is clearly past. For 25 years
        // that is 25 x 525,600 + 1,440 minutes before now.
        person.Set_DOB(core->clock.now - age * kYear - KT_MINUTES_PER_DAY);
    }

    std::unique_ptr<cKT_Core> core;
    cKT_User* user = nullptr;
    cContractsOfTheTest contracts;
};

// Checks first that each kind of person is found by its ID, then that IDs leading to nobody give
// fixed defaults without an error being raised.
TEST_F(LSCorePerson, EveryKindOfPersonResolvesAndAnythingElseGivesTheDefaults) {
    const std::string player = Id(KTCORE_TYPEID_Player, 1), ann = Id(KTCORE_TYPEID_Player, 2),
                      manager = Id(KTCORE_TYPEID_Manager, 1), user_id = Id(KTCORE_TYPEID_User, 1),
                      coach = Id(KTCORE_TYPEID_Coach, 1), club = Id(KTCORE_TYPEID_Club, kClub),
                      empty_line = Id(KTCORE_TYPEID_Player, 7), no_index = Id(KTCORE_TYPEID_Player, 0),
                      country = Id(KTCORE_TYPEID_Country, 29);
    const std::string ages = Call("cKT_Person_GetAge", player) + ", " + Call("cKT_Person_GetAge", manager) + ", " +
                             Call("cKT_Person_GetAge", user_id) + ", " + Call("cKT_Person_GetAge", coach);
    const std::string club_of = Call("cKT_Person_GetClubID", coach), nation_of = Call("cKT_Person_GetNationalityID", player);
    // Five ways to name nobody: an ID of another type, an empty line of the player table, index 0,
    // the number 0 and a negative number.
    const std::string strangers[] = {club, empty_line, no_index, "0", "-1"};
    const std::string name_of[] = {Call("cKT_Person_GetFullName", player), Call("cKT_Person_GetFullName", ann)};
    const std::string cv_of[] = {Call("cKT_Person_IsUserPerson", user_id), Call("cKT_Person_IsUserPerson", player)};
    const std::string nation_name = Call("cKT_Person_GetNationalityName", player);
    // A known-as name stands alone as "Rocket"; without one, the first name is cut to its initial,
    // so Ann Lee becomes "A Lee". No argument and a string that is not a number both raise a Lua
    // error.
    const LS_ScriptRow rows[] = {
        {.call = ages.c_str(), .results = "25, 52, 44, 61"},
        {.call = club_of.c_str(), .results = club.c_str()},
        {.call = nation_of.c_str(), .results = country.c_str()},
        {.call = name_of[0].c_str(), .results = "\"Rocket\""},
        {.call = name_of[1].c_str(), .results = "\"A Lee\""},
        {.call = cv_of[0].c_str(), .results = "true"},
        {.call = cv_of[1].c_str(), .results = "false"},
        // Country 29 is not in the collection.
        {.call = nation_name.c_str(), .results = "\" - \""},
        {.call = "cKT_Person_GetAge()", .raises = "number expected"},
        {.call = "cKT_Person_GetFullName(\"cKT_User_Sack\")", .raises = "number expected"},
    };
    RunTable(rows);

    for (const std::string& id : strangers) {
        SCOPED_TRACE(id);
        // Joins fifteen getters into one row, so one expected line covers them all. Most defaults
        // are 0; the exceptions are the two names, the user test's false and 100 for the
        // considered morale.
        const std::string all = Call("cKT_Person_GetAge", id) + ", " + Call("cKT_Person_GetFullName", id) + ", " +
                                Call("cKT_Person_GetClubID", id) + ", " + Call("cKT_Person_GetNationalityID", id) +
                                ", " + Call("cKT_Person_IsUserPerson", id) + ", " +
                                Call("cKT_Person_GetNationalityName", id) + ", " + Call("cKT_Person_GetExperience", id) +
                                ", " + Call("cKT_Person_GetSkillLevel", id) + ", " + Call("cKT_Person_GetSalary", id) +
                                ", " + Call("cKT_Person_GetSalaryDemand", id) + ", " + Call("cKT_Person_GetMorale", id) +
                                ", " + Call("cKT_Person_GetMoraleConsidered", id) + ", " +
                                Call("cKT_Person_GetDaysToRetire", id) + ", " + Call("cKT_Person_ContractDaysLeft", id) +
                                ", " + Call("cKT_Person_Characteristic_Perception", id);
        const LS_ScriptRow none[] = {
            {.call = all.c_str(), .results = "0, \" \", 0, 0, false, \" - \", 0, 0, 0, 0, 0, 100, 0, 0, 0"},
        };
        RunTable(none);
    }
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_CORE_PERSON).size(), 31u);
}

// The expected values fit 0.5 plus the difference in experience divided by 2,000,000. Against
// 500,000, Rocket is level at 0.5, while Ann with 0 gives 0.5 + 0.25 = 0.75; against 1,000,000 she
// reaches 1. A higher result thus means that the other one is ahead.
TEST_F(LSCorePerson, ExperienceIsComparedInSinglePrecision) {
    const std::string rocket = Id(KTCORE_TYPEID_Player, 1), ann = Id(KTCORE_TYPEID_Player, 2),
                      manager = Id(KTCORE_TYPEID_Manager, 1);
    const auto experience = [](const std::string& id, const char* other) {
        return Call("cKT_Person_CompareAbilityVOtherExperience", id + ", " + other);
    };
    // The other value is a skill level here. The manager, himself at level 8, is level with 8 and
    // gets 0.5; the players meet higher levels and get 0.75.
    const auto band = [](const std::string& id, const char* other) {
        return Call("cKT_Person_CompareAbilityVOtherSkillLevel", id + ", " + other);
    };
    const std::string calls[] = {
        experience(rocket, "500000"), experience(ann, "500000"), experience(ann, "1e6"), band(manager, "8"),
        band(ann, "4"),  band(rocket, "8"),  Call("cKT_Person_CompareAbilityVOtherExperience", rocket),
        experience(ann, "1"),
        Call("cKT_Person_GetExperience", rocket) + ", " + Call("cKT_Person_GetSkillLevel", manager),
    };
    // With the other value left out it counts as 0, so Rocket's 500,000 pulls the result down to
    // 0.5 - 0.25 = 0.25. With no person either, the answer is a plain 0.
    const LS_ScriptRow rows[] = {
        {.call = calls[0].c_str(), .results = "0.5"},
        {.call = calls[1].c_str(), .results = "0.75"},
        {.call = calls[2].c_str(), .results = "1"},
        {.call = calls[3].c_str(), .results = "0.5"},
        {.call = calls[4].c_str(), .results = "0.75"},
        {.call = calls[5].c_str(), .results = "0.75"},
        // Without the other value he is compared with nothing.
        {.call = calls[6].c_str(), .results = "0.25"},
        // 1 + 1e-6 rounds to a float 8 steps above 1: a double would give 0.5000005.
        {.call = calls[7].c_str(), .results = "0.50000047683716"},
        {.call = calls[8].c_str(), .results = "500000, 8"},
        {.call = "cKT_Person_CompareAbilityVOtherExperience()", .results = "0"},
        {.call = "cKT_Person_CompareAbilityVOtherSkillLevel()", .results = "0"},
        {.call = "cKT_Person_CompareAbilityVOtherSkillLevel(\"x\")", .raises = "number expected"},
    };
    RunTable(rows);
}

// Refused dates must leave the stored one as it was; an accepted date is cut to whole minutes and
// shows up in the age.
TEST_F(LSCorePerson, DatesOfBirthAreSetOnlyForAPersonAndAGameTime) {
    cKT_Person& ann = *core->players.Item_At(2);
    const KT_GameTime born = ann.Get_DOB();
    const std::string id = Id(KTCORE_TYPEID_Player, 2), nobody = Id(KTCORE_TYPEID_Player, 7);
    // Cut to a whole minute, 0.7 is 0 and no usable time; -1440 lies before the start of game
    // time; 5000 would do, but player 7 does not exist.
    const std::string refused[] = {Call("cKT_Person_SetDOB", id + ", 0.7"), Call("cKT_Person_SetDOB", id + ", -1440"),
                                   Call("cKT_Person_SetDOB", nobody + ", 5000")};
    // The date of a person who is not there is never read.
    const std::string unread = Call("cKT_Person_SetDOB", nobody + ", \"cKT_User_Sack\"");
    const std::string get = Call("cKT_Person_GetDOB", id), get_nobody = Call("cKT_Person_GetDOB", nobody);
    const std::string born_text = Number(born);
    // Setting a date for nobody reports a syntax error, whereas reading one gives 0 with the
    // selection error, so callers can tell the two apart.
    const LS_ScriptRow rows[] = {
        {.call = refused[0].c_str(), .prints = "cLS_Core_Person --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[1].c_str(), .prints = "cLS_Core_Person --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[2].c_str(), .prints = "cLS_Core_Person --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = unread.c_str(), .prints = "cLS_Core_Person --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = get.c_str(), .results = born_text.c_str()},
        {.call = get_nobody.c_str(), .results = "0", .error = BPC_ERR_LUA_SELECTION},
    };
    RunTable(rows);
    EXPECT_EQ(ann.Get_DOB(), born);

    // Seven minutes past his thirtieth year in game time, enough for the age to read 30 and not
    // 29.
    const KT_GameTime thirty = core->clock.now - 30 * kYear - 7;
    // The added ".9" makes the script pass a fraction. It must be dropped, not rounded up, as the
    // getter is expected to return exactly the minute above.
    const std::string set = Call("cKT_Person_SetDOB", id + ", " + Number(thirty) + ".9");
    const std::string after = Number(thirty), age = Call("cKT_Person_GetAge", id);
    const LS_ScriptRow accepted[] = {
        {.call = set.c_str()},
        {.call = get.c_str(), .results = after.c_str()},
        {.call = age.c_str(), .results = "30"},
    };
    RunTable(accepted);
}

// Contract lengths come through the test's services, salary from the user himself, and the salary
// demand depends on whether there is a current user.
TEST_F(LSCorePerson, ContractPayAndMorale) {
    cKT_Person& rocket = *core->players.Item_At(1);
    const std::string ann = Id(KTCORE_TYPEID_Player, 2), user_id = Id(KTCORE_TYPEID_User, 1),
                      player = Id(KTCORE_TYPEID_Player, 1);
    rocket.SetMorale(55.5f);
    // Days are whole ones: 2,879 / 1,440 gives 1 for Ann, one year gives 365 for the user, and
    // Rocket, who has no contract, gets 0.
    const std::string days[] = {Call("cKT_Person_ContractDaysLeft", ann), Call("cKT_Person_ContractDaysLeft", user_id),
                                Call("cKT_Person_ContractDaysLeft", player)};
    const std::string pay = Call("cKT_Person_GetSalary", user_id);
    const std::string morale = Call("cKT_Person_GetMorale", player) + ", " + Call("cKT_Person_GetMoraleConsidered", player);
    const LS_ScriptRow rows[] = {
        {.call = days[0].c_str(), .results = "1"},
        {.call = days[1].c_str(), .results = "365"},
        {.call = days[2].c_str(), .results = "0"},
        // The user's own salary, as his kind keeps it.
        {.call = pay.c_str(), .results = "90000"},
        // No memories: nothing unconsidered.
        {.call = morale.c_str(), .results = "55.5, 100"},
    };
    RunTable(rows);

    // The demand as the user's club hears it; without a user, the person's own.
    const std::string demand = Call("cKT_Person_GetSalaryDemand", player);
    const uint32_t for_club = rocket.Get_Salary_Demand(cID(KTCORE_TYPEID_Club, kClub));
    const uint32_t own = rocket.Get_Salary_Demand(cID());
    // If both figures were equal, the loop below would pass whichever of the two the script used.
    ASSERT_NE(for_club, own);
    // The cast gives both pairs the same type, without which the braced list would not compile.
    // The null user comes last, and the pointer is not restored because TearDown() drops the whole
    // core.
    for (const auto& [current, expected] : {std::pair{user, for_club}, std::pair{static_cast<cKT_User*>(nullptr), own}}) {
        core->users.current_user = current;
        const std::string expected_text = Number(expected);
        const LS_ScriptRow asked[] = {{.call = demand.c_str(), .results = expected_text.c_str()}};
        RunTable(asked);
    }
}

// Builds the characteristics one by one and watches when the scripts start to see the thirteenth.
TEST_F(LSCorePerson, CharacteristicsAreTheirNumberedItemsInWholePercent) {
    cKT_Person& rocket = *core->players.Item_At(1);
    // The traits are set in percent and weighted by position: weights[0] goes with trait 1 and
    // weights[1] with trait 2.
    rocket.Set_Trait(1, 77);
    rocket.Set_Trait(2, 33);
    cKT_Characteristics_System& all = core->characteristics;
    ASSERT_EQ(all.Create(), BPC_ERR_OK);
    // Each reads half of trait 1; Perception all of it; Social all of trait 2.
    const auto make = [&all](int32_t n) {
        ASSERT_EQ(all.Create_Item(n), n);
        cKT_Characteristic& c = *all.Get_Characteristic(n);
        c.weights[0] = 0.5f;
        if (n == 1) c.weights[0] = 1.0f;
        // Item 13 turns the first weight off, so its value comes from trait 2 alone and can't be
        // mistaken for a share of trait 1.
        if (n == 13) {
            c.weights[0] = 0.0f;
            c.weights[1] = 1.0f;
        }
    };
    for (int32_t n = 1; n <= 12; ++n) make(n);
    const std::string id = Id(KTCORE_TYPEID_Player, 1);
    const char* names[] = {"Perception", "Willpower", "Memory",  "Intelligence", "Charisma", "Temperament", "Loyalty",
                           "Confidence", "Rebound",   "Greed",   "Sensitivity",  "Vanity",   "Social"};
    // One row asks for all thirteen in the order of their item numbers, so a binding that read a
    // neighbour's item would show up in the wrong place.
    std::string all_thirteen;
    for (const char* name : names)
        all_thirteen += (all_thirteen.empty() ? "" : ", ") + Call(("cKT_Person_Characteristic_" + std::string(name)).c_str(), id);
    // 0.77 and 0.5 x 0.77 are just below 77% and 38.5% in a float: truncated to 76 and 38.
    const LS_ScriptRow twelve[] = {
        {.call = all_thirteen.c_str(), .results = "76, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 0"},
    };
    RunTable(twelve);

    // Thirteen items, but line 13 empty: still nothing.
    make(14);
    // Runs the same rows again: item 14 must neither fill in for the missing item 13 nor disturb
    // the other twelve.
    RunTable(twelve);
    // With item 13 in place, Social reads all of trait 2. Unlike 0.77, 0.33 lies slightly above
    // its decimal value in a float, so truncation leaves 33 and not 32.
    make(13);
    const LS_ScriptRow thirteen[] = {
        {.call = all_thirteen.c_str(), .results = "76, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 33"},
    };
    RunTable(thirteen);
}

}  // namespace KT_UNITY_FILE
}  // namespace
