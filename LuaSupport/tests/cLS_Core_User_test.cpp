/** @file cLS_Core_User_test.cpp The scripts' user: his IDs and money, his contract renewed, his current tactic's line-up and unity, sacking. */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cKT_Contracts.h"
#include "cKT_Interface_User.h"
#include "cKT_PlayerUnity.h"
#include "cKT_TypeInfo.h"
#include "cKT_UnityRegistry.h"
#include "cKT_UserList.h"
#include "cKT_User_Contract.h"
#include "cKT_User_Team_Queries.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

// Tests the script functions that act for the current user: his IDs and bank balance, the renewal
// of his contract, the line-up and unity of his tactic, resigning and being sacked. SetUp builds
// one complete manager, with club, accounts, tactic, eleven players and a contract, and a test
// then runs script calls and looks at the objects behind them. Several facts are kept in two
// places, such as the club in the user and in the front end, or the eleven in the tactic and in
// the team facts, and the set-up has to fill both alike. Contracts, layers and the front end's
// data belong to the process and are cleared afterwards.
constexpr uint16_t kClub = 3;
constexpr uint16_t kOtherClub = 4;
constexpr uint16_t kTactic = 2;
constexpr int32_t kFormation = 2;
constexpr int32_t kStyle = 1;
// The same wage goes into the user's own record and into the contract's terms. Renewing changes
// only the first, which is how the test tells them apart.
constexpr uint32_t kSalary = 40000;

cID Club(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }
cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }
std::string Number(uint32_t value) { return std::to_string(value); }

// The user's team as unity reads it: his current tactic's eleven.
class cTeamOfTheTest : public cKT_User_Team_Queries {
public:
    // Asks for the current user at each call, so clearing him in a test takes the team away too.
    // Facts may be null, and they stay as they were when the answer is false.
    bool Get_User_Team(cKT_User_Team_Facts* facts) override {
        if (KT_Current_User() == nullptr) return false;
        if (facts != nullptr) *facts = team;
        return true;
    }
    cKT_User_Team_Facts team;
};

// One user at club 3 managing under a live contract, his own tactic 2 with players 1-11 as starters (entry k
// holds player k + 1) and 20-26 as substitutes, each starter with a unity object of his own.
class LSCoreUser : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        if (Get_Year_Table() == nullptr) Initialise_Time();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        core->clock.packed_now = Make_Packed_Time(20, 6, 2011, 10, 30);
        core->clock.now = Recompose_Time(&core->clock.packed_now);
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        // The contract list is shared by the whole process. It is emptied here as well as in
        // TearDown, so that the contract entered below is the first.
        KT_Contracts().Clear();
        KT_Set_User_Team_Queries(&team);
        cKT_Interface_User::Reset(&KT_Interface_User());

        cKT_New_User details;
        std::strcpy(details.surname, "Keeper");
        const cID id = cKT_UserList::Add_User(core->users, details);
        // The tests build the user's ID from index 1 instead of reading it back, so the set-up
        // stops if he got another.
        ASSERT_EQ(id, cID(KTCORE_TYPEID_User, 1));
        user = core->users.current_user;
        user->Set_Club_ID(Club(kClub));
        // The accounts hold a club of their own beside the user's, and the transfers of money are
        // booked through them.
        user->accounts.club = Club(kClub);
        user->Set_Reputation(50);
        user->Set_Manager_Salary(kSalary);
        // Sacking goes by this field, while cKT_User_GetClubID goes by the user himself, so both
        // are set to the same club.
        KT_Interface_User().club = Club(kClub);

        ASSERT_EQ(user->tactics.Create_Item(kTactic), kTactic);
        cKT_Tactic& tactic = *user->tactics.Get_Tactic(kTactic);
        tactic.Set_ID(cID(KTCORE_TYPEID_Tactic, kTactic));
        // The user holds only the tactic's ID, and the functions look the tactic up by it. A test
        // can therefore point him at a tactic that is not there.
        user->Set_Tactic_ID(tactic.Get_ID());
        team.team.user = id;
        team.team.club = Club(kClub);
        team.team.has_tactic = true;
        team.team.formation = kFormation;
        team.team.style = kStyle;
        for (uint16_t k = 0; k < cKT_Tactic::SLOT_COUNT; ++k) {
            const cID player = Player(static_cast<uint16_t>(k + 1));
            // The line-up functions search the tactic's slots, while unity reads the team facts.
            // Both lists need the same player in the same entry: slot 4 holds player 5 in each.
            tactic.slots[k].player = player;
            // Settle writes positional value 4, so this number, the one in the facts and the one
            // there have to change together.
            tactic.slots[k].position = 4;
            team.team.starters[k] = player;
            team.team.slot_positions[k] = 4;
            ASSERT_EQ(core->players.Create_Item(k + 1), k + 1);
            cKT_Player& made = *core->players.Item_At(k + 1);
            made.Set_ID(player);
            auto& unity = unities.emplace_back(std::make_unique<cKT_PlayerUnity>());
            unity->owner = &made;
            made.Set_Unity(unity.get());
        }
        // The substitutes are IDs only, 20 to 26, with no player behind them; looking for one in
        // the line-up compares IDs and needs no more.
        for (uint16_t s = 0; s < cKT_Tactic::SUBSTITUTE_COUNT; ++s) tactic.substitutes[s] = Player(static_cast<uint16_t>(20 + s));

        auto contract = std::make_unique<cKT_User_Contract>();
        // The contract ends one year after the present minute. The renewal test measures its new
        // end from here.
        contract->Construct_With_Terms(Club(kClub), id, kSalary, core->clock.now + cKT_Contract::YEAR_MINUTES);
        contract->start = core->clock.now;
        // The bare pointer is taken before ownership passes to the contract list. It is good only
        // until that list is cleared in TearDown.
        live = contract.get();
        std::unique_ptr<cKT_Contract> entered = std::move(contract);
        ASSERT_EQ(KT_Contracts().Add_Contract(entered), 1);
        Initialise();
    }
    void TearDown() override {
        // The players drop their unity before the objects are freed, and the core that owns the
        // players goes after that. The check covers a set-up that stopped before all eleven were
        // made.
        for (int32_t k = 1; k <= cKT_Tactic::SLOT_COUNT; ++k)
            if (cKT_Player* player = core->players.Item_At(k)) player->Set_Unity(nullptr);
        unities.clear();
        KT_UnityRegistry().Clear();
        KT_Contracts().Clear();
        KT_Set_User_Team_Queries(nullptr);
        cKT_Interface_User::Reset(&KT_Interface_User());
        core.reset();
        LS_Session::TearDown();
    }
    // Every starter's unity of each family: positional, tactic, style, time at club.
    void Settle(float positional, float tactic, float style, float time_at_club) {
        // Eleven equal values make the line-up's figure the same as a single player's, so a test
        // can work out the percentage from one number. The indices are the formation, style and
        // position named in the team facts.
        for (const auto& unity : unities) {
            unity->positional[4] = positional;
            unity->tactic[kFormation] = tactic;
            unity->style[kStyle] = style;
            unity->time_at_club = time_at_club;
        }
    }

    std::unique_ptr<cKT_Core> core;
    cKT_User* user = nullptr;
    cKT_Contract* live = nullptr;
    cTeamOfTheTest team;
    std::vector<std::unique_ptr<cKT_PlayerUnity>> unities;
};

TEST_F(LSCoreUser, TheUserHisClubAndHisMoney) {
    const std::string user_id = Number(cID(KTCORE_TYPEID_User, 1).GetValue());
    const std::string club_id = Number(Club(kClub).GetValue());
    const std::string other = Number(Club(kOtherClub).GetValue());
    // Kind and amount lose their fractions: 4.9 counts as kind 4 and 1000.9 as 1000. The second
    // transfer then takes 250 away, which leaves 750.
    const std::string received = "cKT_User_TransferMoney(" + club_id + ", " + other + ", 4.9, 1000.9)";
    const std::string paid = "cKT_User_TransferMoney(" + other + ", " + club_id + ", 5, 250)";
    const std::string ids = user_id + ", " + club_id;
    const std::string tactic_id = Number(cID(KTCORE_TYPEID_Tactic, kTactic).GetValue());
    const LS_ScriptRow rows[] = {
        {.call = "cKT_User_GetID(), cKT_User_GetClubID()", .results = ids.c_str()},
        {.call = "cKT_User_GetBankBalance()", .results = "0"},
        // A fee his club receives (kind 4), then one it pays (kind 5): both through his accounts.
        {.call = received.c_str()},
        {.call = "cKT_User_GetBankBalance()", .results = "1000"},
        {.call = paid.c_str()},
        {.call = "cKT_User_GetBankBalance()", .results = "750"},
        {.call = "cKT_User_CurrentTacticID()", .results = tactic_id.c_str()},
    };
    RunTable(rows);
    // Income and expenditure are kept apart, so the payment of 250 does not lower the month's
    // income of 1000.
    EXPECT_EQ(user->accounts.income[cKT_Accounts::THIS_MONTH], 1000);
    EXPECT_EQ(user->accounts.expenditure[cKT_Accounts::THIS_MONTH], 250);

    // Resigning leaves the front end's employer field as it was.
    const LS_ScriptRow resign[] = {
        {.call = "cKT_User_Resignation()"},
        {.call = "cKT_User_GetClubID()", .results = "0"},
    };
    RunTable(resign);
    EXPECT_EQ(KT_Interface_User().club, Club(kClub));
}

TEST_F(LSCoreUser, TheLineUpOfTheCurrentTactic) {
    const std::string fifth = Number(Player(5).GetValue());
    const std::string first = Number(Player(1).GetValue());
    const std::string eleventh = Number(Player(11).GetValue());
    const std::string substitute = Number(Player(20).GetValue());
    const std::string stranger = Number(Player(40).GetValue());
    const auto index_of = [](const std::string& player) { return "cKT_User_GetPlayerIndexInCurrentTactic(" + player + ")"; };
    // The calls are kept in named strings because the rows, here and in the loop below, only point
    // at their text.
    const std::string of_fifth = index_of(fifth), of_eleventh = index_of(eleventh), of_substitute = index_of(substitute),
                      of_stranger = index_of(stranger);
    // Entries count from 0, so 4 gives player 5 and 10.4 is cut to 10, the last entry. An entry
    // outside 0 to 10 answers 0, but 2^31 does not fit the integer and raises an error. The search
    // covers the eleven starters alone, so a substitute gives -1 like a stranger, and the empty ID
    // 0 matches nobody.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_User_GetPlayerInCurrentTactic(4)", .results = fifth.c_str()},
        {.call = "cKT_User_GetPlayerInCurrentTactic(0)", .results = first.c_str()},
        {.call = "cKT_User_GetPlayerInCurrentTactic(10.4)", .results = eleventh.c_str()},
        {.call = "cKT_User_GetPlayerInCurrentTactic(11)", .results = "0"},
        {.call = "cKT_User_GetPlayerInCurrentTactic(-1)", .results = "0"},
        {.call = "cKT_User_GetPlayerInCurrentTactic(2^31)", .raises = "number out of range"},
        {.call = of_fifth.c_str(), .results = "4"},
        {.call = of_eleventh.c_str(), .results = "10"},
        {.call = of_substitute.c_str(), .results = "-1"},
        {.call = of_stranger.c_str(), .results = "-1"},
        {.call = "cKT_User_GetPlayerIndexInCurrentTactic(0)", .results = "-1"},
    };
    RunTable(rows);

    // Without a current tactic (index 0, or one he does not have) both answer 0, as a player in entry 0 would.
    for (const uint16_t index : {uint16_t{0}, uint16_t{9}}) {
        SCOPED_TRACE(index);
        // The user keeps whatever tactic ID he is given, and cKT_User_CurrentTacticID returns it
        // even when no such tactic exists.
        user->Set_Tactic_ID(cID(KTCORE_TYPEID_Tactic, index));
        const std::string id = Number(cID(KTCORE_TYPEID_Tactic, index).GetValue());
        // The same substitute who gave -1 above now gives 0, so a script cannot tell a missing
        // tactic from a player in entry 0 by this answer alone.
        const LS_ScriptRow none[] = {
            {.call = "cKT_User_CurrentTacticID()", .results = id.c_str()},
            {.call = "cKT_User_GetPlayerInCurrentTactic(4)", .results = "0"},
            {.call = of_substitute.c_str(), .results = "0"},
            {.call = "cKT_User_CurrentTacticOverallTimeAtClubUnity()", .results = "0"},
        };
        RunTable(none);
    }
}

TEST_F(LSCoreUser, TheCurrentTacticsUnityInWholePercent) {
    cKT_UnityLayer* layer = KT_UnityRegistry().Create_Layer(cID());
    ASSERT_NE(layer, nullptr);
    // The layer counts 1 for each starter, so the overall is 0.5 * 1, or 50 percent, in both cases
    // whatever Settle writes.
    layer->weight = 0.5f;  // no function: every starter's overall is 0.5
    // A percentage is rounded by adding a half and cutting the fraction: 0.125 becomes 12.5, then
    // 13.0, and reads 13. The four numbers stand in the order of Settle's parameters, and the
    // results put the overall in front of them.
    const struct {
        float positional, tactic, style, time_at_club;
        const char* results;  // overall, positional, tactic, style, time at club
    } cases[] = {
        {0.30f, 0.41f, 0.52f, 0.674f, "50, 30, 41, 52, 67"},  // 67.4 rounds to 67.9 in the line-up: 67
        {0.0f, 1.0f, 0.125f, -0.01f, "50, 0, 100, 13, 0"},    // -1 rounds to -0.5 in the line-up: 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        Settle(c.positional, c.tactic, c.style, c.time_at_club);
        const LS_ScriptRow rows[] = {
            {.call = "cKT_User_CurrentTacticOverallUnity(), cKT_User_CurrentTacticOverallPositionalUnity(), "
                     "cKT_User_CurrentTacticOverallTacticUnity(), cKT_User_CurrentTacticOverallStyleUnity(), "
                     "cKT_User_CurrentTacticOverallTimeAtClubUnity()",
             .results = c.results},
        };
        RunTable(rows);
    }
}

TEST_F(LSCoreUser, RenewingMovesTheLiveContractOnAndPaysTheManagerTheWage) {
    // The cast holds because SetUp entered a cKT_User_Contract. This is the live contract itself
    // and not a copy, so its salary and bonuses read after the renewal are the current ones.
    auto& terms = static_cast<cKT_User_Contract&>(*live);
    const KT_GameTime now = core->clock.now;
    const KT_GameTime end = live->end;
    // Copied by value, since reading them through terms later would compare the bonuses with
    // themselves.
    const uint32_t bonuses[3] = {terms.bonuses[0], terms.bonuses[1], terms.bonuses[2]};
    // Cleared so that the renewal, which sets it, leaves a visible mark; a refused call has to
    // leave it at 0.
    user->Set_Initialised(0);
    // Two years from now, cut to a whole day by the integer division. The assertion below makes
    // sure the present minute is one where the cut makes a difference, as it would prove nothing
    // at an exact day.
    const KT_GameTime renewed = (now + 2 * cKT_Contract::YEAR_MINUTES) / KT_MINUTES_PER_DAY * KT_MINUTES_PER_DAY;
    ASSERT_NE(renewed, now + 2 * cKT_Contract::YEAR_MINUTES) << "the renewal's end is cut to a whole day";

    // A negative wage and terms of 9000 or -300 years are recorded as script errors, while a
    // missing argument or NaN raises one. After either kind the end, the wage and the mark must be
    // untouched.
    const LS_ScriptRow refused[] = {
        {.call = "cKT_User_RenewContract(-1, 2)", .prints = "cLS_Core_User --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_User_RenewContract(50000, 9000)", .prints = "cLS_Core_User --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_User_RenewContract(50000, -300)", .prints = "cLS_Core_User --> Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "cKT_User_RenewContract(50000)", .raises = "bad argument #2"},
        {.call = "cKT_User_RenewContract(0/0, 2)", .raises = "number out of range"},
    };
    RunTable(refused);
    EXPECT_EQ(live->end, end);
    EXPECT_EQ(user->Get_Manager_Salary(), kSalary);
    EXPECT_EQ(user->Is_Initialised(), 0);

    // The fractions are cut, so this asks for a wage of 50000 over 2 years. The row is used again
    // below, after the user has changed clubs.
    const LS_ScriptRow renew[] = {{.call = "cKT_User_RenewContract(50000.9, 2.7)"}};
    RunTable(renew);
    // The new span is added to the old end and does not replace it. The contract had one year
    // left, so it now ends three years from the present, less the part of a day cut off.
    EXPECT_EQ(live->end, end + (renewed - now));
    // The contract's own salary stays at 40000; the 50000 goes to the manager's record.
    EXPECT_EQ(terms.salary, kSalary);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(terms.bonuses[i], bonuses[i]) << i;
    EXPECT_EQ(user->Get_Manager_Salary(), 50000u);
    EXPECT_NE(user->Is_Initialised(), 0);

    // At another club he has no live contract: nothing changes.
    user->Set_Initialised(0);
    // The contract is with club 3, so for a user at club 4 the search finds none, and the call
    // passes without an error.
    user->Set_Club_ID(Club(kOtherClub));
    const KT_GameTime moved = live->end;
    RunTable(renew);
    EXPECT_EQ(live->end, moved);
    EXPECT_EQ(user->Get_Manager_Salary(), 50000u);
    EXPECT_EQ(user->Is_Initialised(), 0);
}

TEST_F(LSCoreUser, SackingTwiceSacksOnce) {
    const LS_ScriptRow sack[] = {{.call = "cKT_User_Sack()"}};
    RunTable(sack);
    EXPECT_EQ(user->Get_Club_ID(nullptr), cID());
    EXPECT_EQ(KT_Interface_User().club, cID());
    EXPECT_EQ(user->Get_Reputation(), 50 - cKT_NG_Manager::SACK_PENALTY);
    // The first sacking emptied the employer field, so the second finds no club to sack him from
    // and the penalty is taken once.
    RunTable(sack);
    EXPECT_EQ(user->Get_Reputation(), 50 - cKT_NG_Manager::SACK_PENALTY);

    // Only a club in the employer field is sacked from.
    user->Set_Club_ID(Club(kClub));
    // Three values that name no club: the empty ID, an ID of another type, and a club ID with
    // index 0. The user has his club back, so it would show if one of them let the sacking
    // through.
    for (const cID field : {cID(), Player(1), cID(KTCORE_TYPEID_Club, 0)}) {
        KT_Interface_User().club = field;
        RunTable(sack);
        EXPECT_EQ(user->Get_Club_ID(nullptr), Club(kClub));
        EXPECT_EQ(KT_Interface_User().club, field);
    }
}

TEST_F(LSCoreUser, WithoutAUserNothingChangesAndTheDefaultsAnswer) {
    // Only the pointer to the current user is cleared. The user object stays in the list, so the
    // checks at the end can still read it through the fixture's own pointer.
    core->users.current_user = nullptr;
    const KT_GameTime end = live->end;
    const std::string club_id = Number(Club(kClub).GetValue());
    const std::string transfer = "cKT_User_TransferMoney(" + club_id + ", " + club_id + ", 4, 1000)";
    // The two IDs and the balance answer 0, while the rest return no value at all. That differs
    // from a user without a tactic, for whom the line-up functions return 0.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_User_GetID(), cKT_User_GetClubID(), cKT_User_GetBankBalance()", .results = "0, 0, 0"},
        {.call = "cKT_User_Resignation()"},
        {.call = "cKT_User_RenewContract(50000, 2)"},
        {.call = transfer.c_str()},
        {.call = "cKT_User_CurrentTacticID()"},
        {.call = "cKT_User_GetPlayerInCurrentTactic(4)"},
        {.call = "cKT_User_GetPlayerIndexInCurrentTactic(0)"},
        {.call = "cKT_User_CurrentTacticOverallUnity()"},
        {.call = "cKT_User_CurrentTacticOverallPositionalUnity()"},
        {.call = "cKT_User_CurrentTacticOverallTacticUnity()"},
        {.call = "cKT_User_CurrentTacticOverallStyleUnity()"},
        {.call = "cKT_User_CurrentTacticOverallTimeAtClubUnity()"},
        {.call = "cKT_User_Sack()"},
    };
    RunTable(rows);
    // The live contract, club, wage, balance, employer field and reputation cover what the calls
    // above would have changed had they found a user.
    EXPECT_EQ(live->end, end);
    EXPECT_EQ(user->Get_Club_ID(nullptr), Club(kClub));
    EXPECT_EQ(user->Get_Manager_Salary(), kSalary);
    EXPECT_EQ(user->accounts.current_balance, 0);
    EXPECT_EQ(KT_Interface_User().club, Club(kClub));
    EXPECT_EQ(user->Get_Reputation(), 50);
}

TEST_F(LSCoreUser, NamesAndPathsWhereNumbersAreReadAreRefusedAndLeaveNoGlobal) {
    // Taken before the calls, so that a global left behind by one of the refused names shows up as
    // a difference.
    const std::set<std::string> before = GlobalNames();
    // A text where a number belongs raises an error even when it is the name of a real function or
    // a path. The wrong argument moves from place to place, so each of the numbers is shown to be
    // checked. The overall at the end is 0 because no layer is registered here.
    const LS_ScriptRow rows[] = {
        {.call = "cKT_User_RenewContract(\"cKT_User_Sack\", 2)", .raises = "number expected"},
        {.call = "cKT_User_RenewContract(1, \"../x\")", .raises = "number expected"},
        {.call = "cKT_User_TransferMoney(\"os.exit\", 1, 4, 1)", .raises = "number expected"},
        {.call = "cKT_User_TransferMoney(1, \"../../main.lua\", 4, 1)", .raises = "number expected"},
        {.call = "cKT_User_TransferMoney(1, 1, \"cKT_User_Resignation\", 1)", .raises = "number expected"},
        {.call = "cKT_User_TransferMoney(1, 1, 4, \"../x\")", .raises = "number expected"},
        {.call = "cKT_User_GetPlayerInCurrentTactic(\"cKT_User_Sack\")", .raises = "number expected"},
        {.call = "cKT_User_GetPlayerIndexInCurrentTactic(\"../x\")", .raises = "number expected"},
        {.call = "cKT_User_GetPlayerIndexInCurrentTactic()", .raises = "number expected"},
        // Functions without arguments take no notice of any.
        {.call = "cKT_User_GetBankBalance(\"cKT_User_Sack\", \"../x\")", .results = "0"},
        {.call = "cKT_User_CurrentTacticOverallUnity(\"loadstring\")", .results = "0"},
    };
    RunTable(rows);
    EXPECT_EQ(GlobalNames(), before);
    // The names of the sacking and resigning functions were passed as arguments above; the club
    // still being there shows that neither was run.
    EXPECT_EQ(user->Get_Club_ID(nullptr), Club(kClub));
}

}  // namespace KT_UNITY_FILE
}  // namespace
