/** @file cLS_Core_Club_test.cpp The scripts' clubs, competitions, countries, managers, the user's staff and facilities. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "LS_CoreWorld.h"
#include "LS_ScriptTable.h"
#include "cDBSystem.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Contracts.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Base.h"
#include "cKT_NG_Coach.h"
#include "cKT_StaffContract.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"
#include "cKT_UserList.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Both slots are created through Club(), which expects Create_Item to return the very index it was
// asked for, so the two values must stay different. Index 3 also turns up as a chairman's and as a
// player's index below, to show that an ID is more than its index.
constexpr uint16_t kUserClub = 3;
constexpr uint16_t kPlainClub = 5;
// Palette ids as they are packed into a club's flags word. The colours the scripts read back for
// club 3 pin them: 4 gives 1, 0, 0 and 2 gives 0, 0, 1.
constexpr uint32_t kRed = 4, kWhite = 8, kBlue = 2, kBlack = 9;

// Scripts pass an ID as one plain number that holds both type and index, so the decimal text of
// GetValue() can be pasted into a call or compared with a result.
std::string Id(uint16_t type, uint16_t index) { return std::to_string(cID(type, index).GetValue()); }
std::string Call(const char* function, const std::string& arguments) { return std::string(function) + "(" + arguments + ")"; }

// The user's training centre is the facility that Facility IDs of index 1 name; the user's club is managed by
// manager 1.
class cClubLookups : public cKT_TypeInfo_Lookups {
public:
    bool Get_Club_Facts(cID club, cKT_TypeInfo_Club_Facts* facts) override {
        // The base class answers first, and its refusal is passed on, so a club that does not
        // resolve never gets a manager from the next line.
        if (!cKT_TypeInfo_Lookups::Get_Club_Facts(club, facts)) return false;
        // Only club 3 gets a manager here. That is the difference between the two GetManagerID
        // rows below: club 3 answers with manager 1, club 5 with its own ID.
        if (club == cID(KTCORE_TYPEID_Club, kUserClub)) facts->manager = cID(KTCORE_TYPEID_Manager, 1);
        return true;
    }
    void* Find(cID id) override {
        // The cast to cESYS_Base comes before the pointer becomes void*, because a void* has to be
        // turned back into the same type it was made from. An ID other than training centre 1, or
        // a centre not yet set, finds nothing.
        if (id == cID(KTCORE_TYPEID_TrainingCentre, 1) && centre != nullptr) return static_cast<cESYS_Base*>(centre);
        return nullptr;
    }
    // Borrowed: it points into the user's own facilities record, which belongs to the core.
    cKT_NG_Facility* centre = nullptr;
};

// Free dates and one league of two clubs: every friendly asked for is arranged.
class cFriendliesOfTheTest : public cKT_Coach_Friendlies {
public:
    // Eight dates are more than the five friendlies the largest request can ask for, so the count
    // never runs short for want of a date.
    void Get_Free_Dates(cID, std::vector<KT_GameTime>& out) override { out.assign(8, 1000); }
    void Get_Leagues(std::vector<cID>& out) override { out = {cID(KTCORE_TYPEID_League, 1)}; }
    // Neither club is the user's club 3, so both can serve as opponents.
    void Get_Table_Clubs(cID, std::vector<cID>& out) override { out = {cID(KTCORE_TYPEID_Club, 7), cID(KTCORE_TYPEID_Club, 8)}; }
    // Success on each call makes the counter equal to the number of friendlies the coach set out
    // to arrange. A refusal here would make the counts depend on retries.
    bool Arrange_Friendly(cID, cID, KT_GameTime, bool) override {
        ++arranged;
        return true;
    }
    int32_t arranged = 0;
};

// Club 3 is the user's: red, white, blue and black kit, division 2, promoted, expected 7th, a world-top club 12th
// in the world, two squad players, coach 1, scout 1 and physio 1 on staff contracts. Club 5 has no manager and a
// damaged kit word (home shirt 40). Manager 1 is out of work.
class LSCoreClub : public ls_test::LS_Session {
protected:
    // The base session starts first, then the core, its collections and the process-wide hooks;
    // the records are filled after their collections exist, and Initialise() comes last, when the
    // whole world is in place.
    void SetUp() override {
        LS_Session::SetUp();
        core = ls_test::LS_Start_Core();
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->countries.Create(cKT_Countries::NAME, 100), BPC_ERR_OK);
        ASSERT_EQ(core->managers.Create(), BPC_ERR_OK);
        ASSERT_EQ(core->coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core->physios.Create(cKT_NG_Physio_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core->scouts.Create(cKT_NG_Scout_System::NAME), BPC_ERR_OK);
        // The contracts and the interface user are reached through global functions and outlive a
        // single test, so they are emptied here as well as in TearDown.
        KT_Contracts().Clear();
        cKT_Interface_User::Reset(&KT_Interface_User());
        // The hooks keep addresses of fixture members, which is why TearDown has to set them back
        // to null before the fixture dies.
        KT_Set_TypeInfo_Lookups(&lookups);
        KT_Set_Coach_Friendlies(&friendlies);

        cKT_Club& own = Club(kUserClub);
        // Each kit colour sits in its own bit field: the home shirt from bit 0, home shorts from
        // bit 6, away shirt from bit 15, away shorts from bit 23. Red and white together give 4 +
        // (8 << 6) = 516. The test reads the four back separately, so the colours differ to expose
        // a wrong shift.
        own.flags = kRed | (kWhite << 6) | (kBlue << 15) | (1u << 21) | (kBlack << 23) | cKT_Club::FLAG_USER_CLUB;
        // The second word carries the expected league place 7 from bit 15 and the division 2 at
        // LEVEL_SHIFT. The values differ so that a getter reading the wrong field shows up in the
        // results.
        own.flags2 = (7u << 15) | (2u << cKT_Club::LEVEL_SHIFT) | cKT_Club::FLAG2_TOP_CLUB;
        own.rating = 77;
        own.balance = -500;
        own.rank = 12;
        own.Squad_Add(cID(KTCORE_TYPEID_Player, 1));
        own.Squad_Add(cID(KTCORE_TYPEID_Player, 2));
        // 40 is below 64 and so stays within the six bits of the home shirt, without spilling into
        // the shorts that start at bit 6.
        Club(kPlainClub).flags = 40;

        cKT_New_User details;
        std::strcpy(details.surname, "Keeper");
        ASSERT_EQ(cKT_UserList::Add_User(core->users, details), cID(KTCORE_TYPEID_User, 1));
        // The pointer is taken after Add_User, which is expected to give user 1 and to leave the
        // new user as the current one.
        user = core->users.current_user;
        user->Set_Club_ID(own.id);
        user->Set_Reputation(50);
        user->facilities.training_centre.id = cID(KTCORE_TYPEID_TrainingCentre, 1);
        user->facilities.medical_centre.id = cID(KTCORE_TYPEID_MedicalCentre, 2);
        user->facilities.stadium.id = cID(KTCORE_TYPEID_Stadium, 3);
        // The stored level counts from zero as far as scripts are concerned: 7 here is read back
        // as level 8 by cKT_Facility_Level.
        user->facilities.training_centre.flags = 7u << cKT_NG_Base::LEVEL_SHIFT;
        user->facilities.training_centre.condition = 0.75f;
        // From here on Find() can resolve training centre 1. Facility 2 has nothing behind it and
        // reads as 0.
        lookups.centre = &user->facilities.training_centre;

        // The post is passed by reference, so Staff() writes the new person's ID straight into the
        // club's record.
        Staff(core->coaches, KTCORE_TYPEID_Coach, own.staff.coach);
        Staff(core->scouts, KTCORE_TYPEID_Scout, own.staff.scout);
        Staff(core->physios, KTCORE_TYPEID_Physio, own.staff.physio);
        ASSERT_EQ(core->managers.Create_Item(1), 1);
        // The manager gets an ID but no club. The link from club 3 to him exists only in the facts
        // that the lookups hand out.
        core->managers.Item_At(1)->Set_ID(cID(KTCORE_TYPEID_Manager, 1));
        Initialise();
    }
    void TearDown() override {
        // The hooks are released first, while the objects they point to still exist. The core goes
        // after the contracts and before the session it was started in.
        KT_Set_Coach_Friendlies(nullptr);
        KT_Set_TypeInfo_Lookups(nullptr);
        KT_Contracts().Clear();
        cKT_Interface_User::Reset(&KT_Interface_User());
        core.reset();
        LS_Session::TearDown();
    }
    cKT_Club& Club(uint16_t index) const {
        // EXPECT is used because an ASSERT macro returns without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_EQ(core->clubs.Create_Item(index), index);
        cKT_Club& club = *core->clubs.Get(index);
        club.id = cID(KTCORE_TYPEID_Club, index);
        return club;
    }
    // Staff member 1 of the kind at the user's club on a contract that ends in a year.
    template <typename Collection>
    void Staff(Collection& collection, uint16_t type, cID& post) const {
        // An ASSERT that fails here leaves only this helper; SetUp carries on with its next line.
        ASSERT_EQ(collection.Create_Item(1), 1);
        auto& person = *collection.Item_At(1);
        person.Set_ID(cID(type, 1));
        person.Set_Club_ID(cID(KTCORE_TYPEID_Club, kUserClub));
        // Person and club point at each other: the person holds the club's ID and the club's post
        // holds the person's. The contract below names the same pair, which is how
        // Find_Contract(club, coach) reaches it later.
        post = cID(type, 1);
        auto contract = std::make_unique<cKT_StaffContract>();
        contract->Construct_With_Terms(cID(KTCORE_TYPEID_Club, kUserClub), cID(type, 1), 1000, 1);
        // Add_Contract is given a named pointer of the base type, so ownership is first moved out
        // of the derived pointer. A result of 1 is expected for all three members of staff, so it
        // is not a running count.
        std::unique_ptr<cKT_Contract> entered = std::move(contract);
        ASSERT_EQ(KT_Contracts().Add_Contract(entered), 1);
    }

    std::unique_ptr<cKT_Core> core;
    // Borrowed from the core and valid only until TearDown resets it.
    cKT_User* user = nullptr;
    cClubLookups lookups;
    cFriendliesOfTheTest friendlies;
};

TEST_F(LSCoreClub, AClubsRecordAsTheScriptsReadIt) {
    const std::string own = Id(KTCORE_TYPEID_Club, kUserClub), plain = Id(KTCORE_TYPEID_Club, kPlainClub);
    // All the getters go into one Lua expression list. Lua cuts each call but the last to a single
    // value, so the results line up with the calls by position.
    const std::string facts = Call("cKT_Club_GetRating", own) + ", " + Call("cKT_Club_GetBankBalance", own) + ", " +
                              Call("cKT_Club_GetDivision", own) + ", " + Call("cKT_Club_IsPromoted", own) + ", " +
                              Call("cKT_Club_IsRelegated", own) + ", " + Call("cKT_Club_GetExpectedLeaguePos", own) +
                              ", " + Call("cKT_Club_IsWorldTopClub", own) + ", " + Call("cKT_Club_WorldOrder", own) +
                              ", " + Call("cKT_Club_GetSquadsize", own) + ", " + Call("cKT_Club_GetMorale", own) + ", " +
                              Call("cKT_Club_MoraleConsidered", own);
    // The chairman has no record in this fixture. His ID is expected to be the chairman type with
    // the club's own index, 3.
    const std::string chairman = Call("cKT_Club_GetChairmanID", own), chairman_id = Id(KTCORE_TYPEID_Chairman, kUserClub);
    // The colour functions take exactly one argument. The call named two passes a second one and
    // must end in the warning about the number of arguments, not in a colour.
    const std::string kits = Call("cKT_Club_GetHomeKitColour", own), shorts = Call("cKT_Club_GetHomeShortsColour", own),
                      away = Call("cKT_Club_GetAwayKitColour", own), away_shorts = Call("cKT_Club_GetAwayShortsColour", own),
                      damaged = Call("cKT_Club_GetHomeKitColour", plain), two = Call("cKT_Club_GetHomeKitColour", own + ", 1");
    const std::string manager_of_plain = Call("cKT_Club_GetManagerID", plain), manager_of_own = Call("cKT_Club_GetManagerID", own),
                      manager = Id(KTCORE_TYPEID_Manager, 1);
    const std::string in_competition = Call("cKT_Club_IsInCompetition", own);
    // Each part is 22/255, written with the 14 significant digits Lua prints by default. The
    // comparison is on text, so the digits must match exactly.
    const std::string black = "0.086274509803922, 0.086274509803922, 0.086274509803922, 1";
    // The rows hold bare C pointers into the strings above, so those strings have to be named
    // variables that live until RunTable returns.
    const LS_ScriptRow rows[] = {
        {.call = facts.c_str(), .results = "77, -500, 2, true, false, 7, true, 12, 2, 100, 100"},
        {.call = chairman.c_str(), .results = chairman_id.c_str()},
        {.call = kits.c_str(), .results = "1, 0, 0, 1"},
        {.call = shorts.c_str(), .results = "1, 1, 1, 1"},
        {.call = away.c_str(), .results = "0, 0, 1, 1"},
        {.call = away_shorts.c_str(), .results = black.c_str()},
        // Palette id 40 names no colour: the shirt worn when nothing works.
        {.call = damaged.c_str(), .results = black.c_str()},
        {.call = "cKT_Club_GetHomeKitColour()", .prints = "cKT_Club_GetHomeKitColour --> Incorrect amount of params --> club_id"},
        {.call = two.c_str(), .prints = "cKT_Club_GetHomeKitColour --> Incorrect amount of params --> club_id"},
        {.call = "cKT_Club_GetAwayShortsColour(1, 2, 3)", .prints = "cKT_Club_GetAwayShortsColour --> Incorrect amount of params"},
        // Without a manager the club answers for itself.
        {.call = manager_of_plain.c_str(), .results = plain.c_str()},
        {.call = manager_of_own.c_str(), .results = manager.c_str()},
        // Fewer than 31 competition definitions: in none.
        {.call = in_competition.c_str(), .results = "false"},
        {.call = "cKT_Club_GetRating(\"cKT_User_Sack\")", .raises = "number expected"},
        {.call = "cKT_Club_GetRating(0/0)", .raises = "number out of range"},
        {.call = "cKT_Club_GetRating(1e300)", .raises = "number out of range"},
    };
    RunTable(rows);
    // The size of the group is pinned: adding or removing a script function in it means changing
    // this number too.
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_CORE_CLUB).size(), 27u);
}

TEST_F(LSCoreClub, AnUnresolvedClubGivesTheDefaultsOrItsWarning) {
    // Three ways not to be a club: an index with no record, an ID of the player type that shares
    // the user's club index 3, and the number 0. The second shows that the type is checked as well
    // as the index.
    for (const std::string& id : {Id(KTCORE_TYPEID_Club, 9), Id(KTCORE_TYPEID_Player, kUserClub), std::string("0")}) {
        SCOPED_TRACE(id);
        // Fourteen calls, one value each, set against fourteen results by position. A function
        // added in the middle shifts all that follow it.
        const std::string defaults =
            Call("cKT_Club_GetShortName", id) + ", " + Call("cKT_Club_GetRating", id) + ", " +
            Call("cKT_Club_GetBankBalance", id) + ", " + Call("cKT_Club_GetDivision", id) + ", " +
            Call("cKT_Club_IsPromoted", id) + ", " + Call("cKT_Club_IsInEurope", id) + ", " +
            Call("cKT_Club_GetTransferWindowStatus", id) + ", " + Call("cKT_Club_GetCurrentLeaguePos", id) + ", " +
            Call("cKT_Club_GetMorale", id) + ", " + Call("cKT_Club_MoraleConsidered", id) + ", " +
            Call("cKT_Club_GetCountry", id) + ", " + Call("cKT_Competition_GetFullName", id) + ", " +
            Call("cKT_Competition_GetTotalTeamsInLeague", id) + ", " + Call("cKT_Country_GetFullName", id);
        // These functions warn when the club is not found. Their texts follow no single pattern:
        // WorldOrder reports itself as GetWorldOrder, and the kit colour has no LS_ in front, so
        // the expected text cannot be derived from the function's name.
        const std::string league = Call("cKT_Club_GetLeagueID", id), manager = Call("cKT_Club_GetManagerID", id),
                          squad = Call("cKT_Club_GetTrueSquadsize", id), order = Call("cKT_Club_WorldOrder", id),
                          kit = Call("cKT_Club_GetAwayKitColour", id), remove = Call("cKT_Club_EmployeeDelete", id + ", 1");
        const LS_ScriptRow rows[] = {
            {.call = defaults.c_str(), .results = "\" - \", 0, 0, 0, false, false, 0, 0, 0, 100, 100, \" - \", 0, \" - \""},
            {.call = league.c_str(), .prints = "LS_cKT_Club_GetLeagueID --> Cannot find club"},
            {.call = manager.c_str(), .prints = "LS_cKT_Club_GetManagerID --> Cannot find club"},
            {.call = squad.c_str(), .prints = "LS_cKT_Club_GetTrueSquadsize --> Cannot find club"},
            {.call = order.c_str(), .prints = "LS_cKT_Club_GetWorldOrder --> Cannot find club"},
            {.call = kit.c_str(), .prints = "cKT_Club_GetAwayKitColour --> Cannot find club"},
            {.call = remove.c_str(), .prints = "LS_cKT_Club_EmployeeDelete --> Cannot find club and or person"},
        };
        RunTable(rows);
    }
}

// Definitions 1-30: league 1 (renamed "Premier") runs with 18 teams; league 2's link names an empty slot.
TEST_F(LSCoreClub, CompetitionsByTheirDefinitionsAndTheirRunningStage) {
    ASSERT_EQ(core->pnp_comp_sys.Create(), BPC_ERR_OK);
    // Exactly thirty definitions, one short of what cKT_Club_IsInCompetition needs, so its answer
    // stays false although league 1 is running.
    for (uint16_t index = 1; index <= 30; ++index)
        ASSERT_NE(core->pnp_comp_sys.Create_Definition(cID(KTCORE_TYPEID_League, index)), nullptr);
    cPnP_Competition& premier = *core->pnp_comp_sys.Get(1);
    // A definition and its running competition are separate records joined by this ID. The number
    // of teams is read by following it from the league to slot 1 of the competition system.
    premier.main_competition = cID(KTCORE_TYPEID_PDQCompetition, 1);
    // The name is replaced in two steps: the database stores the text under the league and returns
    // an index, and the definition's name string is then pointed at that index.
    premier.Get_Full_Name_DBString()->SetOverlayIndex(
        DB_System().SetOverlayEntry(cID(KTCORE_TYPEID_League, 1), DB_KIND_COMPETITION_NAME, "Premier"));
    // Slot 3 lies within the four created below but is never filled, so league 2 has a link that
    // leads nowhere and reports 0 teams.
    core->pnp_comp_sys.Get(2)->main_competition = cID(KTCORE_TYPEID_PDQCompetition, 3);
    ASSERT_EQ(core->comp_system.Create(4), BPC_ERR_OK);
    auto* running = new cKT_Competition();
    running->Set_ID(cID(KTCORE_TYPEID_PDQCompetition, 1));
    running->Set_Rule(cKT_Competition::TEAM_AMOUNT, 18);
    ASSERT_EQ(core->comp_system.Insert_At(running, 1), 1);
    // The last ID has the index of league 1 but the club type. It must give the default name, not
    // "Premier".
    const std::string first = Id(KTCORE_TYPEID_League, 1), second = Id(KTCORE_TYPEID_League, 2),
                      as_club = Id(KTCORE_TYPEID_Club, 1);
    const std::string rows_text[] = {
        Call("cKT_Competition_GetFullName", first) + ", " + Call("cKT_Competition_GetTotalTeamsInLeague", first),
        Call("cKT_Competition_GetTotalTeamsInLeague", second) + ", " + Call("cKT_Competition_GetFullName", as_club),
        Call("cKT_Club_IsInCompetition", Id(KTCORE_TYPEID_Club, kUserClub)),
    };
    const LS_ScriptRow rows[] = {
        {.call = rows_text[0].c_str(), .results = "\"Premier\", 18"},
        {.call = rows_text[1].c_str(), .results = "0, \" - \""},
        // Thirty definitions: the thirty-first, which the question asks about, is not there.
        {.call = rows_text[2].c_str(), .results = "false"},
    };
    RunTable(rows);
    // Both steps empty what this test alone has filled. The overlay text is reached through a
    // global function and would otherwise still be there for a later test.
    core->comp_system.Clear();
    DB_System().RemoveAll();
}

TEST_F(LSCoreClub, EmployeesLeaveAndRenewOnlyAtTheirOwnClub) {
    const cID coach(KTCORE_TYPEID_Coach, 1), club(KTCORE_TYPEID_Club, kUserClub);
    // The end date is kept before any script runs, to prove that the refused renewals left the
    // contract as it was.
    const KT_GameTime end = KT_Contracts().Find_Contract(club, coach)->end;
    const std::string own = Id(KTCORE_TYPEID_Club, kUserClub), nowhere = Id(KTCORE_TYPEID_Club, 9),
                      coach_id = Id(KTCORE_TYPEID_Coach, 1), scout_id = Id(KTCORE_TYPEID_Scout, 1);
    const std::string unresolved = Call("cKT_Club_EmployeeRenewContract", nowhere + ", " + coach_id + ", 5000, 3");
    // One refused call has a negative pay and the other a length of 256 years. The rest of each
    // call is valid, so the refusal can only come from that one number.
    const std::string refused[] = {Call("cKT_Club_EmployeeRenewContract", own + ", " + coach_id + ", -1, 3"),
                                   Call("cKT_Club_EmployeeRenewContract", own + ", " + coach_id + ", 5000, 256")};
    // Fractions are dropped, not rounded: 3.9 must count as 3 years, where rounding would make it
    // 4.
    const std::string renewed = Call("cKT_Club_EmployeeRenewContract", own + ", " + coach_id + ", 5000.9, 3.9");
    const std::string gone = Call("cKT_Club_EmployeeDelete", own + ", " + scout_id);
    // The user leaves only by resigning or being sacked.
    const std::string the_user = Call("cKT_Club_EmployeeDelete", own + ", " + Id(KTCORE_TYPEID_User, 1));
    // The refusals run in a table of their own, so that the state can be checked before anything
    // is allowed to change.
    const LS_ScriptRow rows[] = {
        {.call = the_user.c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = unresolved.c_str(), .prints = "LS_cKT_Club_EmployeeRenewContract --> Cannot find club"},
        {.call = refused[0].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
        {.call = refused[1].c_str(), .prints = "row at line 1", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    EXPECT_EQ(KT_Contracts().Find_Contract(club, coach)->end, end);
    EXPECT_EQ(user->Get_Club_ID(nullptr), club);

    const LS_ScriptRow change[] = {{.call = renewed.c_str()}, {.call = gone.c_str()}};
    RunTable(change);
    // The contract is looked up again instead of being kept from before, so the check holds
    // whether a renewal edits the old contract or replaces it.
    const cKT_Contract* contract = KT_Contracts().Find_Contract(club, coach);
    ASSERT_NE(contract, nullptr);
    // The new term runs from now and is not added to the year that was left; otherwise the end
    // would lie about four years away.
    EXPECT_EQ(contract->end, cKT_Contract::Now() + 3 * cKT_Contract::YEAR_MINUTES);
    // Dismissal has to clear the post in the club's record too, not only remove the contract.
    EXPECT_EQ(core->clubs.Get(kUserClub)->staff.scout, cID());
}

TEST_F(LSCoreClub, ReputationsStaffIDsAndFacilities) {
    cKT_NG_Manager& manager = *core->managers.Item_At(1);
    // The number set is not the one the scripts read: after 150 and one update,
    // cKT_Manager_GetInitialReputation must give 110.
    manager.Set_Reputation(150);
    manager.Update_Reputation();
    const std::string user_id = Id(KTCORE_TYPEID_User, 1), player = Id(KTCORE_TYPEID_Player, 1),
                      manager_id = Id(KTCORE_TYPEID_Manager, 1);
    // A player's ID goes to both functions, and both must answer 0 rather than treat him as user 1
    // or manager 1, whose index he shares.
    const std::string reputations = Call("cKT_Manager_GetReputation", user_id) + ", " +
                                    Call("cKT_Manager_GetReputation", player) + ", " +
                                    Call("cKT_Manager_GetInitialReputation", manager_id) + ", " +
                                    Call("cKT_Manager_GetInitialReputation", player);
    const std::string staff = Id(KTCORE_TYPEID_Coach, 1) + ", " + Id(KTCORE_TYPEID_Scout, 1) + ", " + Id(KTCORE_TYPEID_Physio, 1);
    const std::string centres = Id(KTCORE_TYPEID_MedicalCentre, 2) + ", " + Id(KTCORE_TYPEID_TrainingCentre, 1) + ", " +
                                Id(KTCORE_TYPEID_Stadium, 3);
    const std::string facility = Id(KTCORE_TYPEID_Facility, 1), other = Id(KTCORE_TYPEID_Facility, 2);
    const std::string levels = Call("cKT_Facility_Level", facility) + ", " + Call("cKT_Facility_MaintenanceLevel", facility) +
                               ", " + Call("cKT_Facility_Level", other) + ", " + Call("cKT_Facility_MaintenanceLevel", other);
    const LS_ScriptRow rows[] = {
        {.call = reputations.c_str(), .results = "50, 0, 110, 0"},
        {.call = "cKT_Coach_GetUserCoachID(), cKT_Scout_GetUserScoutID(), cKT_Physio_GetUserPhysioID()",
         .results = staff.c_str()},
        {.call = "cKT_Facility_MedicalCenterID(\"x\"), cKT_Facility_TrainingCenterID(), cKT_Facility_StadiumID()",
         .results = centres.c_str()},
        {.call = levels.c_str(), .results = "8, 0.75, 0, 0"},
        {.call = "cKT_Manager_GetReputation(0/0)", .raises = "number out of range"},
    };
    RunTable(rows);

    // Before he takes a club the user has no facilities.
    user->Set_Club_ID(cID());
    // The three facility IDs still stand in the user's record. The zeros come from his empty club
    // alone.
    const LS_ScriptRow jobless[] = {{.call = "cKT_Facility_StadiumID(), cKT_Facility_MedicalCenterID()", .results = "0, 0"}};
    RunTable(jobless);
}

// The coach draws one number of the game's stream for the count: odd the fewer, even one more. Without a coach
// nothing is drawn.
TEST_F(LSCoreClub, TheCoachArrangesFriendliesByOneDraw) {
    cKT_Club& own = *core->clubs.Get(kUserClub);
    const struct {
        const char* call;
        int32_t seed;
    } cases[] = {
        {"cKT_Coach_Auto_Arrange_One_Friendly()", 1},     {"cKT_Coach_Auto_Arrange_2_Or_3_Friendlies()", 1},
        {"cKT_Coach_Auto_Arrange_2_Or_3_Friendlies()", 2}, {"cKT_Coach_Auto_Arrange_4_Or_5_Friendlies()", 1},
        {"cKT_Coach_Auto_Arrange_4_Or_5_Friendlies()", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " seed " + std::to_string(c.seed));
        // The forecast works on a copy, so the game's own seed is untouched until it is set for
        // the script.
        int32_t copy = c.seed;
        const int32_t draw = Random_Next_Seed(&copy);
        // A remainder of 0 is tested, not of 1, since C++ gives -1 for an odd negative number. The
        // single friendly has no upper choice and ignores the draw.
        const bool one_more = std::strstr(c.call, "One") == nullptr && draw % 2 == 0;
        const int32_t least = std::strstr(c.call, "4_Or_5") != nullptr ? 4 : std::strstr(c.call, "2_Or_3") != nullptr ? 2 : 1;
        friendlies.arranged = 0;
        // Set just before the script runs, so that the coach's draw is the first from this seed.
        // With "2_Or_3" an even draw gives 2 + 1 = 3 friendlies, an odd one 2.
        Game_Random_Seed = c.seed;
        const LS_ScriptRow row[] = {{.call = c.call}};
        RunTable(row);
        EXPECT_EQ(friendlies.arranged, least + (one_more ? 1 : 0));
    }

    own.staff.coach = cID();
    friendlies.arranged = 0;
    Game_Random_Seed = 77;
    // The arranging call returns nothing, and Lua fills its place in the middle of a list with
    // nil. The 0 is the empty coach ID.
    const LS_ScriptRow nobody[] = {{.call = "cKT_Coach_Auto_Arrange_2_Or_3_Friendlies(), cKT_Coach_GetUserCoachID()", .results = "nil, 0"}};
    RunTable(nobody);
    // An unchanged seed is the proof that no number was drawn, which a count of zero alone would
    // not show.
    EXPECT_EQ(Game_Random_Seed, 77);
    EXPECT_EQ(friendlies.arranged, 0);
}

TEST_F(LSCoreClub, FunctionNamesAndHugeNumbersGetTheArgumentErrorAndLeaveNoGlobal) {
    const std::set<std::string> before = GlobalNames();
    for (const LS_Group group : {LS_GROUP_CORE_CLUB, LS_GROUP_CORE_COMPETITION, LS_GROUP_CORE_COUNTRY,
                                 LS_GROUP_CORE_MANAGER, LS_GROUP_CORE_FACILITY}) {
        // The functions are taken from the group tables, so one added later to these five groups
        // is tested without a change here.
        for (const LS_Function& f : LS_Group_Functions(group)) {
            const std::string name = f.name;
            // The functions without arguments read none.
            if (name.find("CenterID") != std::string::npos || name.find("StadiumID") != std::string::npos) continue;
            // A text that happens to be a function's name, a NaN and a number far beyond an ID's
            // range: none may be taken as an ID, and the name must not be called.
            for (const char* argument : {"\"cKT_User_Sack\"", "0/0", "1e300"}) {
                // The same argument is given four times, so that a call fails for its kind of
                // argument and not because one is missing.
                const std::string call = name + "(" + argument + ", " + argument + ", " + argument + ", " + argument + ")";
                SCOPED_TRACE(call);
                lua_State* L = State();
                const int top = lua_gettop(L);
                ASSERT_EQ(luaL_loadstring(L, call.c_str()), 0);
                // A failed call leaves its message on the stack and a successful one leaves
                // nothing; setting the stack back to its old top fits both.
                const int status = lua_pcall(L, 0, 0, 0);
                // The kit colours count their arguments first and refuse four.
                if (name.find("Colour") == std::string::npos) {
                    EXPECT_NE(status, 0);
                }
                lua_settop(L, top);
            }
        }
    }
    EXPECT_EQ(GlobalNames(), before);
    EXPECT_EQ(KT_Interface_User().club, cID());
    // Had the text "cKT_User_Sack" been run as a function, the user would be expected to have lost
    // his club.
    EXPECT_EQ(user->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, kUserClub));
}

}  // namespace KT_UNITY_FILE
}  // namespace
