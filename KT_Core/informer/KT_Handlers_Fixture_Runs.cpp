/** @file KT_Handlers_Fixture_Runs.cpp The match-day, next-fixture and run-of-results messages, and a manager's result. */
#include "KT_Handlers_Fixture_Runs.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Manager.h"
#include "cKT_Text_Context.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;
using Out = cKT_ISMessageTemplate**;

cKT_Text_Context& Fixture_Runs_Tokens() { return KT_Text_Context(); }

// An argument that is not a fixture id gives null without a lookup, so callers need only the one
// null test.
cKT_Fix* Fixture_Argument(const KT_MessageArgs& args, int32_t n) {
    const cID fixture = Argument(args, n);
    return Is_Typed(fixture, KTCORE_TYPEID_Fixture) ? KT_Fixtures().Get_Fixture(fixture) : nullptr;
}

int32_t Match_Day(const KT_MessageArgs& args, Out out) {  // 1670
    const cKT_Fix* fixture = Fixture_Argument(args, 1);
    if (fixture == nullptr) return REFUSE_DERIVED;
    const cID user_club = Get_User_Club_ID(nullptr);
    cID opponent;
    // The user's club may be on either side; a fixture it does not play in is refused.
    if (fixture->Get_Home_Club_ID() == user_club) opponent = fixture->Get_Away_Club_ID();
    else if (fixture->Get_Away_Club_ID() == user_club) opponent = fixture->Get_Home_Club_ID();
    else return REFUSE_DERIVED;
    if (!Is_Club(opponent)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Fixture_Runs_Tokens();
    tokens.clubs[0] = opponent;
    // The ground comes from the fixture itself and not from either club's record.
    tokens.stadium = fixture->Get_Venue();
    tokens.league_1 = fixture->Get_Definition_ID().GetItemIndex();
    return Accept(Fixed(1670), out);
}

// --- The club's next league fixture, told when one of the club's figures for it is high.

enum Next_Kind : int32_t { NEXT_HOME = 86, NEXT_AWAY_PLAIN = 88, NEXT_HOME_STEPPED = 90, NEXT_AWAY = 92 };

// KIND is both the message type and, except for NEXT_AWAY_PLAIN, the first of its two wordings. No
// token is written until every check has passed, so a refusal leaves the text context untouched.
template <Next_Kind KIND>
int32_t Next_League_Fixture(const KT_MessageArgs& args, Out out) {
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cKT_Club* object = Club_Object_Of(club);
    if (object == nullptr) return REFUSE_DERIVED;
    // The figure is only quoted in the text; nothing here tests how high it is.
    const int32_t figure = Argument_Value(args, 2);
    const cKT_NG_Manager* manager = Club_Manager_Object(club);
    if (manager == nullptr) return REFUSE_DERIVED;
    cID manager_id;
    manager->Get_ID(&manager_id);
    const cKT_Competition* running = Running_Competition(object->competition);
    cID league_competition;
    if (running != nullptr) running->Get_ID(&league_competition);
    // A club whose league is not running yields null here as well, so the single test below covers
    // both that case and a league with no fixture left.
    const cKT_Fix* next =
        running != nullptr ? KT_Fixtures().Get_Next_Unplayed_Fixture(club, league_competition, 0, 0) : nullptr;
    if (next == nullptr) return REFUSE_DERIVED;
    const cID opponent = next->Get_Opponent_ID(club);
    if (!Is_Club(opponent)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Fixture_Runs_Tokens();
    tokens.clubs[0] = club;
    tokens.numbers[0] = figure;
    tokens.manager = manager_id;
    tokens.clubs[1] = opponent;
    // Type 88 is worded by template 89 alone, and it sets the time but neither league nor stadium.
    if constexpr (KIND == NEXT_AWAY_PLAIN) {
        tokens.time = next->Get_Time();
        return Accept(Fixed(89), out);
    } else {
        tokens.league_1 = object->competition.GetItemIndex();
        tokens.stadium = object->stadium;
        if constexpr (KIND == NEXT_AWAY) tokens.time = next->Get_Time();
        // The number is thrown away, but it moves the generator on, so the pair 90 and 91 is drawn
        // from the next one.
        if constexpr (KIND == NEXT_HOME_STEPPED) Random_Next();
        return Accept(Draw_Pair(KIND, KIND + 1), out);
    }
}

// --- Runs of results: the run's last fixture, its length and the club.

enum Run_Kind : int32_t { UNBEATEN = 1620, UNBEATEN_ENDED = 1622, WINS = 1624, WINS_ENDED = 1626 };

// Takes the run's last fixture, its length and a club. The kinds differ in which club leads the
// text, which tokens are set and what happens without a manager.
template <Run_Kind KIND>
int32_t Run_Of_Results(const KT_MessageArgs& args, Out out) {
    const cKT_Fix* fixture = Fixture_Argument(args, 1);
    if (fixture == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Fixture_Runs_Tokens();
    tokens.numbers[0] = Argument_Value(args, 2);
    const cID club = Argument(args, 3);
    if (!Is_Club(club)) return REFUSE_CLUB;
    const cID other = fixture->Get_Opponent_ID(club);
    // The ended runs speak of the club that ended them.
    const bool of_other = KIND == UNBEATEN_ENDED || KIND == WINS_ENDED;
    // When B ends A's run, B takes the first slot and A the second, and the manager, league and
    // club object below are B's as well.
    const cID subject = of_other ? other : club;
    tokens.clubs[0] = subject;
    tokens.clubs[1] = of_other ? club : other;
    const cKT_Club* object = Club_Object_Of(subject);
    if (object == nullptr) return REFUSE_DERIVED;
    // The UNBEATEN version never reads this, hence the attribute that silences the unused warning.
    [[maybe_unused]] const cID manager = Club_Manager_Slot(subject);
    // A missing manager does not refuse this kind: it falls back to 1623 instead of drawing
    // between 1622 and 1623.
    if constexpr (KIND == UNBEATEN_ENDED) {
        tokens.manager = manager;
        tokens.stadium = fixture->Get_Venue();
        if (!Is_Manager(manager)) return Accept(Fixed(1623), out);
        return Accept(Draw_Pair(1622, 1623), out);
    } else {
        // Both winning kinds need a manager but refuse with different codes, so the two tests
        // cannot simply be merged.
        if constexpr (KIND == WINS) {
            if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
        } else if constexpr (KIND == WINS_ENDED) {
            if (!Is_Manager(manager)) return REFUSE_DERIVED;
        }
        // An unbeaten run leaves the manager token as it was, whether or not the club has a
        // manager.
        if constexpr (KIND != UNBEATEN) tokens.manager = manager;
        tokens.league_1 = object->competition.GetItemIndex();
        return Accept(Draw_Pair(KIND, KIND + 1), out);
    }
}

// --- A manager's messages.

cKT_NG_Manager* Manager_Person(cID manager) {
    // Users and managers live in separate pools, so the same item index means different people;
    // the id's type decides which pool is read.
    if (KT_Game_Core == nullptr || !Is_Manager(manager)) return nullptr;
    if (manager.GetTypeIndex() == KTCORE_TYPEID_User) return KT_Game_Core->users.Item_At(manager.GetItemIndex());
    return KT_Game_Core->managers.Item_At(manager.GetItemIndex());
}

// The age and club are read from the person object, so an id that passes the type test but has no
// object behind it is still refused.
int32_t Manager_Age(const KT_MessageArgs& args, Out out) {  // 196
    const cID manager = Argument(args, 1);
    if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
    cKT_Text_Context& tokens = Fixture_Runs_Tokens();
    tokens.manager = manager;
    // A user id names the user, not the manager on the same line.
    const cKT_NG_Manager* person = Manager_Person(manager);
    if (person == nullptr) return REFUSE_DERIVED;
    tokens.numbers[0] = static_cast<int32_t>(person->Get_Age());
    tokens.clubs[0] = person->Get_Club_ID(nullptr);
    return Accept(Draw_Run(196, 3), out);
}

int32_t Manager_And_Club(const KT_MessageArgs& args, Out out) {  // 243
    const cID manager = Argument(args, 1);
    if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
    // Written before the club is checked, so it stays set even when the message is then refused.
    Fixture_Runs_Tokens().manager = manager;
    if (!Take_Club(args, 2)) return REFUSE_CLUB;
    return Accept(Draw_Pair(243, 244), out);
}

int32_t Job_At_Risk(const KT_MessageArgs& args, Out out) {  // 319
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    // Argument 1 has already passed as a club in Take_Club, so it is read again here without
    // another test.
    const cID manager = Club_Manager_Slot(Argument(args, 1));
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    Fixture_Runs_Tokens().manager = manager;
    const cID other = Argument(args, 2);
    if (!Is_Club(other)) return REFUSE_CLUB;
    // The second club goes into slot 1 only after its check, unlike the first club and the
    // manager, which are settled before it.
    Fixture_Runs_Tokens().clubs[1] = other;
    return Accept(Draw_Pair(319, 320), out);
}

}  // namespace

// The enumerators' values equal the types registered here, and the handlers compute template ids
// from them, so a type and its enumerator must change together.
void KT_Register_Fixture_Run_Handlers() {
    cKT_InformerSystem::Set_Handler(1670, Match_Day);
    cKT_InformerSystem::Set_Handler(86, Next_League_Fixture<NEXT_HOME>);
    cKT_InformerSystem::Set_Handler(88, Next_League_Fixture<NEXT_AWAY_PLAIN>);
    cKT_InformerSystem::Set_Handler(90, Next_League_Fixture<NEXT_HOME_STEPPED>);
    cKT_InformerSystem::Set_Handler(92, Next_League_Fixture<NEXT_AWAY>);
    cKT_InformerSystem::Set_Handler(1620, Run_Of_Results<UNBEATEN>);
    cKT_InformerSystem::Set_Handler(1622, Run_Of_Results<UNBEATEN_ENDED>);
    cKT_InformerSystem::Set_Handler(1624, Run_Of_Results<WINS>);
    cKT_InformerSystem::Set_Handler(1626, Run_Of_Results<WINS_ENDED>);
    cKT_InformerSystem::Set_Handler(196, Manager_Age);
    cKT_InformerSystem::Set_Handler(243, Manager_And_Club);
    cKT_InformerSystem::Set_Handler(319, Job_At_Risk);
}
